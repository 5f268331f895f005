// Cards over real loopback TCP between three programs started from the lobby: a purchase drawn by
// the host, a client's test aid dealing every card, and a card played. After every message all
// copies of the game must be equal.

#include "game_harness.h"

#include "model/map_file.h"
#include "support/resource_counts.h"

#include <gtest/gtest.h>

namespace kelvo::test {
namespace {

TEST(CardGameTest, BoughtDealtAndPlayedCardsKeepEveryCopyEqual) {
    TMap map;
    NewMap(map);
    TGameHarness net(3, map);
    ASSERT_TRUE(net.StartFromLobby({"Anna", "Bert", "Cleo"}));
    for (int k = 0; k < 3; ++k)
        for (TPlayer& player : net[k].Game.Players)
            player.Resources = RawMaterials(4);
    TNetProgram& active = net.Active();
    const int buyer = active.Game.LocalPlayer;

    active.Game.SetMode(TBoardMode::EndOfTurn);
    ASSERT_TRUE(active.Net.Cards.BuyCard().Accepted());
    ASSERT_TRUE(net.CopiesEqual());
    for (int k = 0; k < 3; ++k) {
        const TPlayer& player = net[k].Game.Player(buyer);
        ASSERT_EQ(player.CardCount, 1) << "program " << k;
        EXPECT_NE(player.Cards[0].Number, CardToBeDrawn) << "program " << k;
        EXPECT_EQ(player.Cards[0].Number, active.Game.Player(buyer).Cards[0].Number) << "program " << k;
        EXPECT_EQ(player.Resources, (TResourceCounts{0, 3, 4, 4, 3, 3, 0, 0, 0})) << "program " << k;
    }

    TNetProgram& client = &net[1] == &active ? net[2] : net[1];
    net[0].Game.TestAids = true; // the host takes its clients' test-aid cards only when it runs them too
    client.Net.Cards.ReceiveAllCards();
    ASSERT_TRUE(net.CopiesEqual());
    EXPECT_EQ(net[0].Game.Player(client.Game.LocalPlayer).CardCount, 30);

    // Cards are played after the throw; the set-up turns of this game have none.
    active.Game.DiceThrown = true;
    for (int k = 0; k < 3; ++k)
        net[k].Game.Player(buyer).AddCard({dkPolitics, 9, 1, 0}, true);
    active.Ui.CardAnswers.push_back({TCardAction::Play, 1});
    const int score = active.Game.Player(buyer).Score;
    ASSERT_TRUE(active.Net.Cards.PlayCard().Accepted());
    ASSERT_TRUE(net.CopiesEqual());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(net[k].Game.Player(buyer).Score, score + 1) << "program " << k;
}

} // namespace
} // namespace kelvo::test
