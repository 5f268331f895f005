/*
 * Shows the state of a TLobby and hands the user's actions back to it, deciding very little
 * itself. A control's signal calls a method of Lobby, and the state comes back as a TLobbyView
 * through Render, which sets the controls from it. The constructor renders the first view; later
 * ones have to be passed to Render from outside. Adding a computer player, the computers' pace and
 * the wait limit do not go to Lobby but leave as signals of the window. The dialog closes when a
 * rendered view carries a result.
 */
#include "app/lobby_window.h"

#include "app/found_games_list.h"
#include "app/named_widget.h"
#include "app/wire_text.h"
#include "model/vocabulary.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace kelvo::app {

namespace {

constexpr int ColourBoxWidth = 22;
constexpr int RowHeight = 20;
constexpr int AnimationStepMs = 80;
// One round of the bright dot takes 12 steps of 80 ms, just under a second.
constexpr int AnimationDots = 12;

// Each row: a box of its colour, then its text in black; an empty row shows only the box.
class TColourRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        // The row is painted entirely here, without the base class, so no selection or hover mark
        // appears.
        painter->fillRect(option.rect, option.palette.base());
        // The row number is the index of the colour; at() throws for a row beyond the table, so
        // the list may not have more rows than there are colours.
        const TColor colour = PlayerColors.at(static_cast<std::size_t>(index.row()));
        const QRect box(option.rect.left(), option.rect.top() + 1, ColourBoxWidth, option.rect.height() - 2);
        painter->setPen(Qt::black);
        painter->setBrush(QColor(colour.Red, colour.Green, colour.Blue));
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        // In a disabled list only the text turns grey; the box keeps its full colour.
        painter->setPen(option.state & QStyle::State_Enabled ? Qt::black : Qt::darkGray);
        painter->drawText(option.rect.adjusted(ColourBoxWidth + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data().toString());
        painter->restore();
    }
    // A fixed height for each row lets the constructor work out the height of the whole list.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), RowHeight};
    }
};

} // namespace

TSearchAnimation::TSearchAnimation(QWidget* parent) : QWidget(parent) {
    setFixedSize(36, 36);
}

// Render calls this for each view, so repeated calls must be harmless: a TimerId of 0 means that
// no timer runs, and a second one is never started beside the first.
void TSearchAnimation::SetRunning(bool running) {
    setVisible(running);
    if (running && TimerId == 0)
        TimerId = startTimer(AnimationStepMs);
    else if (!running && TimerId != 0) {
        killTimer(TimerId);
        TimerId = 0;
    }
}

void TSearchAnimation::timerEvent(QTimerEvent*) {
    Step = (Step + 1) % AnimationDots;
    update();
}

// A ring of dots with one bright dot running round it.
void TSearchAnimation::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With the origin in the middle of the widget, the rotations below turn about the centre.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.setPen(Qt::NoPen);
    for (int dot = 0; dot < AnimationDots; ++dot) {
        // How many steps ago the bright dot was here. Adding AnimationDots keeps the remainder
        // from going negative: at Step 2, dot 11 gives (2 - 11 + 12) % 12 = 3.
        const int age = (Step - dot + AnimationDots) % AnimationDots;
        // Opacity falls with age: 255 for the bright dot, 205 at age 3, 72 at age 11.
        painter.setBrush(QColor(30, 90, 200, 255 - age * 200 / AnimationDots));
        painter.save();
        // Each dot is turned by its own multiple of 30 degrees; the save and restore around it
        // keep the turns from adding up.
        painter.rotate(360.0 * dot / AnimationDots);
        painter.drawEllipse(QPointF(0, -13), 3, 3);
        painter.restore();
    }
}

// The lobby is kept by reference and used by nearly every handler, so it must outlive the window.
TfrmJoin::TfrmJoin(TLobby& lobby, QString mapsFolder, QWidget* parent)
    : QDialog(parent), edtMapFile(Named(new QLineEdit, "edtMapFile")),
      btLoadMap(Named(new QPushButton(QStringLiteral("Load map...")), "btLoadMap")),
      lbPlayers(Named(new QLabel(QStringLiteral("?")), "lbPlayers")), lbPrompt(Named(new QLabel, "lbPrompt")),
      lbName(Named(new QLabel(QStringLiteral("Your name")), "lbName")),
      edtPlayerName(Named(new QLineEdit, "edtPlayerName")),
      lbColor(Named(new QLabel(QStringLiteral("Pick a color")), "lbColor")),
      lstPlayers(Named(new QListWidget, "lstPlayers")), Animate1(Named(new TSearchAnimation, "Animate1")),
      lbStatus(Named(new QLabel, "lbStatus")),
      btContinue(Named(new QPushButton(QStringLiteral("Continue")), "btContinue")),
      btCancel(Named(new QPushButton(QStringLiteral("Cancel")), "btCancel")),
      btAddComputer(Named(new QPushButton(QStringLiteral("Add computer player")), "btAddComputer")),
      lbComputerPace(Named(new QLabel(QStringLiteral("Computer pace:")), "lbComputerPace")),
      spnComputerPace(Named(new QSpinBox, "spnComputerPace")),
      lbWaitLimit(Named(new QLabel(QStringLiteral("Wait limit:")), "lbWaitLimit")),
      spnWaitLimit(Named(new QSpinBox, "spnWaitLimit")),
      lbMapDetails(Named(new QLabel, "lbMapDetails")), lbMapWarning(Named(new QLabel, "lbMapWarning")),
      lbSeats(Named(new QLabel, "lbSeats")),
      btSearchAgain(Named(new QPushButton(QStringLiteral("Search again")), "btSearchAgain")),
      btRejoin(Named(new QPushButton(QStringLiteral("Rejoin")), "btRejoin")),
      Lobby(lobby), MapsFolder(std::move(mapsFolder)) {
    setObjectName(QStringLiteral("frmJoin"));
    edtMapFile->setReadOnly(true);
    edtMapFile->setText(QStringLiteral("Select Map"));
    edtPlayerName->setMaxLength(static_cast<int>(LobbyNameCapacity));
    // Plain text shows markup characters as they are; left to itself a QLabel may take such text
    // for rich text.
    lbStatus->setTextFormat(Qt::PlainText);
    lbPrompt->setTextFormat(Qt::PlainText);
    QFont bold = lbPrompt->font();
    bold.setBold(true);
    lbPrompt->setFont(bold);
    for (QLabel* label : {lbMapDetails, lbMapWarning, lbSeats})
        label->setTextFormat(Qt::PlainText);
    lbMapWarning->setWordWrap(true);
    lbMapWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
    // Left to us: up to ten seconds a command, in steps of a tenth of a second.
    spnComputerPace->setRange(0, 10000);
    spnComputerPace->setSingleStep(100);
    spnComputerPace->setSuffix(QStringLiteral(" ms"));
    lbComputerPace->setBuddy(spnComputerPace);
    // Off unless the host sets it: people at one table are not rushed unless they want to be. Up to
    // ten minutes, in steps of ten seconds.
    spnWaitLimit->setRange(0, 600);
    spnWaitLimit->setSingleStep(10);
    spnWaitLimit->setSuffix(QStringLiteral(" s"));
    // The special text replaces the lowest value, so 0 reads "off".
    spnWaitLimit->setSpecialValueText(QStringLiteral("off"));
    spnWaitLimit->setToolTip(
        QStringLiteral("How long a player may keep everyone waiting before the host acts for him"));
    lbWaitLimit->setBuddy(spnWaitLimit);

    // A view does not own its delegate; the list is given as the parent so that it deletes it.
    lstPlayers->setItemDelegate(new TColourRowDelegate(lstPlayers));
    lstPlayers->setSelectionMode(QAbstractItemView::NoSelection);
    lstPlayers->setFocusPolicy(Qt::NoFocus);
    // With this policy the list emits customContextMenuRequested, which ShowRowMenu answers.
    lstPlayers->setContextMenuPolicy(Qt::CustomContextMenu);
    // The rows are made once and stay; Render only changes their texts and takes each item for
    // granted.
    for (int row = 0; row < SeatCount; ++row)
        lstPlayers->addItem(QString());
    // Room for all the rows and the frame above and below, so that the list need not scroll.
    lstPlayers->setFixedHeight(SeatCount * RowHeight + 2 * lstPlayers->frameWidth());

    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(edtMapFile, 1);
    mapRow->addWidget(btLoadMap);
    mapRow->addWidget(new QLabel(QStringLiteral("Players:")));
    mapRow->addWidget(lbPlayers);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(lbName);
    nameRow->addWidget(edtPlayerName, 1);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(Animate1);
    statusRow->addWidget(lbStatus, 1);
    // The host's settings for the game have a row of their own: beside the buttons they crowd them.
    auto* hostRow = new QHBoxLayout;
    hostRow->addWidget(lbComputerPace);
    hostRow->addWidget(spnComputerPace);
    hostRow->addSpacing(12);
    hostRow->addWidget(lbWaitLimit);
    hostRow->addWidget(spnWaitLimit);
    hostRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btSearchAgain);
    buttons->addWidget(btRejoin);
    buttons->addWidget(btAddComputer);
    buttons->addWidget(btContinue);
    buttons->addWidget(btCancel);
    // ShowFoundGames relies on this being a QVBoxLayout with the buttons as its last entry.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(mapRow);
    layout->addWidget(lbMapDetails);
    layout->addWidget(lbMapWarning);
    layout->addWidget(lbPrompt);
    layout->addLayout(nameRow);
    layout->addWidget(lbColor);
    layout->addWidget(lstPlayers);
    layout->addWidget(lbSeats);
    layout->addLayout(statusRow);
    layout->addLayout(hostRow);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    btContinue->setDefault(true);

    connect(btLoadMap, &QPushButton::clicked, this, &TfrmJoin::ChooseMap);
    // textEdited comes only from the user's typing. textChanged would also fire when Render sets
    // the text, and send the lobby its own name back.
    connect(edtPlayerName, &QLineEdit::textEdited, this,
            [this](const QString& name) { Lobby.SetPlayerName(ToWire(name)); });
    connect(lstPlayers, &QListWidget::clicked, this,
            [this](const QModelIndex& index) { Lobby.RowClicked(index.row()); });
    connect(lstPlayers, &QWidget::customContextMenuRequested, this, &TfrmJoin::ShowRowMenu);
    connect(btContinue, &QPushButton::clicked, this, [this] { Lobby.Continue(); });
    // This and the next two go out as the window's own signals, so the owner has to listen for
    // them.
    connect(btAddComputer, &QPushButton::clicked, this, &TfrmJoin::AddComputerRequested);
    connect(spnComputerPace, &QSpinBox::valueChanged, this, &TfrmJoin::ComputerPaceChanged);
    connect(spnWaitLimit, &QSpinBox::valueChanged, this, &TfrmJoin::WaitLimitChanged);
    connect(btCancel, &QPushButton::clicked, this, [this] { Lobby.Cancel(); });
    connect(btSearchAgain, &QPushButton::clicked, this, [this] { Lobby.SearchAgain(); });
    connect(btRejoin, &QPushButton::clicked, this, [this] { Lobby.Rejoin(); });
    // The window is still hidden here, so a result in this first view does not close it.
    Render(Lobby.View());
}

// May be called any number of times. What the controls show is taken afresh from the view, so a
// change made to them elsewhere lasts only until the next call.
void TfrmJoin::Render(const TLobbyView& view) {
    setWindowTitle(FromWire(view.Caption));
    edtMapFile->setText(FromWire(view.MapCaption));
    edtMapFile->setStyleSheet(view.MapCaptionGreyed ? QStringLiteral("background: silver;") : QString());
    lbPlayers->setText(FromWire(view.PlayersRange));
    lbMapDetails->setText(FromWire(view.MapDetails));
    lbMapDetails->setVisible(!view.MapDetails.empty());
    lbMapWarning->setText(FromWire(view.MapWarning));
    lbMapWarning->setVisible(!view.MapWarning.empty());
    lbSeats->setText(FromWire(view.SeatsText));
    lbSeats->setVisible(!view.SeatsText.empty());
    btSearchAgain->setVisible(view.SearchAgainVisible);
    btRejoin->setVisible(view.RejoinVisible);
    btLoadMap->setVisible(view.LoadMapVisible);
    btLoadMap->setEnabled(view.LoadMapEnabled);
    lbPrompt->setText(FromWire(view.Prompt));
    lbPrompt->setEnabled(view.PromptEnabled);
    lbName->setEnabled(view.SelectionEnabled);
    lbColor->setEnabled(view.SelectionEnabled);
    edtPlayerName->setEnabled(view.NameBoxEnabled);
    // Setting the text moves the cursor to its end, which would disturb a player typing in the
    // middle of the name, so an equal text is left alone.
    if (edtPlayerName->text() != FromWire(view.NameText))
        edtPlayerName->setText(FromWire(view.NameText));
    lstPlayers->setEnabled(view.ListEnabled);
    for (int row = 0; row < SeatCount; ++row)
        lstPlayers->item(row)->setText(FromWire(view.Rows[static_cast<std::size_t>(row)]));
    Animate1->SetRunning(view.Searching);
    // There is a list of found games only after ShowFoundGames; it can be used just as long as the
    // search runs.
    if (FoundGames)
        FoundGames->setEnabled(view.Searching);
    lbStatus->setText(FromWire(view.Status));
    lbStatus->setVisible(view.StatusVisible);
    btContinue->setVisible(view.ContinueVisible);
    btContinue->setEnabled(view.ContinueEnabled);
    // Kept because the row menu is opened later, between two views.
    DisconnectMenu = view.DisconnectMenu;
    // Only a listening host has seats to offer.
    for (QWidget* hosts : std::initializer_list<QWidget*>{btAddComputer, lbComputerPace, spnComputerPace,
                                                          lbWaitLimit, spnWaitLimit})
        hosts->setVisible(view.DisconnectMenu);
    // This name belongs to the whole application, not just to this window.
    QGuiApplication::setApplicationDisplayName(FromWire(view.ApplicationTitle));
    // done() hides the window, so a later view with the same result does not end the dialog twice.
    if (view.Result != TLobbyResult::None && isVisible())
        done(view.Result == TLobbyResult::Ok ? Accepted : Rejected);
}

// The layout makes the list a child of this dialog, which then owns it.
void TfrmJoin::ShowFoundGames(TFoundGamesList* list) {
    FoundGames = list;
    auto* rows = static_cast<QVBoxLayout*>(layout());
    // With the constructor's 11 entries the list goes in at index 10 and pushes the buttons to 11.
    rows->insertWidget(rows->count() - 1, list); // above the buttons
    // Set at once, as the next call of Render may be some time away.
    list->setEnabled(Lobby.View().Searching);
}

// Escape and the close button cancel the lobby like "Cancel".
void TfrmJoin::reject() {
    Lobby.Cancel();
    // If Cancel has led to a view with a result, Render has already closed the window; otherwise
    // it is closed here. The "Cancel" button calls only Lobby.Cancel and leaves the closing to
    // Render.
    if (isVisible())
        QDialog::reject();
}

void TfrmJoin::ChooseMap() {
    // Blocks until the user has chosen; an empty name means that he cancelled, and the lobby keeps
    // its map.
    const QString file =
        QFileDialog::getOpenFileName(this, QStringLiteral("Load map"), MapsFolder,
                                     QStringLiteral("Tolvaren mapfiles (*.map);;Any file (*)"));
    if (!file.isEmpty())
        Lobby.LoadMapFile(file.toStdString());
}

void TfrmJoin::ShowRowMenu(const QPoint& position) {
    // The position is relative to the list's viewport, so the viewport is also what maps it to the
    // screen below.
    const QModelIndex index = lstPlayers->indexAt(position);
    if (!DisconnectMenu || !index.isValid())
        return;
    QMenu menu(this);
    const QAction* disconnect = menu.addAction(QStringLiteral("Disconnect"));
    // exec returns null when the menu is dismissed, which never equals the action. Events go on
    // being handled while the menu is open, so a view may be rendered meanwhile; the index stays
    // good because rows are neither added nor removed.
    if (menu.exec(lstPlayers->viewport()->mapToGlobal(position)) == disconnect)
        Lobby.Disconnect(index.row());
}

} // namespace kelvo::app
