// Between our own programs the host referees: a client applies its own actions when the host passes
// them back, hears why the host refused one, and a copy that drifts is handed the host's game as the
// next turn begins.

#include "game_harness.h"

#include "support/island_map.h"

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

} // namespace
} // namespace kelvo::test
