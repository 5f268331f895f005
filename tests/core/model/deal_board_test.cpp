/*
 * Checks what DealBoard makes of a map: random kinds, harbours and numbers still to be dealt are
 * replaced by cards, while fixed kinds and numbers stay. The tests prepare a map, pass it through
 * Dealt with a seed and compare the result with the map they kept. DealtIsland runs the same
 * checks over several seeds with the 6-and-8 rule on and off, and SmallBoard uses two columns of
 * random tiles for the no-sea mark and empty decks.
 */
#include "deck_cards.h"
#include "model/map.h"
#include "support/island_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace kelvo {
namespace {

using P = TPoint;

// Relies on the enum order: a kind added between tkGold and tkMountains would count as producing
// here.
bool IsProducing(TTileKind kind) {
    return kind >= tkGold && kind <= tkMountains;
}
bool IsHot(int number) {
    return number == 6 || number == 8;
}

using test::DeckOf;
using test::Multiset;

// Looks around each hot tile in turn, so two touching hot tiles are listed twice, once from either
// side. Callers ask only whether the list is empty; its size is not the number of meetings.
std::vector<std::pair<P, P>> NeighbouringHotTiles(const TMap& map) {
    std::vector<std::pair<P, P>> pairs;
    for (P t : PlayableTiles())
        if (IsHot(map.Tiles[t].Number))
            for (P n : TileNeighbours(t))
                if (IsPlayableTile(n) && IsHot(map.Tiles[n].Number))
                    pairs.push_back({t, n});
    return pairs;
}

// Takes the map by value, so the caller keeps the undealt one for comparison, and starts a new
// generator, so equal arguments give the same draws.
TMap Dealt(TMap map, std::uint64_t seed) {
    TRandom random(seed);
    DealBoard(map, random);
    return map;
}

// ---- every dealt board ----

struct TDealCase {
    std::uint64_t Seed;
    bool NoAdjacentSixEight;
};

class DealtIsland : public ::testing::TestWithParam<TDealCase> {
protected:
    void SetUp() override {
        Before = sample::IslandMap();
        Before.GameRules.NoAdjacentSixEight = GetParam().NoAdjacentSixEight;
        // Gives the deal a route to remove; otherwise the check for empty Routes could pass
        // without proving anything.
        AddRoute(Before.Routes, {6, 4}, {7, 4}, 1, false);
        // A harbour link on a corner far out at sea, and the links the island map made.
        Before.Corners[{2, 8}].HarborTile = {1, 8};
        After = Dealt(Before, GetParam().Seed);
    }
    TMap Before;
    TMap After;
};

TEST_P(DealtIsland, HasNoPlaceLeftToDeal) {
    for (P t : PlayableTiles()) {
        const TTile& tile = After.Tiles[t];
        EXPECT_NE(tile.Kind, tkRandom) << t.X << "," << t.Y;
        EXPECT_NE(tile.Harbor, hkRandom) << t.X << "," << t.Y;
        EXPECT_EQ(tile.Number & NoSeaMark, 0);
        if (IsProducing(tile.Kind)) {
            EXPECT_GE(tile.Number, 2) << t.X << "," << t.Y;
            EXPECT_LE(tile.Number, 12);
            EXPECT_NE(tile.Number, 7);
        } else {
            EXPECT_EQ(tile.Number, 0) << t.X << "," << t.Y;
        }
    }
    EXPECT_TRUE(After.Routes.empty());
}

// A draw sends the card to the bottom, so as many draws as a deck has cards give each card once,
// whatever the shuffle did. Comparing multisets checks that and leaves the order open.
TEST_P(DealtIsland, DealsTheTileAndHarbourDecksOnce) {
    TDecks fresh;
    ResetDecks(fresh);
    std::multiset<int> kinds;
    for (P t : sample::IslandTiles())
        if (t != sample::IslandDesert)
            kinds.insert(After.Tiles[t].Kind);
    EXPECT_EQ(kinds, Multiset(fresh[dkTile]));

    std::multiset<int> harbors;
    for (P t : PlayableTiles())
        if (Before.Tiles[t].Harbor == hkRandom)
            harbors.insert(After.Tiles[t].Harbor);
    EXPECT_EQ(harbors, Multiset(fresh[dkHarbors]));
    EXPECT_EQ(After.Tiles[sample::IslandDesert].Kind, tkDesert);
}

TEST_P(DealtIsland, OnlyAllSeaCornersLoseTheirHarbourLinks) {
    int kept = 0;
    for (int a = 0; a < 20; ++a)
        for (int b = 0; b < 10; ++b) {
            const auto tiles = CornerTiles({a, b});
            const bool allSea = std::ranges::all_of(tiles, [&](P t) { return After.Tiles[t].Kind == tkSea; });
            const P link = After.Corners[{a, b}].HarborTile;
            if (allSea) {
                EXPECT_EQ(link, NoPoint) << a << "," << b;
            } else {
                EXPECT_EQ(link, (Before.Corners[{a, b}].HarborTile)) << a << "," << b;
                kept += link != NoPoint;
            }
        }
    EXPECT_EQ(kept, 18); // nine harbours of two corners each
}

// With the rule off the counts must match the whole deck: 2 and 12 once and eight numbers twice
// make 18. With the rule on, just the two 6s and two 8s are checked.
TEST_P(DealtIsland, DealsEveryHotNumberOfTheDeck) {
    std::map<int, int> numbers;
    for (P t : PlayableTiles())
        if (IsProducing(After.Tiles[t].Kind))
            ++numbers[After.Tiles[t].Number];
    EXPECT_EQ(numbers[6], 2);
    EXPECT_EQ(numbers[8], 2);
    if (!GetParam().NoAdjacentSixEight) {
        // One pass through the deck, so every number of it exactly.
        const std::map<int, int> deck{{2, 1}, {3, 2}, {4, 2},  {5, 2},  {6, 2},
                                      {8, 2}, {9, 2}, {10, 2}, {11, 2}, {12, 1}};
        EXPECT_EQ(numbers, deck);
    }
}

TEST_P(DealtIsland, IsTheSameForTheSameSeed) {
    EXPECT_EQ(Dealt(Before, GetParam().Seed), After);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DealtIsland,
                         ::testing::Values(TDealCase{1, true}, TDealCase{2, true}, TDealCase{77, true},
                                           TDealCase{1, false}, TDealCase{2, false}, TDealCase{77, false}));

// ---- 6 and 8 ----

TEST(DealBoard, KeepsSixesAndEightsApart) {
    const TMap island = sample::IslandMap();
    ASSERT_TRUE(island.GameRules.NoAdjacentSixEight);
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        const TMap dealt = Dealt(island, seed);
        ASSERT_TRUE(NeighbouringHotTiles(dealt).empty()) << "seed " << seed;
    }
}

// A 6 already on the map takes part in the rule: dealt numbers have to keep clear of it, and it
// must not be renumbered.
TEST(DealBoard, KeepsHotNumbersAwayFromAFixedSix) {
    TMap island = sample::IslandMap();
    island.Tiles[{3, 3}].Kind = tkHills;
    island.Tiles[{3, 3}].Number = 6;
    island.Decks[dkTile].Count = 17; // one Random tile fewer
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        const TMap dealt = Dealt(island, seed);
        ASSERT_EQ((dealt.Tiles[{3, 3}].Number), 6);
        ASSERT_TRUE(NeighbouringHotTiles(dealt).empty()) << "seed " << seed;
    }
}

// Counterpart to the tests above: it shows that NeighbouringHotTiles does find pairs, so an empty
// list means something. Each deal adds at most 1, however many pairs it has.
TEST(DealBoard, WithoutTheRuleSixesAndEightsMeetSometimes) {
    TMap island = sample::IslandMap();
    island.GameRules.NoAdjacentSixEight = false;
    int meetings = 0;
    for (std::uint64_t seed = 1; seed <= 100; ++seed)
        meetings += !NeighbouringHotTiles(Dealt(island, seed)).empty();
    EXPECT_GT(meetings, 0);
}

// The island has the rule on, yet with just 6s and 8s in the deck neighbours cannot be kept apart.
// The deal must still finish and number the tiles.
TEST(DealBoard, ADeckOfOnlyHotNumbersStillNumbersEveryTile) {
    TMap island = sample::IslandMap();
    island.Decks[dkNumber] = DeckOf({NumberCardSix, NumberCardEight, NumberCardSix});
    const TMap dealt = Dealt(island, 5);
    for (P t : sample::IslandTiles())
        if (t != sample::IslandDesert) {
            EXPECT_TRUE(IsHot(dealt.Tiles[t].Number)) << t.X << "," << t.Y;
        }
}

// ---- the order of dealing ----

TEST(DealBoard, WithoutTheRuleDealsInDeckOrderColumnByColumn) {
    for (std::uint64_t seed : {3u, 8u, 1234u}) {
        TMap island = sample::IslandMap();
        island.GameRules.NoAdjacentSixEight = false;

        // The decks as the deal will shuffle them.
        TDecks expected = island.Decks;
        // Same seed as the deal, so twin repeats its draws. This holds as long as DealBoard
        // shuffles the decks before it uses the generator for anything else.
        TRandom twin(seed);
        ShuffleDecks(expected, twin);

        const TMap dealt = Dealt(island, seed);
        for (P t : PlayableTiles()) { // column by column
            const TTile& before = island.Tiles[t];
            const TTile& after = dealt.Tiles[t];
            if (before.Kind == tkRandom) {
                ASSERT_EQ(after.Kind, DrawCard(expected[dkTile])) << t.X << "," << t.Y;
            }
            if (before.Harbor == hkRandom) {
                ASSERT_EQ(after.Harbor, DrawCard(expected[dkHarbors])) << t.X << "," << t.Y;
            }
        }
        for (P t : PlayableTiles()) {
            // A number card is used up just by tiles that are marked for one and end up producing.
            // Drawing for a skipped tile would shift the numbers expected after it.
            if (island.Tiles[t].Number != NumberToBeDealt || !IsProducing(dealt.Tiles[t].Kind))
                continue;
            // A number card is an index into NumberValues, not the number itself: card 5 stands
            // for 6, card 6 for 8.
            const int number = NumberValues[static_cast<std::size_t>(DrawCard(expected[dkNumber]))];
            ASSERT_EQ(dealt.Tiles[t].Number, number) << t.X << "," << t.Y << " seed " << seed;
        }
    }
}

TEST(DealBoard, AFullyFixedMapChangesOnlyRandomHarboursAndNumbersStillToBeDealt) {
    TMap map = sample::IslandMap(); // Random harbours around the island
    const TTileKind kinds[] = {tkPlains, tkHills, tkForest, tkMeadow, tkMountains, tkGold};
    const int numbers[] = {2, 3, 4, 5, 9, 10, 11, 12};
    int i = 0;
    for (P t : sample::IslandTiles()) {
        map.Tiles[t].Kind = kinds[i % 6];
        map.Tiles[t].Number = static_cast<std::uint8_t>(numbers[i % 8]);
        ++i;
    }
    map.Tiles[sample::IslandDesert] = {.Kind = tkDesert, .Number = 0, .Island = 0, .Visible = true};
    map.Tiles[{4, 2}].Number = NumberToBeDealt;
    map.Tiles[{2, 5}].Number = NumberToBeDealt;

    for (bool rule : {true, false})
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            map.GameRules.NoAdjacentSixEight = rule;
            const TMap dealt = Dealt(map, seed);
            EXPECT_EQ(dealt.Corners, map.Corners);
            for (P t : PlayableTiles()) {
                // Starts from the undealt tile and takes over just what the deal may change, so
                // comparing whole tiles below catches a change in another field.
                TTile expected = map.Tiles[t];
                const TTile& got = dealt.Tiles[t];
                if (expected.Harbor == hkRandom) {
                    EXPECT_GE(got.Harbor, hkThreeToOne);
                    EXPECT_LE(got.Harbor, hkOre);
                    expected.Harbor = got.Harbor;
                }
                if (expected.Number == NumberToBeDealt) {
                    expected.Number = expected.Kind == tkSea ? 0 : got.Number;
                    if (expected.Kind != tkSea) {
                        EXPECT_TRUE(got.Number >= 2 && got.Number <= 12 && got.Number != 7);
                    }
                }
                ASSERT_EQ(got, expected) << t.X << "," << t.Y << " seed " << seed << " rule " << rule;
            }
        }
}

// ---- the no-sea mark and empty decks ----

class SmallBoard : public ::testing::Test {
protected:
    // Column 1 gets nine random tiles with the no-sea mark, column 2 nine without it, so one deal
    // shows both cases. Tests adjust Map further before dealing.
    void SetUp() override {
        NewMap(Map);
        for (int row = 0; row < 9; ++row) {
            Map.Tiles[{1, row}] = {.Kind = tkRandom, .Number = NoSeaMark | NumberToBeDealt, .Island = 1};
            Map.Tiles[{2, row}] = {.Kind = tkRandom, .Number = NumberToBeDealt, .Island = 1};
        }
    }
    TMap Map;
};

TEST_F(SmallBoard, AMarkedTileIsNeverDealtSea) {
    Map.Decks[dkTile] = DeckOf({tkSea, tkSea, tkSea, tkPlains, tkSea, tkMountains});
    int unmarkedSea = 0;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        const TMap dealt = Dealt(Map, seed);
        for (int row = 0; row < 9; ++row) {
            ASSERT_NE((dealt.Tiles[{1, row}].Kind), tkSea) << "seed " << seed;
            ASSERT_EQ((dealt.Tiles[{1, row}].Number & NoSeaMark), 0);
            unmarkedSea += dealt.Tiles[{2, row}].Kind == tkSea;
        }
    }
    // Sea still has to reach unmarked tiles; without this the test would pass if the deal dropped
    // sea cards altogether.
    EXPECT_GT(unmarkedSea, 0);
}

// With no other card to find, a marked tile falls back to desert. Comparing the whole tile also
// shows that the mark is gone and the island number kept.
TEST_F(SmallBoard, AMarkedTileFromAnAllSeaDeckBecomesDesert) {
    Map.Decks[dkTile] = DeckOf({tkSea, tkSea});
    const TMap dealt = Dealt(Map, 1);
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ((dealt.Tiles[{1, row}]), (TTile{.Kind = tkDesert, .Number = 0, .Island = 1}));
        EXPECT_EQ((dealt.Tiles[{2, row}].Kind), tkSea);
        EXPECT_EQ((dealt.Tiles[{2, row}].Number), 0);
    }
}

TEST_F(SmallBoard, EmptyDecksGiveDesertNoHarbourAndNoNumber) {
    Map.Decks[dkTile].Count = 0;
    Map.Decks[dkHarbors].Count = 0;
    Map.Tiles[{0, 0}].Harbor = hkRandom;
    // The random tiles become desert here and need no number, so it takes a fixed forest to ask
    // the empty number deck.
    Map.Tiles[{3, 3}] = {.Kind = tkForest, .Number = NumberToBeDealt, .Island = 1};
    Map.Decks[dkNumber].Count = 0;
    const TMap dealt = Dealt(Map, 1);
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ((dealt.Tiles[{1, row}].Kind), tkDesert);
        EXPECT_EQ((dealt.Tiles[{2, row}].Kind), tkDesert);
    }
    EXPECT_EQ((dealt.Tiles[{0, 0}].Harbor), hkNone);
    EXPECT_EQ((dealt.Tiles[{3, 3}].Number), 0);
}

TEST_F(SmallBoard, ADealtNumberClearsTheTilesHarbour) {
    Map.Tiles[{5, 5}] = {.Kind = tkMeadow, .Number = NumberToBeDealt, .Island = 2, .Harbor = hkWool};
    Map.Tiles[{6, 5}] = {.Kind = tkMeadow, .Number = 9, .Island = 2, .Harbor = hkWool};
    const TMap dealt = Dealt(Map, 1);
    EXPECT_EQ((dealt.Tiles[{5, 5}].Harbor), hkNone);
    EXPECT_EQ((dealt.Tiles[{6, 5}].Harbor), hkWool);
}

// These points can be indexed but lie outside the playable area. Whole tiles are compared, so even
// a random kind or harbour must remain.
TEST_F(SmallBoard, TheBorderRingIsNotDealt) {
    Map.Tiles[{-1, 3}] = {.Kind = tkRandom, .Number = NumberToBeDealt, .Harbor = hkRandom};
    Map.Tiles[{9, 9}] = {.Kind = tkRandom, .Number = NumberToBeDealt};
    const TMap dealt = Dealt(Map, 1);
    EXPECT_EQ((dealt.Tiles[{-1, 3}]), (Map.Tiles[{-1, 3}]));
    EXPECT_EQ((dealt.Tiles[{9, 9}]), (Map.Tiles[{9, 9}]));
}

} // namespace
} // namespace kelvo
