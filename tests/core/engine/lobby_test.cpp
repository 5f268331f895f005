// The lobby logic of one program, host or joining player, fed messages and connection events
// directly. The same lobby over real sockets is tested in tests/net/lobby_test.cpp.

#include "engine/lobby.h"
#include "engine/server_address.h"
#include "model/map_file.h"
#include "support/recording_network.h"
#include "support/recording_ui.h"

#include <gtest/gtest.h>

#include <optional>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kelvo {
namespace {

namespace fs = std::filesystem;
using test::TRecordingNetwork;
using test::TRecordingUi;

// Records what the lobby asks of its sockets and returns at once. No connection is ever opened
// here, so a test must report the outcome itself through calls such as ConnectedToHost,
// ConnectionError or HostNotFound.
class TStubConnector : public TLobbyConnector {
public:
    std::string Address = "127.0.0.1";
    // Empty means that listening succeeded. Any other text is what the lobby shows to the user as
    // the reason, and the host's seat is then not taken.
    std::string ListenError;
    std::vector<int> ListenPorts;
    std::vector<std::pair<std::string, int>> Attempts;
    int Retries = 0;

    std::string OwnAddress() override { return Address; }
    std::string StartListening(int port) override {
        // The port is recorded before the error is returned, so a failed attempt is counted as
        // well.
        ListenPorts.push_back(port);
        return ListenError;
    }
    void StartConnecting(const std::string& address, int port) override {
        Attempts.emplace_back(address, port);
    }
    // Counted apart from Attempts, so that a test can tell another try within one search from a
    // search started afresh by StartConnecting.
    void RetryConnecting() override { ++Retries; }
};

// One program: its game, session and lobby, with what it sent and showed recorded.
struct TProgram {
    // The order of the members matters: Game is built on Random and Ui, Session on Game and
    // Network, and Lobby on Session and Connector, so each must be declared after what it refers
    // to. The fixed seed lets a test repeat the deal with a generator of its own.
    TRandom Random{2024};
    TRecordingUi Ui;
    TGame Game{Random, Ui};
    TRecordingNetwork Network;
    TGameSession Session{Game, Network};
    TStubConnector Connector;
    TLobby Lobby{Session, Connector};
    int Notifications = 0;

    explicit TProgram(const std::string& address) {
        // Network is built before Session, so it can be given its session only here. This pointer
        // and the lambda below both hold addresses inside this object; a copy of a TProgram would
        // still refer to the first one.
        Network.Session = &Session;
        Connector.Address = address;
        Lobby.Changed = [this](const TLobbyView&) { ++Notifications; };
    }

    // A message of another program arriving over the network.
    void Receive(const std::string& sender, TMessagePayload payload, std::uint8_t kind = 0,
                 const std::string& connection = {}) {
        // The message is encoded first, so the tests pass through the wire format as well as the
        // handlers. A host is also told which connection brought the message, by default the
        // sender's own address; a client is given an empty string there.
        Session.HandleGameMessage(EncodeMessage({sender, kind, std::move(payload)}), false,
                                  Session.IsHost() ? (connection.empty() ? sender : connection)
                                                   : std::string());
    }
    // Needs at least one sent message, since back() on an empty vector is undefined. Tests that
    // are unsure of the count assert it first.
    const TRecordingNetwork::TSent& LastSent() const { return Network.Sent.back(); }
};

// Extensions is not filled in, so this is the request of a program that claims to understand
// nothing beyond the basic protocol. A test that wants more sets the field on the result.
TLobbyMessage Request(const std::string& name, int seat, const std::string& version = ProtocolVersion) {
    return {name, static_cast<std::uint8_t>(seat), laRequestSeat, version};
}

// An answer repeats the name and seat of the request. Whom it concerns is not in here but in the
// sender address of the message around it.
TLobbyMessage Answer(const std::string& name, int seat, TLobbyAction action) {
    return {name, static_cast<std::uint8_t>(seat), action, ProtocolVersion};
}

// Gives each test a folder of its own, so map files written by tests that run at the same time
// cannot collide.
class MapFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in the string it is given, so the pattern must be
        // a writable string, and Folder can be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "tv_lobby_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
    }
    void TearDown() override { fs::remove_all(Folder); }

    // A small island with random tiles and numbers, so dealing shows.
    std::string WriteMap(const std::string& name, int minPlayers, int maxPlayers) {
        TMap map;
        NewMap(map);
        map.GameRules.Description = "Six islands";
        map.GameRules.MinPlayers = static_cast<std::uint8_t>(minPlayers);
        map.GameRules.MaxPlayers = static_cast<std::uint8_t>(maxPlayers);
        // Four columns by four rows, 2 to 5 inclusive, make sixteen tiles of kind tkRandom. A deal
        // replaces that kind, which is how a test sees that dealing took place.
        for (int c = 2; c <= 5; ++c)
            for (int r = 2; r <= 5; ++r)
                map.Tiles[{c, r}] = {
                    .Kind = tkRandom, .Number = 1, .Island = 0, .Harbor = hkNone, .Visible = true};
        const std::string path = (Folder / name).string();
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns a string.
        EXPECT_TRUE(SaveMap(map, path).Accepted());
        return path;
    }

    fs::path Folder;
};

// ---- Hosting

class HostLobby : public MapFolder {
protected:
    // The base class goes first because WriteMap needs the folder. Afterwards the lobby is open on
    // a map for three to six players, but the host has no seat yet and nothing is listening; that
    // begins with the first click on a row.
    void SetUp() override {
        MapFolder::SetUp();
        Host.Lobby.OpenHost(WriteMap("six.map", 3, 6), "Anna");
    }
    // The host seated at row 0 and Bert's program granted row 2.
    void SeatAnnaAndBert() {
        Host.Lobby.RowClicked(0);
        Host.Receive("127.0.0.2", Request("Bert", 2));
        // Drops the answer to Bert, so that a test counts only the messages it causes itself.
        Host.Network.Sent.clear();
    }

    TProgram Host{"127.0.0.1"};
};

TEST_F(MapFolder, TheHostOpensWithTheLastMapDealtOrWithNothingToPick) {
    const std::string path = WriteMap("six.map", 3, 6);
    TProgram host("127.0.0.1");
    host.Lobby.OpenHost(path, "Anna");
    const TLobbyView& view = host.Lobby.View();
    EXPECT_EQ(view.Caption, "Hosting a game");
    EXPECT_EQ(view.Prompt, "Fill in your name and pick a color");
    EXPECT_EQ(view.MapCaption, "Six islands");
    EXPECT_EQ(view.PlayersRange, "3 - 6");
    EXPECT_TRUE(view.SelectionEnabled && view.ListEnabled && view.NameBoxEnabled);
    EXPECT_EQ(view.NameText, "Anna");
    EXPECT_TRUE(view.ContinueVisible);
    EXPECT_FALSE(view.ContinueEnabled);
    EXPECT_FALSE(view.StatusVisible);
    EXPECT_TRUE(view.DisconnectMenu);
    EXPECT_EQ(host.Lobby.ChosenMap(), path);
    EXPECT_EQ(host.Session.PlayMode, pmHost);
    EXPECT_EQ(host.Game.NetState, nsGathering);
    EXPECT_EQ(host.Session.LocalAddress, "127.0.0.1");

    // Dealt with the program's own generator, as a fresh deal of the same file with the same seed.
    TRandom random{2024};
    // The expected board takes its draws from a generator with the same seed, starting at its
    // first value. The comparison therefore also fails if opening the lobby draws anything before
    // the deal.
    TMap expected;
    ASSERT_TRUE(LoadMap(expected, path).Accepted());
    DealBoard(expected, random);
    EXPECT_EQ(host.Game.Tiles, expected.Tiles);
    // The point gets a name because the preprocessor would split a braced pair at its comma and
    // hand the macro too many arguments. The check itself is needed because two boards that were
    // both left undealt would also compare equal.
    const TPoint dealt{2, 2};
    EXPECT_NE(host.Game.Tiles[dealt].Kind, tkRandom);

    // A last map that has disappeared is passed over without a message, unlike a file the user
    // loads by hand, which is reported when it is refused.
    TProgram mapless("127.0.0.1");
    mapless.Lobby.OpenHost((Folder / "gone.map").string(), "Anna");
    EXPECT_EQ(mapless.Lobby.View().MapCaption, "Select Map");
    EXPECT_EQ(mapless.Lobby.View().PlayersRange, "?");
    EXPECT_FALSE(mapless.Lobby.View().SelectionEnabled || mapless.Lobby.View().ListEnabled);
    EXPECT_TRUE(mapless.Ui.Messages.empty());
}

TEST_F(MapFolder, LoadingAMapEnablesTheSelectionAndABadFileIsReported) {
    TProgram host("127.0.0.1");
    host.Lobby.OpenHost("", "");
    const std::string bad = (Folder / "bad.map").string();
    // Six characters and MapFileSize - 6 zero bytes give a file of exactly the right size, so its
    // length cannot be the reason for the refusal. The unnamed stream is destroyed at the end of
    // the statement, which writes the file out before it is loaded.
    std::ofstream(bad) << "kelvo3" << std::string(MapFileSize - 6, '\0'); // the signature's case is wrong
    host.Lobby.LoadMapFile(bad);
    EXPECT_EQ(host.Ui.Messages, std::vector<std::string>{std::string(InvalidMapMessage) + "\nFile: " + bad})
        << "the refusal names the file";
    EXPECT_EQ(host.Lobby.View().MapCaption, "Select Map") << "what was shown before stays";
    EXPECT_FALSE(host.Lobby.View().ListEnabled);
    EXPECT_EQ(host.Lobby.ChosenMap(), "");

    const std::string good = WriteMap("good.map", 2, 4);
    host.Lobby.LoadMapFile(good);
    EXPECT_EQ(host.Lobby.View().MapCaption, "Six islands");
    EXPECT_EQ(host.Lobby.View().PlayersRange, "2 - 4");
    EXPECT_TRUE(host.Lobby.View().ListEnabled);
    EXPECT_EQ(host.Lobby.ChosenMap(), good);
}

// What we add to the wire goes only to a program that said in its seat request that it understands
// it; the answers every client reads carry nothing of it.
TEST_F(HostLobby, OnlyAProgramThatSaysItUnderstandsIsSentTheGameState) {
    Host.Lobby.RowClicked(0);
    Host.Receive("127.0.0.2", Request("Bert", 2));
    TLobbyMessage ours = Request("Cleo", 3);
    ours.Extensions = exGameState;
    Host.Receive("127.0.0.3", ours);
    // The state goes to one address through OnlyTo, while the answers are heard by every client.
    // That is why an answer must carry no extensions even when it grants Cleo's seat: Bert's
    // program reads it too.
    std::vector<std::string> gameStateTo;
    for (const TRecordingNetwork::TSent& sent : Host.Network.Sent) {
        if (std::holds_alternative<TSyncMessage>(sent.Message.Payload))
            gameStateTo.push_back(sent.OnlyTo);
        if (const auto* answer = std::get_if<TLobbyMessage>(&sent.Message.Payload)) {
            EXPECT_EQ(answer->Extensions, 0);
        }
    }
    EXPECT_EQ(gameStateTo, std::vector<std::string>{"127.0.0.3"});
    EXPECT_TRUE(Host.Session.UnderstandsGameState("127.0.0.3"));
    EXPECT_FALSE(Host.Session.UnderstandsGameState("127.0.0.2"));
}

TEST_F(HostLobby, TheHostTakesItsSeatOnceAndOnlyWithAName) {
    Host.Lobby.SetPlayerName("");
    // The name is checked before the port is opened, so a refused click leaves nothing listening
    // behind.
    Host.Lobby.RowClicked(3);
    EXPECT_EQ(Host.Ui.Messages, std::vector<std::string>{"Fill in a name first"});
    EXPECT_TRUE(Host.Connector.ListenPorts.empty());

    Host.Lobby.SetPlayerName("Anna the Great of the Northern Isles");
    // Set before the click, because the port is read when the host takes its seat.
    Host.Lobby.ListenPort = 4321;
    Host.Lobby.RowClicked(3);
    const TLobbyView& view = Host.Lobby.View();
    EXPECT_EQ(Host.Connector.ListenPorts, std::vector<int>{4321});
    // The cut falls inside "Northern": "Anna the Great of the " is 22 characters, which leaves
    // room for "No". The row, the session, the seat and the window title must all carry the same
    // shortened name.
    EXPECT_EQ(view.Rows[3], "Anna the Great of the No") << "the name box holds 24 characters";
    EXPECT_EQ(Host.Session.LocalName, "Anna the Great of the No");
    EXPECT_EQ(Host.Session.Seats[3], (TSeat{3, "Anna the Great of the No", "127.0.0.1"}));
    EXPECT_FALSE(view.SelectionEnabled || view.NameBoxEnabled || view.LoadMapEnabled);
    EXPECT_TRUE(view.ListEnabled) << "kept for the Disconnect pop-up";
    EXPECT_EQ(view.Status, "waiting for other players to join");
    EXPECT_TRUE(view.StatusVisible);
    EXPECT_FALSE(view.ContinueEnabled) << "the map is for three to six";
    EXPECT_EQ(view.ApplicationTitle, "Tolvaren Anna the Great of the No");

    // Once seated, a click on another row is ignored without a message, and listening is not
    // started a second time.
    Host.Lobby.RowClicked(5);
    EXPECT_EQ(Host.Session.Seats[5], TSeat{});
    EXPECT_EQ(Host.Connector.ListenPorts.size(), 1u);
}

TEST_F(HostLobby, AListeningSocketThatCannotOpenLeavesTheSeatFree) {
    // The seat must stay unrecorded and the name box open when listening fails, so that the user
    // can click the same row again once the port is free, as the second half does.
    Host.Connector.ListenError = "The bound address is already in use";
    Host.Lobby.RowClicked(1);
    EXPECT_EQ(Host.Ui.Messages, std::vector<std::string>{"The bound address is already in use"});
    EXPECT_EQ(Host.Session.Seats[1], TSeat{});
    EXPECT_TRUE(Host.Lobby.View().NameBoxEnabled);

    Host.Connector.ListenError.clear();
    Host.Lobby.RowClicked(1);
    EXPECT_EQ(Host.Session.Seats[1].Name, "Anna");
}

TEST_F(HostLobby, AGrantedSeatShowsTheAddressAndIsTold) {
    Host.Lobby.RowClicked(0);
    Host.Network.Sent.clear();
    Host.Receive("127.0.0.2", Request("Bert", 2));
    EXPECT_EQ(Host.Lobby.View().Rows[2], "[127.0.0.2] Bert");
    EXPECT_EQ(Host.Session.Seats[2], (TSeat{2, "Bert", "127.0.0.2"}));
    ASSERT_EQ(Host.Network.Sent.size(), 1u);
    // The answer is sent under the address of the program that asked, not the host's. All clients
    // receive it, and by this address a client tells an answer to itself from one to somebody
    // else.
    EXPECT_EQ(Host.LastSent().Message,
              (TGameMessage{"127.0.0.2", 0, Answer("Bert", 2, laSeatGrantedOrFreed)}));
    // Transmit alone: the host has already entered the seat in its own table and row, as checked
    // above, and need not handle its own answer.
    EXPECT_EQ(Host.LastSent().Route, Transmit);
    EXPECT_EQ(Host.LastSent().OnlyTo, "") << "every client hears every answer";
}

// Version before name before colour; names are compared with the host's row texts only.
TEST_F(HostLobby, SeatRequestAnswers) {
    struct TCase {
        const char* Version;
        const char* Name;
        int Seat;
        TLobbyAction Expected;
    };
    const TCase cases[] = {
        {"3.3", "anna", 0, laVersionIncompatible},
        {"", "Cleo", 5, laVersionIncompatible},
        {"3.4", "aNNA", 0, laNameTaken},
        {"3.4", "ANNA", 5, laNameTaken},
        {"3.4", "[127.0.0.2] bert", 5, laNameTaken},
        {"3.4", "Cleo", 2, laColorTaken},
        {"3.4", "Cleo", 0, laColorTaken},
        {"3.4", "Bert", 4, laSeatGrantedOrFreed},
        {"3.4", "Cleo", 7, laSeatGrantedOrFreed},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Version) + " " + c.Name + " " + std::to_string(c.Seat));
        // A fresh host for each case, since a granted seat would change the answers to the cases
        // after it.
        TProgram host("127.0.0.1");
        host.Lobby.OpenHost(WriteMap("six.map", 3, 6), "Anna");
        host.Lobby.RowClicked(0);
        host.Receive("127.0.0.2", Request("Bert", 2));
        const TSeats before = host.Session.Seats;
        host.Receive("127.0.0.3", Request(c.Name, c.Seat, c.Version));

        ASSERT_EQ(host.Network.Sent.size(), 2u); // Bert's answer and this one
        const TGameMessage& answer = host.LastSent().Message;
        EXPECT_EQ(answer.SenderAddress, "127.0.0.3");
        const auto& lobby = std::get<TLobbyMessage>(answer.Payload);
        EXPECT_EQ(lobby.Action, c.Expected);
        EXPECT_EQ(lobby.Version, ProtocolVersion);
        EXPECT_EQ(lobby.PlayerName, c.Name);
        EXPECT_EQ(lobby.Seat, c.Seat);
        if (c.Expected == laSeatGrantedOrFreed)
            EXPECT_EQ(host.Session.Seats[static_cast<std::size_t>(c.Seat)].Address, "127.0.0.3");
        else
            EXPECT_EQ(host.Session.Seats, before);
    }
}

TEST_F(HostLobby, AProgramThatHoldsASeatCannotAskForAnother) {
    SeatAnnaAndBert();
    // Row 5 is free and the plain name matches no row text, so this request would pass the lobby's
    // checks. It is dropped because the address already holds a seat.
    Host.Receive("127.0.0.2", Request("Bert", 5));
    EXPECT_TRUE(Host.Network.Sent.empty()) << "no answer: the session drops it";
    EXPECT_EQ(Host.Session.Seats[5], TSeat{});
    ASSERT_EQ(Host.Ui.Log.size(), 1u);
    EXPECT_EQ(Host.Ui.Log[0], "Message 110 from 127.0.0.2 dropped: its program already holds a seat.");
}

TEST_F(HostLobby, RequestsAfterTheStartAreNotAnswered) {
    SeatAnnaAndBert();
    // The third player brings the table to the map's minimum; with two, Continue would do nothing.
    Host.Receive("127.0.0.4", Request("Dirk", 4));
    Host.Lobby.Continue();
    ASSERT_EQ(Host.Lobby.View().Result, TLobbyResult::Ok);
    // Taken after Continue, which has reordered the seats, so that the later comparison shows the
    // effect of the late request alone.
    const TSeats shuffled = Host.Session.Seats;
    Host.Network.Sent.clear();
    Host.Receive("127.0.0.3", Request("Cleo", 5));
    EXPECT_TRUE(Host.Network.Sent.empty());
    EXPECT_EQ(Host.Session.Seats, shuffled);
    EXPECT_EQ(Host.Ui.Log.back(), "Seat request of 127.0.0.3 ignored: the lobby has closed.");
}

TEST_F(HostLobby, ANewcomerIsGreetedWithTheLobbyStateThenRefusedWhenTooManyOrTooLate) {
    SeatAnnaAndBert();
    // Clients is the number of connections the network reports. While gathering, 8 are accepted
    // and the ninth is refused. The default address is one that holds no seat.
    struct TCase {
        int NetState;
        int Clients;
        bool Refused;
        std::string Address = "127.0.0.9";
    };
    // A running game greets with an empty table, which tells the newcomer that it has started; a
    // program on the host's own address finds that address seated.
    for (const TCase& c : {TCase{nsGathering, 8, false}, TCase{nsGathering, 9, true}, TCase{nsRunning, 3, true},
                          TCase{nsGathering, 3, true, "127.0.0.1"}}) {
        // One host serves all the cases, so its state is set and its records are emptied at the
        // start of each round.
        Host.Game.NetState = c.NetState;
        Host.Network.Clients = c.Clients;
        Host.Network.Sent.clear();
        Host.Network.Disconnected.clear();
        Host.Lobby.ClientConnected(c.Address);

        // The four messages are sent even to a newcomer that is then disconnected, since the seat
        // table is what tells its program why it cannot play. None of the other clients receives
        // them.
        ASSERT_EQ(Host.Network.Sent.size(), 4u);
        for (const auto& sent : Host.Network.Sent) {
            EXPECT_EQ(sent.OnlyTo, c.Address);
            EXPECT_EQ(sent.Route, Transmit);
        }
        // The kind matters: a seat table sent as skLobbyUpdate fills the rows of a joining lobby,
        // while the same payload sent as skGameStarts closes that lobby and begins the game.
        EXPECT_EQ(Host.Network.Sent[0].Message,
                  (TGameMessage{"127.0.0.1", skLobbyUpdate,
                                TSeatsMessage{c.NetState == nsGathering ? Host.Session.Seats : TSeats{}}}));
        EXPECT_EQ(Host.Network.Sent[1].Message.Payload, TMessagePayload(TTilesMessage{Host.Game.Tiles}));
        EXPECT_EQ(Host.Network.Sent[2].Message.Payload, TMessagePayload(TCornersMessage{Host.Game.Corners}));
        EXPECT_EQ(Host.Network.Sent[3].Message.Payload,
                  TMessagePayload(TMapHeaderMessage{Host.Game.GameRules}));
        EXPECT_EQ(Host.Network.Disconnected,
                  c.Refused ? std::vector<std::string>{c.Address} : std::vector<std::string>{});
    }
}

TEST_F(HostLobby, ALostClientFreesItsSeatInTheLobbyAndLeavesTheGameLater) {
    SeatAnnaAndBert();
    Host.Lobby.ClientDisconnected("127.0.0.2");
    EXPECT_EQ(Host.Session.Seats[2], TSeat{}) << "colour 255, no name, no address";
    EXPECT_EQ(Host.Lobby.View().Rows[2], "");
    ASSERT_EQ(Host.Network.Sent.size(), 1u);
    // A freed seat is announced with the same action as a granted one; the empty name makes the
    // difference. It goes out under the host's address, since the client that held the seat is
    // gone.
    EXPECT_EQ(Host.LastSent().Message, (TGameMessage{"127.0.0.1", 0, Answer("", 2, laSeatGrantedOrFreed)}));
    EXPECT_EQ(Host.LastSent().Route, Transmit | ApplyLocally);

    // In a game: seat 1 belongs to that address; the player is marked and the leave submitted.
    Host.Session.Seats = TSeats{};
    // In a running game the position in the seat table is the player's number. Bert sits at
    // position 1 but is seated in the game with the value 2, so the 1 in the leave message below
    // shows that the position is what is sent.
    RecordSeat(Host.Session.Seats, "Anna", "127.0.0.1", 0);
    RecordSeat(Host.Session.Seats, "Bert", "127.0.0.2", 1);
    Host.Game.SeatPlayer("Anna", 0);
    Host.Game.SeatPlayer("Bert", 2);
    Host.Game.NetState = nsRunning;
    Host.Network.Sent.clear();
    Host.Lobby.ClientDisconnected("127.0.0.2");
    EXPECT_TRUE(Host.Game.Player(0).Connected);
    EXPECT_FALSE(Host.Game.Player(1).Connected);
    ASSERT_EQ(Host.Network.Sent.size(), 1u);
    EXPECT_EQ(
        Host.LastSent().Message.Payload,
        TMessagePayload(TTurnMessage{tsPlayerLeft, 1, static_cast<std::uint8_t>(Host.Game.TurnNumber)}));
    EXPECT_EQ(Host.LastSent().Route, ApplyLocally) << "submitted: its handler passes it on";

    // With neither a lobby nor a game going on, there is no seat to free and no player to mark,
    // and the loss is only reported.
    Host.Game.NetState = nsNone;
    Host.Lobby.ClientDisconnected("127.0.0.2");
    EXPECT_EQ(Host.Ui.Messages, std::vector<std::string>{"Connection with 127.0.0.2 lost."});
}

TEST_F(HostLobby, DisconnectFreesAClientsSeatButNeverTheHosts) {
    SeatAnnaAndBert();
    // Row 0 is the host's own and row 5 is empty. Both calls are ignored without a message to
    // anyone.
    Host.Lobby.Disconnect(0);
    Host.Lobby.Disconnect(5);
    EXPECT_TRUE(Host.Network.Disconnected.empty());
    EXPECT_TRUE(Host.Network.Sent.empty());

    Host.Lobby.Disconnect(2);
    EXPECT_EQ(Host.Network.Disconnected, std::vector<std::string>{"127.0.0.2"});
    // The seat keeps its colour but loses its name and address. It counts as free all the same,
    // because occupancy goes by the address.
    EXPECT_EQ(Host.Session.Seats[2], (TSeat{2, "", ""}));
    EXPECT_EQ(Host.Lobby.View().Rows[2], "");
    ASSERT_EQ(Host.Network.Sent.size(), 1u);
    EXPECT_EQ(Host.LastSent().Message.Payload, TMessagePayload(Answer("", 2, laSeatGrantedOrFreed)));
    EXPECT_EQ(Host.LastSent().Route, Transmit | ApplyLocally);

    // The connection's close, when it comes, finds no seat left to free.
    Host.Lobby.ClientDisconnected("127.0.0.2");
    EXPECT_EQ(Host.Network.Sent.size(), 1u);
}

// Left to us: the game starts between the map's fewest and most players, and nobody is seated
// beyond the most.
TEST_F(HostLobby, ContinueShufflesAndStartsOnlyWithinTheMapsPlayerRange) {
    Host.Lobby.Continue();
    EXPECT_EQ(Host.Lobby.View().Result, TLobbyResult::None) << "not before the host has a seat";

    Host.Lobby.RowClicked(4);
    Host.Lobby.Continue(); // one player on a map for three to six
    EXPECT_EQ(Host.Lobby.View().Result, TLobbyResult::None);
    EXPECT_FALSE(Host.Lobby.View().ContinueEnabled);
    EXPECT_EQ(Host.Lobby.View().SeatsText, "1 seated; the game needs at least 3 players");
    for (int seat : {0, 1, 2, 3, 5})
        Host.Receive("127.0.0.1" + std::to_string(seat), Request("Guest " + std::to_string(seat), seat));
    EXPECT_EQ(Host.Lobby.View().SeatsText, "The game is full");
    Host.Receive("127.0.0.17", Request("Late", 7));
    // Row 7 is empty, yet the refusal is laColorTaken: a full table has no action of its own in
    // the answer.
    EXPECT_EQ(Host.LastSent().Message.Payload,
              TMessagePayload(TLobbyMessage{"Late", 7, laColorTaken, ProtocolVersion}))
        << "no seat beyond the most";
    EXPECT_EQ(Host.Session.Seats[7], TSeat{});

    Host.Network.Sent.clear();
    Host.Lobby.Continue();
    EXPECT_EQ(Host.Lobby.View().Result, TLobbyResult::Ok);
    ASSERT_EQ(Host.Network.Sent.size(), 1u);
    // The message must hold the table as it stands after the shuffle. Clients copy it as the order
    // of play, so sending it earlier would leave them with another order than the host's.
    EXPECT_EQ(Host.LastSent().Message,
              (TGameMessage{"127.0.0.1", skGameStarts, TSeatsMessage{Host.Session.Seats}}));
    EXPECT_EQ(Host.LastSent().Route, Transmit);

    Host.Lobby.Cancel();
    EXPECT_EQ(Host.Lobby.View().Result, TLobbyResult::Ok) << "a closed lobby stays closed";
}

TEST_F(HostLobby, TheWindowHearsOfEveryChangeAndOnlyOfChanges) {
    // Opening the lobby may already have caused notifications, so the test counts from here. A
    // click that changes many fields of the view still counts as one change.
    const int before = Host.Notifications;
    Host.Lobby.RowClicked(0);
    EXPECT_EQ(Host.Notifications, before + 1);
    Host.Lobby.RowClicked(1); // does nothing
    Host.Lobby.Disconnect(0);
    EXPECT_EQ(Host.Notifications, before + 1);
    Host.Receive("127.0.0.2", Request("Bert", 2));
    EXPECT_EQ(Host.Notifications, before + 2);
}

// ---- The order of play

TEST(ShuffleSeats, OccupiedSeatsComeFirstKeepingTheirColours) {
    TSeats seats{};
    // RecordSeat puts a seat at the index of its colour, so before the shuffle index and colour
    // agree for these four.
    for (const int colour : {1, 3, 6, 7})
        RecordSeat(seats, "P" + std::to_string(colour), "127.0.0." + std::to_string(colour), colour);
    seats[4].Color = 4; // a freed seat keeps its colour but has no address
    TRandom random{77};
    ShuffleSeats(seats, random);

    // Pinned for seed 77: the 100 swaps of two drawn seats, then the compaction.
    std::vector<int> order;
    // Empty seats become -1, so that the check sees both the order of the colours and the place of
    // the gaps.
    for (const TSeat& seat : seats)
        order.push_back(seat.Address.empty() ? -1 : seat.Color);
    EXPECT_EQ(order, (std::vector<int>{7, 6, 3, 1, -1, -1, -1, -1}));
    // Name and colour must move together: the seat with colour 7 still belongs to P7 wherever it
    // lands. Seats without an address are reset completely, including the colour that seat 4 had
    // kept.
    for (const TSeat& seat : seats)
        if (!seat.Address.empty())
            EXPECT_EQ(seat.Name, "P" + std::to_string(seat.Color));
        else
            EXPECT_EQ(seat, TSeat{});

    // A second generator with the same seed makes 100 times 2 draws and must then stand at the
    // same place. One draw more or fewer would shift every later random value of the game.
    TRandom replay{77};
    for (int draw = 0; draw < 200; ++draw)
        replay.Uniform(SeatCount);
    EXPECT_EQ(random.Uniform(1000), replay.Uniform(1000)) << "exactly 200 draws";
}

TEST(RecordSeat, CutsNameAndAddressToTheirFields) {
    TSeats seats{};
    // The name is cut from 30 characters to 24 and the address from 19 to 15, the length of the
    // longest dotted IPv4 address.
    RecordSeat(seats, std::string(30, 'n'), "1234567890123456789", 6);
    EXPECT_EQ(seats[6], (TSeat{6, std::string(24, 'n'), "123456789012345"}));
}

// ---- Joining

class JoinLobby : public ::testing::Test {
protected:
    // After this the program is connected and knows its own address, but has no seat table yet. No
    // row can be picked until ReceiveSeatTable has been called.
    void SetUp() override {
        Client.Lobby.OpenJoin("192.168.1.5:3000", "Bert");
        Client.Lobby.ConnectedToHost("127.0.0.2");
    }
    // Neither seat has the client's own address, 127.0.0.2. A greeting with that address in it
    // would end the lobby at once.
    void ReceiveSeatTable() {
        TSeats seats{};
        RecordSeat(seats, "Anna", "127.0.0.1", 0);
        RecordSeat(seats, "Cleo", "127.0.0.3", 5);
        Client.Receive("127.0.0.1", TSeatsMessage{seats}, skLobbyUpdate);
    }
    void ReceiveAnswer(const std::string& requester, TLobbyMessage answer) {
        Client.Receive(requester, answer);
    }

    TProgram Client{"127.0.0.2"};
};

TEST(JoinLobbyOpening, SearchesForTheTypedAddressUntilConnected) {
    TProgram client("127.0.0.2");
    client.Lobby.ListenPort = 20931;
    client.Lobby.OpenJoin("10.0.0.7:3000", "Bert");
    // View returns a reference to the lobby's own view, so the checks after ConnectedToHost see
    // the later state through this same name. A test that needs the earlier state must take a
    // copy.
    const TLobbyView& view = client.Lobby.View();
    EXPECT_EQ(view.Caption, "Joining a game");
    EXPECT_FALSE(view.SelectionEnabled || view.ListEnabled || view.NameBoxEnabled || view.PromptEnabled);
    EXPECT_FALSE(view.LoadMapVisible || view.ContinueVisible);
    EXPECT_TRUE(view.Searching && view.StatusVisible && view.MapCaptionGreyed);
    EXPECT_EQ(view.Status, "Searching host...");
    EXPECT_EQ(view.MapCaption, "waiting for host...");
    EXPECT_EQ(client.Session.PlayMode, pmClient);
    EXPECT_EQ(client.Game.NetState, nsGathering);
    EXPECT_EQ(client.Connector.Attempts, (std::vector<std::pair<std::string, int>>{{"10.0.0.7", 3000}}));
    EXPECT_EQ(client.Lobby.ListenPort, 3000) << "kept for the rest of the run";

    // During a search an error means that the host does not answer yet. Each one leads to another
    // try and none is shown.
    client.Lobby.ConnectionError(10061);
    client.Lobby.ConnectionError(10061);
    EXPECT_EQ(client.Connector.Retries, 2);
    EXPECT_TRUE(client.Ui.Messages.empty());

    client.Lobby.ConnectedToHost("127.0.0.2");
    EXPECT_EQ(client.Session.LocalAddress, "127.0.0.2");
    EXPECT_FALSE(view.Searching);
    EXPECT_TRUE(view.PromptEnabled);
    // Connecting is not enough to open the list; that waits for the host's seat table.
    EXPECT_FALSE(view.ListEnabled);
    EXPECT_EQ(view.Status, "waiting for players to join");
    client.Lobby.ConnectionError(10054);
    EXPECT_EQ(client.Connector.Retries, 2) << "an established connection is not searched for again";
}

TEST(JoinLobbyOpening, AConnectionOutsideTheLobbyIsClosed) {
    TProgram client("127.0.0.2");
    client.Lobby.OpenJoin("10.0.0.7", "Bert");
    // The connection completes after the gathering has ended. It must be closed without taking
    // over the local address, which therefore stays empty.
    client.Game.NetState = nsRunning;
    client.Lobby.ConnectedToHost("127.0.0.2");
    EXPECT_EQ(client.Network.ConnectionsClosed, 1);
    EXPECT_EQ(client.Session.LocalAddress, "");
}

TEST_F(JoinLobby, TheSeatTableFillsTheRowsAndASeatIsRequested) {
    ReceiveSeatTable();
    const TLobbyView& view = Client.Lobby.View();
    EXPECT_EQ(view.Rows[0], "[127.0.0.1] Anna");
    EXPECT_EQ(view.Rows[5], "[127.0.0.3] Cleo");
    EXPECT_EQ(view.Rows[1], "");
    EXPECT_EQ(view.Status, "pick a color");
    EXPECT_TRUE(view.SelectionEnabled && view.ListEnabled && view.NameBoxEnabled);

    // A taken row is refused here from the known table, without asking the host.
    Client.Lobby.RowClicked(5); // taken
    EXPECT_TRUE(Client.Network.Sent.empty());
    Client.Lobby.SetPlayerName("");
    Client.Lobby.RowClicked(3);
    EXPECT_EQ(Client.Ui.Messages, std::vector<std::string>{"Fill in a name first"});
    EXPECT_TRUE(Client.Network.Sent.empty());

    Client.Lobby.SetPlayerName("Bert");
    Client.Lobby.RowClicked(3);
    ASSERT_EQ(Client.Network.Sent.size(), 1u);
    // Our request says that this program understands the game-state messages.
    TLobbyMessage request = Request("Bert", 3);
    request.Extensions = exGameState;
    EXPECT_EQ(Client.LastSent().Message, (TGameMessage{"127.0.0.2", 0, request}));
    EXPECT_EQ(Client.LastSent().Route, Transmit);
    EXPECT_EQ(view.Status, "waiting for other players");
    // Everything stays locked until the host answers, so a second request cannot go out while the
    // first is open. The client also does not seat itself; its row is filled only by the answer.
    EXPECT_FALSE(view.SelectionEnabled || view.ListEnabled || view.NameBoxEnabled);
    EXPECT_EQ(view.ApplicationTitle, "Tolvaren Bert");
}

TEST_F(JoinLobby, AnswersToOthersOnlyChangeTheirRows) {
    ReceiveSeatTable();
    // A copy, not a reference, so that the whole view can be compared after the three refusals.
    const TLobbyView before = Client.Lobby.View();
    for (const TLobbyAction refusal : {laColorTaken, laNameTaken, laVersionIncompatible})
        ReceiveAnswer("127.0.0.4", Answer("Dirk", 3, refusal));
    EXPECT_EQ(Client.Lobby.View(), before);
    EXPECT_TRUE(Client.Ui.Messages.empty());

    ReceiveAnswer("127.0.0.4", Answer("Dirk", 3, laSeatGrantedOrFreed));
    EXPECT_EQ(Client.Lobby.View().Rows[3], "[127.0.0.4] Dirk");
    // The grant was for another program, so the local name must not be taken from it.
    EXPECT_EQ(Client.Session.LocalName, "");
    ReceiveAnswer("127.0.0.1", Answer("", 5, laSeatGrantedOrFreed));
    EXPECT_EQ(Client.Lobby.View().Rows[5], "");
    ReceiveAnswer("127.0.0.1", Answer("", 5, laObsolete));
    EXPECT_EQ(Client.Ui.Messages, std::vector<std::string>{"This message doesnt exists anymore!"});
}

TEST_F(JoinLobby, AnswersToThisProgram) {
    ReceiveSeatTable();
    // Row 5 is Cleo's, so this click sends nothing and locks nothing, and the next one can still
    // make the request.
    Client.Lobby.RowClicked(5);
    Client.Lobby.RowClicked(2);

    ReceiveAnswer("127.0.0.2", Answer("Bert", 2, laColorTaken));
    EXPECT_EQ(Client.Ui.Messages.back(), "Color is taken. please pick another color.");
    EXPECT_TRUE(Client.Lobby.View().ListEnabled && Client.Lobby.View().NameBoxEnabled);
    // A taken colour leaves the name as it was, so another click is enough. A taken name empties
    // the box, and a new one must be entered before the next request.
    EXPECT_EQ(Client.Lobby.View().NameText, "Bert");

    Client.Lobby.RowClicked(2);
    ReceiveAnswer("127.0.0.2", Answer("Bert", 2, laNameTaken));
    EXPECT_EQ(Client.Ui.Messages.back(), "This name is taken. please choose another name.");
    EXPECT_TRUE(Client.Lobby.View().ListEnabled && Client.Lobby.View().NameBoxEnabled);
    EXPECT_EQ(Client.Lobby.View().NameText, "");

    Client.Lobby.SetPlayerName("Berta");
    Client.Lobby.RowClicked(2);
    ReceiveAnswer("127.0.0.2", Answer("Berta", 2, laSeatGrantedOrFreed));
    EXPECT_EQ(Client.Lobby.View().Rows[2], "[127.0.0.2] Berta");
    EXPECT_EQ(Client.Session.LocalName, "Berta");
    // Being granted a seat does not close the lobby; that waits for the host's start message.
    EXPECT_EQ(Client.Lobby.View().Result, TLobbyResult::None);
}

TEST_F(JoinLobby, AnIncompatibleVersionEndsTheLobby) {
    ReceiveSeatTable();
    Client.Lobby.RowClicked(2);
    ReceiveAnswer("127.0.0.2", Answer("Bert", 2, laVersionIncompatible));
    EXPECT_EQ(Client.Network.ConnectionsClosed, 1);
    EXPECT_EQ(Client.Lobby.View().Result, TLobbyResult::Cancel);
    EXPECT_EQ(
        Client.Ui.Messages,
        std::vector<std::string>{"This version of Tolvaren(3.4.x) is not compatible with the version the \r\n"
                                 "host is using(3.4.x). Please make sure you have a compatible version."});
}

TEST_F(JoinLobby, TheStartCopiesTheSeatTable) {
    ReceiveSeatTable();
    // A number left over from before must be reset to -1, which the start is checked to do.
    Client.Game.LocalPlayer = 3;
    TSeats seats{};
    RecordSeat(seats, "Cleo", "127.0.0.3", 5);
    RecordSeat(seats, "Anna", "127.0.0.1", 0);
    // After the swap Cleo, with colour 5, is first in the table and Anna, with colour 0, is at
    // position 5. Position and colour now differ, so the checks below can tell the order of play
    // from the rows, which stay sorted by colour.
    std::swap(seats[0], seats[5]);
    Client.Receive("127.0.0.1", TSeatsMessage{seats}, skGameStarts);
    EXPECT_EQ(Client.Session.Seats, seats);
    EXPECT_EQ(Client.Game.LocalPlayer, -1);
    EXPECT_EQ(Client.Lobby.View().Result, TLobbyResult::Ok);
    EXPECT_EQ(Client.Lobby.View().Rows[0], "[127.0.0.1] Anna")
        << "the rows are the lobby's, not the order of play";
}

TEST_F(JoinLobby, TheBoardAndRulesArriveFromTheHost) {
    TRandom random{5};
    TRecordingUi ui;
    TGame host{random, ui};
    NewBoard(host);
    host.Tiles[{3, 3}] = {.Kind = tkMountains, .Number = 8, .Island = 1, .Harbor = hkNone, .Visible = true};
    host.Corners[{4, 4}].Piece = cpCity; // the wire may carry pieces; a receiver keeps none
    host.Corners[{4, 4}].Owner = 2;
    host.Corners[{4, 4}].HarborTile = {3, 3};
    host.GameRules.Description = "Far isles";
    host.GameRules.MinPlayers = 3;
    host.GameRules.MaxPlayers = 5;
    // A piece left on the client's board from before. It must be gone after the corners arrive,
    // even though the host has nothing on this corner.
    Client.Game.Corners[{6, 6}].Piece = cpSettlement;

    Client.Receive("127.0.0.1", TTilesMessage{host.Tiles});
    Client.Receive("127.0.0.1", TCornersMessage{host.Corners});
    Client.Receive("127.0.0.1", TMapHeaderMessage{host.GameRules});
    EXPECT_EQ(Client.Game.Tiles, host.Tiles);
    const TPoint harbor{4, 4}, settled{6, 6};
    // Compared with the result of CornerFromMap and not with the host's corner itself, which still
    // has its city.
    EXPECT_EQ(Client.Game.Corners[harbor], CornerFromMap(host.Corners[harbor]));
    EXPECT_EQ(Client.Game.Corners[harbor].Piece, cpNothing);
    EXPECT_EQ(Client.Game.Corners[settled].Piece, cpNothing);
    EXPECT_EQ(Client.Game.GameRules, host.GameRules);
    EXPECT_EQ(Client.Lobby.View().MapCaption, "Far isles");
    EXPECT_EQ(Client.Lobby.View().PlayersRange, "3 - 5");
}

TEST_F(JoinLobby, LosingTheHost) {
    // The same loss of connection has three outcomes: while gathering the lobby is cancelled, in a
    // running game the board is told through GameConnectionLost and the lobby's result stays as it
    // was, and otherwise there is only the message.
    struct TCase {
        int NetState;
        int ConnectionsClosed;
        TLobbyResult Result;
        int BoardClosed;
    };
    for (const TCase c :
         {TCase{nsGathering, 1, TLobbyResult::Cancel, 0}, TCase{nsRunning, 1, TLobbyResult::None, 1},
          TCase{nsNone, 0, TLobbyResult::None, 0}}) {
        TProgram client("127.0.0.2");
        int boardClosed = 0;
        client.Lobby.GameConnectionLost = [&] { ++boardClosed; };
        client.Lobby.OpenJoin("10.0.0.7", "Bert");
        client.Lobby.ConnectedToHost("127.0.0.2");
        TSeats seats{};
        RecordSeat(seats, "Anna", "127.0.0.1", 0);
        // The table has to arrive first. A connection that ends before any greeting is taken for a
        // refused address and gives another message.
        client.Receive("127.0.0.1", TSeatsMessage{seats}, skLobbyUpdate);
        // Changed only after connecting, because ConnectedToHost closes the connection itself when
        // the program is not gathering, and that would add to the count.
        client.Game.NetState = c.NetState;
        client.Lobby.DisconnectedFromHost();
        EXPECT_EQ(client.Ui.Messages, std::vector<std::string>{"Server connection lost."});
        EXPECT_EQ(client.Network.ConnectionsClosed, c.ConnectionsClosed);
        EXPECT_EQ(client.Lobby.View().Result, c.Result);
        EXPECT_EQ(boardClosed, c.BoardClosed);
    }
}

// A joining program that cannot play here leaves the lobby with the reason: the host greets a
// running game with an empty table, finds its own address seated in the table, or closes the
// connection before greeting when another program on that address is connected.
TEST(JoinLobbyRefused, TheReasonIsToldAndTheLobbyLeft) {
    TSeats hostOnly{};
    RecordSeat(hostOnly, "Anna", "127.0.0.1", 0);
    TSeats withTwin = hostOnly;
    RecordSeat(withTwin, "Computer 1", "127.0.0.2", 1);
    const std::string twin =
        "Another program with the address 127.0.0.2 is already in this game. Every program of a game needs "
        "an address of its own.";
    // An empty table and no table are different cases: the first is a greeting that says the game
    // is running, while std::nullopt means that the connection ended with no greeting at all. The
    // last case is an ordinary greeting and must leave the lobby open.
    const struct {
        std::optional<TSeats> Greeting;
        std::string Said;
    } cases[] = {
        {TSeats{}, "The game has already started."},
        {withTwin, twin},
        {std::nullopt, twin},
        {hostOnly, ""},
    };
    for (const auto& c : cases) {
        TProgram client("127.0.0.2");
        client.Lobby.OpenJoin("127.0.0.1", "Bert");
        client.Lobby.ConnectedToHost("127.0.0.2");
        if (c.Greeting)
            client.Receive("127.0.0.1", TSeatsMessage{*c.Greeting}, skLobbyUpdate);
        if (c.Said.empty()) {
            EXPECT_EQ(client.Lobby.View().Result, TLobbyResult::None);
            EXPECT_TRUE(client.Ui.Messages.empty());
            continue;
        }
        // A running game with no seat waiting closes the connection after its greeting.
        if (!c.Greeting || c.Greeting->front().Address.empty())
            client.Lobby.DisconnectedFromHost();
        // Exactly one message: where the connection also closes afterwards, the general "Server
        // connection lost." must not follow the reason already given. The client's own closing is
        // likewise counted once.
        EXPECT_EQ(client.Ui.Messages, std::vector<std::string>{c.Said});
        EXPECT_EQ(client.Lobby.View().Result, TLobbyResult::Cancel);
        EXPECT_EQ(client.Network.ConnectionsClosed, 1);
    }
}

TEST(JoinLobbyOpening, AMalformedAddressIsRefusedAndASearchThatGaveUpCanBeMadeAgain) {
    TProgram malformed("127.0.0.2");
    // The address is examined before the connector is called, so the lobby ends with a message and
    // no attempt is made.
    malformed.Lobby.OpenJoin("999.1.2.3:abc", "Bert");
    EXPECT_EQ(malformed.Lobby.View().Result, TLobbyResult::Cancel);
    EXPECT_TRUE(malformed.Connector.Attempts.empty());
    ASSERT_EQ(malformed.Ui.Messages.size(), 1u);

    TProgram client("127.0.0.2");
    client.Lobby.OpenJoin("10.0.0.7:3000", "Bert");
    client.Lobby.HostNotFound();
    EXPECT_FALSE(client.Lobby.View().Searching);
    EXPECT_TRUE(client.Lobby.View().SearchAgainVisible);
    EXPECT_EQ(client.Lobby.View().Status, "No host answers at 10.0.0.7:3000.");
    EXPECT_EQ(client.Lobby.View().Result, TLobbyResult::None) << "the lobby stays open";
    // The address and port of the first search are remembered. Searching again is a new
    // StartConnecting with them, so it shows up as a second attempt and not as a retry.
    client.Lobby.SearchAgain();
    EXPECT_TRUE(client.Lobby.View().Searching);
    EXPECT_EQ(client.Lobby.View().Status, "Searching host...");
    EXPECT_EQ(client.Connector.Attempts.size(), 2u);
    EXPECT_EQ(client.Connector.Attempts.back(), (std::pair<std::string, int>{"10.0.0.7", 3000}));
}

TEST_F(JoinLobby, ConnectionErrorsInAGameAreShownAndOutsideOneCloseTheSocket) {
    Client.Game.NetState = nsRunning;
    // In a game the error is shown and the connection is left alone; the single close counted
    // below comes from the second error. Outside a game it is the reverse: the socket is closed
    // and nothing is said. Neither case tries to connect again.
    Client.Lobby.ConnectionError(10054);
    EXPECT_EQ(Client.Ui.Messages, std::vector<std::string>{"Connection error:10054"});
    Client.Game.NetState = nsNone;
    Client.Lobby.ConnectionError(10054);
    EXPECT_EQ(Client.Ui.Messages.size(), 1u);
    EXPECT_EQ(Client.Network.ConnectionsClosed, 1);
    EXPECT_EQ(Client.Connector.Retries, 0);
}

} // namespace
} // namespace kelvo
