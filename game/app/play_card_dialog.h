#pragma once
// The card dialog: the owner's cards in hand, in slot order, each with its picture and description;
// the chosen one is played or discarded. A forced dialog can only end with a card played.

#include "app/artwork.h"
#include "ports/game_ui.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace kelvo::app {

class TfrmPlayCard : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlayCard(const TCardRequest& request, QWidget* parent = nullptr);

    // With no card to list the dialog is not shown.
    bool HasCards() const;
    // Cancel; refused while forced.
    void reject() override;

    TCardChoice Choice;

    QLabel* lbPrompt;
    QListWidget* lstCards;
    QLabel* imgCard;
    QLabel* lbDescription;
    QPushButton* btPlayCard;
    QPushButton* btCancel;
    QPushButton* btDiscard;

private:
    void ShowCard();
    void PlayCard();
    void Discard();
    int Slot() const;
    const THandCard& Card() const;

    const TPlayer& Owner;
    const bool Forced;
    const bool LocalIsActive;
    const TArtwork Artwork;
};

} // namespace kelvo::app
