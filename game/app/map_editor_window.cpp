/*
 * Lays out the editor's tool window and passes what the player picks on to the shared TMapEditor,
 * which holds the map, the decks and the current tool. Lists, combo box and radio buttons all
 * select a tool in the model, and ShowTool then sets the radio buttons from it, so the model
 * decides what is shown. File actions run in two steps: a private slot asks the player, then
 * LoadFile, SaveFile or Clear does the work and updates the caption. MapChanged and Closed tell
 * the board when to redraw and when to go.
 */
#include "app/map_editor_window.h"

#include "app/artwork.h"
#include "app/deck_editor_dialog.h"
#include "app/game_rules_dialog.h"
#include "app/named_widget.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {

constexpr int TileRowHeight = 36;
constexpr int HarborRowHeight = 24;
constexpr QSize TileIconSize{28, 36};
constexpr QSize HarborIconSize{24, 24};
constexpr char MapFilter[] = "bord-bestanden (*.map);;alle bestanden (*)";

// A string_view need not end in a zero, so the length is passed along.
QString Text(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The board's own pictures, scaled into a list row: 28 x 36 for a tile, 24 x 24 for a harbour.
QIcon ListPicture(const TArtwork& artwork, TPictureList list, int index, QSize size) {
    // The size is multiplied by the artwork's scale to get real pixels: at scale 2 a tile becomes
    // 56 x 72. Proportions are not kept, so that every icon fills its row alike. A missing picture
    // gives an empty icon.
    const QImage& picture = artwork.Picture(list, index);
    if (picture.isNull())
        return {};
    return QIcon(QPixmap::fromImage(picture).scaled(size * artwork.Scale(), Qt::IgnoreAspectRatio,
                                                    Qt::SmoothTransformation));
}

} // namespace

TfrmEditor::TfrmEditor(TMapEditor& editor, QString mapsFolder, QWidget* parent)
    : QWidget(parent, Qt::Tool), rbTiles(Named(new QRadioButton(QStringLiteral("Tiles")), "rbTiles")),
      lstTiles(Named(new QListWidget, "lstTiles")),
      chkVisible(Named(new QCheckBox(QStringLiteral("visible")), "chkVisible")),
      chkNoSea(Named(new QCheckBox(QStringLiteral("No sea")), "chkNoSea")),
      rbHarbor(Named(new QRadioButton(QStringLiteral("Harbor (click coastline)")), "rbHarbor")),
      lstHarbors(Named(new QListWidget, "lstHarbors")), rbRegion(Named(new QRadioButton, "rbRegion")),
      cbxIsland(Named(new QComboBox, "cbxIsland")),
      btSave(Named(new QPushButton(QStringLiteral("Save")), "btSave")),
      btClear(Named(new QPushButton(QStringLiteral("Clear")), "btClear")),
      btSaveAs(Named(new QPushButton(QStringLiteral("Save as")), "btSaveAs")),
      btLoad(Named(new QPushButton(QStringLiteral("Load")), "btLoad")),
      btGameRules(Named(new QPushButton(QStringLiteral("Game rules")), "btGameRules")),
      btClose(Named(new QPushButton(QStringLiteral("Close")), "btClose")), Editor(editor),
      MapsFolder(std::move(mapsFolder)) {
    setObjectName(QStringLiteral("frmEditor"));
    const TArtwork artwork(devicePixelRatioF());
    lstTiles->setIconSize(TileIconSize);
    // The row number is the tile kind itself; the handlers below cast it straight back, so rows
    // must not be sorted or skipped.
    for (int kind = 0; kind < TileKindCount; ++kind) {
        auto* row = new QListWidgetItem(ListPicture(artwork, TPictureList::Tiles, kind, TileIconSize),
                                        Text(TileKindNames[kind]));
        row->setSizeHint(QSize(0, TileRowHeight));
        lstTiles->addItem(row);
    }
    lstHarbors->setIconSize(HarborIconSize);
    // Here the row number is not the kind: rows follow HarborListOrder, and the handlers look the
    // kind up in the same array. Pictures are numbered one below the kind, so kind 1 shows picture
    // 0.
    for (const THarborKind kind : HarborListOrder) {
        // "None" has no picture; its name keeps the column of the others.
        QIcon picture =
            kind == hkNone ? QIcon() : ListPicture(artwork, TPictureList::Harbors, kind - 1, HarborIconSize);
        if (picture.isNull()) {
            // Also reached when a harbour's picture is missing: a transparent icon of the same
            // size keeps the names aligned.
            QPixmap blank(HarborIconSize);
            blank.fill(Qt::transparent);
            picture = QIcon(blank);
        }
        auto* row = new QListWidgetItem(picture, Text(HarborNames[kind]));
        row->setSizeHint(QSize(0, HarborRowHeight));
        lstHarbors->addItem(row);
    }
    // The combo box index is passed to SelectIsland as it is, so captions must be added in number
    // order.
    for (int island = 0; island < IslandChoiceCount; ++island)
        cbxIsland->addItem(QString::fromStdString(IslandCaption(island)));
    // The lists and the combo box get their first selection before any signal is connected. Moved
    // below the connects, these lines would select a tool in the editor merely by opening the
    // window. They also make sure that currentRow() is a real row when a radio button is clicked.
    lstTiles->setCurrentRow(0);
    lstHarbors->setCurrentRow(0);
    chkVisible->setChecked(Editor.PlaceVisible);

    // The controls were made without a parent; the layouts hand them to this window once they hang
    // under the top one. The three radio buttons thereby become siblings, which is what makes Qt
    // treat them as one exclusive group.
    auto* tiles = new QVBoxLayout;
    tiles->addWidget(rbTiles);
    tiles->addWidget(lstTiles, 1);
    tiles->addWidget(chkVisible);
    tiles->addWidget(chkNoSea);
    auto* harbors = new QVBoxLayout;
    harbors->addWidget(rbHarbor);
    harbors->addWidget(lstHarbors, 1);
    auto* region = new QHBoxLayout;
    region->addWidget(rbRegion);
    region->addWidget(cbxIsland, 1);
    harbors->addLayout(region);
    auto* tools = new QHBoxLayout;
    tools->addLayout(tiles);
    tools->addLayout(harbors);
    auto* files = new QGridLayout;
    files->addWidget(btSave, 0, 0);
    files->addWidget(btSaveAs, 0, 1);
    files->addWidget(btLoad, 0, 2);
    files->addWidget(btClear, 1, 0);
    files->addWidget(btGameRules, 1, 1);
    files->addWidget(btClose, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools, 1);
    layout->addWidget(DeckButtons());
    layout->addLayout(files);
    resize(380, 660);

    // Follows the keyboard as well as the mouse. Qt reports row -1 when no row is current; that is
    // raised to 0, the first tile kind.
    connect(lstTiles, &QListWidget::currentRowChanged, this, [this](int row) {
        Editor.SelectTileKind(static_cast<TTileKind>(std::max(row, 0)));
        ShowTool();
    });
    // Clicking the row that is already current changes no row, so currentRowChanged stays silent.
    // This handler lets such a click still switch back from the harbour or island tool.
    connect(lstTiles, &QListWidget::itemClicked, this, [this] {
        Editor.SelectTileKind(static_cast<TTileKind>(lstTiles->currentRow()));
        ShowTool();
    });
    connect(lstHarbors, &QListWidget::itemClicked, this, [this] {
        Editor.SelectHarbor(HarborListOrder.at(static_cast<std::size_t>(lstHarbors->currentRow())));
        ShowTool();
    });
    connect(cbxIsland, &QComboBox::currentIndexChanged, this, [this](int island) {
        Editor.SelectIsland(island);
        ShowTool();
    });
    // Picking a tool by its radio button takes up whatever its list has selected. The handlers
    // listen to clicked, which setChecked does not emit, so ShowTool can set the buttons without
    // calling them again.
    connect(rbTiles, &QRadioButton::clicked, this, [this] {
        Editor.SelectTileKind(static_cast<TTileKind>(lstTiles->currentRow()));
        ShowTool();
    });
    connect(rbHarbor, &QRadioButton::clicked, this, [this] {
        Editor.SelectHarbor(HarborListOrder.at(static_cast<std::size_t>(lstHarbors->currentRow())));
        ShowTool();
    });
    connect(rbRegion, &QRadioButton::clicked, this, [this] {
        Editor.SelectIsland(cbxIsland->currentIndex());
        ShowTool();
    });
    connect(chkVisible, &QCheckBox::toggled, this, [this](bool on) { Editor.PlaceVisible = on; });
    connect(chkNoSea, &QCheckBox::toggled, this, [this](bool on) { Editor.PlaceNoSea = on; });
    connect(btLoad, &QPushButton::clicked, this, &TfrmEditor::Load);
    connect(btSave, &QPushButton::clicked, this, &TfrmEditor::Save);
    connect(btSaveAs, &QPushButton::clicked, this, &TfrmEditor::SaveAs);
    connect(btClear, &QPushButton::clicked, this, [this] {
        if (MayDrop(UnsavedDropQuestion))
            Clear();
    });
    // The dialog gets the map's own rules to work on; the map counts as changed only when it
    // returns true.
    connect(btGameRules, &QPushButton::clicked, this, [this] {
        if (TfrmGameRules::RunRules(Editor.Map.GameRules, false, this))
            Editor.MarkChanged();
    });
    // Goes through closeEvent, so unsaved work is asked about here too.
    connect(btClose, &QPushButton::clicked, this, &QWidget::close);
    // The editor may come with a tool and a map already set, so the window first shows those.
    ShowTool();
    ShowCaption();
}

// Group is the index into both groups and columns: "Politics" has 2 and lands in the third box. A
// new group needs a name in groups and a larger columns array.
QWidget* TfrmEditor::DeckButtons() {
    struct TDeckButton {
        const char* Caption;
        int Kind;
        int Group;
    };
    static constexpr TDeckButton buttons[] = {{"Tiles", dkTile, 0},        {"Dice values", dkNumber, 0},
                                              {"Ports", dkHarbors, 0},     {"Development", dkDevelopment, 1},
                                              {"Politics", dkPolitics, 2}, {"Trade", dkTrade, 2},
                                              {"Science", dkScience, 2}};
    static constexpr const char* groups[] = {"Board", "Kelvo", "Veldrane"};
    auto* decks = new QGroupBox(QStringLiteral("Card decks"));
    auto* row = new QHBoxLayout(decks);
    std::array<QVBoxLayout*, 3> columns{};
    for (std::size_t group = 0; group < columns.size(); ++group) {
        auto* box = new QGroupBox(QLatin1String(groups[group]));
        columns[group] = new QVBoxLayout(box);
        row->addWidget(box);
    }
    for (const TDeckButton& deck : buttons) {
        auto* button = new QPushButton(QLatin1String(deck.Caption));
        columns[static_cast<std::size_t>(deck.Group)]->addWidget(button);
        // The kind is copied into the handler, because the click comes long after this loop has
        // ended.
        connect(button, &QPushButton::clicked, this, [this, kind = deck.Kind] {
            if (TfrmCardDeck::RunDeckEditor(Editor.Decks[kind], kind, this))
                Editor.MarkChanged();
        });
    }
    // The boxes hold 3, 1 and 3 buttons; the stretch below keeps the single one at the top.
    for (QVBoxLayout* column : columns)
        column->addStretch();
    return decks;
}

// Called after each change of tool, since the choice of tool or tile can also decide whether "No
// sea" is offered.
void TfrmEditor::ShowTool() {
    rbTiles->setChecked(Editor.Tool == TEditorTool::Tiles);
    rbHarbor->setChecked(Editor.Tool == TEditorTool::Harbor);
    rbRegion->setChecked(Editor.Tool == TEditorTool::Island);
    chkNoSea->setVisible(Editor.NoSeaOffered());
}

void TfrmEditor::ShowCaption() {
    setWindowTitle(QString::fromStdString(Editor.Caption()));
}

void TfrmEditor::Refuse(const std::string& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), QString::fromStdString(text), QMessageBox::Ok, this);
    box.exec();
}

// Returns true when the work may go: at once if the map is saved, otherwise only on Yes. Escape or
// closing the box counts as Cancel.
bool TfrmEditor::MayDrop(const char* question) {
    if (Editor.MapSaved)
        return true;
    QMessageBox box(QMessageBox::Question, windowTitle(), QLatin1String(question),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    return box.exec() == QMessageBox::Yes;
}

// Does not ask about unsaved work; a caller that needs the question asks MayDrop first, as Load
// does. On failure the caption stays and no MapChanged is sent.
bool TfrmEditor::LoadFile(const QString& fileName) {
    const TFileResult loaded = Editor.Load(fileName.toStdString());
    if (!loaded.Accepted()) {
        Refuse(loaded.Message);
        return false;
    }
    ShowCaption();
    emit MapChanged();
    return true;
}

// Saving may change the caption but not the look of the board, so MapChanged is not sent.
bool TfrmEditor::SaveFile(const QString& fileName) {
    const TFileResult saved = Editor.Save(fileName.toStdString());
    if (!saved.Accepted()) {
        Refuse(saved.Message);
        return false;
    }
    ShowCaption();
    return true;
}

void TfrmEditor::Clear() {
    Editor.Clear();
    ShowCaption();
    emit MapChanged();
}

// The question comes before the file dialog, so a player who wants to keep the map need not pick a
// file first. Cancelling the dialog gives an empty name and leaves the map alone.
void TfrmEditor::Load() {
    if (!MayDrop(UnsavedDropQuestion))
        return;
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open map"), MapsFolder, QLatin1String(MapFilter));
    if (!file.isEmpty())
        LoadFile(file);
}

// A map that has no file name yet goes through the dialog.
void TfrmEditor::Save() {
    if (Editor.MapFileName.empty())
        SaveAs();
    else
        SaveFile(QString::fromStdString(Editor.MapFileName));
}

void TfrmEditor::SaveAs() {
    QFileDialog dialog(this, QStringLiteral("Save map"), MapsFolder, QLatin1String(MapFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Adds the ending when the player types none: "island" is saved as "island.map".
    dialog.setDefaultSuffix(QStringLiteral("map"));
    dialog.selectFile(QString::fromStdString(Editor.SaveAsSuggestion()));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        SaveFile(dialog.selectedFiles().first());
}

// Closed is sent only once the close is certain, as the board closes along with it; a refused
// close leaves both open.
void TfrmEditor::closeEvent(QCloseEvent* event) {
    if (!MayDrop(UnsavedCloseQuestion)) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

} // namespace kelvo::app
