// The session applies every message to its own copy of the game: the host catches a client that
// speaks for someone else, nobody applies its own action twice, and the host passes a message on
// only after applying it.

#include "engine/digest.h"
#include "engine/session.h"
#include "support/board_fixture.h"
#include "support/recording_network.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo::test {
namespace {

// A three-seat game with a real session on a network that records what is sent. The registered
// handlers capture `this`, so a fixture must stay where it was built and not be copied or moved.
struct TSessionFixture : TBoardFixture {
    TRecordingNetwork Network;
    // Declared after Network, which it is constructed with; members are initialized in the order
    // of their declaration.
    TGameSession Session{Game, Network};
    std::vector<std::string> Handled; // what the registered handlers saw, in order

    explicit TSessionFixture(int playMode) : TBoardFixture(3) {
        Network.Session = &Session;
        Game.ActivePlayer = 1; // Bert's turn: his program at 127.0.0.2 throws the dice
        // Lets Bert's robber messages through to their handlers. Claims.DiceThrown is left unset,
        // which suits the dice messages; tests in which the host must accept a build set it first.
        Game.Claims.RobberOpen = true;
        // and may pay for a settlement at the end of his road.
        LandBlock(1, 1, 6, 5).Road({5, 2}, {6, 2}, 1).Hand(1, CostSettlement);
        Session.PlayMode = playMode;
        Session.LocalAddress = "127.0.0.1";
        // Seat n belongs to the program at 127.0.0.(n + 1), so seat 1 is 127.0.0.2. The tests
        // count on this when they pair addresses with seats.
        for (int seat = 0; seat < 3; ++seat)
            Session.Seats[static_cast<std::size_t>(seat)] = {static_cast<std::uint8_t>(seat), "P",
                                                             "127.0.0." + std::to_string(seat + 1)};
        // Notes how many messages had been sent by the time the build was applied, so that "750
        // with 0 sent" proves the order of applying and passing on.
        Session.Register(TMessageType::mtBuild, [this](const TGameMessage& m, bool) {
            const auto& build = std::get<TBuildMessage>(m.Payload);
            Game.Corners[build.Corner1].Piece = cpSettlement;
            Game.Corners[build.Corner1].Owner = build.Player;
            Handled.push_back("750 with " + std::to_string(Network.Sent.size()) + " sent");
        });
        // Passes the message on from inside the handler, before it is finished, unlike the build
        // handler, which leaves that to the session.
        Session.Register(TMessageType::mtDice, [this](const TGameMessage&, bool) {
            Session.PassOnNow();
            Handled.push_back("210");
        });
    }

    // The sender given here is merely what the frame claims. The connection it arrives on is a
    // separate argument of HandleGameMessage, and the two can be made to disagree.
    static std::vector<std::uint8_t> Frame(const std::string& sender, TMessagePayload payload) {
        return EncodeMessage({sender, 0, std::move(payload)});
    }
};

TEST(SessionTest, TheHostAppliesAClientsBuildThenPassesItOn) {
    TSessionFixture host(pmHost);
    host.Game.Claims.DiceThrown = true;
    host.Session.HandleGameMessage(
        TSessionFixture::Frame("127.0.0.2", TBuildMessage{1, cpSettlement, boBuild, {5, 2}, {}}), false,
        "127.0.0.2");
    EXPECT_EQ(host.Handled, std::vector<std::string>{"750 with 0 sent"}) << "applied before it is passed on";
    ASSERT_EQ(host.Network.Sent.size(), 1u);
    EXPECT_EQ(host.Network.Sent[0].Route, Transmit);
    EXPECT_EQ(host.Network.Sent[0].Message.SenderAddress, "127.0.0.2")
        << "a relayed message keeps its builder";
}

// The route is the message table's, by type and sub-action: submitted messages are applied by the
// host and only transmitted by a client, at-once ones transmitted and applied by both, the host's
// greeting only transmitted; a sub-action the type lacks is a fault of the sender's program.
TEST(SessionTest, SendsEachMessageOnItsTypesAndSubActionsRoute) {
    struct TCase {
        const char* Name;
        TMessagePayload Payload;
        unsigned OnHost;
        unsigned OnClient;
    };
    const std::vector<TCase> cases = {
        {"dice", TDiceMessage{1, 2, 3, 4}, ApplyLocally, Transmit},
        {"build", TBuildMessage{0, cpSettlement, boBuild, {5, 2}, {}}, Transmit | ApplyLocally,
         Transmit | ApplyLocally},
        {"knight moved", TKnightMessage{0, ksMove, 1, {5, 2}, {6, 2}}, ApplyLocally, Transmit},
        {"knight built", TKnightMessage{0, ksBuild, 1, {5, 2}, {}}, Transmit | ApplyLocally,
         Transmit | ApplyLocally},
        {"turn begins", TTurnMessage{tsTurnBegins, 0, 1}, Transmit | ApplyLocally, Transmit | ApplyLocally},
        {"seat table", TSeatsMessage{}, Transmit, Transmit},
    };
    for (const int mode : {pmHost, pmClient}) {
        TSessionFixture program(mode);
        program.Network.Session = nullptr; // only the route is looked at
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            program.Session.Send(c.Payload);
            // The routes are bit masks, so a message that is both transmitted and applied must
            // match with both bits set, not just one of them.
            EXPECT_EQ(program.Network.Sent.back().Route, mode == pmHost ? c.OnHost : c.OnClient);
        }
        EXPECT_THROW(program.Session.Send(TTurnMessage{0, 0, 1}), std::logic_error);
    }
}

TEST(SessionTest, ThePlayersAreRepaintedOnceEachAppliedMessageIsDone) {
    TSessionFixture host(pmHost);
    host.Game.Claims.DiceThrown = true;
    // Starts at -1 so that a handler which never ran cannot pass for one that saw 0 repaints.
    int repaintsWhileHandling = -1;
    host.Session.Register(TMessageType::mtBuild,
                          [&](const TGameMessage&, bool) { repaintsWhileHandling = host.Ui.PlayerRepaints; });
    const auto build =
        TSessionFixture::Frame("127.0.0.2", TBuildMessage{1, cpSettlement, boBuild, {5, 2}, {}});
    host.Session.HandleGameMessage(build, false, "127.0.0.2");
    EXPECT_EQ(repaintsWhileHandling, 0);
    EXPECT_EQ(host.Ui.PlayerRepaints, 1);

    const auto forged =
        TSessionFixture::Frame("127.0.0.3", TBuildMessage{2, cpSettlement, boBuild, {5, 2}, {}});
    host.Session.HandleGameMessage(forged, false, "127.0.0.2");
    EXPECT_EQ(host.Ui.PlayerRepaints, 1) << "a dropped message changed nothing";
}

// The session has to remember that PassOnNow was called and skip its own passing on once the
// handler returns; otherwise two messages would be sent here.
TEST(SessionTest, AHandlerThatPassesOnEarlyIsNotPassedOnAgain) {
    TSessionFixture host(pmHost);
    host.Session.HandleGameMessage(TSessionFixture::Frame("127.0.0.2", TDiceMessage{1, 2, 3, 1}), false,
                                   "127.0.0.2");
    EXPECT_EQ(host.Handled, std::vector<std::string>{"210"});
    EXPECT_EQ(host.Network.Sent.size(), 1u);
}

struct TRefusedCase {
    const char* Name;
    std::string SenderAddress; // what the message claims
    std::string Connection;    // where it really came from
    TMessagePayload Payload;
    std::string Logged;
};

class HostRefusesTest : public testing::TestWithParam<TRefusedCase> {};

// The digest covers the game, while Handled and Sent cover what a handler or the network might
// have done without changing it.
TEST_P(HostRefusesTest, WithALogLineAndNoChange) {
    const TRefusedCase& c = GetParam();
    TSessionFixture host(pmHost);
    const std::uint64_t before = GameDigest(host.Game);
    std::vector<std::uint8_t> frame = TSessionFixture::Frame(c.SenderAddress, c.Payload);
    host.Session.HandleGameMessage(frame, false, c.Connection);
    EXPECT_TRUE(host.Handled.empty());
    EXPECT_TRUE(host.Network.Sent.empty()) << "nothing is passed on";
    EXPECT_EQ(GameDigest(host.Game), before);
    ASSERT_FALSE(host.Ui.Log.empty());
    EXPECT_EQ(host.Ui.Log.back(), c.Logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostRefusesTest,
    testing::Values(TRefusedCase{"ForgedSender", "127.0.0.3", "127.0.0.2",
                                 TBuildMessage{2, cpSettlement, boBuild, {5, 2}, {}},
                                 "Message 750 from 127.0.0.2 dropped: it claims to come from 127.0.0.3."},
                    TRefusedCase{"ActsForAnotherSeat", "127.0.0.2", "127.0.0.2",
                                 TBuildMessage{0, cpSettlement, boBuild, {5, 2}, {}},
                                 "Message 750 from 127.0.0.2 dropped: it does not act for seat 1."},
                    TRefusedCase{"UnseatedProgram", "127.0.0.9", "127.0.0.9",
                                 TBuildMessage{0, cpSettlement, boBuild, {5, 2}, {}},
                                 "Message 750 from 127.0.0.9 dropped: its program holds no seat."},
                    TRefusedCase{"CornerOffTheBoard", "127.0.0.2", "127.0.0.2",
                                 TBuildMessage{1, cpSettlement, boBuild, {99, 3}, {}},
                                 "Message 750: first corner (99, 3) is outside the board."}),
    [](const testing::TestParamInfo<TRefusedCase>& info) { return info.param.Name; });

TEST(SessionTest, AProgramIgnoresItsOwnActionComingBack) {
    TSessionFixture client(pmClient);
    client.Session.LocalAddress = "127.0.0.2";
    const auto own = TSessionFixture::Frame("127.0.0.2", TBuildMessage{1, cpSettlement, boBuild, {5, 2}, {}});
    client.Session.HandleGameMessage(own, false, {});
    EXPECT_TRUE(client.Handled.empty());
    // A different sender's build is applied, although seat 2 is not the active player: a client
    // does not judge again what the host has passed on.
    const auto others =
        TSessionFixture::Frame("127.0.0.3", TBuildMessage{2, cpSettlement, boBuild, {7, 2}, {}});
    client.Session.HandleGameMessage(others, false, {});
    EXPECT_EQ(client.Handled.size(), 1u);
}

// Fail throws from inside a handler; Shown is the text expected in the log after the "dropped: "
// prefix.
struct TFailingCase {
    const char* Name;
    std::function<void()> Fail;
    std::string Shown;
};

class FailingHandlerTest : public testing::TestWithParam<TFailingCase> {};

// The failure stays inside its frame: nothing is passed on, and the next frame is handled as usual.
// What a client sent is the host's to log, never a box on its screen.
TEST_P(FailingHandlerTest, IsLoggedAndNotPassedOn) {
    TSessionFixture host(pmHost);
    host.Session.Register(TMessageType::mtRobber, [&](const TGameMessage&, bool) {
        // Passing on before the failure leaves one message sent, which cannot be taken back; the
        // test then shows that the failure does not add a second.
        host.Session.PassOnNow();
        GetParam().Fail();
    });
    host.Network.Sent.clear();
    host.Session.HandleGameMessage(TSessionFixture::Frame("127.0.0.2", TRobberMessage{{3, 3}, Nobody, 1, 0}),
                                   false, "127.0.0.2");
    EXPECT_TRUE(host.Ui.Messages.empty());
    EXPECT_EQ(host.Ui.Log.back(), "Message 230 from 127.0.0.2 dropped: " + GetParam().Shown);
    ASSERT_EQ(host.Network.Sent.size(), 1u) << "only what was passed on before the failure";

    // The next frame must find no trace of the failed one: it reaches its handler and is passed on
    // as the second message.
    host.Session.HandleGameMessage(TSessionFixture::Frame("127.0.0.2", TDiceMessage{1, 2, 3, 1}), false,
                                   "127.0.0.2");
    EXPECT_EQ(host.Handled, std::vector<std::string>{"210"});
    ASSERT_EQ(host.Network.Sent.size(), 2u);
    EXPECT_EQ(host.Network.Sent[1].Message.MsgType(), TMessageType::mtDice);
}

// The text of a TSyncError is logged as it stands. Another exception is wrapped in a sentence with
// the message number and its what(), as with "seat 9".
INSTANTIATE_TEST_SUITE_P(
    Cases, FailingHandlerTest,
    testing::Values(TFailingCase{"OutOfStep", [] { throw TSyncError("Sync Error; no such knight."); },
                                 "Sync Error; no such knight."},
                    TFailingCase{"Fault", [] { throw std::out_of_range("seat 9"); },
                                 "Sync Error; message 230 could not be applied (seat 9)."}),
    [](const testing::TestParamInfo<TFailingCase>& info) { return info.param.Name; });

// The counterpart to the early PassOnNow above: the session passes a message on by itself when the
// handler has returned, so a handler that throws first keeps it from the other players.
TEST(SessionTest, AHandlerFailingBeforeItPassesOnSendsNothing) {
    TSessionFixture host(pmHost);
    host.Session.Register(TMessageType::mtRobber,
                          [](const TGameMessage&, bool) { throw TSyncError("Sync Error; out of step."); });
    host.Session.HandleGameMessage(TSessionFixture::Frame("127.0.0.2", TRobberMessage{{3, 3}, Nobody, 1, 0}),
                                   false, "127.0.0.2");
    EXPECT_TRUE(host.Network.Sent.empty());
    EXPECT_EQ(host.Ui.Log.back(), "Message 230 from 127.0.0.2 dropped: Sync Error; out of step.");
}

// A refusal is a box only on the program whose own action, or whose host's message, it is: a client
// cannot stack boxes on the host's screen.
TEST(SessionTest, ARefusalIsShownExceptOnTheHostForWhatAClientSent) {
    struct TCase {
        const char* Name;
        int PlayMode;
        bool Local;
        const char* From;
        bool Shown;
    };
    const TCase cases[] = {
        {"host, from a client", pmHost, false, "127.0.0.2", false},
        {"host, its own", pmHost, true, "", true},
        {"client, from the host", pmClient, false, "", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSessionFixture program(c.PlayMode);
        // For the program's own action the address matches the frame's sender. Otherwise it must
        // differ, or the frame would be ignored as the program's own action coming back and no
        // refusal would arise.
        program.Session.LocalAddress = c.Local ? "127.0.0.2" : "127.0.0.5";
        program.Session.Register(TMessageType::mtRobber, [](const TGameMessage&, bool) {
            throw TSyncError("Sync Error; out of step.");
        });
        program.Session.HandleGameMessage(
            TSessionFixture::Frame("127.0.0.2", TRobberMessage{{3, 3}, Nobody, 1, 0}), c.Local, c.From);
        std::vector<std::uint8_t> unknown =
            TSessionFixture::Frame("127.0.0.2", TBuildMessage{1, cpSettlement, boBuild, {5, 2}, {}});
        // The type number 750 is too large for one byte, so both of its bytes are overwritten;
        // changing just one would leave part of the old number behind.
        unknown[27] = 123; // no such type
        unknown[28] = 0;
        program.Session.HandleGameMessage(unknown, c.Local, c.From);
        // In the order of the two frames: first the handler's failure, then the frame whose type
        // is unknown.
        const std::vector<std::string> boxes{"Sync Error; out of step.", "Invalid message."};
        EXPECT_EQ(program.Ui.Messages, c.Shown ? boxes : std::vector<std::string>{});
        if (!c.Shown) {
            EXPECT_EQ(program.Ui.Log.back(), "Invalid message.");
        }
        EXPECT_TRUE(program.Handled.empty());
    }
}

} // namespace
} // namespace kelvo::test
