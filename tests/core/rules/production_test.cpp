/*
 * Runs the production code on small hand-built boards and compares hands, free choices and dealt
 * cards with fixed expectations. A test lays tiles and pieces before it throws, because Produce
 * adds the yields straight to the players' hands and returns only how many pieces the local player
 * may still choose. CornerYield, the yield of a single corner, is checked alone from a table. The
 * rest covers the dealing of progress cards and the counting and wording of resource arrays.
 */
#include "rules/production.h"

#include "support/board_fixture.h"
#include "support/resource_counts.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

using test::Counts;
using test::TBoardFixture;

// Name becomes the suffix of the generated test, so it must be unique in its table and hold only
// letters, digits or underscores.
struct TYieldCase {
    const char* Name;
    TCornerPiece Piece;
    TTileKind Kind;
    bool Veldrane;
    TResourceCounts Expected;
};

class CornerYieldTest : public testing::TestWithParam<TYieldCase> {};

// The Veldrane rules leave a city at two pieces but swap the second one on some tiles: forest
// gives wood 2 without them and wood 1 plus paper 1 with them, while plains and hills stay at 2 of
// one kind. A sabotaged city drops to a single ore.
TEST_P(CornerYieldTest, GivesThePiecesShareOfTheTile) {
    const TYieldCase& c = GetParam();
    TGameRules rules;
    rules.VeldraneRules = c.Veldrane;
    EXPECT_EQ(CornerYield(rules, c.Piece, c.Kind), c.Expected);
}

// Gold gives no resource here because Produce turns it into free choices instead. The last row
// casts the bare number 40 to a tile kind, which must also give nothing.
INSTANTIATE_TEST_SUITE_P(
    Pieces, CornerYieldTest,
    testing::Values(
        TYieldCase{"CityOnForestVeldrane", cpCity, tkForest, true, Counts({{rkWood, 1}, {rkPaper, 1}})},
        TYieldCase{"CityOnForest", cpCity, tkForest, false, Counts({{rkWood, 2}})},
        TYieldCase{"CityOnPlainsVeldrane", cpCity, tkPlains, true, Counts({{rkGrain, 2}})},
        TYieldCase{"CityOnPlains", cpCity, tkPlains, false, Counts({{rkGrain, 2}})},
        TYieldCase{"CityOnHillsVeldrane", cpCity, tkHills, true, Counts({{rkBricks, 2}})},
        TYieldCase{"WalledCityOnMountainsVeldrane", cpCityWalls, tkMountains, true,
                   Counts({{rkOre, 1}, {rkCoins, 1}})},
        TYieldCase{"MetropolisOnMeadowVeldrane", cpScienceMetropolis, tkMeadow, true,
                   Counts({{rkWool, 1}, {rkCloth, 1}})},
        TYieldCase{"SabotagedCityOnMountainsVeldrane", cpSabotagedCity, tkMountains, true,
                   Counts({{rkOre, 1}})},
        TYieldCase{"SettlementOnHills", cpSettlement, tkHills, false, Counts({{rkBricks, 1}})},
        TYieldCase{"IslandSettlementOnMeadow", cpIslandSettlement, tkMeadow, true, Counts({{rkWool, 1}})},
        TYieldCase{"ActiveKnightOnForest", cpKnight3Active, tkForest, true, NoResources},
        TYieldCase{"EmptyCorner", cpNothing, tkForest, true, NoResources},
        TYieldCase{"CityOnGoldGivesNoResource", cpCity, tkGold, true, NoResources},
        TYieldCase{"CityOnDesert", cpCity, tkDesert, true, NoResources},
        TYieldCase{"UnknownTileKind", cpCity, static_cast<TTileKind>(40), true, NoResources}),
    [](const testing::TestParamInfo<TYieldCase>& info) { return info.param.Name; });

// Tile (2,2) has the corners (4,2) (5,2) (6,2) (6,3) (5,3) (4,3); tile (3,2) shares (6,2) and (6,3).
class ProduceTest : public testing::Test {
protected:
    // Must stay the first member: the references below bind into it, and members are initialised
    // in declaration order.
    TBoardFixture F{3};
    TGame& Game = F.Game;
    const TPlayer& Anna = F.Game.Player(0);
    const TPlayer& Bert = F.Game.Player(1);
    const TPlayer& Cleo = F.Game.Player(2);
};

// Bert's corner (6,2) lies on both tiles that wait for a 6, so his city is paid twice, wood 2 and
// ore 2. Cleo stays empty-handed since a knight, even an active one, earns nothing.
TEST_F(ProduceTest, EveryOwnerAroundAThrownTileGetsItsYield) {
    F.Land({2, 2}, tkForest, 6).Land({3, 2}, tkMountains, 6).Land({5, 5}, tkPlains, 8);
    F.Settlement({4, 2}, 0).City({6, 2}, 1).Knight({5, 3}, 2, 1, true);
    F.Settlement({11, 5}, 2); // on the plains, which wait for an 8

    EXPECT_EQ(Produce(Game, 6), 0);

    EXPECT_EQ(Anna.Resources, Counts({{rkWood, 1}}));
    EXPECT_EQ(Bert.Resources, Counts({{rkWood, 2}, {rkOre, 2}}));
    EXPECT_EQ(Cleo.Resources, NoResources);
}

TEST_F(ProduceTest, TheRobbersTileYieldsNothingWhileTheSameNumberElsewhereStillYields) {
    F.Land({2, 2}, tkForest, 6).Land({3, 2}, tkMountains, 6);
    Game.Tiles[{2, 2}].Robber = true;
    F.Settlement({4, 2}, 0).Settlement({6, 2}, 1);

    Produce(Game, 6);

    EXPECT_EQ(Anna.Resources, NoResources);
    EXPECT_EQ(Bert.Resources, Counts({{rkOre, 1}}));
}

TEST_F(ProduceTest, FaceDownTilesProduceLikeVisibleOnes) {
    F.Land({2, 2}, tkMeadow, 9, 0, false);
    F.Settlement({5, 2}, 1);

    Produce(Game, 9);

    EXPECT_EQ(Bert.Resources, Counts({{rkWool, 1}}));
}

TEST_F(ProduceTest, TheLocalPlayerChoosesOnePieceForASettlementAndTwoForACityOnGold) {
    F.Land({2, 2}, tkGold, 5);
    F.City({4, 2}, 0).Settlement({6, 2}, 0).Settlement({5, 3}, 1);

    // Anna's city counts 2 and her settlement 1. Nothing reaches a hand yet, as the return value
    // only announces the choices.
    EXPECT_EQ(Produce(Game, 5), 3);

    EXPECT_EQ(Anna.Resources, NoResources);
    EXPECT_EQ(Bert.Resources, NoResources); // Bert chooses on his own program
}

TEST_F(ProduceTest, ARobbedGoldFieldOffersNoChoice) {
    F.Land({2, 2}, tkGold, 5);
    Game.Tiles[{2, 2}].Robber = true;
    F.City({4, 2}, 0);

    EXPECT_EQ(Produce(Game, 5), 0);
}

struct TAqueductCase {
    const char* Name;
    int ScienceLevel;
    bool SettlementOnTheEight;
    bool SettlementOnGold;
    int Sum;
    int Expected;
};

class AqueductTest : public testing::TestWithParam<TAqueductCase> {};

// Level 3 on the paper track turns a throw that brought the local player nothing into one free
// choice. Both tiles wait for an 8, so the two flags decide whether that player gets bricks, a
// gold choice or neither.
TEST_P(AqueductTest, GrantsOneChoiceWhenTheThrowGaveNothing) {
    const TAqueductCase& c = GetParam();
    TBoardFixture f(2);
    f.Land({2, 2}, tkHills, 8).Land({5, 5}, tkGold, 8);
    f.Game.Player(0).SetCityLevel(rkPaper, c.ScienceLevel);
    if (c.SettlementOnTheEight)
        f.Settlement({4, 2}, 0);
    if (c.SettlementOnGold)
        f.Settlement({11, 5}, 0);
    f.Settlement({6, 2}, 1); // another player's yield does not count

    EXPECT_EQ(Produce(f.Game, c.Sum), c.Expected);
}

// Gold with level 3 expects 1 and not 2, because the gold choice already counts as a yield. A 4
// matches neither tile, so the grant comes even with both settlements placed, while a 7 brings
// none.
INSTANTIATE_TEST_SUITE_P(Cases, AqueductTest,
                         testing::Values(TAqueductCase{"NothingWithLevel3", 3, false, false, 8, 1},
                                         TAqueductCase{"NothingWithLevel5", 5, false, false, 8, 1},
                                         TAqueductCase{"NothingWithLevel2", 2, false, false, 8, 0},
                                         TAqueductCase{"ProducedWithLevel3", 3, true, false, 8, 0},
                                         TAqueductCase{"GoldInsteadOfAqueduct", 3, false, true, 8, 1},
                                         TAqueductCase{"NotOnASeven", 3, false, false, 7, 0},
                                         TAqueductCase{"NumberNobodyHas", 3, true, true, 4, 1}),
                         [](const testing::TestParamInfo<TAqueductCase>& info) { return info.param.Name; });

struct TDealCase {
    const char* Name;
    bool Veldrane;
    int Red;
    int Event;
    std::array<int, 4> Levels; // of every seat on the event's track
    std::vector<TProgressCardDeal> Expected;
};

class DealProgressCardsTest : public testing::TestWithParam<TDealCase> {};

// Each progress deck holds the cards 11, 12, 13 (Politics), 21, 22, 23 (Trade), 31, 32, 33 (Science).
TEST_P(DealProgressCardsTest, DealsTheEventsDeckToPlayersFarEnoughOnItsTrack) {
    const TDealCase& c = GetParam();
    TBoardFixture f(4);
    f.Game.GameRules.VeldraneRules = c.Veldrane;
    // A deck is a card count followed by the cards from the top down. The numbers follow from the
    // deck's enum value: dkPolitics is 2, so its first card is 10 * (2 - 1) + 1 = 11.
    for (int deck : {dkPolitics, dkTrade, dkScience})
        f.Game.Decks[deck] = {3,
                              {static_cast<std::uint8_t>(10 * (deck - 1) + 1),
                               static_cast<std::uint8_t>(10 * (deck - 1) + 2),
                               static_cast<std::uint8_t>(10 * (deck - 1) + 3)}};
    const int track = c.Event == 1 ? rkPaper : c.Event == 3 ? rkCloth : rkCoins;
    for (int seat = 0; seat < 4; ++seat)
        f.Game.Player(seat).SetCityLevel(track, c.Levels[static_cast<std::size_t>(seat)]);

    // A seat is served when its level is above zero and the red die is at most level + 1: with a
    // 3, level 2 gets a card and level 1 does not. Seats draw in order, so in the first row seat 0
    // takes 21 and seat 3 takes 22.
    EXPECT_EQ(DealProgressCards(f.Game, c.Red, c.Event), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DealProgressCardsTest,
    testing::Values(
        TDealCase{"TradeRedThree", true, 3, 3, {2, 1, 0, 3}, {{0, dkTrade, 21}, {3, dkTrade, 22}}},
        TDealCase{"ScienceRedTwo", true, 2, 1, {1, 0, 0, 0}, {{0, dkScience, 31}}},
        TDealCase{"ScienceRedThreeNeedsLevelTwo", true, 3, 1, {1, 1, 0, 0}, {}},
        TDealCase{"PoliticsRedOneLevelZeroNever", true, 1, 5, {0, 1, 0, 0}, {{1, dkPolitics, 11}}},
        TDealCase{"PoliticsRedSix", true, 6, 5, {5, 4, 3, 5}, {{0, dkPolitics, 11}, {3, dkPolitics, 12}}},
        TDealCase{"BarbarianFace", true, 1, 2, {5, 5, 5, 5}, {}},
        TDealCase{"WithoutVeldrane", false, 1, 3, {5, 5, 5, 5}, {}}),
    [](const testing::TestParamInfo<TDealCase>& info) { return info.param.Name; });

TEST(ProgressDeckTest, AnEmptyDeckDealsNothingAndADrawnCardGoesToTheBottom) {
    TBoardFixture f(2);
    f.Game.GameRules.VeldraneRules = true;
    f.Game.Player(0).SetCityLevel(rkCloth, 5);
    f.Game.Player(1).SetCityLevel(rkPaper, 5);
    f.Game.Decks[dkTrade] = {};
    f.Game.Decks[dkScience] = {2, {7, 9}};

    EXPECT_TRUE(DealProgressCards(f.Game, 1, 3).empty());
    // The dealt 7 stays in the deck and moves behind the 9.
    EXPECT_EQ(DealProgressCards(f.Game, 1, 1), (std::vector<TProgressCardDeal>{{1, dkScience, 7}}));
    EXPECT_EQ(f.Game.Decks[dkScience].Cards[0], 9);
    EXPECT_EQ(f.Game.Decks[dkScience].Cards[1], 7);
}

TEST(CountResourcesTest, SumsTheSizesOfKindsOneToEight) {
    // A negative entry counts by its size, so 2 + 1 + 3 makes 6, and the 5 under rkNothing is left
    // out.
    TResourceCounts counts = Counts({{rkWood, 2}, {rkOre, -1}, {rkCoins, 3}});
    counts[rkNothing] = 5;
    EXPECT_EQ(CountResources(counts), 6);
    EXPECT_EQ(CountResources(NoResources), 0);
}

struct TTextCase {
    const char* Name;
    TResourceCounts Counts;
    bool Gains;
    bool Losses;
    const char* Expected;
};

class ResourcesTextTest : public testing::TestWithParam<TTextCase> {};

TEST_P(ResourcesTextTest, ListsTheAskedEntries) {
    const TTextCase& c = GetParam();
    EXPECT_EQ(ResourcesText(c.Counts, c.Gains, c.Losses), c.Expected);
}

// Losses are printed without a sign. The KindOrder row sets coins first yet expects them last,
// since the text follows the order of the kinds and not the order of setting.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourcesTextTest,
    testing::Values(TTextCase{"GainsOnly", Counts({{rkWood, 2}, {rkOre, -1}}), true, false, "2 wood"},
                    TTextCase{"LossesOnly", Counts({{rkWood, 2}, {rkOre, -1}}), false, true, "1 ore"},
                    TTextCase{"GainsAndLosses", Counts({{rkWood, 2}, {rkOre, -1}}), true, true,
                              "2 wood, 1 ore"},
                    TTextCase{"KindOrder", Counts({{rkCoins, 1}, {rkGrain, 3}, {rkCloth, 12}}), true, false,
                              "3 grain, 12 cloth, 1 coins"},
                    TTextCase{"Empty", NoResources, true, true, "nothing"},
                    TTextCase{"NoGainAsked", Counts({{rkWood, 2}}), false, true, "nothing"},
                    TTextCase{"FreeChoicesAreNotListed", Counts({{rkNothing, 2}}), true, true, "nothing"}),
    [](const testing::TestParamInfo<TTextCase>& info) { return info.param.Name; });

} // namespace
} // namespace kelvo
