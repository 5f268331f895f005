#pragma once
// The map editor's tool window, floating above the board: the tools, the deck buttons and the file
// buttons over the editor's model. The board forwards its clicks to the model and redraws when the
// window says the map changed.

#include "editor/map_editor.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kelvo::app {

class TfrmEditor : public QWidget {
    Q_OBJECT
public:
    // `mapsFolder` is where the file dialogs start.
    TfrmEditor(TMapEditor& editor, QString mapsFolder, QWidget* parent = nullptr);

    // The buttons' work once a file is chosen; each says why it failed and keeps the map's state.
    bool LoadFile(const QString& fileName);
    bool SaveFile(const QString& fileName);
    void Clear();

    QRadioButton* rbTiles;
    QListWidget* lstTiles;
    QCheckBox* chkVisible;
    QCheckBox* chkNoSea;
    QRadioButton* rbHarbor;
    QListWidget* lstHarbors;
    QRadioButton* rbRegion;
    QComboBox* cbxIsland;
    QPushButton* btSave;
    QPushButton* btClear;
    QPushButton* btSaveAs;
    QPushButton* btLoad;
    QPushButton* btGameRules;
    QPushButton* btClose;

signals:
    // The whole map may look different: redraw the board.
    void MapChanged();
    // The editor is done: the board closes as well.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* DeckButtons();
    void ShowTool();
    void ShowCaption();
    // Unsaved work is dropped only when the player says so.
    bool MayDrop(const char* question);
    void Load();
    void Save();
    void SaveAs();
    void Refuse(const std::string& text);

    TMapEditor& Editor;
    QString MapsFolder;
};

} // namespace kelvo::app
