#include "app/game_program.h"

#include "app/artwork.h"
#include "app/board_canvas.h"
#include "app/board_window.h"
#include "app/chat_link.h"
#include "app/chat_window.h"
#include "app/found_games_list.h"
#include "app/help.h"
#include "app/lobby_window.h"
#include "app/main_menu.h"
#include "app/options_dialog.h"
#include "app/qt_sound_back_end.h"
#include "app/resume_dialog.h"
#include "app/score_file.h"
#include "app/wire_text.h"
#include "engine/server_address.h"
#include "engine/turns.h"
#include "model/snapshot.h"
#include "net/addresses.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>
#include <set>

namespace kelvo::app {

namespace {

// The host's computer players are named this with their number.
const std::string ComputerName = "Computer ";

constexpr char ParlorMissing[] =
    "parlor is not installed properly. Please see the README.md file for instructions.";

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
}

void ShowError(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Tolvaren"), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

// The paths are located first, for the settings file is among them; "--settings FILE" is the user's
// own file, which the program never writes a first time.
TGameProgram::TGameProgram(TProgramPaths paths, TCommandLine commandLine)
    : Settings((paths = LocateProgramFiles(std::move(paths), TUserBaseFolders::FromEnvironment()))
                   .SettingsPath.toStdString()),
      CommandLine(std::move(commandLine)), Paths(std::move(paths)) {
    if (CommandLine.SettingsPath.empty())
        WriteFirstSettings(Paths.SettingsPath, Paths.DataFolder);
    if (Paths.ParlorPath.isEmpty())
        Paths.ParlorPath = Paths.Folder() + QStringLiteral("/parlor");
    if (Paths.ChatService.isEmpty())
        Paths.ChatService = TChatLink::OwnServiceName();
}

TGameProgram::~TGameProgram() {
    Exit();
    // Windows that show the game go before the game they show.
    delete Board.data();
    delete Lobby.data();
}

bool TGameProgram::Start() {
    // The main menu's creation: the chat server first, for without it the program cannot run.
    SoundBackEnd = std::make_unique<TQtSoundBackEnd>();
    SoundPlayer = std::make_unique<TSoundPlayer>(*SoundBackEnd);
    connect(SoundBackEnd.get(), &TQtSoundBackEnd::Finished, this,
            [this](int device) { SoundPlayer->SoundFinished(device); });
    Chat = std::make_unique<TChatLink>(Paths.ChatService, Paths.ParlorPath);
    if (!Chat->Connect()) {
        ShowError(nullptr, QLatin1String(ParlorMissing));
        return false;
    }
    connect(Chat.get(), &TChatLink::onSend, this,
            [this](const QString&, const QString& text) { SendTypedLine(text); });

    const net::TPinnedAddress pinned = net::PinnedAddress(
        CommandLine.Address ? std::optional(QString::fromStdString(*CommandLine.Address)) : std::nullopt,
        QString::fromStdString(
            Settings.ReadString(net::AddressSettingsSection, net::AddressSettingsKey, "")));
    if (!pinned.Error.isEmpty()) {
        ShowError(nullptr, pinned.Error);
        return false;
    }
    Random = std::make_unique<TRandom>(ClockSeed());
    Ui = std::make_unique<TQtGameUi>(*SoundPlayer, *Chat);
    Ui->HelpPage = Paths.DataFile(".html");
    GameState = std::make_unique<TGame>(*Random, *Ui);
    GameState->TestAids = CommandLine.TestMode;
    Ui->PlayerName = [this](int seat) { return GameState->Player(seat).GetPlayerName(); };

    QGuiApplication::setWindowIcon(QPixmap::fromImage(TArtwork(1).Single(TPicture::ProgramIcon)));
    MainWindow = std::make_unique<TfrmMain>(Ui->HelpPage);
    Ui->MainWindow = MainWindow.get();
    connect(MainWindow.get(), &TfrmMain::HostRequested, this, &TGameProgram::Host);
    connect(MainWindow.get(), &TfrmMain::JoinRequested, this, &TGameProgram::Join);
    connect(MainWindow.get(), &TfrmMain::OptionsRequested, this, &TGameProgram::ShowOptions);
    connect(MainWindow.get(), &TfrmMain::Closing, this, &TGameProgram::Exit);
    // The map editor runs beside the main menu: leaving the program closes it first, with its question.
    MainWindow->MayClose = [this] { return !Board || Board->close(); };
    connect(MainWindow.get(), &TfrmMain::EditorRequested, this, &TGameProgram::OpenEditor);
    ReadChatSettings();
    BoardOptions = ReadBoardOptions(Settings);
    if (WaveOutputCount() == 0)
        BoardOptions.SoundMode = 0;

    // The sockets' owner.
    Network = std::make_unique<net::TNetSession>(*GameState, pinned.Address);
    Network->Lobby.Changed = [this](const TLobbyView& view) { OnLobbyChanged(view); };
    Network->Lobby.GameStarts = [this] { OpenGame(); };
    Network->Lobby.GameResumes = [this] { OpenGame(true); };
    Saves = std::make_unique<net::TSaveFolder>(Paths.UserFolder + QStringLiteral("/saves"));
    connect(Network.get(), &net::TNetSession::TurnBegan, this, [this] {
        if (Network->Session.IsHost())
            Network->Session.AfterMessage([this] { SaveTurn(); });
    });
    Network->Lobby.GameConnectionLost = [this] {
        if (Board) {
            Board->MayClose = nullptr;
            Board->close();
        }
    };

    MainWindow->show();
    QCoreApplication::processEvents();

    // The record is there from the start; each game writes it anew.
    if (CommandLine.LogEnabled)
        QFile(Paths.UserFile(".rec")).open(QIODevice::WriteOnly | QIODevice::Truncate);
    Network->Lobby.ListenPort = ReadListenPort(Settings);
    Network->Trade.DefaultTradeOffer = BoardOptions.DefaultTradeOffer;
    CardDescriptions();
    ReadSoundSettings();
    return true;
}

void TGameProgram::ReadChatSettings() {
    const TChatSettings chat = app::ReadChatSettings(Settings);
    if (chat.OldMethod) {
        InProcessChat = std::make_unique<TfrmChat>();
        AddHelpKey(InProcessChat.get(), Paths.DataFile(".html"));
        connect(InProcessChat.get(), &TfrmChat::LineTyped, this, &TGameProgram::SendTypedLine);
    }
    Chat->setAutoPopUp(chat.AutoPopup);
    for (std::size_t key = 0; key < chat.FunctionKeys.size(); ++key)
        if (!chat.FunctionKeys[key].empty())
            Chat->addDefaultMessage(static_cast<int>(key) + 1,
                                    QString::fromStdString(chat.FunctionKeys[key]));
}

void TGameProgram::ReadSoundSettings() {
    SoundPlayer->SoundMode = BoardOptions.SoundMode;
    SoundPlayer->Files = BuildSoundTable(Settings, Paths.DataFolder.toStdString());
    SoundPlayer->MaxVoices = ReadMaxVoices(Settings);
}

// ---- Hosting and joining

void TGameProgram::Host() {
    if (Lobby || Board)
        return;
    std::vector<net::TSavedGame> saved = Saves->List();
    if (saved.empty()) {
        HostNewGame();
        return;
    }
    TfrmResume choice(std::move(saved),
                      QString::fromStdString(Settings.ReadString(LastUsedSection, LastPlayerNameKey, "")),
                      MainWindow.get());
    choice.exec();
    if (choice.Choice == TfrmResume::TChoice::NewGame)
        HostNewGame();
    else if (choice.Choice == TfrmResume::TChoice::Resume)
        ResumeGame(choice.ChosenFile(), ToWire(choice.ChosenPlayer()));
}

void TGameProgram::HostNewGame() {
    // A first game is offered the plain map that comes with the program.
    const std::string lastMap = Settings.ReadString(LastUsedSection, LastMapKey, "");
    Network->Lobby.OpenHost(
        lastMap.empty() ? (Paths.DataFolder + QStringLiteral("/maps/plain.map")).toStdString() : lastMap,
        ToWire(QString::fromStdString(Settings.ReadString(LastUsedSection, LastPlayerNameKey, ""))));
    OpenLobbyWindow();
}

// The saved players named as this program names its computers are its computers again; the others
// come back by name from their programs.
void TGameProgram::ResumeGame(const QString& file, const std::string& playerName) {
    const net::TFileBytes saved = net::ReadWholeFile(file);
    if (!saved.Error.isEmpty()) {
        ShowError(MainWindow.get(), QStringLiteral("Cannot read %1: %2").arg(file, saved.Error));
        return;
    }
    Saves->ContinueGame(file, QDateTime::currentDateTime());
    if (const TVerdict resumed = Network->Lobby.ResumeHost(saved.View(), playerName); !resumed.Accepted()) {
        Network->Close();
        ShowError(MainWindow.get(), FromWire(resumed.Message));
        return;
    }
    Settings.WriteString(LastUsedSection, LastPlayerNameKey, FromWire(playerName).toStdString());
    QGuiApplication::setApplicationDisplayName(FromWire(Network->Lobby.View().ApplicationTitle));
    for (int seat = 0; GameState->IsSeat(seat); ++seat) {
        const std::string& name = GameState->Player(seat).GetPlayerName();
        if (seat != GameState->LocalPlayer && name.starts_with(ComputerName))
            StartComputer(name, ClockSeed() + static_cast<std::uint64_t>(seat), true);
    }
}

void TGameProgram::Join() {
    if (Lobby || Board)
        return;
    // A malformed address is asked for again, with what was typed.
    QString typed = QString::fromStdString(Settings.ReadString(LastUsedSection, LastAddressKey, ""));
    bool ok = true;
    do {
        typed = QInputDialog::getText(MainWindow.get(), QStringLiteral("Connect to server"),
                                      QStringLiteral("Enter the IP-address of the server"), QLineEdit::Normal,
                                      typed, &ok);
    } while (ok && !JoinAt(typed));
}

bool TGameProgram::JoinAt(const QString& typedAddress) {
    if (const std::string problem = ServerAddressProblem(typedAddress.toStdString()); !problem.empty()) {
        ShowError(MainWindow.get(), QString::fromStdString(problem));
        return false;
    }
    StartJoining(typedAddress,
                 ToWire(QString::fromStdString(Settings.ReadString(LastUsedSection, LastPlayerNameKey, ""))));
    OpenLobbyWindow();
    ShowFoundGames();
    return true;
}

// The name by value: the lobby clears its view, name box included, before it takes the name.
void TGameProgram::StartJoining(const QString& typedAddress, std::string playerName) {
    Network->Lobby.OpenJoin(typedAddress.toStdString(), playerName);
    Settings.WriteString(LastUsedSection, LastAddressKey, typedAddress.toStdString());
}

// The list asks where this program can reach: a pinned address's network, else every network.
void TGameProgram::ShowFoundGames() {
    const QHostAddress& pinned = Network->PinnedAddress();
    auto* list = new TFoundGamesList(net::QueryTargets(pinned, net::LocalNetworks()),
                                     static_cast<quint16>(Network->Lobby.ListenPort), pinned);
    connect(list, &TFoundGamesList::JoinRequested, this, &TGameProgram::JoinFoundGame);
    Lobby->ShowFoundGames(list);
}

// A game picked from the list is joined as if its address had been typed, with the name typed so far.
void TGameProgram::JoinFoundGame(const QString& typedAddress) {
    if (!Lobby || !Network->Lobby.View().Searching)
        return;
    StartJoining(typedAddress, Network->Lobby.View().NameText);
}

void TGameProgram::OpenLobbyWindow() {
    Lobby = new TfrmJoin(Network->Lobby, Paths.DataFolder + QStringLiteral("/maps"), MainWindow.get());
    Lobby->setAttribute(Qt::WA_DeleteOnClose);
    Lobby->setWindowModality(Qt::ApplicationModal);
    connect(Lobby, &TfrmJoin::AddComputerRequested, this, &TGameProgram::AddComputer);
    // The program's network outlives a lobby: its next lobby shows the limit the host last chose.
    Lobby->spnWaitLimit->setValue(Network->WaitLimit.Limit());
    connect(Lobby, &TfrmJoin::WaitLimitChanged, this,
            [this](int seconds) { Network->WaitLimit.SetLimit(seconds); });
    connect(Lobby, &TfrmJoin::ComputerPaceChanged, this, [this](int milliseconds) {
        for (const auto& computer : Computers)
            computer->SetPace(milliseconds);
    });
    Lobby->show();
}

void TGameProgram::OnLobbyChanged(const TLobbyView& view) {
    if (!Lobby)
        return;
    Lobby->Render(view);
    if (view.Result != TLobbyResult::None)
        LobbyEnded(view.Result);
}

void TGameProgram::LobbyEnded(TLobbyResult result) {
    const TLobbyView& view = Network->Lobby.View();
    Settings.WriteString(LastUsedSection, LastPlayerNameKey, FromWire(view.NameText).toStdString());
    std::error_code error;
    if (const std::string& map = Network->Lobby.ChosenMap();
        !map.empty() && std::filesystem::exists(map, error))
        Settings.WriteString(LastUsedSection, LastMapKey, map);
    Lobby = nullptr;
    if (result == TLobbyResult::Cancel)
        BackToMenu();
}

// ---- The game

void TGameProgram::OpenGame(bool resumed) {
    MainWindow->hide();
    Board = new TfrmBoard(*GameState, BoardOptions, *SoundPlayer, CommandLine.TestMode);
    Ui->Board = Board;
    connect(Board, &TfrmBoard::ChatRequested, this, &TGameProgram::ShowChat);
    connect(Board, &TfrmBoard::Closed, this, &TGameProgram::CloseGame);
    connect(Network.get(), &net::TNetSession::WaitCountdown, Board, &TfrmBoard::ShowWaiting);
    Board->SetCommands(Network->Commands);
    GameState->AutoDice = BoardOptions.AutoDice;
    connect(Board->mnuScherm, &QAction::triggered, this, [this] {
        Network->Chat.ConfessCheat();
        ShowOptions();
    });
    connect(Board->mnuAutoDice, &QAction::toggled, this, [this](bool on) { GameState->AutoDice = on; });
    connect(Board->mnuDefaultTradeOffer, &QAction::toggled, this,
            [this](bool on) { Network->Trade.DefaultTradeOffer = on; });
    // Only the host holds the draw piles a saved game needs.
    Board->mnuSaveGame->setVisible(Network->Session.IsHost());
    connect(Board->mnuSaveGame, &QAction::triggered, this, &TGameProgram::KeepTurn);
    AddHelpKey(Board, Ui->HelpPage);
    Board->MayClose = [this] { return MayLeaveGame(); };
    Board->show();
    // With the "log" switch, each game is recorded, replacing the last one's record.
    Record.reset();
    if (CommandLine.LogEnabled)
        Record = std::make_unique<net::TRecordFile>(*Network, Paths.UserFile(".rec"));
    if (resumed) {
        Network->Turns.TakeUpGame();
    } else {
        if (Network->Session.IsHost())
            Saves->StartGame(QDateTime::currentDateTime());
        Network->Turns.StartGame();
    }
    if (Record)
        Record->Start();
    Board->OpenGame();
    Board->ShowRules(true);
}

void TGameProgram::SaveTurn() {
    if (const QString error = Saves->SaveTurn(*GameState); !error.isEmpty())
        Ui->AddLogLine(ToWire(QStringLiteral("Cannot save the game: %1").arg(error)));
}

// The game as this turn began: a turn resumed begins again, so a game is saved at a turn's start.
void TGameProgram::KeepTurn() {
    QString error;
    const QString file = Saves->KeepTurn(QDateTime::currentDateTime(), error);
    if (file.isEmpty())
        return;
    if (!error.isEmpty())
        ShowError(Board, QStringLiteral("Cannot save the game in %1: %2").arg(file, error));
    else
        Ui->AddLogLine(ToWire(QStringLiteral("The game as this turn began is saved in %1").arg(file)));
}

// The players stay in the game until the next one seats its own: a handler that opened a dialog
// of the closed game may still read them when that dialog returns.
void TGameProgram::CloseGame() {
    Ui->Board = nullptr;
    Board = nullptr;
    BackToMenu();
    if (const QString error =
            WriteScoreFile(Settings, Paths.UserFolder, *GameState, QDateTime::currentDateTime());
        !error.isEmpty())
        ShowError(MainWindow.get(), error);
}

void TGameProgram::AddComputer() {
    // Computers on their way to a seat count as seated; one that gave up does not.
    const auto arriving = std::ranges::count_if(Computers, [](const auto& computer) {
        return computer->Net.Session.LocalName.empty() && computer->Game.NetState == nsGathering;
    });
    const auto seated = std::ranges::count_if(Network->Session.Seats,
                                              [](const TSeat& seat) { return !seat.Address.empty(); });
    if (seated + arriving >= GameState->GameRules.MaxPlayers) {
        ShowError(Lobby, QStringLiteral("The game is full"));
        return;
    }
    const int number = static_cast<int>(Computers.size()) + 1;
    StartComputer(ComputerName + std::to_string(number), ClockSeed() + static_cast<std::uint64_t>(number), false);
}

// A computer joins from a loopback address that no seat, no connected program and no other
// computer of ours uses.
void TGameProgram::StartComputer(const std::string& name, std::uint64_t seed, bool resumed) {
    std::set<std::string> taken{Network->Session.LocalAddress};
    for (const TSeat& seat : Network->Session.Seats)
        taken.insert(seat.Address);
    for (const QString& address : Network->Transport.ClientAddresses())
        taken.insert(address.toStdString());
    for (const auto& computer : Computers)
        taken.insert(computer->Net.OwnAddress());
    // A resumed game's people may come back from this machine's first loopback addresses, which
    // a saved game does not know: its computers take theirs from the other end.
    const int step = resumed ? -1 : 1;
    int part = resumed ? 254 : 2;
    while (part >= 2 && part <= 254 && taken.contains("127.0.0." + std::to_string(part)))
        part += step;
    if (part < 2 || part > 254)
        return;
    auto& computer = Computers.emplace_back(std::make_unique<net::TComputerProgram>(
        name, QHostAddress(QStringLiteral("127.0.0.%1").arg(part)), seed));
    net::TComputerProgram* joining = computer.get();
    joining->SetPace(Lobby ? Lobby->spnComputerPace->value() : 0);
    connect(joining, &net::TComputerProgram::Ended, this, [joining] { joining->Net.Close(); });
    // A host on all addresses is reached on loopback; a pinned one only where it listens.
    const std::string host = Network->IsPinned() ? Network->Session.LocalAddress : net::FallbackAddress;
    joining->Join(host + ":" + std::to_string(Network->Transport.ListeningPort()));
}

// The computers of a lobby or a game that is over leave with it; they go once their own events
// are done.
void TGameProgram::BackToMenu() {
    for (auto& computer : Computers) {
        computer->Net.Close();
        computer.release()->deleteLater();
    }
    Computers.clear();
    Network->Close();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tolvaren"));
    MainWindow->show();
}

// ---- A game's record

void TGameProgram::OpenReplay(const QString& file) {
    if (Lobby || Board)
        return;
    const net::TFileBytes record = net::ReadWholeFile(file);
    if (!record.Error.isEmpty()) {
        ShowError(MainWindow.get(), QStringLiteral("Cannot read %1: %2").arg(file, record.Error));
        return;
    }
    auto replay = std::make_unique<net::TRecordReplay>(record.View());
    if (!replay->Problem().empty()) {
        ShowError(MainWindow.get(), FromWire(replay->Problem()));
        return;
    }
    Replay = std::move(replay);
    MainWindow->hide();
    // Nobody's hand is this program's and no command is given: the board only shows.
    GameState->LocalPlayer = -1;
    GameState->NetState = nsRunning;
    Board = new TfrmBoard(*GameState, BoardOptions, *SoundPlayer, CommandLine.TestMode);
    Board->setWindowTitle(QStringLiteral("Tolvaren - ") + QFileInfo(file).fileName());
    Ui->Board = Board;
    connect(Board, &TfrmBoard::Closed, this, &TGameProgram::CloseReplay);
    AddHelpKey(Board, Ui->HelpPage);
    ReplayControls = new TfrmReplay(*Replay, Board);
    connect(ReplayControls, &TfrmReplay::Moved, this, &TGameProgram::ShowReplayStop);
    ShowReplayStop();
    Board->show();
    Board->OpenGame();
    Board->SetCommand(TBoardMode::None);
    ReplayControls->move(Board->geometry().topRight() + QPoint(8, 0));
    ReplayControls->show();
}

// The board's game is the replayed one, as a player's copy would receive it.
void TGameProgram::ShowReplayStop() {
    if (LoadSnapshot(EncodeSnapshot(Replay->Game()), *GameState).Accepted())
        Ui->ShowTurn(GameState->TurnNumber, GameState->Player(GameState->ActivePlayer).GetPlayerName());
    Board->SetButtons(0);
    Board->RepaintPlayers();
    Board->RenderBoard();
}

void TGameProgram::CloseReplay() {
    Ui->Board = nullptr;
    Board = nullptr;
    delete ReplayControls.data();
    Replay.reset();
    BackToMenu();
}

// ---- The map editor

void TGameProgram::OpenEditor() {
    if (Lobby || Board)
        return;
    Network->Session.PlayMode = pmEditor;
    GameState->Players.clear();
    ClearRoutes(GameState->Routes);
    EditorModel = std::make_unique<TMapEditor>(*GameState, GameState->Decks);
    Board = new TfrmBoard(*GameState, BoardOptions, *SoundPlayer, CommandLine.TestMode);
    Board->setWindowTitle(QStringLiteral("Tolvaren - map editor"));
    Board->EditorLook = true;
    // The command bar keeps its two lines for the editor's status; a game's buttons have no use here.
    for (QWidget* unused :
         std::initializer_list<QWidget*>{Board->btThrowDice, Board->btPlayCard, Board->btBuyCard,
                                         Board->btBank, Board->btTrade, Board->btChat, Board->btEndTurn,
                                         Board->btBuild, Board->edtDice, Board->Image1, Board->imgBarbarians})
        unused->hide();
    AddHelpKey(Board, Ui->HelpPage);
    Editor = new TfrmEditor(*EditorModel, EditorMapsFolder(), Board);
    Board->MayClose = [this] { return !Editor || Editor->close(); };
    connect(Board->PaintBox1, &TBoardCanvas::MouseMoved, this, &TGameProgram::EditorMouseMoved);
    connect(Board->PaintBox1, &TBoardCanvas::Clicked, this, &TGameProgram::EditorClicked);
    connect(Editor, &TfrmEditor::MapChanged, Board, &TfrmBoard::RenderBoard);
    connect(Editor, &TfrmEditor::Closed, this, &TGameProgram::CloseEditor);
    connect(Board, &TfrmBoard::Closed, this, &TGameProgram::CloseEditor);
    Board->show();
    Board->SetCommand(TBoardMode::None); // the status line's colour
    Board->RenderBoard();
    Editor->move(Board->geometry().topRight() + QPoint(8, 0));
    Editor->show();
}

// The corner dots follow the mouse as in a game: harbours are placed on the side they show.
void TGameProgram::EditorMouseMoved(TPoint boardPixel) {
    Board->MoveHover(boardPixel);
    const TPoint tile = PixelToTile(boardPixel);
    Board->lbActivePlayer->setText(
        QString::fromStdString(TMapEditor::CellStatus(tile, PixelToCorners(boardPixel)[0])));
    Board->lbCommand->setText(QString::fromStdString(EditorModel->TileStatus(tile)));
}

void TGameProgram::EditorClicked(TPoint boardPixel, Qt::MouseButton button) {
    const TPoint tile = PixelToTile(boardPixel);
    if (button == Qt::RightButton) {
        ShowDiceValueMenu(tile);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    const TEditResult result = EditorModel->Click(tile, PixelToCorners(boardPixel));
    if (!result.Refusal.empty())
        ShowError(Editor, QString::fromStdString(result.Refusal));
    if (result.BoardChanged)
        Board->RenderBoard();
    else if (result.TileChanged)
        Board->DrawTile(tile);
}

void TGameProgram::ShowDiceValueMenu(TPoint tile) {
    if (!IsPlayableTile(tile))
        return;
    QMenu menu(Board);
    for (const int value : {2, 3, 4, 5, 6, 8, 9, 10, 11, 12})
        menu.addAction(QString::number(value))->setData(value);
    menu.addAction(QStringLiteral("Random"))->setData(NumberToBeDealt);
    menu.addSeparator();
    const QAction* toggle = menu.addAction(QStringLiteral("Toggle visible"));
    const QAction* chosen = menu.exec(QCursor::pos());
    if (chosen == nullptr)
        return;
    if (chosen == toggle)
        EditorModel->ToggleVisible(tile);
    else
        EditorModel->SetDiceValue(tile, chosen->data().toInt());
    Board->DrawTile(tile);
}

// The editor saves where the user may write: beside the program in a build folder, else among the
// user's files. The lobby's map dialog starts with the maps that come with the program.
QString TGameProgram::EditorMapsFolder() const {
    const QString folder = Paths.UserFolder + QStringLiteral("/maps");
    QDir().mkpath(folder);
    return folder;
}

// Either window's closing ends the editor; the other follows.
void TGameProgram::CloseEditor() {
    if (!EditorModel)
        return;
    if (Board) {
        Board->MayClose = nullptr;
        Board->close();
    }
    Board = nullptr;
    Editor = nullptr;
    EditorModel.reset();
    Network->Session.PlayMode = pmNone;
    MainWindow->show();
}

// ---- Chat

void TGameProgram::ShowChat() {
    if (app::ReadChatSettings(Settings).OldMethod && InProcessChat) {
        InProcessChat->show();
        InProcessChat->raise();
    } else {
        Chat->Show(true);
    }
}

// A line typed in parlor or the in-process window. "loose commodities" is a line like any other:
// acting on it changed one program's copy of the game only.
void TGameProgram::SendTypedLine(const QString& text) {
    Network->Chat.Send(ToWire(text));
}

void TGameProgram::ShowOptions() {
    TfrmOptions options(Settings, BoardOptions, Paths.DataFolder,
                        Board ? static_cast<QWidget*>(Board) : MainWindow.get());
    if (options.exec() != QDialog::Accepted)
        return;
    // What the dialog changed reaches a running game at once, and the board's menu shows it.
    Network->Trade.DefaultTradeOffer = BoardOptions.DefaultTradeOffer;
    GameState->AutoDice = BoardOptions.AutoDice;
    if (Board) {
        Board->SetMarks();
        Board->RenderBoard();
    }
    ReadSoundSettings();
    ReadChatSettings();
}

// Leaving a running game is asked first; the host's leaving ends it for everybody.
bool TGameProgram::MayLeaveGame() {
    if (GameState->NetState != nsRunning || GameIsOver(*GameState))
        return true;
    const QString question = Network->Session.IsHost()
                                 ? QStringLiteral("You are hosting this game: leaving ends it for everyone. "
                                                  "Do you want to leave?")
                                 : QStringLiteral("Do you want to leave this game?");
    QMessageBox box(QMessageBox::Question, QStringLiteral("Tolvaren"), question, QMessageBox::NoButton,
                    Board);
    box.addButton(QStringLiteral("Leave"), QMessageBox::AcceptRole);
    QPushButton* stay = box.addButton(QStringLiteral("Stay"), QMessageBox::RejectRole);
    box.setDefaultButton(stay);
    box.exec();
    return box.clickedButton() != stay;
}

// ---- Exit

void TGameProgram::Exit() {
    if (Exited || !Network)
        return;
    Exited = true;
    WriteBoardOptions(Settings, BoardOptions);
    if (CommandLine.LogEnabled)
        QFile(Paths.UserFile(".txt")).open(QIODevice::WriteOnly | QIODevice::Truncate);
    SoundPlayer->CloseAll();
    SoundBackEnd->WaitForLoading(2000);
    emit Finished();
}

} // namespace kelvo::app
