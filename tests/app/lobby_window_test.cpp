// The lobby window of a host and two joining players over loopback sockets, driven as a player
// drives it: typing a name, clicking colour rows, "Continue" and "Cancel".

#include "app/lobby_window.h"
#include "engine/digest.h"
#include "model/map_file.h"
#include "net/net_session.h"
#include "support/qt_app.h"
#include "support/recording_ui.h"
#include "support/screenshot.h"
#include "support/sea_map.h"
#include "support/wait.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "net/computer_program.h"

namespace kelvo::app {
namespace {

using test::TRecordingUi;

using test::WaitFor;

// One complete program of the game: random source, recording user interface, game, network session
// and lobby window. The members are built in the order they are declared, which matters because
// Game takes Random and Ui, Net takes Game, and Window takes the lobby inside Net.
struct TProgram {
    TProgram(const char* address, std::uint64_t seed) : Random(seed), Net(Game, QHostAddress(address)) {
        // Set in the constructor's body, when Window already exists. The lambda holds `this`, so a
        // TProgram has to stay at the address where it was built.
        Net.Lobby.Changed = [this](const TLobbyView& view) { Window.Render(view); };
    }
    TRandom Random;
    TRecordingUi Ui;
    TGame Game{Random, Ui};
    net::TNetSession Net;
    TfrmJoin Window{Net.Lobby, QStringLiteral("/nowhere/maps")};

    // Clears the box first, so a second call replaces the name instead of adding to it. The
    // letters arrive as key events, one after the other, as from a keyboard.
    void TypeName(const QString& name) {
        Window.edtPlayerName->clear();
        QTest::keyClicks(Window.edtPlayerName, name);
    }
    // An item view receives its mouse events on the viewport, and visualItemRect answers in the
    // viewport's coordinates, so both halves of the click have to use it. The row must exist,
    // because item() gives null for one that does not.
    void ClickRow(int row) {
        const QRect rect = Window.lstPlayers->visualItemRect(Window.lstPlayers->item(row));
        QTest::mouseClick(Window.lstPlayers->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QString Row(int row) const { return Window.lstPlayers->item(row)->text(); }
};

class LobbyWindow : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running. The file is called bays.map and the
    // map "Two bays", so the tests can tell whether a label shows the file or the title.
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        MapPath = Folder.filePath(QStringLiteral("bays.map")).toStdString();
        ASSERT_TRUE(test::SaveSeaMap(MapPath, "Two bays"));
    }

    // Opens Anna's lobby with the given map file, or with the one from SetUp when `map` is empty.
    void Host(const std::string& map = {}) {
        // Port 0 lets the system choose a free port, so a port in use elsewhere cannot fail the
        // test. It has to be set before OpenHost starts listening.
        Anna.Net.Lobby.ListenPort = 0;
        Anna.Net.Lobby.OpenHost(map.empty() ? MapPath : map, "");
        Anna.Window.show();
    }
    // A map of the test's folder whose rules `change` has altered.
    std::string SaveMapWith(const char* file, const std::function<void(TGameRules&)>& change) {
        const std::string path = Folder.filePath(QString::fromLatin1(file)).toStdString();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns a string.
        EXPECT_TRUE(test::SaveSeaMap(path, "Two bays", change));
        return path;
    }
    // Useful only after Host(), since the port is chosen when Anna starts to listen.
    std::string Address() const { return "127.0.0.1:" + std::to_string(Anna.Net.Transport.ListeningPort()); }
    // The name comes before the click, because a click on a row without a name is answered with
    // "Fill in a name first". It does not wait for the news to reach the other programs; the
    // caller does that.
    void Seat(TProgram& player, const QString& name, int row) {
        player.TypeName(name);
        player.ClickRow(row);
    }
    // Returns once the host has answered and the joiner may choose a row. The ASSERT leaves only
    // this helper, not the calling test, unless the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE.
    void Join(TProgram& player) {
        player.Net.Lobby.OpenJoin("127.0.0.1:" + std::to_string(Anna.Net.Transport.ListeningPort()), "");
        player.Window.show();
        ASSERT_TRUE(WaitFor([&] { return player.Window.lbStatus->text() == "pick a color"; }));
    }

    // Declared ahead of the programs because their windows are widgets, and a widget needs the
    // application object to exist first. The comma expression makes the call and yields true.
    const bool AppReady = (test::QtApp(), true);
    QTemporaryDir Folder;
    std::string MapPath;
    // The three programs live in one process but have an address each, since the lobby tells
    // programs apart by address and shows it in front of a player's name.
    TProgram Anna{"127.0.0.1", 11};
    TProgram Bert{"127.0.0.2", 22};
    TProgram Cleo{"127.0.0.3", 33};
};

TEST_F(LobbyWindow, TheHostsWindowShowsTheMapAndWaitsForANameAndAColour) {
    Host();
    EXPECT_EQ(Anna.Window.windowTitle(), "Hosting a game");
    EXPECT_EQ(Anna.Window.edtMapFile->text(), "Two bays");
    // The fewest and the most players the map allows.
    EXPECT_EQ(Anna.Window.lbPlayers->text(), "2 - 4");
    EXPECT_EQ(Anna.Window.lbPrompt->text(), "Fill in your name and pick a color");
    EXPECT_FALSE(Anna.Window.lbStatus->isVisible());
    EXPECT_TRUE(Anna.Window.btContinue->isVisible());
    EXPECT_FALSE(Anna.Window.btContinue->isEnabled());
    EXPECT_FALSE(Anna.Window.Animate1->isVisible());

    // No name has been typed yet, so the click brings a message and the row stays empty.
    Anna.ClickRow(2);
    EXPECT_EQ(Anna.Ui.Messages, std::vector<std::string>{"Fill in a name first"});
    EXPECT_EQ(Anna.Row(2), "");

    Anna.TypeName(QStringLiteral("Anna"));
    Anna.ClickRow(2);
    EXPECT_EQ(Anna.Row(2), "Anna");
    EXPECT_EQ(Anna.Window.lbStatus->text(), "waiting for other players to join");
    // One player is seated and the map needs two, so the host cannot start yet.
    EXPECT_FALSE(Anna.Window.btContinue->isEnabled()) << "the map is for two to four";
    EXPECT_FALSE(Anna.Window.btLoadMap->isEnabled());
    EXPECT_FALSE(Anna.Window.edtPlayerName->isEnabled());
    EXPECT_TRUE(Anna.Window.lstPlayers->isEnabled()) << "for the Disconnect pop-up";
    // The display name belongs to the whole process, which the three programs share. It is checked
    // here while Anna is the only one who has taken a seat.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Tolvaren Anna");
    EXPECT_EQ(Anna.Window.spnWaitLimit->text(), "off") << "people at one table are not rushed";
    test::SaveScreenshot(Anna.Window, QStringLiteral("lobby_host"));
}

TEST_F(LobbyWindow, PlayersSeeEachOthersRowsAndTheStartClosesEveryWindow) {
    Host();
    Anna.TypeName(QStringLiteral("Anna"));
    Anna.ClickRow(0);
    // Written out instead of calling Join(), so that the joiner's title and hidden controls are
    // checked before the wait for the host's answer.
    Bert.Net.Lobby.OpenJoin("127.0.0.1:" + std::to_string(Anna.Net.Transport.ListeningPort()), "");
    Bert.Window.show();
    EXPECT_EQ(Bert.Window.windowTitle(), "Joining a game");
    EXPECT_FALSE(Bert.Window.btLoadMap->isVisible());
    EXPECT_FALSE(Bert.Window.btContinue->isVisible());
    // Only the host adds computer players, sets their pace and the limit for a player who keeps
    // everyone waiting.
    EXPECT_FALSE(Bert.Window.spnComputerPace->isVisible());
    EXPECT_TRUE(Anna.Window.spnComputerPace->isVisible());
    EXPECT_FALSE(Bert.Window.spnWaitLimit->isVisible());
    EXPECT_TRUE(Anna.Window.spnWaitLimit->isVisible());
    ASSERT_TRUE(WaitFor([&] { return Bert.Window.lbStatus->text() == "pick a color"; }));
    EXPECT_FALSE(Bert.Window.Animate1->isVisible());
    EXPECT_EQ(Bert.Window.edtMapFile->text(), "Two bays");
    // A joiner sees the host's row with the address in front, while the host's own window shows
    // the bare name.
    EXPECT_EQ(Bert.Row(0), "[127.0.0.1] Anna");
    Join(Cleo);

    Bert.TypeName(QStringLiteral("Bert"));
    Bert.ClickRow(3);
    // The name box is locked by the click itself, before the host has answered, so no wait is
    // needed here.
    EXPECT_FALSE(Bert.Window.edtPlayerName->isEnabled());
    // The news of a seat travels over the sockets, so the windows change at different moments and
    // each one is waited for. The address in the failure text tells which program fell behind.
    for (TProgram* p : {&Anna, &Bert, &Cleo})
        ASSERT_TRUE(WaitFor([&] { return p->Row(3) == "[127.0.0.2] Bert"; })) << p->Net.Session.LocalAddress;
    test::SaveScreenshot(Cleo.Window, QStringLiteral("lobby_client"));

    Cleo.TypeName(QStringLiteral("Cleo"));
    // Row 3 already shows Bert in Cleo's window, so the click is dropped there and her status line
    // does not change. The message sent directly afterwards goes round the window to test the
    // host's own check.
    Cleo.ClickRow(3);
    EXPECT_EQ(Cleo.Window.lbStatus->text(), "pick a color") << "a taken row cannot be clicked";
    // A request that crossed the news of the row being taken is answered for the asker alone.
    Cleo.Net.Session.Send(TLobbyMessage{"Cleo", 3, laRequestSeat, ProtocolVersion});
    ASSERT_TRUE(WaitFor([&] { return !Cleo.Ui.Messages.empty(); }));
    EXPECT_EQ(Cleo.Ui.Messages, std::vector<std::string>{"Color is taken. please pick another color."});
    EXPECT_TRUE(Cleo.Window.lstPlayers->isEnabled()) << "the asker may pick again";
    // Emptied so that the check for an empty message list after the start covers only what happens
    // from here on.
    Cleo.Ui.Messages.clear();
    Cleo.ClickRow(5);
    ASSERT_TRUE(WaitFor([&] { return Anna.Row(5) == "[127.0.0.3] Cleo"; }));

    QTest::mouseClick(Anna.Window.btContinue, Qt::LeftButton);
    // The start has to close the host's window and both joiners' windows as accepted, not as
    // cancelled, and without a message.
    for (TProgram* p : {&Anna, &Bert, &Cleo}) {
        ASSERT_TRUE(WaitFor([&] { return !p->Window.isVisible(); })) << p->Net.Session.LocalAddress;
        EXPECT_EQ(p->Window.result(), QDialog::Accepted);
        EXPECT_TRUE(p->Ui.Messages.empty());
    }
    // The joiner's list of seats has to match the host's once the game begins.
    EXPECT_EQ(Bert.Net.Session.Seats, Anna.Net.Session.Seats);
}

TEST_F(LobbyWindow, ADisconnectedPlayersRowEmptiesEverywhereAndCancelLeaves) {
    Host();
    Anna.TypeName(QStringLiteral("Anna"));
    Anna.ClickRow(0);
    Join(Bert);
    Join(Cleo);
    Bert.TypeName(QStringLiteral("Bert"));
    Bert.ClickRow(4);
    // Waiting for Cleo to see Bert's row first gives the later check for an empty row its meaning;
    // otherwise it could pass before the seat was ever shown.
    ASSERT_TRUE(WaitFor([&] { return Cleo.Row(4) == "[127.0.0.2] Bert"; }));

    // The argument is the row Bert sits in, 4, and not a count of connections.
    Anna.Net.Lobby.Disconnect(4); // the row's pop-up menu
    ASSERT_TRUE(WaitFor([&] { return !Bert.Window.isVisible(); }));
    EXPECT_EQ(Bert.Ui.Messages, std::vector<std::string>{"Server connection lost."});
    // The row has to empty in the host's window and in that of the joiner who stays.
    ASSERT_TRUE(WaitFor([&] { return Cleo.Row(4).isEmpty() && Anna.Row(4).isEmpty(); }));

    // Escape is the keyboard's way to reject a dialog. The window closes at once, without waiting
    // for the host.
    QTest::keyClick(&Cleo.Window, Qt::Key_Escape);
    EXPECT_FALSE(Cleo.Window.isVisible());
    EXPECT_EQ(Cleo.Net.Lobby.View().Result, TLobbyResult::Cancel);
}

} // namespace
} // namespace kelvo::app

namespace kelvo::app {
namespace {

TEST_F(LobbyWindow, ANameWithAccentsTravelsAsOneByteACharacter) {
    Host();
    Anna.TypeName(QStringLiteral("J"));
    // The letter is sent as a single event that carries both its key code and its text, between
    // plain key clicks for the letters around it.
    QTest::sendKeyEvent(QTest::Click, Anna.Window.edtPlayerName, Qt::Key_Odiaeresis, QStringLiteral("ö"),
                        Qt::NoModifier);
    QTest::keyClicks(Anna.Window.edtPlayerName, QStringLiteral("rg"));
    // The character ö is U+00F6, which is the single byte F6 in Latin-1, so the name takes four
    // bytes. In UTF-8 it would take two bytes for that letter and five in all.
    EXPECT_EQ(Anna.Net.Lobby.View().NameText, "J\xF6rg");
    Anna.ClickRow(1);
    // The row turns the byte back into the letter, so the name reads as it was typed.
    EXPECT_EQ(Anna.Row(1), QStringLiteral("Jörg"));
}

} // namespace
} // namespace kelvo::app

namespace kelvo::app {
namespace {

// Programs are told apart by their address: a second program on an address that is in the game,
// the host's own or a connected player's, is turned away with the reason, and the first keeps its seat.
TEST_F(LobbyWindow, ASecondProgramOnAnAddressInTheGameIsTurnedAwayAndTheFirstKeepsItsSeat) {
    Host();
    Seat(Anna, QStringLiteral("Anna"), 0);
    Join(Bert);
    Seat(Bert, QStringLiteral("Bert"), 3);
    ASSERT_TRUE(WaitFor([&] { return Anna.Row(3) == "[127.0.0.2] Bert"; }));

    // The first address is that of Bert, a connected player; the second is the host's own, which
    // no joiner uses.
    const struct { const char* Address; } cases[] = {{"127.0.0.2"}, {"127.0.0.1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Address);
        // Built anew in each round and destroyed at its end, so the second twin does not meet the
        // first.
        TProgram twin(c.Address, 44);
        twin.Net.Lobby.OpenJoin(Address(), "");
        twin.Window.show();
        ASSERT_TRUE(WaitFor([&] { return !twin.Window.isVisible(); }));
        EXPECT_EQ(twin.Ui.Messages,
                  std::vector<std::string>{"Another program with the address " + std::string(c.Address) +
                                           " is already in this game. Every program of a game "
                                           "needs an address of its own."});
        if (std::string(c.Address) == "127.0.0.2")
            test::SaveScreenshot(twin.Window, QStringLiteral("lobby_duplicate_address"));
    }
    // A change that must not happen cannot be waited for. The pause gives late messages time to
    // arrive before the rows and Bert's window are checked for being untouched.
    QTest::qWait(100);
    EXPECT_EQ(Anna.Row(0), "Anna");
    EXPECT_EQ(Anna.Row(3), "[127.0.0.2] Bert");
    EXPECT_EQ(Bert.Row(3), "[127.0.0.2] Bert");
    EXPECT_TRUE(Bert.Window.isVisible());
    EXPECT_TRUE(Bert.Ui.Messages.empty());

    // A second request from a seated address gets no seat: its answer would reach both programs.
    Bert.Net.Session.Send(TLobbyMessage{"Bert again", 5, laRequestSeat, ProtocolVersion});
    EXPECT_EQ(Anna.Ui.Log, std::vector<std::string>{"Connection from 127.0.0.2 refused: a program with that "
                                                    "address is already connected."});
    ASSERT_TRUE(WaitFor([&] { return Anna.Ui.Log.size() == 2; }));
    EXPECT_EQ(Anna.Ui.Log.back(), "Message 110 from 127.0.0.2 dropped: its program already holds a seat.");
    EXPECT_EQ(Anna.Row(5), "");
}

// Left to us by the lobby's description: the host starts between the map's fewest and most
// players, and nobody is seated beyond the most; the lobby says so.
TEST_F(LobbyWindow, TheHostStartsWithinTheMapsLimitsAndAFullGameSeatsNobodyMore) {
    // The map's fewest players stay at 2, so a game of exactly two is both startable and full.
    Host(SaveMapWith("pair.map", [](TGameRules& rules) { rules.MaxPlayers = 2; }));
    Seat(Anna, QStringLiteral("Anna"), 0);
    EXPECT_EQ(Anna.Window.lbSeats->text(), "1 seated; the game needs at least 2 players");
    EXPECT_FALSE(Anna.Window.btContinue->isEnabled());
    // The button is disabled, so the click does nothing and the lobby still has no result.
    QTest::mouseClick(Anna.Window.btContinue, Qt::LeftButton);
    EXPECT_EQ(Anna.Net.Lobby.View().Result, TLobbyResult::None);
    test::SaveScreenshot(Anna.Window, QStringLiteral("lobby_limits_too_few"));

    Join(Bert);
    // Cleo connects while a seat is still free. Taking part in the lobby does not need a seat, so
    // she is there to see the game fill up.
    Join(Cleo);
    Seat(Bert, QStringLiteral("Bert"), 2);
    // The wait is on Cleo because the news reaches her through the host; by the time she shows it,
    // Anna's window has to show it as well.
    ASSERT_TRUE(WaitFor([&] { return Cleo.Window.lbSeats->text() == "The game is full"; }));
    EXPECT_EQ(Anna.Window.lbSeats->text(), "The game is full");
    EXPECT_TRUE(Anna.Window.btContinue->isEnabled());
    test::SaveScreenshot(Cleo.Window, QStringLiteral("lobby_full"));
    // This click is refused in Cleo's own window, with its own text. The request sent directly
    // below reaches the host, which gives a different answer.
    Seat(Cleo, QStringLiteral("Cleo"), 5);
    EXPECT_EQ(Cleo.Ui.Messages, std::vector<std::string>{"The game is full"});
    // A request sent all the same is refused by the host.
    Cleo.Net.Session.Send(TLobbyMessage{"Cleo", 5, laRequestSeat, ProtocolVersion});
    ASSERT_TRUE(WaitFor([&] { return Cleo.Ui.Messages.size() == 2; }));
    EXPECT_EQ(Cleo.Ui.Messages.back(), "Color is taken. please pick another color.");
    EXPECT_EQ(Anna.Row(5), "");

    // A computer player joining by address does not wait at a full game.
    net::TComputerProgram computer("Computer", QHostAddress(QStringLiteral("127.0.0.4")), 5);
    bool ended = false;
    // Ended also reports whether the game was over. The flag turns true only for an end without a
    // finished game, so any other end would let the wait below run out.
    QObject::connect(&computer, &net::TComputerProgram::Ended, [&](bool gameOver) { ended = !gameOver; });
    computer.Join(Address());
    ASSERT_TRUE(WaitFor([&] { return ended; }));

    // Once the game has started a newcomer is told so.
    QTest::mouseClick(Anna.Window.btContinue, Qt::LeftButton);
    // Bert's window closing shows that the start has gone through, so the newcomer below meets a
    // running game and not an open lobby.
    ASSERT_TRUE(WaitFor([&] { return !Bert.Window.isVisible(); }));
    TProgram late("127.0.0.5", 55);
    late.Net.Lobby.OpenJoin(Address(), "");
    late.Window.show();
    ASSERT_TRUE(WaitFor([&] { return !late.Window.isVisible(); }));
    // Both seated players are still connected, so there is no seat to give back and the window
    // closes. When a seated player has been lost, the newcomer's lobby stays open and offers
    // "Rejoin".
    EXPECT_EQ(late.Ui.Messages, std::vector<std::string>{"The game has already started."});
}

TEST_F(LobbyWindow, AJoiningPlayerIsToldOfAMalformedAddressAndOfAHostThatDoesNotAnswer) {
    // The text is rejected before any search begins, so the result and the message are there at
    // once, without a wait.
    Bert.Net.Lobby.OpenJoin("999.1.2.3:abc", "");
    EXPECT_EQ(Bert.Net.Lobby.View().Result, TLobbyResult::Cancel);
    ASSERT_EQ(Bert.Ui.Messages.size(), 1u);
    EXPECT_EQ(Bert.Ui.Messages[0],
              "\"999.1.2.3:abc\" is not an address. Type the host's IPv4 address, such as "
              "192.168.1.5, optionally followed by a colon and its port, such as "
              "192.168.1.5:20931.");

    // Nothing listens at the port until the host opens its lobby.
    const quint16 port = [] {
        // Listening on port 0 makes the system pick a free port. The probe closes when the lambda
        // returns, which leaves a known port with nobody behind it.
        QTcpServer probe;
        probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        return probe.serverPort();
    }();
    TProgram seeker("127.0.0.6", 66);
    // Kept short so that the first search gives up within the test. It is raised before the second
    // search, which has to last until the host answers.
    seeker.Net.SetSearchPatience(400);
    seeker.Net.Lobby.OpenJoin("127.0.0.1:" + std::to_string(port), "");
    seeker.Window.show();
    EXPECT_EQ(seeker.Window.lbStatus->text(), "Searching host...");
    ASSERT_TRUE(WaitFor([&] { return seeker.Window.btSearchAgain->isVisible(); }));
    EXPECT_EQ(seeker.Window.lbStatus->text(), QStringLiteral("No host answers at 127.0.0.1:%1.").arg(port));
    EXPECT_FALSE(seeker.Window.Animate1->isVisible());
    EXPECT_TRUE(seeker.Window.isVisible()) << "the lobby stays open to try again";
    test::SaveScreenshot(seeker.Window, QStringLiteral("lobby_search_gave_up"));

    // Host() is not used here because it would ask for a port of the system's choice, while the
    // seeker goes on looking at the probed one.
    Anna.Net.Lobby.ListenPort = port;
    Anna.Net.Lobby.OpenHost(MapPath, "");
    Seat(Anna, QStringLiteral("Anna"), 0);
    seeker.Net.SetSearchPatience(5000);
    QTest::mouseClick(seeker.Window.btSearchAgain, Qt::LeftButton);
    EXPECT_FALSE(seeker.Window.btSearchAgain->isVisible());
    ASSERT_TRUE(WaitFor([&] { return seeker.Window.lbStatus->text() == "pick a color"; }));
}

TEST_F(LobbyWindow, TheLobbyShowsTheMapFileItsTargetAndRulesAndARefusedMapChangesNothing) {
    Host();
    EXPECT_EQ(Anna.Window.lbMapDetails->text(), "bays.map: first to 12 points, Kelvo rules");
    EXPECT_FALSE(Anna.Window.lbMapWarning->isVisible());
    const QString broken = Folder.filePath(QStringLiteral("broken.map"));
    {
        // The inner block closes the file, which writes out its buffered bytes before the lobby
        // reads it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5285, 'x'));
    }
    Anna.Net.Lobby.LoadMapFile(broken.toStdString());
    ASSERT_EQ(Anna.Ui.Messages.size(), 1u);
    EXPECT_EQ(Anna.Ui.Messages[0], "Not a valid map-file.\nFile: " + broken.toStdString());
    EXPECT_EQ(Anna.Window.edtMapFile->text(), "Two bays");
    EXPECT_EQ(Anna.Window.lbMapDetails->text(), "bays.map: first to 12 points, Kelvo rules");
    // The refused file must not become the chosen map either, or the host would start with a file
    // that cannot be read.
    EXPECT_EQ(Anna.Net.Lobby.ChosenMap(), MapPath);

    // A valid map loaded after the refused one replaces the first, with its target and its rules.
    Anna.Net.Lobby.LoadMapFile(SaveMapWith("veldrane.map", [](TGameRules& rules) {
        rules.VeldraneRules = true;
        rules.MaxScore = 13;
    }));
    EXPECT_EQ(Anna.Window.lbMapDetails->text(), "veldrane.map: first to 13 points, Veldrane rules");
    Seat(Anna, QStringLiteral("Anna"), 0);
    Join(Bert);
    // The joiner sees the same target and rules, but not the name of the file on the host's disk.
    EXPECT_EQ(Bert.Window.lbMapDetails->text(), "first to 13 points, Veldrane rules");
    test::SaveScreenshot(Anna.Window, QStringLiteral("lobby_map_shown"));
}

// Rule values from files are used unchanged; the host is warned before it starts a game that may
// never end.
TEST_F(LobbyWindow, TheHostIsWarnedOfRulesOutsideTheEditorsBounds) {
    // MaxPlayers keeps its 4, so a minimum of 255 breaks two rules: it is above the editor's 8,
    // and it asks for more players than the map admits. With the score of 255 that makes three
    // complaints in one warning.
    Host(SaveMapWith("damaged.map", [](TGameRules& rules) {
        rules.MaxScore = 255;
        rules.MinPlayers = 255;
    }));
    EXPECT_TRUE(Anna.Window.lbMapWarning->isVisible());
    EXPECT_EQ(
        Anna.Window.lbMapWarning->text(),
        "Warning: this map's rules are outside the editor's bounds: Max. score 255 (the editor allows 4 - "
        "32), Players min. 255 (the editor allows 1 - 8), more players needed than allowed. The game may "
        "not be playable to its end.");
    test::SaveScreenshot(Anna.Window, QStringLiteral("lobby_rules_warning"));
}

} // namespace
} // namespace kelvo::app

namespace kelvo::app {
namespace {

// A player whose program closed in the middle of the game starts it again: the lobby offers
// "Rejoin", and under the same name the seat is given back with the game as it stands.
TEST_F(LobbyWindow, APlayerWhoseProgramClosedRejoinsByName) {
    Host();
    Anna.TypeName(QStringLiteral("Anna"));
    Anna.ClickRow(0);
    // Join() can fail fatally inside itself; the wrapper ends this test too, instead of going on
    // with a Bert who is not connected.
    ASSERT_NO_FATAL_FAILURE(Join(Bert));
    Seat(Bert, QStringLiteral("Bert"), 2);
    // The button becomes enabled when Bert's seat has reached the host, which makes two players
    // for a map that needs two. An earlier click would do nothing.
    ASSERT_TRUE(WaitFor([&] { return Anna.Window.btContinue->isEnabled(); }));
    QTest::mouseClick(Anna.Window.btContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Bert.Game.IsSeat(Bert.Game.LocalPlayer); }));
    // Read from the running game, not taken from the lobby row, and copied because Bert's program
    // is closed next.
    const int seat = Bert.Game.LocalPlayer;
    Bert.Net.Close();
    // The host has to notice the loss before the new program calls; while the old connection
    // counts as present, a second program at the same address is turned away.
    ASSERT_TRUE(WaitFor([&] { return !Anna.Game.Player(seat).Connected; }));

    // The new program has the old address but a fresh game and another seed, so what it knows
    // after rejoining must have come from the host.
    TProgram back("127.0.0.2", 23);
    back.Net.Lobby.OpenJoin(Address(), "");
    back.Window.show();
    ASSERT_TRUE(WaitFor([&] { return back.Window.btRejoin->isVisible(); }));
    EXPECT_TRUE(back.Window.lbStatus->text().startsWith("The game has already started."));
    // The name is what claims the seat, so it has to be the one Bert played under.
    back.TypeName(QStringLiteral("Bert"));
    test::SaveScreenshot(back.Window, QStringLiteral("lobby_rejoin"));
    QTest::mouseClick(back.Window.btRejoin, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return back.Game.LocalPlayer == seat && back.Game.Player(seat).Connected; }));
    EXPECT_TRUE(Anna.Game.Player(seat).Connected);
    // Compares digests of the two games instead of single fields. It is polled because the digests
    // may differ until the host's messages have been handled.
    EXPECT_TRUE(WaitFor([&] { return GameDigest(back.Game) == GameDigest(Anna.Game); }));
    EXPECT_FALSE(back.Window.isVisible());
}

} // namespace
} // namespace kelvo::app
