// Hosting and joining over real loopback sockets: a host on 127.0.0.1 and players on 127.0.0.2,
// 127.0.0.3, ... in one process, each program with its own game, session and lobby.

#include "model/map_file.h"
#include "net/net_session.h"
#include "support/qt_app.h"
#include "support/recording_ui.h"
#include "support/wait.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kelvo::net {
namespace {

using test::TRecordingUi;

using test::WaitFor;

// One player's program without the game harness. Members are built in the order declared: Game
// needs Random and Ui, and Net needs Game, so moving Net up would hand it a game that does not
// exist yet.
struct TLobbyProgram {
    TLobbyProgram(const char* address, std::uint64_t seed) : Random(seed), Net(Game, QHostAddress(address)) {}
    TRandom Random;
    TRecordingUi Ui;
    TGame Game{Random, Ui};
    TNetSession Net;

    TLobby& Lobby() { return Net.Lobby; }
    const TLobbyView& View() { return Net.Lobby.View(); }
    const TSeats& Seats() { return Net.Session.Seats; }
};

// A program of nobody's making: writes what it likes and keeps what it is sent.
struct TRawPeer {
    QTcpSocket Socket;
    bool Connect(const char* address, quint16 port) {
        // Binding first fixes the address the host sees as the sender; port 0 leaves the port to
        // the system.
        Socket.bind(QHostAddress(address), 0);
        Socket.connectToHost(QHostAddress("127.0.0.1"), port);
        // This blocks without running the event loop. The system completes the TCP handshake by
        // itself, so the host's program may not have taken the connection yet when this returns.
        return Socket.waitForConnected(5000);
    }
    // The frame goes straight to the socket, with no session in between, so the sender's address
    // inside it is whatever the test wrote there.
    void Send(const TGameMessage& message) {
        const TMessageFrame frame = EncodeMessage(message);
        Socket.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
        Socket.flush();
    }
};

// The sum is 11541 bytes. The test of the ninth connection waits for that many and then demands
// exactly that many, so a change to what a newcomer is sent must be followed here.
constexpr qint64 GreetingBytes = 366 + 3 * 3725; // seats, tiles, corners, rules

class LobbyOverSockets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        TMap map;
        NewMap(map);
        map.GameRules.Description = "Four isles";
        // Six tiles, {1, 3} to {6, 3}, are left to chance. A client can show the same tiles as the
        // host only if it was sent the board as dealt.
        for (int c = 1; c <= 6; ++c)
            map.Tiles[{c, 3}] = {
                .Kind = tkRandom, .Number = 1, .Island = 0, .Harbor = hkNone, .Visible = true};
        MapPath = Folder.filePath("four.map").toStdString();
        ASSERT_TRUE(SaveMap(map, MapPath).Accepted());
    }

    // The host opens its lobby and takes the seat of `colour`, listening on a port of the system's choice.
    void Host(int colour) {
        // The port must be set before OpenHost starts to listen. The port the system chose is then
        // kept in Port, which Join needs, so Host comes first in a test.
        Anna.Lobby().ListenPort = 0;
        Anna.Lobby().OpenHost(MapPath, "Anna");
        Anna.Lobby().RowClicked(colour);
        ASSERT_EQ(Anna.Seats()[static_cast<std::size_t>(colour)].Address, "127.0.0.1");
        Port = Anna.Net.Transport.ListeningPort();
        ASSERT_NE(Port, 0);
    }
    void Join(TLobbyProgram& player, const std::string& name) {
        player.Lobby().OpenJoin("127.0.0.1:" + std::to_string(Port), name);
        // The caption is the description SetUp gave the rules, so waiting for it as well as the
        // status makes sure the rules are there. No seat is taken yet; that is left to Ask.
        ASSERT_TRUE(WaitFor([&] {
            return player.View().Status == "pick a color" && player.View().MapCaption == "Four isles";
        }));
    }
    void Ask(TLobbyProgram& player, int row) {
        // Counting the messages before the click keeps an older refusal from passing for the new
        // answer. The wait ends on a further message or on a granted name, so the caller has to
        // check which of the two came.
        const std::size_t answers = player.Ui.Messages.size();
        player.Lobby().RowClicked(row);
        ASSERT_TRUE(WaitFor([&] {
            return player.Ui.Messages.size() > answers ||
                   player.Net.Session.LocalName == player.View().NameText;
        }));
    }
    // A click that crossed the news of that row being taken: the request goes out all the same.
    void AskCrossing(TLobbyProgram& player, int row) {
        const std::size_t answers = player.Ui.Messages.size();
        // RowClicked would ignore a row already shown as taken, so the request is sent through the
        // session. The wait below ends only on a message, which makes this helper fit for refusals
        // and not for grants.
        player.Net.Session.Send(TLobbyMessage{player.View().NameText, static_cast<std::uint8_t>(row),
                                              laRequestSeat, ProtocolVersion});
        ASSERT_TRUE(WaitFor([&] { return player.Ui.Messages.size() > answers; }));
    }
    // The row must show the text in all the given programs at the same moment. An empty text waits
    // for a row to become free.
    bool RowEverywhere(int row, const std::string& text, std::initializer_list<TLobbyProgram*> programs) {
        return WaitFor([&] {
            return std::ranges::all_of(
                programs, [&](TLobbyProgram* p) { return p->View().Rows[static_cast<std::size_t>(row)] == text; });
        });
    }

    // Declared first because members are initialised in order: the comma expression runs QtApp
    // before the three programs below create their network side.
    const bool AppReady = (test::QtApp(), true); // before any socket or timer
    QTemporaryDir Folder;
    std::string MapPath;
    quint16 Port = 0;
    TLobbyProgram Anna{"127.0.0.1", 11};
    TLobbyProgram Bert{"127.0.0.2", 22};
    TLobbyProgram Cleo{"127.0.0.3", 33};
};

TEST_F(LobbyOverSockets, SeatsAreGrantedAndRefusedForEveryoneToSee) {
    Host(0);
    Join(Bert, "Bert");
    Join(Cleo, "Cleo");
    EXPECT_EQ(Bert.Net.Session.LocalAddress, "127.0.0.2");
    EXPECT_EQ(Bert.View().Rows[0], "[127.0.0.1] Anna");
    EXPECT_EQ(Bert.Game.Tiles, Anna.Game.Tiles) << "the dealt board, not the map's random tiles";
    EXPECT_EQ(Cleo.Game.GameRules, Anna.Game.GameRules);
    EXPECT_EQ(Cleo.View().PlayersRange, "2 - 4");

    Ask(Bert, 2);
    ASSERT_TRUE(RowEverywhere(2, "[127.0.0.2] Bert", {&Anna, &Bert, &Cleo}));
    EXPECT_EQ(Bert.Net.Session.LocalName, "Bert");
    EXPECT_EQ(Anna.Seats()[2], (TSeat{2, "Bert", "127.0.0.2"}));

    // No wait is needed here, as the click is turned down in Cleo's own program. The exact list of
    // messages checked further down also shows that it left none.
    Cleo.Lobby().RowClicked(2);
    EXPECT_EQ(Cleo.View().Status, "pick a color") << "a taken row cannot be clicked";
    AskCrossing(Cleo, 2);
    EXPECT_EQ(Cleo.Ui.Messages, std::vector<std::string>{"Color is taken. please pick another color."});
    // The name differs from the host's in case alone and row 5 is free, so the refusal can only be
    // about the name, compared without regard to case.
    Cleo.Lobby().SetPlayerName("aNNa");
    Ask(Cleo, 5);
    EXPECT_EQ(Cleo.Ui.Messages.back(), "This name is taken. please choose another name.");
    EXPECT_EQ(Cleo.View().NameText, "");
    EXPECT_EQ(Anna.Seats()[5], TSeat{});
    EXPECT_TRUE(Bert.Ui.Messages.empty()) << "refusals are shown to the asker only";
}

TEST_F(LobbyOverSockets, AnIncompatibleVersionSendsThatPlayerAwayAlone) {
    Host(0);
    Join(Bert, "Bert");
    Join(Cleo, "Cleo");
    // Sent through the session so that the test can name a version other than ProtocolVersion.
    Bert.Net.Session.Send(TLobbyMessage{"Bert", 2, laRequestSeat, "3.3"});
    ASSERT_TRUE(WaitFor([&] { return Bert.View().Result == TLobbyResult::Cancel; }));
    EXPECT_EQ(
        Bert.Ui.Messages,
        std::vector<std::string>{"This version of Tolvaren(3.4.x) is not compatible with the version the \r\n"
                                 "host is using(3.4.x). Please make sure you have a compatible version."});
    EXPECT_FALSE(Bert.Net.Transport.IsConnectedToHost());
    // The host learns of the closed connection later than Bert's own program does, so its list of
    // clients needs a wait of its own.
    ASSERT_TRUE(WaitFor([&] { return !Anna.Net.Transport.ClientAddresses().contains("127.0.0.2"); }));

    Ask(Cleo, 2);
    EXPECT_TRUE(RowEverywhere(2, "[127.0.0.3] Cleo", {&Anna, &Cleo}));
    EXPECT_TRUE(Cleo.Ui.Messages.empty());
    EXPECT_EQ(Cleo.View().Result, TLobbyResult::None);
    EXPECT_TRUE(Anna.Ui.Messages.empty());
}

TEST_F(LobbyOverSockets, ANinthConnectionIsGreetedAndClosed) {
    Host(0);
    Join(Bert, "Bert");
    Join(Cleo, "Cleo");
    std::vector<std::unique_ptr<TRawPeer>> peers;
    for (int last = 4; last <= 10; ++last) {
        peers.push_back(std::make_unique<TRawPeer>());
        const std::string address = "127.0.0." + std::to_string(last);
        ASSERT_TRUE(peers.back()->Connect(address.c_str(), Port));
        ASSERT_TRUE(WaitFor([&] { return peers.back()->Socket.bytesAvailable() >= GreetingBytes; }))
            << address;
    }
    TRawPeer& ninth = *peers.back();
    ASSERT_TRUE(WaitFor([&] { return ninth.Socket.state() == QAbstractSocket::UnconnectedState; }));
    // Bytes received before the close can still be read after it, so this shows that the ninth got
    // the whole greeting and nothing beyond it.
    EXPECT_EQ(ninth.Socket.readAll().size(), GreetingBytes);
    // The checks below expect that nothing more happens, so a wrongly closed connection is first
    // given time to show.
    QTest::qWait(50);
    EXPECT_EQ(Anna.Net.Transport.ClientCount(), 8);
    for (std::size_t i = 0; i + 1 < peers.size(); ++i)
        EXPECT_EQ(peers[i]->Socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(Bert.Net.Transport.IsConnectedToHost() && Cleo.Net.Transport.IsConnectedToHost());
}

TEST_F(LobbyOverSockets, DisconnectFreesTheSeatEverywhereForTheNextToAsk) {
    Host(0);
    Join(Bert, "Bert");
    Join(Cleo, "Cleo");
    Ask(Bert, 2);
    // Cleo is refused the row while Bert holds it, so the grant at the end can come only from the
    // seat having been freed.
    AskCrossing(Cleo, 2);
    ASSERT_EQ(Cleo.Ui.Messages, std::vector<std::string>{"Color is taken. please pick another color."});

    Anna.Lobby().Disconnect(2);
    ASSERT_TRUE(WaitFor([&] { return Bert.View().Result == TLobbyResult::Cancel; }));
    EXPECT_EQ(Bert.Ui.Messages, std::vector<std::string>{"Server connection lost."});
    ASSERT_TRUE(RowEverywhere(2, "", {&Anna, &Cleo}));
    EXPECT_EQ(Anna.Seats()[2].Address, "");

    Ask(Cleo, 2);
    EXPECT_TRUE(RowEverywhere(2, "[127.0.0.3] Cleo", {&Anna, &Cleo}));
    EXPECT_EQ(Anna.Seats()[2], (TSeat{2, "Cleo", "127.0.0.3"}));
}

TEST_F(LobbyOverSockets, TheStartGivesEveryProgramTheSameShuffledSeats) {
    Host(1);
    Join(Bert, "Bert");
    Join(Cleo, "Cleo");
    Ask(Bert, 3);
    Ask(Cleo, 6);
    TRawPeer dirk; // a player whose program is not ours, asking by the rules
    ASSERT_TRUE(dirk.Connect("127.0.0.4", Port));
    // The frame names the address Dirk really connects from, since the host drops a message that
    // claims another.
    dirk.Send({"127.0.0.4", 0, TLobbyMessage{"Dirk", 7, laRequestSeat, "3.4"}});
    // The start must not come before Dirk's seat is known, or he would be left out of the shuffle.
    ASSERT_TRUE(RowEverywhere(7, "[127.0.0.4] Dirk", {&Anna, &Bert, &Cleo}));

    Anna.Lobby().Continue();
    EXPECT_EQ(Anna.View().Result, TLobbyResult::Ok);
    ASSERT_TRUE(WaitFor(
        [&] { return Bert.View().Result == TLobbyResult::Ok && Cleo.View().Result == TLobbyResult::Ok; }));
    EXPECT_EQ(Bert.Seats(), Anna.Seats());
    EXPECT_EQ(Cleo.Seats(), Anna.Seats());
    std::vector<int> colours;
    // Before the start a seat's index was its colour; now the four players fill seats 0 to 3 in
    // shuffled order. The colour still tells who sits there: if seat 0 holds colour 6, its name
    // must be Cleo.
    for (std::size_t seat = 0; seat < 4; ++seat) {
        const TSeat& s = Anna.Seats()[seat];
        colours.push_back(s.Color);
        const char* expectedName = s.Color == 1   ? "Anna"
                                   : s.Color == 3 ? "Bert"
                                   : s.Color == 6 ? "Cleo"
                                                  : "Dirk";
        EXPECT_EQ(s.Name, expectedName);
    }
    // The order is random, so the colours are sorted; the comparison then proves that no player
    // was lost or seated twice.
    std::ranges::sort(colours);
    EXPECT_EQ(colours, (std::vector<int>{1, 3, 6, 7}));
    for (std::size_t seat = 4; seat < 8; ++seat)
        EXPECT_EQ(Anna.Seats()[seat], TSeat{});
    // The game starts in that order on every program, and the host's first turn finds it started.
    ASSERT_TRUE(WaitFor([&] { return !Bert.Ui.Turns.empty() && !Cleo.Ui.Turns.empty(); }));
    for (TLobbyProgram* p : {&Anna, &Bert, &Cleo}) {
        ASSERT_EQ(p->Game.Players.size(), 4u);
        EXPECT_EQ(p->Game.Player(p->Game.LocalPlayer).PlayerName, p->Net.Session.LocalName);
        EXPECT_EQ(p->Ui.Turns, std::vector<std::string>{"Turn 1, " + Anna.Seats()[0].Name});
        EXPECT_TRUE(p->Ui.Messages.empty()) << p->Ui.Messages.front();
    }
}

TEST_F(LobbyOverSockets, AMessageWithAForgedSenderIsDroppedByTheHost) {
    Host(0);
    Join(Bert, "Bert");
    TRawPeer forger;
    ASSERT_TRUE(forger.Connect("127.0.0.5", Port));
    // Bert and the forger make two. Connect may return before the host has taken the connection,
    // and the copies below should be made after that.
    ASSERT_TRUE(WaitFor([&] { return Anna.Net.Transport.ClientCount() == 2; }));
    const TSeats seats = Anna.Seats();
    const TLobbyView view = Anna.View();
    // Row 4 is free and Bert has no seat yet, so nothing but the false sender stands in the way of
    // this request.
    forger.Send({"127.0.0.2", 0, TLobbyMessage{"Bert", 4, laRequestSeat, "3.4"}});

    const std::string dropped = "Message 110 from 127.0.0.5 dropped: it claims to come from 127.0.0.2.";
    ASSERT_TRUE(WaitFor([&] { return std::ranges::count(Anna.Ui.Log, dropped) == 1; }));
    // Gives a wrongly accepted request time to reach Bert before the checks that nothing changed.
    QTest::qWait(50);
    EXPECT_EQ(Anna.Seats(), seats);
    EXPECT_EQ(Anna.View(), view);
    EXPECT_EQ(Bert.View().Rows[4], "");
    EXPECT_EQ(Bert.Net.Session.LocalName, "") << "no answer reached the program it named";
}

TEST_F(LobbyOverSockets, APlayerKeepsSearchingSilentlyUntilTheHostListens) {
    // The system picks a free port for the probe, and closing it leaves a known number where
    // Bert's attempts find no listener.
    QTcpServer probe; // a port nobody listens on yet
    ASSERT_TRUE(probe.listen(QHostAddress("127.0.0.1"), 0));
    const quint16 port = probe.serverPort();
    probe.close();

    Bert.Lobby().OpenJoin("127.0.0.1:" + std::to_string(port), "Bert");
    QTest::qWait(600);
    EXPECT_TRUE(Bert.View().Searching);
    EXPECT_EQ(Bert.View().Status, "Searching host...");
    EXPECT_TRUE(Bert.Ui.Messages.empty());

    // Host() would let the system choose a port, but Bert is already trying this one. He does
    // nothing further himself: his running search has to find the host.
    Anna.Lobby().ListenPort = port;
    Anna.Lobby().OpenHost(MapPath, "Anna");
    Anna.Lobby().RowClicked(0);
    ASSERT_TRUE(WaitFor([&] { return Bert.View().Status == "pick a color"; }));
    EXPECT_FALSE(Bert.View().Searching);
    EXPECT_TRUE(Bert.Ui.Messages.empty());
}

} // namespace
} // namespace kelvo::net
