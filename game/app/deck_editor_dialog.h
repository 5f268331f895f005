#pragma once
// The card-deck editor over one deck of the map.

#include "editor/deck_editor.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace kelvo::app {

class TfrmCardDeck : public QDialog {
    Q_OBJECT
public:
    TfrmCardDeck(TDeck& deck, int deckKind, QWidget* parent = nullptr);

    // Shows the deck editor modally; true when the deck was changed.
    static bool RunDeckEditor(TDeck& deck, int deckKind, QWidget* parent);

    QListWidget* lstDeck;
    QListWidget* lstKind;
    QPushButton* btAdd;
    QPushButton* btRemove;
    QPushButton* btClear;
    QPushButton* btDefault;
    QPushButton* btOk;
    QPushButton* btCancel;

    void accept() override;

private:
    void ShowDeck(int selected);
    void Add();
    void Remove();

    TDeckEditor Editor;
};

} // namespace kelvo::app
