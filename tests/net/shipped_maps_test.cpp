// The maps that come with the game: each loads, deals into a playable board and starts a game of
// as many programs as it is made for, over loopback, with every copy of the game equal.

#include "game_harness.h"

#include "model/map_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo::test {
namespace {

// Each row of a table names a map file and what it must contain, and two parameterised tests run
// for every row. One loads the map, checks its rules and tile grid, deals it and inspects the
// resulting tiles. The other hands the undealt map to a harness with the largest number of players
// and compares the copies after the lobby start.
struct TShippedMap {
    const char* File;
    const char* Description;
    int MinPlayers;
    int MaxPlayers;
    int Harbors;
    bool Ships;
    bool Veldrane;
};

class ShippedMapTest : public testing::TestWithParam<TShippedMap> {
protected:
    TMap Load() {
        TMap map;
        // A failed load is recorded with EXPECT, since ASSERT cannot be used in a function that
        // returns a value. The test then goes on with whatever the map holds.
        const TFileResult loaded = LoadMapForPlay(map, std::string(TV_MAPS_DIR) + "/" + GetParam().File);
        EXPECT_TRUE(loaded.Accepted()) << loaded.Message;
        return map;
    }
};

TEST_P(ShippedMapTest, DealsIntoAPlayableBoard) {
    const TShippedMap& expected = GetParam();
    TMap map = Load();
    EXPECT_EQ(map.GameRules.Description, expected.Description);
    EXPECT_EQ(map.GameRules.MinPlayers, expected.MinPlayers);
    EXPECT_EQ(map.GameRules.MaxPlayers, expected.MaxPlayers);
    EXPECT_EQ(map.GameRules.ShipsAllowed, expected.Ships);
    EXPECT_EQ(map.GameRules.VeldraneRules, expected.Veldrane);
    EXPECT_EQ(TileGridError(map.Tiles), "");
    TRandom random{3};
    DealBoard(map, random);
    int harbors = 0;
    int land = 0;
    for (const TPoint tile : PlayableTiles()) {
        const TTile& dealt = map.Tiles[tile];
        EXPECT_NE(dealt.Kind, tkRandom) << PointText(tile);
        EXPECT_NE(dealt.Harbor, hkRandom) << PointText(tile);
        harbors += dealt.Harbor != hkNone;
        if (dealt.Kind != tkSea && dealt.Kind != tkDesert) {
            ++land;
            // Only the low four bits are the dice number, so a stored 22 counts as 6. Seven is
            // refused, and sea and desert are left out of this check.
            const int number = dealt.Number & 15;
            EXPECT_TRUE(number >= 2 && number <= 12 && number != 7) << PointText(tile) << " has " << number;
        }
    }
    EXPECT_EQ(harbors, expected.Harbors);
    EXPECT_GE(land, 18);
}

TEST_P(ShippedMapTest, StartsAGameForAsManyAsItIsMadeFor) {
    const int players = GetParam().MaxPlayers;
    TGameHarness net(players, Load());
    const std::vector<std::string> names{"Anna", "Bert", "Cleo", "Dirk", "Emma", "Fred"};
    // Takes the first names of the list, so a map for more than six players would read past its
    // end.
    ASSERT_TRUE(net.StartFromLobby({names.begin(), names.begin() + players}));
    EXPECT_TRUE(net.CopiesEqual());
    for (int k = 0; k < net.Count(); ++k)
        EXPECT_EQ(net[k].Game.Players.size(), static_cast<std::size_t>(players));
}

INSTANTIATE_TEST_SUITE_P(
    Maps, ShippedMapTest,
    testing::Values(TShippedMap{"plain.map", "Kelvo", 2, 4, 9, false, false},
                    TShippedMap{"large.map", "Kelvo for five or six", 5, 6, 11, false, false},
                    TShippedMap{"isles.map", "Kelvo isles", 3, 4, 7, true, false},
                    TShippedMap{"veldrane.map", "Kelvo with Veldrane", 2, 4, 9, false, true}),
    [](const testing::TestParamInfo<TShippedMap>& info) {
        // Test names may not contain a dot, so "plain.map" becomes "plain".
        return std::string(info.param.File).substr(0, std::string(info.param.File).find('.'));
    });

} // namespace
} // namespace kelvo::test
