/*
 * Builds the main game window and passes between the player and the game. The constructor
 * assembles board, logs, player column, command bar and menus; SetCommands then connects the
 * game's actions, and until it has run no build menu opens. From there clicks go out through
 * Commands, while the game's progress comes in through the methods that set the prompt and
 * buttons, add log lines and redraw the board or panels. Settings live in Options, shared by
 * reference, with SetMarks bringing the menu marks in line. Prompt and turn flashes share one
 * counter and one timer.
 */
#include "app/board_window.h"

#include "app/board_canvas.h"
#include "app/board_renderer.h"
#include "app/desktop_notice.h"
#include "app/game_over_window.h"
#include "app/game_rules_dialog.h"
#include "app/named_widget.h"
#include "app/player_panel.h"
#include "app/qt_sound_back_end.h"
#include "app/sounds.h"
#include "app/statistics_window.h"
#include "app/wire_text.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>

namespace kelvo::app {

namespace {

constexpr QColor Red(255, 0, 0);
constexpr QColor Lime(0, 255, 0);
constexpr QColor Aqua(0, 255, 255);
constexpr int ColumnWidth = 257;
constexpr int CommandBarHeight = 41;
constexpr int LogHeight = 58;
constexpr int SplitterHandle = 4;
constexpr int FlashInterval = 100;
constexpr int TurnFlashes = 7;
constexpr int PromptFlashes = 5;
// The board at about three quarters of its scale, the logs and the command bar.
constexpr int LeastTableHeight = 440;

void Paint(QWidget* widget, QPalette::ColorRole role, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    // A plain child widget or label otherwise shows its parent's background, and the Window colour
    // set here would not appear.
    widget->setAutoFillBackground(true);
}

QPlainTextEdit* LogView(const char* name, QColor background) {
    auto* view = Named(new QPlainTextEdit, name);
    view->setReadOnly(true);
    // Half the opening height, so that the splitter can take room from the logs for the board.
    view->setMinimumHeight(LogHeight / 2);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Paint(view, QPalette::Base, background);
    return view;
}

QPushButton* BarButton(QWidget* bar, const char* caption, const char* name, QRect place) {
    auto* button = Named(new QPushButton(QLatin1String(caption), bar), name);
    button->setGeometry(place);
    // Buttons start disabled. SetButtons later switches those that depend on the turn; Chat and
    // Build are enabled separately.
    button->setEnabled(false);
    return button;
}

QAction* Check(QMenu* menu, const char* caption) {
    QAction* action = menu->addAction(QLatin1String(caption));
    action->setCheckable(true);
    return action;
}

// "[*]" in a window title marks unsaved changes; a name that holds it is shown as typed.
QString PlainTitle(const QString& text) {
    QString title = text;
    return title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

} // namespace

// Game, options and sounds are kept by reference and must outlive the window.
TfrmBoard::TfrmBoard(const TGame& game, TBoardOptions& options, TSoundPlayer& sounds, bool testMode,
                     QWidget* parent)
    : QMainWindow(parent), Game(game), Options(options), Sounds(sounds), Artwork(devicePixelRatioF()) {
    setObjectName(QStringLiteral("frmBoard"));
    setWindowTitle(QStringLiteral("Kelvo"));
    // Closing deletes the window, so it has to be created with new, and a pointer to it is dead
    // once the close has been accepted and processed.
    setAttribute(Qt::WA_DeleteOnClose);
    Paint(this, QPalette::Window, QColor::fromRgb(WindowColour));

    // The canvas calls this function whenever it draws, so a changed option or editor look takes
    // effect at the next drawing without being handed over.
    PaintBox1 =
        new TBoardCanvas(game, [this] { return TBoardLook{EditorLook, Options.HilightYieldingTiles}; });
    Column = new TPlayerColumn;
    scbPlayers = Named(new QScrollArea, "scbPlayers");
    scbPlayers->setWidget(Column);
    scbPlayers->setFixedWidth(ColumnWidth);
    scbPlayers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scbPlayers->verticalScrollBar()->setFixedWidth(12);
    Paint(scbPlayers->viewport(), QPalette::Window, QColor(128, 128, 128));
    Memo2 = LogView("Memo2", QColor(255, 255, 204));
    Memo1 = LogView("Memo1", QColor(204, 255, 204));
    // Beyond 1000 lines the oldest chat lines drop out; the game log in Memo2 has no such limit.
    Memo1->setMaximumBlockCount(1000);
    ppmChat = new QMenu(this);
    connect(ppmChat->addAction(QStringLiteral("Clear")), &QAction::triggered, Memo1, &QPlainTextEdit::clear);
    // The custom policy puts the Clear menu in place of the text field's own. The position arrives
    // in viewport coordinates, which is why the mapping goes through the viewport.
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { ppmChat->popup(Memo1->viewport()->mapToGlobal(at)); });

    // The host's countdown for a player who keeps everyone waiting: above the logs, the whole
    // board's width, shown only while it counts (the command bar has no room left).
    lbWaiting = Named(new QLabel, "lbWaiting");
    // Text that looks like markup is shown as written.
    lbWaiting->setTextFormat(Qt::PlainText);
    QFont bold = lbWaiting->font();
    bold.setBold(true);
    lbWaiting->setFont(bold);
    Paint(lbWaiting, QPalette::Window, QColor(255, 224, 224));
    Paint(lbWaiting, QPalette::WindowText, Qt::darkRed);
    lbWaiting->hide();
    auto* logs = new QWidget;
    auto* logColumn = new QVBoxLayout(logs);
    logColumn->setContentsMargins(0, 0, 0, 0);
    logColumn->setSpacing(0);
    logColumn->addWidget(lbWaiting);
    auto* logRow = new QHBoxLayout;
    logColumn->addLayout(logRow);
    logRow->setContentsMargins(1, 0, 0, 0);
    logRow->setSpacing(1);
    // Stretch factors, not pixels: the two logs share whatever width there is in the proportion
    // 279 to 256.
    logRow->addWidget(Memo2, 279);
    logRow->addWidget(Memo1, 256);
    // The player may give the logs more room than the board leaves them.
    auto* left = new QSplitter(Qt::Vertical);
    left->setHandleWidth(SplitterHandle);
    left->addWidget(PaintBox1);
    left->addWidget(logs);
    // A pane that cannot collapse stops at its least height instead of vanishing when the handle
    // is dragged to the edge.
    left->setCollapsible(0, false);
    left->setCollapsible(1, false);
    // The board alone has a stretch factor, so the height gained by a taller window goes to it and
    // the logs keep theirs.
    left->setStretchFactor(0, 1);
    left->setSizes({BoardArea.height(), LogHeight});

    // Has to run before the grid is filled, because it creates Panel1.
    BuildCommandBar();
    auto* central = new QWidget;
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(left, 0, 0);
    grid->addWidget(scbPlayers, 0, 1);
    grid->addWidget(Panel1, 1, 0, 1, 2);
    // A window manager may make the window smaller than its least size: the table keeps the size
    // that shows the board whole and every button, and the window scrolls.
    central->setMinimumSize(BoardArea.width() + ColumnWidth, LeastTableHeight);
    scbWindow = Named(new QScrollArea, "scbWindow");
    scbWindow->setFrameShape(QFrame::NoFrame);
    scbWindow->setWidgetResizable(true);
    scbWindow->setWidget(central);
    Paint(scbWindow->viewport(), QPalette::Window, QColor::fromRgb(WindowColour));
    setCentralWidget(scbWindow);
    // Opens with the board at its own scale; any larger or smaller size scales it.
    setMinimumSize(800, 600);
    // Comes to 813 by 603, the height being 500 for the board, 4 for the handle, 58 for the logs
    // and 41 for the bar.
    resize(BoardArea.width() + ColumnWidth,
           BoardArea.height() + SplitterHandle + LogHeight + CommandBarHeight);

    // Creates the test-aid actions that SetCommands connects, so it belongs in the constructor in
    // either mode.
    BuildOptionsMenu(testMode);
    BuildBuildMenu();
    edtDice->setVisible(testMode);
    // The typed dice take the build button's place.
    btBuild->setVisible(!testMode);
    connect(btChat, &QPushButton::clicked, this, &TfrmBoard::ChatRequested);
    timFlashCommand = new QTimer(this);
    timFlashCommand->setInterval(FlashInterval);
    connect(timFlashCommand, &QTimer::timeout, this, &TfrmBoard::timFlashCommandTimer);
}

// Lays out the bar at fixed pixel positions without a layout. The font is set in pixels too, so
// that captions keep their proportion to the buttons. A new control needs a free rectangle of its
// own here.
void TfrmBoard::BuildCommandBar() {
    Panel1 = Named(new QWidget, "Panel1");
    Panel1->setFixedHeight(CommandBarHeight);
    QFont font = Panel1->font();
    font.setPixelSize(11);
    Panel1->setFont(font);
    // Created before the two labels that lie on it: later siblings are stacked above earlier ones.
    auto* strip = new QWidget(Panel1);
    strip->setGeometry(0, 0, 535, 17);
    Paint(strip, QPalette::Window, Qt::black);
    lbActivePlayer = Named(new QLabel(Panel1), "lbActivePlayer");
    lbActivePlayer->setGeometry(2, 1, 180, 15);
    lbActivePlayer->setTextFormat(Qt::PlainText);
    Paint(lbActivePlayer, QPalette::Window, Qt::yellow);
    lbCommand = Named(new QLabel(Panel1), "lbCommand");
    lbCommand->setGeometry(184, 1, 351, 15);
    lbCommand->setTextFormat(Qt::PlainText);
    QFont bold = font;
    bold.setBold(true);
    lbCommand->setFont(bold);
    Image1 = Named(new QLabel(Panel1), "Image1");
    Image1->setGeometry(537, 2, 116, 39);
    Image1->setToolTip(QStringLiteral("Right-click for more options"));
    imgBarbarians = Named(new QLabel(Panel1), "imgBarbarians");
    imgBarbarians->setGeometry(656, 6, 130, 32);
    btThrowDice = BarButton(Panel1, "&Dice", "btThrowDice", {2, 18, 66, 22});
    btPlayCard = BarButton(Panel1, "&Play Card", "btPlayCard", {68, 18, 66, 22});
    btBuyCard = BarButton(Panel1, "B&uy Card", "btBuyCard", {134, 18, 66, 22});
    btBank = BarButton(Panel1, "&Bank", "btBank", {200, 18, 66, 22});
    btTrade = BarButton(Panel1, "&Trade", "btTrade", {266, 18, 66, 22});
    btChat = BarButton(Panel1, "&Chat", "btChat", {332, 18, 66, 22});
    // Chatting does not depend on the turn, so this button is enabled once and SetButtons leaves
    // it alone.
    btChat->setEnabled(true);
    edtDice = Named(new QLineEdit(Panel1), "edtDice");
    edtDice->setGeometry(404, 20, 57, 19);
    btEndTurn = BarButton(Panel1, "&End of Turn", "btEndTurn", {467, 18, 69, 22});
    btBuild = BarButton(Panel1, "Bui&ld...", "btBuild", {402, 18, 62, 22});
    btBuild->setToolTip(QStringLiteral("The build menu for the spot last pointed at on the board"));
}

// Creates the actions without captions; PrepareBuildMenu fills in text, visibility and state each
// time the menu is about to open. BuildActions is indexed by the enum value, so an item that
// OpenBuildMenu can return needs an action added here, or its slot holds nothing to set.
void TfrmBoard::BuildBuildMenu() {
    ppmBuildOptions = Named(new QMenu(this), "ppmBuildOptions");
    const auto add = [this](QMenu* menu, TBuildItem item, const char* name) {
        QAction* action = menu->addAction(QString());
        action->setObjectName(QLatin1String(name));
        BuildActions[static_cast<std::size_t>(item)] = action;
        // Commands is looked up when the item is chosen, since the menu is built before
        // SetCommands has supplied it.
        connect(action, &QAction::triggered, this, [this, item] {
            if (Commands)
                Commands->RunBuildItem(item);
        });
    };
    add(ppmBuildOptions, TBuildItem::Road, "Bouwstraat1");
    add(ppmBuildOptions, TBuildItem::Ship, "Bouwschip1");
    add(ppmBuildOptions, TBuildItem::MoveShip, "Verplaatsschip1");
    ppmBuildOptions->addSeparator();
    add(ppmBuildOptions, TBuildItem::Settlement, "Bouwdorp1");
    add(ppmBuildOptions, TBuildItem::City, "Bouwstad1");
    add(ppmBuildOptions, TBuildItem::CityWalls, "Bouwstadsmuur1");
    Koopstadsuitbreiding1 = ppmBuildOptions->addMenu(QStringLiteral("Increase citylevel"));
    Koopstadsuitbreiding1->setObjectName(QStringLiteral("Koopstadsuitbreiding1"));
    add(Koopstadsuitbreiding1, TBuildItem::Science, "Science1");
    add(Koopstadsuitbreiding1, TBuildItem::Trade, "Trade1");
    add(Koopstadsuitbreiding1, TBuildItem::Politics, "Politics1");
    add(ppmBuildOptions, TBuildItem::RepairCity, "Repaircity1");
    ppmBuildOptions->addSeparator();
    add(ppmBuildOptions, TBuildItem::Knight, "Plaatsridder1");
    add(ppmBuildOptions, TBuildItem::UpgradeKnight, "UpgradeKnight1");
    add(ppmBuildOptions, TBuildItem::ActivateKnight, "Activeerridder1");
    add(ppmBuildOptions, TBuildItem::MoveKnight, "Ridderoppakken1");
    add(ppmBuildOptions, TBuildItem::ChaseRobber, "Roververjagen1");
}

// Call this once, after construction: a second call would connect the signals again and each click
// would run its action twice. The object is kept as a pointer, so it must stay alive as long as
// the window can send it anything.
void TfrmBoard::SetCommands(TBoardCommands& commands) {
    Commands = &commands;
    connect(PaintBox1, &TBoardCanvas::MouseMoved, this, &TfrmBoard::MoveHover);
    connect(PaintBox1, &TBoardCanvas::Clicked, this, &TfrmBoard::BoardClicked);
    connect(btThrowDice, &QPushButton::clicked, this, [this] {
        // The field is read and emptied before the throw, so typed dice serve for one throw and
        // cannot slip into the next.
        const std::string typed = ToWire(edtDice->text());
        edtDice->clear();
        Commands->ThrowDice(typed);
    });
    connect(btEndTurn, &QPushButton::clicked, this, &TfrmBoard::EndTurnClicked);
    connect(btBank, &QPushButton::clicked, this, [this] { Commands->OpenBank(); });
    connect(btTrade, &QPushButton::clicked, this, [this] { Commands->OpenTrade(); });
    connect(btBuild, &QPushButton::clicked, this,
            [this] { ShowBuildMenu(btBuild->mapToGlobal(QPoint(0, btBuild->height()))); });
    connect(mnuReceiveGold, &QAction::triggered, this, [this] { Commands->ReceiveGold(); });
    // The submenus' items arrive here too: each knows its deck and card.
    connect(mnuReceiveCard, &QMenu::triggered, this, [this](QAction* item) {
        // "All" carries no data and is recognised by its pointer. A card's action carries
        // QPoint(deck, card), so the third card of deck 1 arrives as (1, 3); any other action
        // without data is passed over.
        if (item == mnuReceiveAllCards)
            Commands->ReceiveAllCards();
        else if (const QPoint card = item->data().toPoint(); !item->data().isNull())
            Commands->ReceiveCard(card.x(), card.y());
    });
    connect(btPlayCard, &QPushButton::clicked, this, [this] { Commands->PlayCard(); });
    connect(btBuyCard, &QPushButton::clicked, this, [this] { Commands->BuyCard(); });
    // SetButtons does not touch this button, so it stays enabled from here on; whether a menu
    // appears is decided by the answer of OpenBuildMenu.
    btBuild->setEnabled(true);
}

void TfrmBoard::MoveHover(TPoint boardPixel) {
    // The spot is kept for later use as well: the click and the build menu both act on
    // HoverPosition, even after the pointer has left the board.
    HoverPosition = THover::AtPixel(boardPixel);
    PaintBox1->SetHoverCorners(HoverPosition.Corners);
}

void TfrmBoard::BoardClicked(TPoint boardPixel, Qt::MouseButton button) {
    // The press brings its own position, so the action hits the right spot even when no move came
    // just before it.
    MoveHover(boardPixel);
    if (button == Qt::LeftButton)
        Commands->Click(HoverPosition);
    else if (button == Qt::RightButton)
        ShowBuildMenu(QCursor::pos());
}

// Brings the build menu up to date for the spot last pointed at. False means that there is no menu
// to show, either because no commands are set yet or because OpenBuildMenu returned none; the
// actions then keep their previous state.
bool TfrmBoard::PrepareBuildMenu() {
    if (!Commands)
        return false;
    const std::optional<TBuildMenu> menu =
        Commands->OpenBuildMenu(HoverPosition, Options.DisableInvalidBuildOptions);
    if (!menu)
        return false;
    for (const TBuildMenuItem& item : menu->Items) {
        QAction* action = BuildActions[static_cast<std::size_t>(item.Item)];
        action->setText(FromWire(item.Caption));
        action->setVisible(item.Visible);
        action->setEnabled(item.Enabled);
    }
    // The visibility of a QMenu itself tells whether it is popped up, so the entry in the parent
    // menu is hidden through its action.
    Koopstadsuitbreiding1->menuAction()->setVisible(menu->ImprovementsVisible);
    Koopstadsuitbreiding1->setEnabled(menu->ImprovementsEnabled);
    return true;
}

void TfrmBoard::ShowBuildMenu(QPoint globalPosition) {
    if (PrepareBuildMenu())
        ppmBuildOptions->exec(globalPosition);
}

void TfrmBoard::EndTurnClicked() {
    // Many sounds still listed as playing are stale; they would hold their voices.
    if (Sounds.Playing().size() > 4)
        Sounds.CloseAll();
    Commands->EndTurn();
}

void TfrmBoard::keyPressEvent(QKeyEvent* event) {
    // The key is used up only if Commands reports that it did something with it; otherwise the
    // base class handles it as any other key.
    if (event->key() == Qt::Key_Escape && Commands && Commands->Escape())
        return;
    QMainWindow::keyPressEvent(event);
}

// Creates the options menu and connects it, but sets no marks: SetMarks does that when a game
// opens. A new on/off option needs its action, a row in the table of flags below and a line in
// SetMarks.
void TfrmBoard::BuildOptionsMenu(bool testMode) {
    ppmOptions = Named(new QMenu(this), "ppmOptions");
    mnuAbout = ppmOptions->addAction(QStringLiteral("About"));
    connect(mnuAbout, &QAction::triggered, this, &TfrmBoard::ShowAbout);

    QMenu* options = ppmOptions->addMenu(QStringLiteral("Options"));
    QMenu* sounds = options->addMenu(QStringLiteral("Sounds"));
    // An action group is exclusive by default, so choosing one sound mode removes the mark from
    // the others.
    auto* soundGroup = new QActionGroup(this);
    mnuNoSound = soundGroup->addAction(Check(sounds, "No sound"));
    mnuBeep = soundGroup->addAction(Check(sounds, "Beep"));
    mnuCustomSound = soundGroup->addAction(Check(sounds, "Custom"));
    // The modes use triggered, which setChecked does not send, so SetMarks cannot set off
    // ChooseSoundMode. The flags further down use toggled; there SetMarks merely writes back the
    // value it has just read.
    connect(mnuNoSound, &QAction::triggered, this, [this] { ChooseSoundMode(0); });
    connect(mnuBeep, &QAction::triggered, this, [this] { ChooseSoundMode(1); });
    connect(mnuCustomSound, &QAction::triggered, this, [this] { ChooseSoundMode(2); });
    QMenu* hilight = options->addMenu(QStringLiteral("Hilight opponent actions"));
    auto* hilightGroup = new QActionGroup(this);
    mnuHilightOff = hilightGroup->addAction(Check(hilight, "Off"));
    mnuHilightShort = hilightGroup->addAction(Check(hilight, "Short"));
    mnuHilightLong = hilightGroup->addAction(Check(hilight, "Long"));
    for (auto [action, mode] : {std::pair{mnuHilightOff, 0}, {mnuHilightShort, 1}, {mnuHilightLong, 2}})
        connect(action, &QAction::triggered, this, [this, mode] { Options.HilightEnemyBuildings = mode; });
    mnuAutoDice = Check(options, "Auto dice");
    mnuDefaultTradeOffer = Check(options, "Default trade offer");
    mnuFlashOnYourTurn = Check(options, "Flash on your turn");
    mnuDisableInvalidBuildOptions = Check(options, "Disable invalid build-options");
    mnuHilightYieldingTiles = Check(options, "Hilight yielding tiles");
    mnuNotifyOnYourTurn = Check(options, "Notify on your turn");
    for (auto [action, flag] : {std::pair{mnuAutoDice, &TBoardOptions::AutoDice},
                                {mnuDefaultTradeOffer, &TBoardOptions::DefaultTradeOffer},
                                {mnuFlashOnYourTurn, &TBoardOptions::FlashOnYourTurn},
                                {mnuDisableInvalidBuildOptions, &TBoardOptions::DisableInvalidBuildOptions},
                                {mnuHilightYieldingTiles, &TBoardOptions::HilightYieldingTiles},
                                {mnuNotifyOnYourTurn, &TBoardOptions::NotifyOnYourTurn}})
        connect(action, &QAction::toggled, this, [this, flag](bool on) { Options.*flag = on; });
    // Qt calls slots in the order they were connected. This one comes after the loop above, so the
    // option already has its new value when the board is drawn.
    connect(mnuHilightYieldingTiles, &QAction::toggled, this, &TfrmBoard::RenderBoard);

    mnuGameRules = ppmOptions->addAction(QStringLiteral("Game rules"));
    connect(mnuGameRules, &QAction::triggered, this, [this] { ShowRules(); });
    mnuDiceStatistics = ppmOptions->addAction(QStringLiteral("Dice statistics"));
    connect(mnuDiceStatistics, &QAction::triggered, this, &TfrmBoard::ShowStatistics);
    mnuSaveGame = ppmOptions->addAction(QStringLiteral("Save game"));

    mnuReceiveGold = ppmOptions->addAction(QStringLiteral("Receive gold"));
    mnuReceiveCard = ppmOptions->addMenu(QStringLiteral("Receive Card"));
    for (int deck = dkDevelopment; deck <= dkScience; ++deck) {
        QMenu* cards =
            mnuReceiveCard->addMenu(FromWire(std::string(DeckNames[static_cast<std::size_t>(deck)])));
        // Cards are numbered from 1 within their deck, hence the inclusive end. Deck and card
        // travel with the action as a QPoint, which the handler in SetCommands takes apart.
        for (int card = 1; card <= CardDescriptions().CardKindCount(deck); ++card)
            cards->addAction(FromWire(CardDescriptions().At(deck, card).Name))->setData(QPoint(deck, card));
    }
    mnuReceiveAllCards = mnuReceiveCard->addAction(QStringLiteral("All"));
    mnuScherm = ppmOptions->addAction(QStringLiteral("scherm"));
    // The test aids are hidden rather than left out, so SetCommands can connect them in either
    // mode.
    for (QAction* aid : {mnuReceiveGold, mnuReceiveCard->menuAction(), mnuScherm})
        aid->setVisible(testMode);
}

// Copies Options into the menu. In both groups a value of 0, 1 or 2 matches exactly one action. If
// the mark for yielding tiles changes here, its toggled signal also redraws the board.
void TfrmBoard::SetMarks() {
    mnuNoSound->setChecked(Options.SoundMode == 0);
    mnuBeep->setChecked(Options.SoundMode == 1);
    mnuCustomSound->setChecked(Options.SoundMode == 2);
    mnuHilightOff->setChecked(Options.HilightEnemyBuildings == 0);
    mnuHilightShort->setChecked(Options.HilightEnemyBuildings == 1);
    mnuHilightLong->setChecked(Options.HilightEnemyBuildings == 2);
    mnuAutoDice->setChecked(Options.AutoDice);
    mnuDefaultTradeOffer->setChecked(Options.DefaultTradeOffer);
    mnuFlashOnYourTurn->setChecked(Options.FlashOnYourTurn);
    mnuDisableInvalidBuildOptions->setChecked(Options.DisableInvalidBuildOptions);
    mnuHilightYieldingTiles->setChecked(Options.HilightYieldingTiles);
    mnuNotifyOnYourTurn->setChecked(Options.NotifyOnYourTurn);
}

void TfrmBoard::ChooseSoundMode(int mode) {
    if (mode == 2 && WaveOutputCount() == 0) {
        QMessageBox::warning(this, QStringLiteral("Tolvaren"), QStringLiteral("No soundcard present"));
        // The click has already moved the mark to "Custom"; this returns it to the mode that still
        // applies.
        SetMarks();
        return;
    }
    // The mode is held twice, as the option and in the sound player, so both have to change
    // together.
    Options.SoundMode = mode;
    Sounds.SoundMode = mode;
}

void TfrmBoard::ShowAbout() {
    QMessageBox about(QMessageBox::NoIcon, QStringLiteral("About"),
                      QStringLiteral("Tolvaren\nversion 3.4.0 Beta\n\n"
                                     "Trading and building on the islands, for a local network.\n"
                                     "Game, artwork and sounds by the Tolvaren developers."),
                      QMessageBox::NoButton, this);
    about.setIconPixmap(QPixmap::fromImage(Artwork.Single(TPicture::ProgramIcon)));
    about.addButton(QStringLiteral("Ok"), QMessageBox::AcceptRole);
    about.exec();
}

// Needs a game whose rules and players are already in place, because title, barbarian track, dice
// hint and panels are taken from them. If the local player holds no seat, the title stays as the
// constructor set it.
void TfrmBoard::OpenGame() {
    SetMarks();
    if (Game.IsSeat(Game.LocalPlayer))
        setWindowTitle(
            PlainTitle(QStringLiteral("Tolvaren - ") + FromWire(Game.Player(Game.LocalPlayer).PlayerName)));
    imgBarbarians->setVisible(Game.GameRules.VeldraneRules);
    if (Game.GameRules.VeldraneRules)
        ShowBarbarians();
    edtDice->setToolTip(QString::fromStdString(TypedDiceHint(Game.GameRules.VeldraneRules)));
    RepaintPlayers();
    RenderBoard();
}

QColor TfrmBoard::PromptColour() const {
    switch (BoardModeRow(Mode).Colour) {
    case TPromptColour::Red:
        return Red;
    case TPromptColour::Aqua:
        return Aqua;
    case TPromptColour::Lime:
        break;
    }
    return Lime;
}

void TfrmBoard::PaintPrompt(QColor colour) {
    Paint(lbCommand, QPalette::Window, colour);
}

QString TfrmBoard::CommandText() const {
    return lbCommand->text();
}

void TfrmBoard::SetCommand(TBoardMode mode) {
    // A new request to the player flashes; waiting and other players' turns do not.
    const bool flash =
        Options.FlashOnYourTurn && mode != Mode && BoardModeRow(mode).Colour == TPromptColour::Lime;
    // Comes after the flash test, which compares with the previous mode, and before the painting,
    // because PromptColour reads Mode.
    Mode = mode;
    const QString prompt = FromWire(std::string(BoardModeRow(mode).Caption));
    lbCommand->setText(prompt);
    // A hint reads markup; "<end of turn>" must show as written.
    lbCommand->setToolTip(QStringLiteral("<span>%1</span>").arg(prompt.toHtmlEscaped()));
    PaintPrompt(PromptColour());
    if (flash) {
        // A flash still running keeps what is left of its count, so the 7 flashes of a new turn
        // are not cut to 5 by the prompt that comes with it.
        if (FlashCount <= 0)
            FlashCount = PromptFlashes;
        timFlashCommand->start();
    }
}

// Turns a mask of cb bits into button states. The cbTrade bit governs both Bank and Trade, and
// under VeldraneRules Buy Card stays off whatever the mask says.
void TfrmBoard::SetButtons(int mask) {
    btThrowDice->setEnabled(mask & cbDice);
    btBuyCard->setEnabled((mask & cbBuyCard) && !Game.GameRules.VeldraneRules);
    btPlayCard->setEnabled(mask & cbPlayCard);
    btBank->setEnabled(mask & cbTrade);
    btTrade->setEnabled(mask & cbTrade);
    btEndTurn->setEnabled(mask & cbEndTurn);
}

void TfrmBoard::timFlashCommandTimer() {
    // With a count of 5 on a lime prompt the ticks paint red, lime, red, lime, red; the sixth
    // restores the mode's own colour and stops the timer, after about 600 ms. The colour is read
    // back from the label, so an aqua prompt starts with red too.
    if (FlashCount > 0) {
        --FlashCount;
        PaintPrompt(lbCommand->palette().color(QPalette::Window) == Red ? Lime : Red);
        return;
    }
    PaintPrompt(PromptColour());
    timFlashCommand->stop();
}

void TfrmBoard::ShowTurn(int turnNumber, const QString& activePlayerName) {
    lbActivePlayer->setText(QStringLiteral("Turn %1, %2").arg(turnNumber).arg(activePlayerName));
    if (Game.IsLocal(Game.ActivePlayer) && Options.FlashOnYourTurn) {
        // Sets the count outright, replacing whatever a prompt flash has left.
        FlashCount = TurnFlashes;
        timFlashCommand->start();
    }
    if (Game.IsLocal(Game.ActivePlayer))
        NotifyYourTurn();
}

// A player looking at another program, or with this window minimised, would not see the turn come;
// one looking at a dialog of the game sees it.
void TfrmBoard::NotifyYourTurn() {
    // activeWindow() is null when no window of this program has the focus, so an open dialog of
    // the game also holds the notice back.
    if (!Options.NotifyOnYourTurn || (QApplication::activeWindow() != nullptr && !isMinimized()))
        return;
    QApplication::alert(this);
    NotifyDesktop(QStringLiteral("Tolvaren"), QStringLiteral("It is your turn."));
}

void TfrmBoard::ShowWaiting(const QString& line) {
    lbWaiting->setText(line);
    // An empty line hides the label, and the logs below get its height back.
    lbWaiting->setVisible(!line.isEmpty());
}

// The newest line is the one to see: the log follows it down.
void TfrmBoard::AddLogLine(const QString& text) {
    Memo2->appendPlainText(text);
    Memo2->verticalScrollBar()->setValue(Memo2->verticalScrollBar()->maximum());
}

void TfrmBoard::AddChatLine(const QString& senderName, const QString& text) {
    // Nothing is put between name and text, so a separator has to be part of what the caller
    // passes.
    Memo1->appendPlainText(senderName + text);
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

// The ship is redrawn from the game's distance at this moment, so the game state has to be up to
// date before the call. The event die matters under VeldraneRules alone.
void TfrmBoard::ShowDice(int first, int second, int event) {
    Image1->setPixmap(
        QPixmap::fromImage(DicePicture(Artwork, first, second, event, Game.GameRules.VeldraneRules)));
    if (Game.GameRules.VeldraneRules)
        ShowBarbarians();
}

void TfrmBoard::ShowBarbarians() {
    imgBarbarians->setPixmap(QPixmap::fromImage(BarbarianTrackPicture(Artwork, Game.BarbarianDistance)));
    imgBarbarians->setToolTip(BarbarianHint(Game.BarbarianDistance));
}

void TfrmBoard::RenderBoard() {
    PaintBox1->RenderBoard();
}

void TfrmBoard::DrawTile(TPoint tile) {
    PaintBox1->DrawTile(tile);
}

void TfrmBoard::HighlightAction(TPoint boardPixel) {
    // Mode 0 must not create a ring, as its number of steps would be 10 * 0. The option is passed
    // as a function, so a change also alters the pace of rings already blinking.
    if (Options.HilightEnemyBuildings != 0)
        PaintBox1->Highlight(boardPixel, [this] { return Options.HilightEnemyBuildings; });
}

std::vector<TfraPlayer*> TfrmBoard::PlayerPanels() const {
    std::vector<TfraPlayer*> panels = Column->Panels();
    // Sorts a copy by seat, so callers can rely on seat order whatever order the column keeps; the
    // column itself is not changed.
    std::sort(panels.begin(), panels.end(),
              [](const TfraPlayer* a, const TfraPlayer* b) { return a->Seat < b->Seat; });
    return panels;
}

void TfrmBoard::RepaintPlayers() {
    // Adds panels for the seats beyond those present: with 2 panels and 4 players, seats 2 and 3.
    // This relies on the existing panels covering the seats from 0 without a gap. Surplus panels
    // are not removed.
    for (int seat = static_cast<int>(PlayerPanels().size()); seat < static_cast<int>(Game.Players.size());
         ++seat)
        Column->Add(new TfraPlayer(Game, seat, Artwork));
    for (TfraPlayer* panel : PlayerPanels())
        panel->Repaint();
}

void TfrmBoard::ShowGameOver() {
    // Without players there is no first place, and front() below would read from an empty list.
    if (Game.Players.empty())
        return;
    Sounds.PlaySound(GameOverOrder(Game).front() == Game.LocalPlayer ? soWinner : soLoser);
    auto* window = new TfrmGameOver(Game, QPixmap::fromImage(Artwork.Single(TPicture::GameOver)), this);
    window->show();
}

void TfrmBoard::ShowStatistics() {
    TfrmStatistics statistics(Game, this);
    statistics.exec();
}

void TfrmBoard::contextMenuEvent(QContextMenuEvent* event) {
    ppmOptions->popup(event->globalPos());
}

// The rules in force, beside the board and without holding it up; it closes when the player looks
// back at the board.
void TfrmBoard::ShowRules(bool atGameStart) {
    auto* view = new TfrmGameRules(this);
    view->ShowRules(Game.GameRules);
    view->MakeViewOnly();
    // open() makes the dialog modal to this window but returns at once; show() leaves the board
    // usable beside it.
    if (atGameStart)
        view->open();
    else
        view->show();
}

// Dialogs still open belong to a game that is over: they end first, so that nothing they return
// to outlives the window.
void TfrmBoard::closeEvent(QCloseEvent* event) {
    // Asked before anything is torn down, so a refusal leaves dialogs, timer and window as they
    // were. If MayClose is not set, closing is allowed.
    if (MayClose && !MayClose()) {
        event->ignore();
        return;
    }
    // The search also covers dialogs nested deeper than the window's direct children. Rejecting a
    // dialog ends the exec() it may be running in; hidden ones are skipped, as they have none to
    // end.
    for (QDialog* dialog : findChildren<QDialog*>())
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    timFlashCommand->stop();
    // Sent while the window still exists, so receivers can still read from it; the deletion on
    // close follows after the event has been accepted.
    emit Closed();
    event->accept();
}

} // namespace kelvo::app
