/*
 * Exercises the player record: the hand of resources, the points, the development cards, the hand
 * limit and the resets at the start of a game and of a turn. Most tests put a TPlayer into a known
 * state through its public fields, call one method and compare the fields afterwards. Resource
 * counts go in and come out through Counts, which leaves unlisted kinds at zero, so one comparison
 * also covers kinds that should not have moved. Tests that need corners or several players build a
 * whole game with TBoardFixture. Random draws use seeded generators, so each run sees the same
 * numbers.
 */
#include "model/player.h"

#include "support/board_fixture.h"
#include "support/resource_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace kelvo {
namespace {

using test::Counts;
using test::TBoardFixture;

// A player in seat 2.
class PlayerTest : public testing::Test {
protected:
    PlayerTest() { Player.SetSeat(Seat); }
    static constexpr int Seat = 2;
    // Must stay declared before Player: members are built in declaration order, and Player's
    // initialiser reads Rules.
    TGameRules Rules;
    TPlayer Player{Rules};
};

// Paying clamps each kind on its own and does not refuse the payment. With 3 grain and 1 ore
// against a price of 2 grain and 3 ore, grain falls to 1 and ore stops at 0 instead of -2.
TEST_F(PlayerTest, PayingWhatTheHandLacksLeavesZeroAndKindZeroIsIgnored) {
    Player.Resources = Counts({{rkGrain, 3}, {rkOre, 1}, {rkWool, 4}});
    TResourceCounts price = CostCity;
    price[rkNothing] = 5;

    Player.AddResources(price, -1);

    EXPECT_EQ(Player.Resources, Counts({{rkGrain, 1}, {rkWool, 4}}));
    // Adding the price back does not restore the hand: ore goes 1, 0, 3. This call is also the one
    // that shows kind zero is ignored, since after the payment a clamped entry 0 would read 0
    // either way, while here it would read 5.
    Player.AddResources(price, 1);
    EXPECT_EQ(Player.Resources, Counts({{rkGrain, 3}, {rkOre, 3}, {rkWool, 4}}));
}

// One row for the clamp test. Name becomes the suffix of the generated test, so it must be unique
// and hold only letters, digits or underscores.
struct TClampCase {
    const char* Name;
    int Start;
    long long Delta; // applied as AddResource's delta, or as the factor of a one-card vector
    int Expected;
};

class ResourceClampTest : public testing::TestWithParam<TClampCase> {};

// Runs each row through both ways of changing a count, which must agree. The HugeGain row matters
// most: 1 + INT_MAX does not fit in an int, so the sum has to be widened or limited before it is
// clamped to 127.
TEST_P(ResourceClampTest, CountsStayWithinZeroTo127) {
    const TClampCase& c = GetParam();
    TPlayer single;
    single.SetResource(rkCloth, c.Start);
    single.AddResource(rkCloth, static_cast<int>(c.Delta));
    EXPECT_EQ(single.GetResource(rkCloth), c.Expected);

    TPlayer scaled;
    scaled.SetResource(rkCloth, c.Start);
    // A vector holding one card makes the factor equal to the delta, so the same expected value
    // serves both halves.
    scaled.AddResources(Counts({{rkCloth, 1}}), static_cast<int>(c.Delta));
    EXPECT_EQ(scaled.GetResource(rkCloth), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceClampTest,
    testing::Values(TClampCase{"Plain", 3, 4, 7}, TClampCase{"ToZero", 5, -5, 0},
                    TClampCase{"BelowZero", 5, -9, 0}, TClampCase{"ToTheTop", 120, 7, 127},
                    TClampCase{"OverTheTop", 120, 100, 127}, TClampCase{"AtTheTop", 127, 1, 127},
                    TClampCase{"HugeGain", 1, INT_MAX, 127}, TClampCase{"HugeLoss", 100, INT_MIN, 0}),
    [](const testing::TestParamInfo<TClampCase>& info) { return info.param.Name; });

TEST_F(PlayerTest, ScaledVectorsClampEveryKindAndSetResourceClampsToo) {
    Player.Resources = Counts({{rkGrain, 100}, {rkBricks, 2}});
    // The product is far outside a one-byte count: grain is 100 + 100 * 100 = 10100 and ends at
    // 127, bricks are 2 - 10000 and end at 0. Clamping has to come after the multiplication, not
    // after a cut to a byte.
    Player.AddResources(Counts({{rkGrain, 100}, {rkBricks, -100}}), 100);
    EXPECT_EQ(Player.Resources, Counts({{rkGrain, 127}}));

    // Cutting 300 down to a byte would give 44, so the value must be limited before it is stored.
    Player.SetResource(rkOre, 300);
    Player.SetResource(rkWool, -4);
    EXPECT_EQ(Player.GetResource(rkOre), 127);
    EXPECT_EQ(Player.GetResource(rkWool), 0);
}

// Valid kinds run from 0 to 8, so 9 and -1 are the nearest ones outside. The index has to be
// checked before anything is written, or the hand would no longer match after the throw.
TEST_F(PlayerTest, AKindOutsideTheTableThrowsAndChangesNothing) {
    Player.Resources = Counts({{rkGrain, 2}});
    EXPECT_THROW(Player.GetResource(9), std::out_of_range);
    EXPECT_THROW(Player.SetResource(-1, 3), std::out_of_range);
    EXPECT_THROW(Player.AddResource(9, 1), std::out_of_range);
    EXPECT_EQ(Player.Resources, Counts({{rkGrain, 2}}));
}

// The total is 2 + 3 + 1 + 4 = 10, of which paper and coins make the 5 commodities. The hand holds
// exactly the 2 grain and 3 ore of a city, so equality must count as affordable; a settlement
// fails for want of bricks, wood and wool.
TEST_F(PlayerTest, HandTotalsAndAffordability) {
    Player.Resources = Counts({{rkGrain, 2}, {rkOre, 3}, {rkPaper, 1}, {rkCoins, 4}});
    EXPECT_EQ(Player.ResourceCount(), 10);
    EXPECT_EQ(Player.CommodityCount(), 5);
    EXPECT_TRUE(Player.CanAfford(CostCity));
    EXPECT_FALSE(Player.CanAfford(CostSettlement));

    TResourceCounts asksKindZero = NoResources;
    asksKindZero[rkNothing] = 1; // entry 0 is compared like every other
    EXPECT_FALSE(Player.CanAfford(asksKindZero));
    // A negative price entry is met by a count of zero, because each entry is a plain signed
    // comparison.
    EXPECT_TRUE(Player.CanAfford(Counts({{rkWood, -3}})));
}

class RandomResourceOneCardTest : public testing::TestWithParam<int> {};

// Two generators with the same seed stay in step only if neither draws more than the other. Equal
// next values from a range of 2^30 therefore show that RandomResource took nothing from its
// generator.
TEST_P(RandomResourceOneCardTest, IsThatKindWithoutDrawing) {
    TPlayer player;
    player.Resources[static_cast<std::size_t>(GetParam())] = 1;
    TRandom used(99);
    TRandom untouched(99);

    EXPECT_EQ(player.RandomResource(used), GetParam());
    EXPECT_EQ(used.Uniform(1 << 30), untouched.Uniform(1 << 30));
}

// Range leaves out its end, so this covers kinds 1 to 8 and skips entry 0, which is not part of
// the hand.
INSTANTIATE_TEST_SUITE_P(EveryKind, RandomResourceOneCardTest, testing::Range(1, 9));

// The returned kind alone would prove little, as picking entry 0 would give rkNothing too. The
// generators staying in step shows that the four cards there were not counted.
TEST(RandomResourceTest, AnEmptyHandGivesNothingWithoutDrawing) {
    TPlayer player;
    player.Resources[rkNothing] = 4; // no part of the hand
    TRandom used(5);
    TRandom untouched(5);

    EXPECT_EQ(player.RandomResource(used), rkNothing);
    EXPECT_EQ(used.Uniform(1 << 30), untouched.Uniform(1 << 30));
}

// Ten cards split 6, 3 and 1, so 10000 draws should come near 6000, 3000 and 1000. The margin of
// 250 is about five standard deviations for grain, whose deviation is roughly 49, and wider still
// for the others.
TEST(RandomResourceTest, DrawsAreWeightedByTheCounts) {
    TPlayer player;
    player.Resources = Counts({{rkGrain, 6}, {rkOre, 3}, {rkCloth, 1}});
    TRandom random(2024);
    std::array<int, ResourceKindCount> drawn{};
    constexpr int Draws = 10000;

    for (int i = 0; i < Draws; ++i)
        ++drawn[player.RandomResource(random)];

    EXPECT_NEAR(drawn[rkGrain], 6000, 250);
    EXPECT_NEAR(drawn[rkOre], 3000, 250);
    EXPECT_NEAR(drawn[rkCloth], 1000, 250);
    // The three counts adding up to Draws proves that no kind with a count of zero ever came up.
    EXPECT_EQ(drawn[rkGrain] + drawn[rkOre] + drawn[rkCloth], Draws);
    // Drawing only names a kind; taking the card out of the hand is left to the caller.
    EXPECT_EQ(player.Resources, Counts({{rkGrain, 6}, {rkOre, 3}, {rkCloth, 1}}));
}

enum class TPointsStep { ArmyOn, ArmyOff, RouteOn, RouteOff, TraderOn, TraderOff, VictoryCard };

// Steps are applied in order to a player who starts with 5 points, and ScoreChange is the net
// effect on that start.
struct TPointsCase {
    const char* Name;
    std::vector<TPointsStep> Steps;
    int ScoreChange;
};

class PointsTest : public testing::TestWithParam<TPointsCase> {};

// Score is stored, not computed on demand, so each setter must adjust it only when its flag really
// changes. Without that check a second ArmyOn would add 2 again.
TEST_P(PointsTest, TheSettersKeepTheScoreInStep) {
    const TPointsCase& c = GetParam();
    TPlayer player(TGameRules{});
    player.SetScore(5);

    for (TPointsStep step : c.Steps) {
        switch (step) {
        case TPointsStep::ArmyOn:
        case TPointsStep::ArmyOff:
            // Both steps share one call; the comparison gives true for the On step and false for
            // the Off step.
            player.SetHasLargestArmy(step == TPointsStep::ArmyOn);
            break;
        case TPointsStep::RouteOn:
        case TPointsStep::RouteOff:
            player.SetHasLongestRoute(step == TPointsStep::RouteOn);
            break;
        case TPointsStep::TraderOn:
        case TPointsStep::TraderOff:
            player.SetOwnsTrader(step == TPointsStep::TraderOn);
            break;
        case TPointsStep::VictoryCard:
            player.AddVictoryCard();
            break;
        }
    }

    EXPECT_EQ(player.Score, 5 + c.ScoreChange);
    // Rebuilds the score from the flags, which count as 0 or 1. For the Everything row that is 5 +
    // 2 + 0 + 1 + 1 = 9, the same as 5 plus its change of 4.
    EXPECT_EQ(player.Score, 5 + 2 * player.HasLargestArmy + 2 * player.HasLongestRoute + player.OwnsTrader +
                                player.VictoryCards);
}

using enum TPointsStep;
INSTANTIATE_TEST_SUITE_P(
    Cases, PointsTest,
    testing::Values(TPointsCase{"LargestArmyTwiceAddsTwoOnce", {ArmyOn, ArmyOn}, 2},
                    TPointsCase{"LargestArmyLost", {ArmyOn, ArmyOff}, 0},
                    TPointsCase{"LongestRouteTwice", {RouteOn, RouteOn}, 2},
                    TPointsCase{"LongestRouteLost", {RouteOn, RouteOff, RouteOff}, 0},
                    TPointsCase{"TraderTwice", {TraderOn, TraderOn}, 1},
                    TPointsCase{"TraderLost", {TraderOn, TraderOff}, 0},
                    TPointsCase{"LosingWhatIsNotHeldChangesNothing", {ArmyOff, RouteOff, TraderOff}, 0},
                    TPointsCase{"VictoryCardsAddOneEach", {VictoryCard, VictoryCard}, 2},
                    TPointsCase{"Everything", {ArmyOn, RouteOn, TraderOn, VictoryCard, RouteOff}, 4}),
    [](const testing::TestParamInfo<TPointsCase>& info) { return info.param.Name; });

// A THandCard holds deck, card number, Playable and Played, in that order. Passing true to AddCard
// makes the card playable, while false leaves its Playable byte as given, which is why the second
// card stays at 1 and the third at 0.
TEST_F(PlayerTest, CardsAreAppendedAndStayInTheirSlotsAfterLeavingTheHand) {
    EXPECT_TRUE(Player.AddCard({dkDevelopment, 5, 0, 0}, true));
    EXPECT_TRUE(Player.AddCard({dkScience, 1, 1, 0}, false));
    EXPECT_TRUE(Player.AddCard({dkTrade, 2, 0, 0}, false));

    EXPECT_EQ(Player.CardCount, 3);
    EXPECT_EQ(Player.Cards[0], (THandCard{dkDevelopment, 5, 1, 0}));
    EXPECT_EQ(Player.Cards[1].Playable, 1); // the card's own byte is kept
    EXPECT_EQ(Player.Cards[2].Playable, 0);
    EXPECT_TRUE(Player.HasPlayableCard(dkDevelopment, 5));
    EXPECT_TRUE(Player.HasPlayableCard(dkScience, 1));
    EXPECT_FALSE(Player.HasPlayableCard(dkTrade, 2));       // not playable yet
    EXPECT_FALSE(Player.HasPlayableCard(dkDevelopment, 4)); // another number

    Player.Cards[0].Played = 1; // stolen, discarded or played: the slot stays
    EXPECT_FALSE(Player.HasPlayableCard(dkDevelopment, 5));
    // Card 0 has left the hand but keeps its slot, so the two ways of counting differ by one.
    EXPECT_EQ(Player.CountCards(true), 2);
    EXPECT_EQ(Player.CountCards(false), 3);
}

// Fills every slot with numbers cycling from 1 to 25, then compares the whole array with a copy. A
// refused card must touch neither the count nor a slot, since there is no room beyond
// MaxHandCards.
TEST_F(PlayerTest, The129thCardIsRefusedAndChangesNothing) {
    for (int i = 0; i < MaxHandCards; ++i)
        ASSERT_TRUE(Player.AddCard({dkDevelopment, static_cast<std::uint8_t>(1 + i % 25), 0, 0}, false));
    const auto cards = Player.Cards;

    EXPECT_FALSE(Player.AddCard({dkPolitics, 3, 1, 0}, true));

    EXPECT_EQ(Player.CardCount, MaxHandCards);
    EXPECT_EQ(Player.Cards, cards);
    EXPECT_FALSE(Player.HasPlayableCard(dkPolitics, 3));
}

// Each walled city of the player's own raises the base limit by 2: player 0 gets 9 + 2 * 2 = 13,
// player 1 gets 11 and player 2 keeps 9. The unwalled city at {12, 6} adds nothing.
TEST(HandLimitTest, TwoWalledCitiesInAFivePlayerGame) {
    TBoardFixture f(5);
    f.City({4, 2}, 0, true).City({9, 4}, 0, true).City({12, 6}, 0, false).City({2, 7}, 1, true);
    // Walls off the playable grid are not part of the board.
    for (TPoint outside : {TPoint{20, 3}, TPoint{5, 10}, TPoint{-1, 0}}) {
        // The corner table can be indexed beyond the playable grid, so HandLimit must leave those
        // corners out. Counting these three would lift player 0 from 13 to 19.
        f.Game.Corners[outside].Owner = 0;
        f.Game.Corners[outside].Walls = true;
    }

    EXPECT_EQ(f.Game.Player(0).HandLimit(f.Game.Corners, 9), 13);
    EXPECT_EQ(f.Game.Player(1).HandLimit(f.Game.Corners, 9), 11);
    EXPECT_EQ(f.Game.Player(2).HandLimit(f.Game.Corners, 9), 9);
}

// Every field checked below is first moved away from its starting value, so a field the reset
// forgets shows up.
TEST(ResetForGameTest, StartsTheGameAfresh) {
    TPlayer player(TGameRules{});
    player.SetSeat(1);
    player.Resources = Counts({{rkGrain, 4}, {rkCoins, 2}});
    player.CityLevel.Fill(3);
    player.SetHasLargestArmy(true);
    player.SetHasLongestRoute(true);
    player.SetOwnsTrader(true);
    player.AddVictoryCard();
    player.CityWallsLeft = 0;
    player.FinalScore = 3;
    player.SettlementsLeft = player.CitiesLeft = player.RoadsLeft = player.ShipsLeft = 0;
    ASSERT_TRUE(player.AddCard({dkDevelopment, 1, 1, 0}, true));
    player.IslandBonuses = 2;
    player.IslandsSettled.fill(true);
    player.Knights.fill({true, true, true, true});
    player.DiceCounts.fill(6);
    player.IsWinner = true;
    // The piece counts must come from the rules handed to ResetForGame; four different numbers
    // also expose two counts swapped by mistake.
    TGameRules rules;
    rules.Settlements = 6;
    rules.Cities = 3;
    rules.Roads = 20;
    rules.Ships = 9;

    player.ResetForGame(rules);

    EXPECT_EQ(player.Resources, NoResources);
    EXPECT_EQ(player.CityLevel, TTrackArray<std::int8_t>{0});
    EXPECT_EQ(player.Score, 0);
    EXPECT_EQ(player.VictoryCards, 0);
    EXPECT_FALSE(player.HasLongestRoute || player.HasLargestArmy || player.OwnsTrader);
    EXPECT_EQ(player.CityWallsLeft, 3);
    EXPECT_EQ(player.FinalScore, 0);
    EXPECT_EQ(player.SettlementsLeft, 6);
    EXPECT_EQ(player.CitiesLeft, 3);
    EXPECT_EQ(player.RoadsLeft, 20);
    EXPECT_EQ(player.ShipsLeft, 9);
    EXPECT_EQ(player.CardCount, 0);
    // Setting CardCount to 0 is not enough; the old slot contents have to be wiped as well.
    EXPECT_EQ(player.Cards[0], THandCard{});
    EXPECT_EQ(player.IslandBonuses, 0);
    EXPECT_EQ(player.IslandsSettled, decltype(player.IslandsSettled){});
    // The fourth flag is the one that outlasts this reset; BeginLocalTurnful turns clear it, as
    // the turn test below shows.
    for (const TKnightSlot& knight : player.Knights)
        EXPECT_EQ(knight, (TKnightSlot{false, false, false, true})); // the promotion mark is a turn's
    EXPECT_EQ(player.DiceCounts, decltype(player.DiceCounts){});
    EXPECT_FALSE(player.IsWinner);
}

// Checks the joint effect of BeginTurn followed by BeginLocalTurn. All players get the same
// leftover state, so the test can tell clearing the local player's from clearing everybody's.
TEST(BeginTurnTest, TheLocalPlayersTurnClearsItsTurnStateAndTheChaseCorner) {
    TBoardFixture f(2);
    TGame& game = f.Game;
    game.LocalPlayer = 1;
    game.ChaseCorner = {4, 2};
    for (TPlayer& player : game.Players) {
        ASSERT_TRUE(player.AddCard({dkDevelopment, 5, 0, 0}, false));
        ASSERT_TRUE(player.AddCard({dkDevelopment, 1, 0, 1}, false));
        player.MerchantFleet.fill(true);
        player.PlayedCardThisTurn = player.ShipMovedThisTurn = player.BuiltThisTurn = true;
        player.MedicineActive = player.CraneActive = player.EngineerActive = true;
        player.FreeKnightUpgrades = 2;
        player.ShipsBuiltThisTurn.push_back({{3, 1}, {4, 1}});
        player.Knights.fill({true, true, true, true});
    }
    // Must be a copy, not a reference, or it would follow the changes it is meant to detect.
    const TPlayer otherBefore = game.Player(0);

    game.Claims.DiceThrown = true;
    game.BeginTurn(1);
    game.BeginLocalTurn();

    EXPECT_EQ(game.Claims, TTurnClaims{});
    const TPlayer& local = game.Player(1);
    EXPECT_EQ(local.Cards[0].Playable, 1);
    EXPECT_EQ(local.Cards[1], (THandCard{dkDevelopment, 1, 0, 1})); // left the hand: stays unplayable
    EXPECT_EQ(local.MerchantFleet, decltype(local.MerchantFleet){});
    EXPECT_FALSE(local.PlayedCardThisTurn || local.ShipMovedThisTurn || local.BuiltThisTurn);
    EXPECT_FALSE(local.MedicineActive || local.CraneActive || local.EngineerActive);
    EXPECT_EQ(local.FreeKnightUpgrades, 0);
    EXPECT_TRUE(local.ShipsBuiltThisTurn.empty());
    // Only the last two flags belong to the turn; the first two describe the knight itself and
    // must survive.
    for (const TKnightSlot& knight : local.Knights)
        EXPECT_EQ(knight, (TKnightSlot{true, true, false, false}));
    EXPECT_EQ(game.ChaseCorner, NoPoint);

    const TPlayer& other = game.Player(0);
    EXPECT_EQ(other.Cards, otherBefore.Cards);
    EXPECT_TRUE(other.BuiltThisTurn);
    EXPECT_EQ(other.Knights, otherBefore.Knights);
}

// Colours run from 0 to 7, so 8 and -1 lie just outside; the earlier 5 must remain after both
// throws.
TEST_F(PlayerTest, AColourOutsideTheTableThrowsAndChangesNothing) {
    Player.SetColor(5);
    EXPECT_THROW(Player.SetColor(8), std::out_of_range);
    EXPECT_THROW(Player.SetColor(-1), std::out_of_range);
    EXPECT_EQ(Player.ColorIndex, 5);
}

} // namespace
} // namespace kelvo
