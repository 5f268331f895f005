// The map editor's tools on a small map: a land tile among sea, its coast sides, harbours on them,
// islands, dice values, the status lines, and the file with its saved state.

#include "editor/map_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace kelvo {
namespace {

// Each test drives a TMapEditor that works directly on the fixture's map, starting from one hills
// tile at {4, 4} and a saved flag that is already set. A Select call chooses the tool, a Click
// with a tile and the two corners of a side applies it, and the outcome is read from the returned
// TEditResult, from the map and from MapSaved. A harbour is recorded in two places that have to
// agree: the kind on the sea tile, and HarborTile on the two corners that point to it.
constexpr TPoint Land{4, 4};

struct TEditorFixture : testing::Test {
    TMap Map;
    // Built from Map, which therefore has to be declared first: members are initialised in the
    // order of their declaration.
    TMapEditor Editor{Map};

    void SetUp() override {
        // The tile kind has to be selected last, because the latest selection decides what a click
        // does. The island number chosen before it is remembered and goes onto the tile.
        Editor.SelectIsland(2);
        Editor.SelectTileKind(tkHills);
        Editor.Click(Land, {});
        // The click above cleared the flag; setting it again lets a test see whether its own edits
        // count as changes.
        Editor.MapSaved = true;
    }
    // The sides of the land tile, each a coast, since every neighbour is sea.
    std::array<TSide, 6> Coast() const { return TileSides(Land); }
    // With a harbour selected, the side named by the corners is what counts. Land is passed as the
    // tile even for a side that lies elsewhere.
    TEditResult Harbor(THarborKind kind, const TSide& side) {
        Editor.SelectHarbor(kind);
        return Editor.Click(Land, {side.Corner1, side.Corner2});
    }
    // Expects a side of Land. SideTiles may return the pair in either order, so the tile that is
    // not Land is taken.
    static TPoint SeaOf(const TSide& side) {
        const auto tiles = SideTiles(side.Corner1, side.Corner2);
        return tiles[0] == Land ? tiles[1] : tiles[0];
    }
    // Searches the whole board, so links left behind on an old side are counted too: 2 for a
    // harbour in place, 0 once it is gone.
    int LinkedCorners(TPoint sea) const {
        return static_cast<int>(std::ranges::count_if(
            Map.Corners.All(), [&](const TCorner& corner) { return corner.HarborTile == sea; }));
    }
};

TEST_F(TEditorFixture, ATileTakesTheChosenKindIslandVisibilityAndNoSeaMark) {
    EXPECT_EQ(Map.Tiles[Land].Kind, tkHills);
    EXPECT_EQ(Map.Tiles[Land].Island, 2);
    EXPECT_TRUE(Map.Tiles[Land].Visible);
    EXPECT_EQ(Editor.TileStatus(Land), "island:2, visible:1");

    Editor.SelectTileKind(tkRandom);
    EXPECT_TRUE(Editor.NoSeaOffered());
    Editor.PlaceNoSea = true;
    Editor.PlaceVisible = false;
    const TEditResult placed = Editor.Click(Land, {});
    EXPECT_TRUE(placed.TileChanged);
    EXPECT_FALSE(Editor.MapSaved);
    // The mark shares the Number byte with the dice value, so it is tested with a mask.
    EXPECT_EQ(Map.Tiles[Land].Number & NoSeaMark, NoSeaMark);
    EXPECT_EQ(Editor.TileStatus(Land), "island:2, visible:0, no sea");

    Editor.SetDiceValue(Land, 6);
    EXPECT_EQ(Map.Tiles[Land].Number, 6) << "a dice value replaces the whole byte, mark and all";
    EXPECT_EQ(Editor.TileStatus(Land), "island:2, visible:0");
}

TEST_F(TEditorFixture, SeaDropsTheIslandAndEveryHarbourLinkOfItsCorners) {
    const TSide side = Coast()[0];
    ASSERT_TRUE(Harbor(hkWool, side).BoardChanged);
    const TPoint sea = SeaOf(side);
    EXPECT_EQ(Map.Tiles[sea].Harbor, hkWool);
    EXPECT_EQ(LinkedCorners(sea), 2);

    // The tile is sea already, yet painting it sea again still resets it: the island becomes -1,
    // the harbour goes, and the linked corners drop from 2 to 0.
    Editor.SelectTileKind(tkSea);
    Editor.Click(sea, {});
    EXPECT_EQ(Map.Tiles[sea].Island, -1);
    EXPECT_EQ(Map.Tiles[sea].Harbor, hkNone);
    EXPECT_EQ(LinkedCorners(sea), 0);
}

TEST_F(TEditorFixture, HarboursKeepTheirDistanceAndASeaTileServesOneSide) {
    const std::array<TSide, 6> coast = Coast();
    ASSERT_TRUE(Harbor(hkGrain, coast[0]).Refusal.empty());
    EXPECT_TRUE(Harbor(hkOre, coast[0]).Refusal.empty()) << "the same side may change its kind";
    EXPECT_EQ(Map.Tiles[SeaOf(coast[0])].Harbor, hkOre);

    // The neighbouring side shares a corner with coast[0], and that corner is already linked. The
    // refusal must also leave this side's sea tile without a harbour.
    EXPECT_EQ(Harbor(hkWood, coast[1]).Refusal, HarborTooCloseMessage) << "a corner already serves a harbour";
    EXPECT_EQ(Map.Tiles[SeaOf(coast[1])].Harbor, hkNone);

    // A harbour moved to another coast side of the same sea tile leaves no corner of the old side linked.
    const TPoint sea = SeaOf(coast[0]);
    const std::array<TSide, 6> seaSides = TileSides(sea);
    const auto moved = std::ranges::find_if(seaSides, [&](const TSide& side) {
        return side != coast[0] && IsCoastSide(Map.Tiles, side.Corner1, side.Corner2) &&
               Map.Corners[side.Corner1].HarborTile == Map.Corners[side.Corner2].HarborTile;
    });
    ASSERT_NE(moved, seaSides.end());
    const TSide newSide = *moved;
    Editor.SelectHarbor(hkBricks);
    ASSERT_TRUE(Editor.Click(Land, {newSide.Corner1, newSide.Corner2}).BoardChanged);
    EXPECT_EQ(LinkedCorners(sea), 2);
    EXPECT_EQ(Map.Corners[newSide.Corner1].HarborTile, sea);
    EXPECT_EQ(Map.Corners[newSide.Corner2].HarborTile, sea);

    Editor.SelectHarbor(hkNone);
    Editor.Click(Land, {newSide.Corner1, newSide.Corner2});
    EXPECT_EQ(Map.Tiles[sea].Harbor, hkNone);
    EXPECT_EQ(LinkedCorners(sea), 0) << "\"None\" unlinks the side";
}

TEST_F(TEditorFixture, ClicksThatHitNoCoastOrLieOutsideTheMapChangeNothing) {
    // Comparing with a copy of the whole map catches a stray edit anywhere, not just near the
    // clicks.
    const TMap before = Map;
    const TPoint farSea{1, 1};
    const TSide open = TileSides(farSea)[0];
    EXPECT_FALSE(Harbor(hkGrain, open).BoardChanged) << "between two sea tiles";
    EXPECT_FALSE(Harbor(hkGrain, {Coast()[0].Corner1, NoPoint}).BoardChanged) << "one corner only";
    Editor.SelectTileKind(tkForest);
    // One click is out of range in x and the next in y, so each coordinate's bound is tried.
    EXPECT_FALSE(Editor.Click({9, 3}, {}).TileChanged);
    EXPECT_FALSE(Editor.Click({3, 9}, {}).TileChanged);
    EXPECT_EQ(Map, before);
    EXPECT_TRUE(Editor.MapSaved);
}

TEST_F(TEditorFixture, TheIslandToolMarksLandOnlyButEveryEditCountsAsAChange) {
    Editor.SelectIsland(7);
    // The island tool leaves a sea tile at -1, but the flag drops all the same: an edit counts
    // even when the tile keeps its value.
    Editor.Click({1, 1}, {});
    EXPECT_EQ((Map.Tiles[TPoint{1, 1}].Island), -1);
    EXPECT_FALSE(Editor.MapSaved);
    Editor.Click(Land, {});
    EXPECT_EQ(Map.Tiles[Land].Island, 7);

    // Set again so that the flag's fall below can only come from ToggleVisible.
    Editor.MapSaved = true;
    Editor.ToggleVisible(Land);
    EXPECT_FALSE(Map.Tiles[Land].Visible);
    EXPECT_FALSE(Editor.MapSaved);
}

TEST_F(TEditorFixture, StatusLinesAndCaption) {
    EXPECT_EQ(TMapEditor::CellStatus({3, 5}, {7, 6}), "cell: (3,5)    point: (7,6)");
    EXPECT_EQ(Editor.Caption(), "Map editor");
    EXPECT_EQ(IslandCaption(3), "Island 3 (Default)");
    EXPECT_EQ(IslandCaption(4), "Island 4");
}

TEST_F(TEditorFixture, SavingLoadingAndClearingKeepTrackOfTheFile) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tv_editor_test";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "hills.map").string();
    // Cleared first, so that the flag can only become true through Save.
    Editor.MapSaved = false;

    EXPECT_TRUE(Editor.Save(file).Accepted());
    EXPECT_TRUE(Editor.MapSaved);
    EXPECT_EQ(Editor.Caption(), "Editor: hills.map");
    EXPECT_EQ(Editor.SaveAsSuggestion(), "hills.map");

    Editor.Clear();
    EXPECT_FALSE(Editor.MapSaved);
    EXPECT_TRUE(Editor.MapFileName.empty()) << "the next Save cannot overwrite hills.map with an empty map";
    EXPECT_EQ(Editor.SaveAsSuggestion(), "new map");

    // The parent folder does not exist, so the file cannot be created. The failure has to bring a
    // message and leave the flag and the empty file name as Clear left them.
    const TFileResult failed = Editor.Save((folder / "no-such-folder" / "x.map").string());
    EXPECT_FALSE(failed.Accepted());
    EXPECT_FALSE(failed.Message.empty());
    EXPECT_FALSE(Editor.MapSaved);
    EXPECT_TRUE(Editor.MapFileName.empty());

    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(folder / "junk.map") << "not a map";
    EXPECT_FALSE(Editor.Load((folder / "junk.map").string()).Accepted());
    EXPECT_TRUE(Editor.MapFileName.empty());

    // The map was cleared above, so the hills found afterwards must have come from the file.
    ASSERT_TRUE(Editor.Load(file).Accepted());
    EXPECT_TRUE(Editor.MapSaved);
    EXPECT_EQ(Map.Tiles[Land].Kind, tkHills);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kelvo
