// The game program as a player meets it: two programs on 127.0.0.1 and 127.0.0.2, each with its
// settings file and its own parlor, meet in the lobby, chat, start a game and exit.

#include "app/board_canvas.h"
#include "app/board_renderer.h"
#include "app/chat_window.h"
#include "app/main_menu.h"
#include "app/options_dialog.h"
#include "app/qt_sound_back_end.h"
#include "model/map_file.h"
#include "support/player_program.h"
#include "support/qt_app.h"
#include "support/recording_ui.h"
#include "support/screenshot.h"
#include "support/sea_map.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace kelvo::app {
namespace {

using test::WaitFor;

// Runs whole game programs inside the test process and works them through their windows, while
// they talk to each other over loopback sockets. A test writes the settings first, starts a
// program, presses its buttons and then lets WaitFor run the event loop until the other side has
// caught up, because nothing sent over the network has arrived when a click returns. The fixture
// supplies a fresh folder, a small sea map and a free port, so tests share no files. Where a
// message box is expected, something that answers it has to be in place before the step that opens
// it, since a modal box would otherwise hold up the test.
class GameProgram : public ::testing::Test {
protected:
    // An ASSERT that fails here ends the test before its body runs, so no program is started with
    // a map that could not be saved.
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        MapPath = Folder.filePath(QStringLiteral("harbour.map")).toStdString();
        ASSERT_TRUE(test::SaveSeaMap(MapPath, "Harbour town"));
        Port = FreePort();
    }

    const bool AppReady = (test::QtApp(), true);
    QTemporaryDir Folder;
    std::string MapPath;
    quint16 Port = 0;
};

TEST_F(GameProgram, TwoProgramsMeetInTheLobbyChatThroughTheirParlorsAndStartAGame) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    TPlayerProgram bert(Folder, QStringLiteral("bert"), QStringLiteral("127.0.0.2"));
    anna.WriteHostSettings(Port, "Anna", MapPath);
    // Bert's settings name no port, which is why the address he types below has to carry it.
    bert.WriteSettings("[LastUsed]\nPlayerName=Bert\n");
    TGameProgram& host = anna.Start();
    TGameProgram& client = bert.Start();

    host.Host();
    ASSERT_NE(host.LobbyWindow(), nullptr);
    EXPECT_EQ(host.LobbyWindow()->edtMapFile->text(), "Harbour town");
    // A row in the lobby is a seat and a colour at once. Anna takes row 1 here and Bert later
    // takes row 3, which is why his chat lines are then expected in PlayerColors[3].
    anna.ClickRow(1);
    const QString typed = QStringLiteral("127.0.0.1:%1").arg(Port);
    client.JoinAt(typed);
    EXPECT_EQ(TSettingsFile(bert.SettingsPath()).ReadString("LastUsed", "IPadres", ""), typed.toStdString())
        << "stored exactly as typed";
    ASSERT_TRUE(WaitFor([&] { return client.LobbyWindow()->lbStatus->text() == "pick a color"; }));

    bert.Parlor.Type(QStringLiteral("anyone there?"));
    ASSERT_TRUE(WaitFor([&] { return anna.Parlor.Shown().contains("127.0.0.2: anyone there?"); }))
        << "before a seat is taken the address names the sender";
    EXPECT_EQ(anna.Parlor.SenderColour("anyone there?"), QColor(Qt::black));
    // The sender finds his own line in his parlor too, under the same address that the others see.
    ASSERT_TRUE(WaitFor([&] { return bert.Parlor.Shown().contains("127.0.0.2: anyone there?"); }));

    bert.ClickRow(3);
    ASSERT_TRUE(
        WaitFor([&] { return host.LobbyWindow()->lstPlayers->item(3)->text() == "[127.0.0.2] Bert"; }));
    QTest::mouseClick(host.LobbyWindow()->btContinue, Qt::LeftButton);
    // The click starts the game on the host, but the client opens its board only once the news has
    // reached it, so both windows are waited for.
    ASSERT_TRUE(WaitFor([&] { return host.BoardWindow() != nullptr && client.BoardWindow() != nullptr; }));
    EXPECT_FALSE(host.MainMenu()->isVisible());
    EXPECT_EQ(TSettingsFile(anna.SettingsPath()).ReadString("LastUsed", "Map", ""), MapPath);

    bert.Parlor.Type(QStringLiteral("good luck"));
    ASSERT_TRUE(WaitFor([&] { return anna.Parlor.Shown().contains("Bert: good luck"); }));
    const TColor yellow = PlayerColors[3];
    EXPECT_EQ(anna.Parlor.SenderColour("good luck"), QColor(yellow.Red, yellow.Green, yellow.Blue));
    ASSERT_TRUE(
        WaitFor([&] { return host.BoardWindow()->Memo1->toPlainText().contains("Bert: good luck"); }));
    test::SaveScreenshot(*host.BoardWindow(), QStringLiteral("game_window"));

    // Both programs run in this process, so one answerer catches the boxes of both: first the
    // question to the host, then the notice that the client shows when the connection drops. The
    // order of the expected texts follows from that.
    TMessageBoxAnswerer answerer;
    host.BoardWindow()->close();
    ASSERT_TRUE(WaitFor([&] { return client.BoardWindow() == nullptr; }))
        << "the host's leaving ends the game";
    EXPECT_EQ(answerer.Shown,
              (std::vector<QString>{
                  "You are hosting this game: leaving ends it for everyone. Do you want to leave?",
                  "Server connection lost."}));
    EXPECT_TRUE(host.MainMenu()->isVisible());
    EXPECT_TRUE(client.MainMenu()->isVisible());
}

TEST_F(GameProgram, TheHostFillsSeatsWithComputerPlayersThatPlayTheirTurns) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    anna.WriteHostSettings(Port, "Anna", TV_MAPS_DIR "/plain.map");
    TGameProgram& host = anna.Start();
    host.Host();
    ASSERT_NE(host.LobbyWindow(), nullptr);
    anna.ClickRow(1);
    TfrmJoin& lobby = *host.LobbyWindow();
    ASSERT_TRUE(lobby.btAddComputer->isVisible());
    // People follow the computers' moves at the pace set beside the button.
    ASSERT_TRUE(lobby.spnComputerPace->isVisible());
    lobby.spnComputerPace->setValue(100);
    // The host's limit for a seat that keeps everyone waiting, off until set here.
    EXPECT_EQ(host.Net().WaitLimit.Limit(), 0);
    lobby.spnWaitLimit->setValue(60);
    EXPECT_EQ(host.Net().WaitLimit.Limit(), 60);
    QTest::mouseClick(lobby.btAddComputer, Qt::LeftButton);
    QTest::mouseClick(lobby.btAddComputer, Qt::LeftButton);
    // The test does not fix which rows the computers take, so a seat is looked for by its text in
    // the whole list.
    const auto seated = [&](const QString& row) {
        for (int k = 0; k < lobby.lstPlayers->count(); ++k)
            if (lobby.lstPlayers->item(k)->text() == row)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor([&] {
        return seated(QStringLiteral("[127.0.0.2] Computer 1")) &&
               seated(QStringLiteral("[127.0.0.3] Computer 2"));
    }));
    test::SaveScreenshot(lobby, QStringLiteral("lobby_with_computers"));
    QTest::mouseClick(lobby.btContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return host.BoardWindow() != nullptr; }));
    const TGame& game = host.Game();
    ASSERT_EQ(game.Players.size(), 3u);
    // The computers place their set-up pieces by themselves until it is Anna's turn.
    ASSERT_TRUE(WaitFor([&] { return game.ActivePlayer == game.LocalPlayer; }));
    // Set-up goes round in seat order, and a computer lays one road in its turn. If Anna is player
    // 1, one road lies on the board when her turn comes; if she is player 2, there are two; as
    // player 0 she would find none.
    const int placedBefore = static_cast<int>(game.Routes.size());
    EXPECT_EQ(placedBefore, game.LocalPlayer) << "one road for every computer seated before Anna";
    EXPECT_EQ(host.BoardWindow()->CommandText(), "Build settlement");
    // Closing the board of a running game asks the host whether to leave, and this object answers.
    TMessageBoxAnswerer answerer;
    host.BoardWindow()->close();
    EXPECT_TRUE(host.MainMenu()->isVisible());
}

TEST_F(GameProgram, AFirstHostIsOfferedThePlainMap) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    // QFile::copy does not create missing folders, so the maps folder has to exist first.
    QDir().mkpath(anna.Folder + "/maps");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TV_MAPS_DIR "/plain.map"), anna.Folder + "/maps/plain.map"));
    TGameProgram& host = anna.Start();
    host.Host();
    // No settings were written, so there is no map used last to offer. The field shows the title
    // of the map and not its file name, plain.map.
    EXPECT_EQ(host.LobbyWindow()->edtMapFile->text(), "Kelvo");
    host.LobbyWindow()->btCancel->click();
}

TEST_F(GameProgram, AMapMakerBuildsAMapSavesItAndHostsAGameOnIt) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    anna.WriteSettings("[options]\nport=" + std::to_string(Port) + "\n");
    TGameProgram& program = anna.Start();
    QTest::mouseClick(program.MainMenu()->btEditor, Qt::LeftButton);
    ASSERT_NE(program.EditorWindow(), nullptr);
    ASSERT_NE(program.BoardWindow(), nullptr);
    EXPECT_TRUE(program.MainMenu()->isVisible());
    // The editor works on the same board window as a game does, with the controls that only a game
    // needs hidden.
    const TfrmBoard& board = *program.BoardWindow();
    for (const QWidget* gameOnly :
         {static_cast<QWidget*>(board.btThrowDice), static_cast<QWidget*>(board.btEndTurn),
          static_cast<QWidget*>(board.btBuild), static_cast<QWidget*>(board.edtDice)})
        EXPECT_FALSE(gameOnly->isVisible())
            << gameOnly->objectName().toStdString() << ": no use in the editor";
    TfrmEditor& tools = *program.EditorWindow();

    // The rows of the list follow the order of the tile kinds, so the enum value serves as the row
    // number.
    tools.lstTiles->setCurrentRow(tkHills);
    // The signals of the canvas are emitted directly, in the coordinates that TileCentre yields,
    // so the scale of the window plays no part in which tile is hit.
    for (const TPoint tile : {TPoint{3, 3}, TPoint{4, 3}, TPoint{3, 4}, TPoint{4, 4}})
        emit program.BoardWindow()->PaintBox1->Clicked(TileCentre(tile), Qt::LeftButton);
    // The extra parentheses are needed because the preprocessor would take the comma within the
    // braces as the start of another macro argument.
    EXPECT_EQ((program.Game().Tiles[TPoint{4, 4}].Kind), tkHills);
    emit program.BoardWindow()->PaintBox1->MouseMoved(TileCentre({4, 4}));
    EXPECT_EQ(program.BoardWindow()->lbCommand->text(), "island:0, visible:1");
    program.BoardWindow()->resize(900, 700);
    test::SaveScreenshot(*program.BoardWindow(), QStringLiteral("map_editor_board"));

    {
        // A new answerer in a scope of its own starts with an empty record, so the list holds just
        // the question that this close has raised.
        TMessageBoxAnswerer answerer;
        EXPECT_FALSE(program.BoardWindow()->close()) << "unsaved work is not dropped without asking";
        EXPECT_EQ(answerer.Shown, std::vector<QString>{UnsavedCloseQuestion});
    }
    {
        TMessageBoxAnswerer answerer;
        EXPECT_FALSE(program.MainMenu()->close()) << "nor by leaving the program";
        EXPECT_NE(program.BoardWindow(), nullptr);
    }
    QDir().mkpath(anna.Folder + "/maps");
    const QString file = anna.Folder + "/maps/hills.map";
    ASSERT_TRUE(tools.SaveFile(file));
    // No answerer is alive here: after the save there is nothing left to ask about, and the close
    // goes straight through. It takes the board away as well, so neither tools nor board may be
    // used from here on.
    tools.close();
    EXPECT_EQ(program.BoardWindow(), nullptr);
    EXPECT_EQ(program.EditorWindow(), nullptr);

    // Makes the new file the map used last, which is the one the lobby offers. Its title is still
    // "new map", as the file name hills.map does not change it.
    TSettingsFile(anna.SettingsPath()).WriteString("LastUsed", "Map", file.toStdString());
    program.Host();
    EXPECT_EQ(program.LobbyWindow()->edtMapFile->text(), "new map");
    EXPECT_TRUE(program.LobbyWindow()->lstPlayers->isEnabled()) << "a saved map can be played";
    program.LobbyWindow()->btCancel->click();
}

TEST_F(GameProgram, LogFilesAndTheOptionsAreWrittenAtExit) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    // The three values cover different ways back to the file: AutoDice is kept as it is, the word
    // yes does not count as on and is written back as 0, and Sound depends on the machine.
    anna.WriteSettings("[Options]\nSound=2\nAutoDice=1\nFlashOnYourTurn=yes\n");
    anna.CommandLine.LogEnabled = true;
    TGameProgram& program = anna.Start();
    // The recording is there as soon as the program runs, whereas the text log appears when the
    // main menu closes, even if it has nothing in it.
    EXPECT_TRUE(QFile::exists(anna.Folder + "/Tolvaren.rec"));
    EXPECT_FALSE(QFile::exists(anna.Folder + "/Tolvaren.txt"));
    test::SaveScreenshot(*program.MainMenu(), QStringLiteral("main_menu"));

    program.MainMenu()->close();
    QFile log(anna.Folder + "/Tolvaren.txt");
    ASSERT_TRUE(log.exists());
    EXPECT_EQ(log.size(), 0);
    // Read after the menu has closed, because the options go back to the file on the way out.
    const TSettingsFile settings(anna.SettingsPath());
    EXPECT_EQ(settings.ReadString("Options", "AutoDice", ""), "1");
    EXPECT_EQ(settings.ReadString("Options", "FlashOnYourTurn", ""), "0");
    EXPECT_EQ(settings.ReadString("Options", "Sound", ""), WaveOutputCount() == 0 ? "0" : "2")
        << "without a sound device there is no sound";
    EXPECT_TRUE(settings.HasKey("Sounds", "soMoveKnight")) << "every event is listed";
}

TEST_F(GameProgram, TheMainMenuOffersItsFourButtonsUnderTheVersion) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    TfrmMain& menu = *anna.Start().MainMenu();
    EXPECT_EQ(menu.lbVersion->text(), "version 3.4.0 Beta ");
    std::vector<QString> captions;
    for (QPushButton* button : {menu.btHost, menu.btJoin, menu.btEditor, menu.btExit})
        captions.push_back(button->text());
    EXPECT_EQ(captions,
              (std::vector<QString>{"Host a network game", "Join a network game", "Map editor", "Exit"}));
    // The window is two pixels smaller than its picture in both directions. The size is taken in
    // device-independent pixels, so the comparison also holds on a screen with a higher pixel
    // ratio.
    EXPECT_EQ(menu.size(), menu.Image1->pixmap().deviceIndependentSize().toSize() - QSize(2, 2));
    EXPECT_TRUE(menu.windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(GameProgram, WithoutParlorTheProgramSaysSoAndEnds) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    // The process id makes the service name one that no running parlor will own, and the path
    // below leads to no program that could be started instead. Both ways to a parlor have to be
    // closed for the message to appear.
    anna.Paths.ChatService =
        QStringLiteral("org.tolvaren.parlor.nobody%1").arg(QCoreApplication::applicationPid());
    anna.Paths.ParlorPath = Folder.filePath(QStringLiteral("no-such-parlor"));
    TMessageBoxAnswerer answerer;
    TGameProgram program(anna.Paths, anna.CommandLine);
    EXPECT_FALSE(program.Start());
    EXPECT_EQ(answerer.Shown,
              std::vector<QString>{
                  "parlor is not installed properly. Please see the README.md file for instructions."});
}

TEST_F(GameProgram, TheInProcessChatWindowSendsWhenChosen) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    // OldMethod=1 is what gives the program a chat window of its own. That window is for typing:
    // the lines themselves still go to parlor, so its text area stays empty.
    anna.WriteSettings("[options]\nport=" + std::to_string(Port) +
                       "\n[ChatMessages]\nOldMethod=1\n[LastUsed]\nMap=" + MapPath + "\n");
    TGameProgram& host = anna.Start();
    ASSERT_NE(host.InProcessChatWindow(), nullptr);
    host.Host();
    TfrmChat& chat = *host.InProcessChatWindow();
    QTest::keyClicks(chat.edtMessage, QStringLiteral("hello"));
    QTest::keyClick(chat.edtMessage, Qt::Key_Return);
    EXPECT_TRUE(chat.edtMessage->text().isEmpty());
    // Nobody has clicked a row in this lobby, so the host also appears under the address and not
    // under a name.
    ASSERT_TRUE(WaitFor([&] { return anna.Parlor.Shown().contains("127.0.0.1: hello"); }))
        << "parlor still shows every line";
    EXPECT_TRUE(chat.reChat->toPlainText().isEmpty());

    // F1 there opens the help, in a window of the program's own where no browser takes it (once
    // the lobby, which holds every other window, has closed).
    host.LobbyWindow()->btCancel->click();
    QFile page(anna.Folder + "/Tolvaren.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>Chatting</p></body></html>");
    page.close();
    chat.show();
    chat.activateWindow();
    // Focus arrives some time after show, and the key press is meant for a window that is active,
    // so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chat));
    QTest::keyClick(chat.edtMessage, Qt::Key_F1);
    const auto* help = chat.findChild<QTextBrowser*>(QStringLiteral("brHelp"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->toPlainText().contains("Chatting"));
}

} // namespace
} // namespace kelvo::app

namespace kelvo::app {
namespace {

// The host's computers take loopback addresses that no connected program uses; a program on the
// address a computer took is turned away with the reason; and nobody is added beyond the map's most.
TEST_F(GameProgram, ComputersTakeFreeAddressesAndAProgramOnATakenOneIsTurnedAway) {
    // Anna is kept away from the low addresses, which leaves those to Bert, the twin and the
    // computers.
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.51"));
    anna.WriteHostSettings(Port, "Anna", TV_MAPS_DIR "/plain.map");
    TPlayerProgram bert(Folder, QStringLiteral("bert"), QStringLiteral("127.0.0.2"));
    bert.WriteSettings("[LastUsed]\nPlayerName=Bert\n");
    TPlayerProgram twin(Folder, QStringLiteral("twin"), QStringLiteral("127.0.0.3"));
    twin.WriteSettings("[LastUsed]\nPlayerName=Twin\n");
    TGameProgram& host = anna.Start();
    host.Host();
    anna.ClickRow(0);
    TfrmJoin& lobby = *host.LobbyWindow();
    const QString address = QStringLiteral("127.0.0.51:%1").arg(Port);
    // Bert is connected but not seated: his address is not given to a computer.
    TGameProgram& guest = bert.Start();
    guest.JoinAt(address);
    ASSERT_TRUE(WaitFor([&] { return guest.LobbyWindow()->lbStatus->text() == "pick a color"; }));
    QTest::mouseClick(lobby.btAddComputer, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return lobby.lstPlayers->item(1)->text() == "[127.0.0.3] Computer 1"; }));
    test::SaveScreenshot(lobby, QStringLiteral("lobby_computer_on_a_free_address"));

    // The refusal as the player sees it, over the lobby it closes.
    QString refusal;
    QTimer picture;
    // The refusal is a modal box with an event loop of its own, so the test can reach it only from
    // a timer that fires within that loop. The box is drawn into a picture of the lobby, 8 pixels
    // from the left and bottom edges, and then accepted, which lets the lobby close.
    QObject::connect(&picture, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refusal = box->text();
            if (QWidget* lobbyWindow = twin.Program->LobbyWindow()) {
                QImage both = lobbyWindow->grab().toImage();
                QPainter painter(&both);
                painter.drawPixmap(QPoint(8, both.height() - box->height() - 8), box->grab());
                painter.end();
                test::SavePicture(both, QStringLiteral("lobby_duplicate_address_refused"));
            }
            box->accept();
        }
    });
    // The timer has to run before the twin joins, as the box may open while the test is still
    // waiting further down.
    picture.start(20);
    twin.Start().JoinAt(address);
    ASSERT_TRUE(WaitFor([&] { return twin.Program->LobbyWindow() == nullptr; }));
    picture.stop();
    EXPECT_EQ(refusal,
              "Another program with the address 127.0.0.3 is already in this game. Every program of a "
              "game needs an address of its own.");
    // Created only now: an earlier answerer could have closed the refusal before its text and
    // picture were taken.
    TMessageBoxAnswerer answerer;
    EXPECT_TRUE(twin.Program->MainMenu()->isVisible());
    EXPECT_EQ(lobby.lstPlayers->item(1)->text(), "[127.0.0.3] Computer 1") << "the computer keeps its seat";

    answerer.Shown.clear();
    // Anna has row 0, the first computer row 1 and Bert row 2, so one more computer fills the
    // fourth and last seat. The press after that must bring the message and leave the number of
    // seated rows at four.
    bert.ClickRow(2);
    QTest::mouseClick(lobby.btAddComputer, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return lobby.lbSeats->text() == "The game is full"; }));
    QTest::mouseClick(lobby.btAddComputer, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return !answerer.Shown.empty(); }));
    EXPECT_EQ(answerer.Shown, std::vector<QString>{"The game is full"});
    EXPECT_EQ(anna.SeatedRows(), 4);
}

// Options changed in the dialog during a game reach the game and the board's menu.
TEST_F(GameProgram, OptionsChangedDuringAGameTakeEffect) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    anna.WriteHostSettings(Port, "Anna", TV_MAPS_DIR "/plain.map");
    TGameProgram& host = anna.Start();
    host.Host();
    anna.ClickRow(0);
    QTest::mouseClick(host.LobbyWindow()->btAddComputer, Qt::LeftButton);
    // The button to start is enabled once enough players are seated, and the computer takes its
    // seat some time after the click.
    ASSERT_TRUE(WaitFor([&] { return host.LobbyWindow()->btContinue->isEnabled(); }));
    QTest::mouseClick(host.LobbyWindow()->btContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return host.BoardWindow() != nullptr; }));
    EXPECT_FALSE(host.Game().AutoDice);
    // ShowOptions does not return while the dialog is open, so the changes are queued beforehand
    // and made from within the dialog's event loop. The accept at the end is what lets ShowOptions
    // return.
    QTimer::singleShot(50, [&] {
        auto* options = host.BoardWindow()->findChild<TfrmOptions*>();
        ASSERT_NE(options, nullptr);
        options->chkAutoDice->setChecked(true);
        options->chkDefaultTradeOffer->setChecked(true);
        options->accept();
    });
    host.ShowOptions();
    EXPECT_TRUE(host.Game().AutoDice);
    // One accepted dialog has to reach three places: the game, the ticks in the board's menu and
    // the trade settings of the network side. The menu is then changed by hand to show that it
    // passes its value on as well.
    EXPECT_TRUE(host.BoardWindow()->mnuAutoDice->isChecked());
    EXPECT_TRUE(host.BoardWindow()->mnuDefaultTradeOffer->isChecked());
    EXPECT_TRUE(host.Net().Trade.DefaultTradeOffer);
    host.BoardWindow()->mnuDefaultTradeOffer->setChecked(false);
    EXPECT_FALSE(host.Net().Trade.DefaultTradeOffer) << "the menu reaches the game too";
    TMessageBoxAnswerer answerer;
    host.BoardWindow()->close();
}

} // namespace
} // namespace kelvo::app

namespace kelvo::app {
namespace {

// The editor shows what it edits: a hidden tile keeps its kind, number and harbour, marked as
// hidden; the corner dots follow the mouse; the lists show the board's own pictures.
TEST_F(GameProgram, TheMapEditorShowsHiddenTilesAndTheCornerDots) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    TGameProgram& program = anna.Start();
    QTest::mouseClick(program.MainMenu()->btEditor, Qt::LeftButton);
    TfrmEditor& tools = *program.EditorWindow();
    TfrmBoard& board = *program.BoardWindow();
    for (int kind = 0; kind < tools.lstTiles->count(); ++kind)
        EXPECT_FALSE(tools.lstTiles->item(kind)->icon().isNull()) << "tile kind " << kind;
    // Row 0 is left out of the check; the rows from 1 on must have a picture.
    for (int row = 1; row < tools.lstHarbors->count(); ++row)
        EXPECT_FALSE(tools.lstHarbors->item(row)->icon().isNull())
            << tools.lstHarbors->item(row)->text().toStdString();

    tools.lstTiles->setCurrentRow(tkHills);
    // The box stays unticked for both clicks below, so the sea tile is placed hidden too.
    tools.chkVisible->setChecked(false);
    const TPoint hidden{4, 3};
    emit board.PaintBox1->Clicked(TileCentre(hidden), Qt::LeftButton);
    tools.lstTiles->setCurrentRow(tkSea);
    emit board.PaintBox1->Clicked(TileCentre({4, 2}), Qt::LeftButton);
    TGame& game = program.Game();
    ASSERT_FALSE(game.Tiles[hidden].Visible);
    // The number is written straight into the game, past the editor's tools, so the board has to
    // be told to draw itself again before its surface is compared.
    game.Tiles[hidden].Number = 8;
    board.RenderBoard();

    const TBoardCanvas& canvas = *board.PaintBox1;
    // The same scale and pixel ratio as the canvas give surfaces of equal size, without which the
    // images could not be equal. The first flag of TBoardLook selects the look of the editor, and
    // the two pictures differ in that flag alone.
    const TBoardRenderer renderer(canvas.Scale() * canvas.devicePixelRatioF());
    QImage editorLook = renderer.NewSurface();
    renderer.RenderBoard(editorLook, game, TBoardLook{true, false});
    QImage gameLook = renderer.NewSurface();
    renderer.RenderBoard(gameLook, game, TBoardLook{false, false});
    EXPECT_EQ(canvas.Surface(), editorLook);
    EXPECT_NE(editorLook, gameLook) << "a game shows the hidden tile face down";

    // The mouse is put 2 pixels across and 1 down from a corner, not on it, so the test also shows
    // that a near position is enough for the dots to appear.
    const TPoint side = CornerPixel(TileCorners(hidden)[0]);
    emit board.PaintBox1->MouseMoved({side.X + 2, side.Y + 1});
    EXPECT_NE(canvas.HoverCorners()[0], NoPoint) << "the dots follow the mouse";
    board.resize(900, 700);
    test::SaveScreenshot(board, QStringLiteral("map_editor_hidden_tile_and_dots"));
    test::SaveScreenshot(tools, QStringLiteral("map_editor_tool_lists"));
}

} // namespace
} // namespace kelvo::app
