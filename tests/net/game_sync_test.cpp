// Between our own programs the host referees: a client applies its own actions when the host passes
// them back, hears why the host refused one, and a copy that drifts is handed the host's game as the
// next turn begins.

#include "game_harness.h"

#include "engine/digest.h"
#include "support/island_map.h"
#include "support/wait.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo::test {
namespace {

class GameSyncTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Net.StartFromLobby({"Anna", "Bert", "Cleo"})); }

    // A client whose player is not the active one.
    TNetProgram& Idle() {
        for (int k = 1; k < Net.Count(); ++k)
            if (Net[k].Game.LocalPlayer != Net[0].Game.ActivePlayer)
                return Net[k];
        throw std::logic_error("every client is active");
    }

    static bool Refused(const TNetProgram& program) {
        return std::ranges::any_of(program.Ui.Messages,
                                   [](const std::string& m) { return m.starts_with("The host refused: "); });
    }

    TGameHarness Net{3, sample::NumberedIsland()};
};

TEST_F(GameSyncTest, TheHostTellsOurClientsThatItReferees) {
    for (int k = 1; k < Net.Count(); ++k) {
        EXPECT_TRUE(Net[k].Session.HostReferees) << k;
        EXPECT_TRUE(Net[0].Session.UnderstandsGameState(Net[k].Address)) << k;
    }
}

// A bank exchange at a ratio nobody has: the sender has not applied it when the host refuses it, so
// no copy changes and the sender's player reads why.
TEST_F(GameSyncTest, ARefusedActionIsAppliedNowhereAndItsSenderHearsWhy) {
    TNetProgram& client = Idle();
    const int me = client.Game.LocalPlayer;
    for (int k = 0; k < Net.Count(); ++k)
        Net[k].Game.Player(me).Resources[rkWool] = 1;
    const TResourceCounts before = client.Game.Player(me).Resources;
    TResourceCounts oneForOne{};
    oneForOne[rkWool] = -1;
    oneForOne[rkOre] = 1;
    client.Session.Send(TTransferMessage{Nobody, SeatField(me), oneForOne}, tfBankExchange);
    EXPECT_EQ(client.Game.Player(me).Resources, before) << "applied only when it comes back";
    EXPECT_TRUE(client.Session.AwaitingHost());

    ASSERT_TRUE(Net.CopiesEqual());
    EXPECT_EQ(client.Game.Player(me).Resources, before);
    EXPECT_FALSE(client.Session.AwaitingHost());
    EXPECT_TRUE(Refused(client)) << testing::PrintToString(client.Ui.Messages);
}

TEST_F(GameSyncTest, AnAcceptedActionComesBackToItsSender) {
    TNetProgram& client = Idle();
    const int me = client.Game.LocalPlayer;
    TResourceCounts gift{};
    gift[rkGrain] = 1;
    // A present to the bank: every program takes it.
    client.Session.Send(TTransferMessage{SeatField(me), Nobody, gift}, tfPayment);
    ASSERT_TRUE(Net.CopiesEqual());
    EXPECT_FALSE(client.Session.AwaitingHost());
    EXPECT_FALSE(Refused(client));
}

TEST_F(GameSyncTest, ACopyThatDriftsIsHandedTheHostsGameAsTheNextTurnBegins) {
    TNetProgram& client = Idle();
    client.Game.Player(client.Game.LocalPlayer).Resources[rkOre] += 5;
    ASSERT_FALSE(Net.CopiesEqual());

    TNetProgram& active = Net.Active();
    active.Turns.EndTurn();
    ASSERT_TRUE(Net.CopiesEqual());
    const auto logged = [&](const std::string& start) {
        return std::ranges::any_of(client.Ui.Log,
                                   [&](const std::string& line) { return line.starts_with(start); });
    };
    EXPECT_TRUE(logged("This copy of the game differs from the host's at turn "));
    EXPECT_TRUE(logged("This copy of the game is now the host's."));
}

class RejoinTest : public GameSyncTest {
protected:
    // The program of a seat that is not the active one loses its connection for good.
    TNetProgram& LoseIdleClient() {
        TNetProgram& gone = Idle();
        Seat = gone.Game.LocalPlayer;
        Name = gone.Session.LocalName;
        gone.Net.Close();
        EXPECT_TRUE(WaitFor([&] { return !Net[0].Game.Player(Seat).Connected; }));
        return gone;
    }
    // A new program on `address` joins the host and asks for the seat of `name`.
    std::unique_ptr<TNetProgram> ComeBack(const std::string& address, const std::string& name) {
        auto back = std::make_unique<TNetProgram>(address, 99, false);
        back->Lobby.RejoinWhenStarted = true;
        back->Lobby.OpenJoin("127.0.0.1:" + std::to_string(Net[0].Transport.ListeningPort()), name);
        return back;
    }
    static bool Logged(const TNetProgram& program, const std::string& line) {
        return std::ranges::find(program.Ui.Log, line) != program.Ui.Log.end();
    }

    int Seat = Nobody;
    std::string Name;
};

TEST_F(RejoinTest, APlayerWhoseConnectionWasLostTakesTheSeatBackByName) {
    const std::string address = LoseIdleClient().Address;
    const std::unique_ptr<TNetProgram> back = ComeBack(address, Name);
    ASSERT_TRUE(WaitFor(
        [&] { return back->Game.LocalPlayer == Seat && GameDigest(back->Game) == GameDigest(Net[0].Game); }));
    EXPECT_TRUE(Net[0].Game.Player(Seat).Connected);
    EXPECT_TRUE(back->Game.Player(Seat).Connected);
    EXPECT_TRUE(back->Session.HostReferees);
    EXPECT_EQ(back->Game.Mode, TBoardMode::NotYourTurn);
    EXPECT_TRUE(Logged(Net[0], Name + " is back."));

    // Its turns count again: the game goes on with it, every copy equal.
    Net.Active().Turns.EndTurn();
    ASSERT_TRUE(Net.CopiesEqual());
    ASSERT_TRUE(WaitFor([&] { return GameDigest(back->Game) == GameDigest(Net[0].Game); }));
    for (int k = 1; k < Net.Count(); ++k)
        if (Net[k].Transport.IsConnectedToHost()) {
            EXPECT_TRUE(Logged(Net[k], Name + " is back.")) << k;
        }
}

TEST_F(RejoinTest, ASeatGoesBackOnlyToItsPlayersName) {
    const std::string address = LoseIdleClient().Address;
    const std::unique_ptr<TNetProgram> stranger = ComeBack(address, "Mallory");
    ASSERT_TRUE(
        WaitFor([&] { return !stranger->Transport.IsConnectedToHost() && !stranger->Ui.Messages.empty(); }));
    EXPECT_EQ(stranger->Ui.Messages.front(), "The host refused: No seat of Mallory waits for its player.");
    EXPECT_FALSE(Net[0].Game.Player(Seat).Connected);
    EXPECT_EQ(stranger->Game.LocalPlayer, -1);
}

} // namespace
} // namespace kelvo::test
