/*
 * Checks the geometry of a board of hexagonal tiles: which tiles, corners and sides touch, where
 * they lie in pixels, who holds a side, and how tiles and corners turn into bytes. Both are
 * addressed by column and row; odd tile rows are shifted half a tile to the right, so the
 * neighbour rules depend on parity. Small tables fix exact values and their order, while loops
 * over the 81 playable tiles and 200 playable corners hold the relations against one another.
 * Results are sorted before a comparison where their order is not part of the rule.
 */
#include "model/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace kelvo {

// GoogleTest finds this function through the namespace of TPoint, so it has to stay in kelvo,
// outside the unnamed namespace below. Without it a failed comparison would show points as raw
// bytes.
void PrintTo(const TPoint& p, std::ostream* os) {
    *os << "(" << p.X << ", " << p.Y << ")";
}

namespace {

using P = TPoint;

// Turns the fixed-size arrays of the board functions into vectors, so that one type fits results
// of two, three, six or seven points.
template <std::size_t N> std::vector<P> List(const std::array<P, N>& points) {
    return {points.begin(), points.end()};
}

// The 20 by 10 corners come out by column and then by row, which is also the order of < on points.
// The set difference further down relies on that, since it needs sorted input.
std::vector<P> PlayableCorners() {
    std::vector<P> corners;
    for (int a = 0; a < 20; ++a)
        for (int b = 0; b < 10; ++b)
            corners.push_back({a, b});
    return corners;
}

// 11 by 11 tiles: the playable nine by nine and a border one tile wide, because corners at the
// edge also touch tiles out there. The order is again by column, then by row.
std::vector<P> AllTiles() {
    std::vector<P> tiles;
    for (int c = -1; c <= 9; ++c)
        for (int r = -1; r <= 9; ++r)
            tiles.push_back({c, r});
    return tiles;
}

int SquaredDistance(P a, P b) {
    return (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
}

// ---- grid relations ----

TEST(TileCorners, RunClockwiseFromTheUpperLeft) {
    // A tile's first corner is in column 2 * X, one more in an odd row: (3, 4) starts at 6 and (8,
    // 7) at 17. Row -1 must count as odd too, which puts the start of (-1, -1) at -2 + 1 = -1.
    struct TCase {
        P Tile;
        std::vector<P> Corners;
    };
    const TCase cases[] = {
        {{0, 0}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}},
        {{0, 1}, {{1, 1}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {1, 2}}},
        {{3, 4}, {{6, 4}, {7, 4}, {8, 4}, {8, 5}, {7, 5}, {6, 5}}},
        {{8, 8}, {{16, 8}, {17, 8}, {18, 8}, {18, 9}, {17, 9}, {16, 9}}},
        {{8, 7}, {{17, 7}, {18, 7}, {19, 7}, {19, 8}, {18, 8}, {17, 8}}},
        {{-1, -1}, {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {0, 0}, {-1, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(List(TileCorners(c.Tile)), c.Corners);
}

TEST(TileCorners, ThePlayableTilesCoverThePlayableCorners) {
    std::vector<P> covered;
    for (P tile : PlayableTiles())
        for (P corner : TileCorners(tile))
            covered.push_back(corner);
    // Neighbouring tiles repeat the corners they share, so the 81 * 6 = 486 entries are sorted and
    // made unique first; 198 of the 200 corners remain.
    std::ranges::sort(covered);
    covered.erase(std::ranges::unique(covered).begin(), covered.end());
    std::vector<P> uncovered;
    std::ranges::set_difference(PlayableCorners(), covered, std::back_inserter(uncovered));
    // Only the two far right corners of the even end rows belong to no playable tile.
    EXPECT_EQ(uncovered, (std::vector<P>{{19, 0}, {19, 9}}));
    EXPECT_TRUE(std::ranges::all_of(covered, IsPlayableCorner));
}

// The order is upper left, upper right, right, lower right, lower left, left. An even row has its
// upper neighbours in columns X - 1 and X, an odd row in X and X + 1: compare (4, 4) with (4, 3).
TEST(TileNeighbours, DependOnTheRowParity) {
    struct TCase {
        P Tile;
        std::vector<P> Neighbours;
    };
    const TCase cases[] = {
        {{0, 0}, {{-1, -1}, {0, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}}},
        {{4, 4}, {{3, 3}, {4, 3}, {5, 4}, {4, 5}, {3, 5}, {3, 4}}},
        {{4, 3}, {{4, 2}, {5, 2}, {5, 3}, {5, 4}, {4, 4}, {3, 3}}},
        {{8, 8}, {{7, 7}, {8, 7}, {9, 8}, {8, 9}, {7, 9}, {7, 8}}},
        {{0, -1}, {{0, -2}, {1, -2}, {1, -1}, {1, 0}, {0, 0}, {-1, -1}}}, // row -1 counts as odd
    };
    for (const auto& c : cases)
        EXPECT_EQ(List(TileNeighbours(c.Tile)), c.Neighbours);
}

TEST(TileNeighbours, NeighboursShareASideAndTheRelationIsSymmetric) {
    for (P tile : PlayableTiles())
        for (P n : TileNeighbours(tile)) {
            // A neighbour of an edge tile may lie outside the playable tiles, so the relation has
            // to work from there as well.
            const auto back = TileNeighbours(n);
            EXPECT_NE(std::ranges::find(back, tile), back.end()) << tile.X << "," << tile.Y;
            const auto mine = TileCorners(tile);
            const auto theirs = TileCorners(n);
            const auto shared = std::ranges::count_if(
                mine, [&](P c) { return std::ranges::find(theirs, c) != theirs.end(); });
            EXPECT_EQ(shared, 2) << tile.X << "," << tile.Y << " and " << n.X << "," << n.Y;
        }
}

// The third neighbour depends on X + Y: an odd sum looks up, as from (2, 1) to (2, 0), and an even
// one down, as from (1, 1) to (1, 2). At (-1, 0) the sum is -1, which must still count as odd.
TEST(CornerNeighbours, VerticalNeighbourFollowsParity) {
    struct TCase {
        P Corner;
        std::vector<P> Neighbours;
    };
    const TCase cases[] = {
        {{1, 0}, {{0, 0}, {2, 0}, {1, -1}}}, // odd/even: top vertex, looks up
        {{0, 0}, {{-1, 0}, {1, 0}, {0, 1}}}, // even/even
        {{1, 1}, {{0, 1}, {2, 1}, {1, 2}}},  // odd/odd
        {{2, 1}, {{1, 1}, {3, 1}, {2, 0}}},  // even/odd
        {{-1, 0}, {{-2, 0}, {0, 0}, {-1, -1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(List(CornerNeighbours(c.Corner)), c.Neighbours);
}

TEST(CornerNeighbours, AreSymmetricAndJoinedByASideOfATile) {
    for (P corner : PlayableCorners())
        for (P n : CornerNeighbours(corner)) {
            const auto back = CornerNeighbours(n);
            EXPECT_NE(std::ranges::find(back, corner), back.end());
        }
    for (P tile : PlayableTiles())
        for (const TSide& side : TileSides(tile)) {
            const auto n = CornerNeighbours(side.Corner1);
            EXPECT_NE(std::ranges::find(n, side.Corner2), n.end());
        }
}

// Tiles are listed from top to bottom and from left to right within a row. A corner with an odd X
// + Y has two tiles above and one below, as (7, 4); with an even sum it has one above and two
// below, as (7, 5).
TEST(CornerTiles, OneCaseForEachParity) {
    struct TCase {
        P Corner;
        std::vector<P> Tiles;
    };
    const TCase cases[] = {
        {{7, 4}, {{2, 3}, {3, 3}, {3, 4}}}, // odd, even
        {{7, 5}, {{3, 4}, {2, 5}, {3, 5}}}, // odd, odd
        {{6, 4}, {{2, 3}, {2, 4}, {3, 4}}}, // even, even
        {{6, 5}, {{2, 4}, {3, 4}, {2, 5}}}, // even, odd
        {{0, 0}, {{-1, -1}, {-1, 0}, {0, 0}}},
        {{1, -1}, {{0, -2}, {-1, -1}, {0, -1}}}, // row -1 counts as odd
    };
    for (const auto& c : cases)
        EXPECT_EQ(List(CornerTiles(c.Corner)), c.Tiles) << c.Corner.X << "," << c.Corner.Y;
}

// In even rows the top vertex of a tile is corner 2 * col + 1, so the loop steps by two; in odd
// rows it would be 2 * col + 2. The order matters to CornerIsland, which takes the first land
// tile.
TEST(CornerTiles, TopVertexOfAnEvenRowTileListsTheTwoAboveFirst) {
    for (int col = 0; col < 9; ++col)
        for (int row = 0; row < 9; row += 2) {
            const auto tiles = CornerTiles({2 * col + 1, row});
            const auto above = TileNeighbours({col, row});
            EXPECT_EQ(tiles[0], above[0]);
            EXPECT_EQ(tiles[1], above[1]);
            EXPECT_EQ(tiles[2], (P{col, row}));
        }
}

// Finds the owners by brute force, asking each of the 121 tiles for its corners. They are gathered
// in sorted order already, so just the list from CornerTiles needs sorting.
TEST(CornerTiles, AreExactlyTheTilesThatHaveTheCorner) {
    for (P corner : PlayableCorners()) {
        std::vector<P> owners;
        for (P tile : AllTiles()) {
            const auto corners = TileCorners(tile);
            if (std::ranges::find(corners, corner) != corners.end())
                owners.push_back(tile);
        }
        auto tiles = List(CornerTiles(corner));
        std::ranges::sort(tiles);
        EXPECT_EQ(tiles, owners) << corner.X << "," << corner.Y;
    }
}

// The pair follows the order of CornerTiles(c1), so swapping the two corners may swap the tiles; a
// caller must not rely on which comes first without knowing the first corner.
TEST(SideTiles, AdjacentCornersAlwaysHaveTwoInTheOrderOfTheFirstCorner) {
    for (P c1 : PlayableCorners())
        for (P c2 : CornerNeighbours(c1)) {
            const auto first = CornerTiles(c1);
            const auto second = CornerTiles(c2);
            std::vector<P> shared;
            for (P t : first)
                if (std::ranges::find(second, t) != second.end())
                    shared.push_back(t);
            ASSERT_EQ(shared.size(), 2u) << c1.X << "," << c1.Y << " - " << c2.X << "," << c2.Y;
            EXPECT_EQ(List(SideTiles(c1, c2)), shared);
        }
}

TEST(SideTiles, ASideOfATileLiesBetweenThatTileAndItsNeighbour) {
    for (P tile : PlayableTiles()) {
        const auto sides = TileSides(tile);
        const auto neighbours = TileNeighbours(tile);
        // Side i (c_i, c_i+1) faces neighbour i: upper left, upper right, right, ...
        for (std::size_t i = 0; i < 6; ++i) {
            auto tiles = List(SideTiles(sides[i].Corner1, sides[i].Corner2));
            std::vector<P> expected{tile, neighbours[i]};
            std::ranges::sort(tiles);
            std::ranges::sort(expected);
            EXPECT_EQ(tiles, expected) << tile.X << "," << tile.Y << " side " << i;
        }
    }
}

// The result has two places whatever is found, and the unused ones at the end hold NoPoint.
// Corners (0, 0) and (2, 0) have just tile (0, 0) in common.
TEST(SideTiles, CornersThatAreNotNeighboursShareAtMostOneTile) {
    EXPECT_EQ(List(SideTiles({0, 0}, {2, 0})), (std::vector<P>{{0, 0}, NoPoint}));
    EXPECT_EQ(List(SideTiles({0, 0}, {10, 5})), (std::vector<P>{NoPoint, NoPoint}));
}

// Side i joins corner i to corner i + 1, and the last one closes the ring from corner 5 back to
// corner 0.
TEST(TileSides, JoinTheCornersInTurn) {
    const auto c = TileCorners({2, 3});
    const auto sides = TileSides({2, 3});
    const std::array<TSide, 6> expected{
        {{c[0], c[1]}, {c[1], c[2]}, {c[2], c[3]}, {c[3], c[4]}, {c[4], c[5]}, {c[5], c[0]}}};
    EXPECT_EQ(sides, expected);
}

// ---- relations that read the board ----

class BoardWithLand : public ::testing::Test {
protected:
    // The whole grid, border included, starts as sea. The two land tiles touch but carry different
    // island numbers, so a test can tell which tile an answer came from.
    void SetUp() override {
        for (TTile& t : Tiles.All())
            t = {.Kind = tkSea, .Number = 0, .Island = -1};
        Tiles[{2, 2}] = {.Kind = tkHills, .Number = 5, .Island = 3};
        Tiles[{3, 2}] = {.Kind = tkDesert, .Number = 0, .Island = 4};
        Tiles[{1, 2}].Harbor = hkWool;
        // These two harbors lie in columns -1 and 9, just outside the playable tiles, for the
        // links that must be refused.
        Tiles[{-1, 4}].Harbor = hkOre;
        Tiles[{9, 4}].Harbor = hkOre;
    }
    TTileGrid Tiles;
    TCornerGrid Corners;
};

// Side i faces neighbour i. Sides 0 and 5 face sea; side 2 faces (3, 2), a desert, which counts as
// land. A side with sea on both hands is no coast either.
TEST_F(BoardWithLand, CoastSidesHaveSeaOnExactlyOneSide) {
    const auto sides = TileSides({2, 2}); // neighbours: (1,1) (2,1) (3,2) (2,3) (1,3) (1,2)
    EXPECT_TRUE(IsCoastSide(Tiles, sides[0].Corner1, sides[0].Corner2));  // sea above
    EXPECT_FALSE(IsCoastSide(Tiles, sides[2].Corner1, sides[2].Corner2)); // land on both sides
    EXPECT_TRUE(IsCoastSide(Tiles, sides[5].Corner1, sides[5].Corner2));
    const auto seaSides = TileSides({6, 6});
    EXPECT_FALSE(IsCoastSide(Tiles, seaSides[0].Corner1, seaSides[0].Corner2));
}

TEST_F(BoardWithLand, CornerIslandIsTheFirstLandTilesIsland) {
    // Corner (6,2) is the upper right of (2,2) and the upper left of (3,2): the tiles are
    // (2,1) sea, (2,2) island 3, (3,2) island 4.
    ASSERT_EQ(List(CornerTiles({6, 2})), (std::vector<P>{{2, 1}, {2, 2}, {3, 2}}));
    // The sea tile comes first in the list and is skipped; of the two land tiles the earlier one
    // decides, so the answer is 3 and not 4.
    EXPECT_EQ(CornerIsland(Tiles, {6, 2}), 3);
    // (7,2) is the top of (3,2) only.
    EXPECT_EQ(CornerIsland(Tiles, {7, 2}), 4);
    EXPECT_EQ(CornerIsland(Tiles, {14, 7}), -1);
}

// The two border tiles do have a harbor and are refused for their place. Tile (2, 2) is playable
// but has no harbor, so it gives hkNone for another reason.
TEST_F(BoardWithLand, CornerHarborNeedsALinkIntoThePlayableTiles) {
    struct TCase {
        P Link;
        THarborKind Expected;
    };
    const TCase cases[] = {
        {{1, 2}, hkWool}, {NoPoint, hkNone}, {{-1, 4}, hkNone}, {{9, 4}, hkNone}, {{2, 2}, hkNone},
    };
    for (const auto& c : cases) {
        Corners[{4, 2}].HarborTile = c.Link;
        EXPECT_EQ(CornerHarbor(Tiles, Corners, {4, 2}), c.Expected) << c.Link.X << "," << c.Link.Y;
    }
}

// ---- route list ----

class RouteList : public ::testing::Test {
protected:
    // One piece belongs to seat 0, which must stay distinct from the -1 of a free side. A failed
    // ASSERT_TRUE here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(AddRoute(Routes, {1, 0}, {2, 0}, 3, false));
        ASSERT_TRUE(AddRoute(Routes, {2, 0}, {2, 1}, 5, true));
        ASSERT_TRUE(AddRoute(Routes, {4, 4}, {5, 4}, 0, false));
    }
    TRouteList Routes;
};

TEST_F(RouteList, AddedPiecesKeepTheirOrderAndCorners) {
    // The record lists the ship flag before the owner, whereas AddRoute takes the owner first.
    const TRouteList expected{
        {{1, 0}, {2, 0}, false, 3}, {{2, 0}, {2, 1}, true, 5}, {{4, 4}, {5, 4}, false, 0}};
    EXPECT_EQ(Routes, expected);
}

TEST_F(RouteList, FindsAPieceFromEitherEnd) {
    for (const auto& [c1, c2] : {std::pair<P, P>{{2, 0}, {2, 1}}, {{2, 1}, {2, 0}}}) {
        // The flag starts as the opposite of the expected value, so the check shows that FindRoute
        // wrote it.
        bool isShip = false;
        EXPECT_EQ(FindRoute(Routes, c1, c2, &isShip), 5);
        EXPECT_TRUE(isShip);
        EXPECT_EQ(FindRouteIndex(Routes, c1, c2), 1);
    }
    bool isShip = true;
    EXPECT_EQ(FindRoute(Routes, {2, 0}, {1, 0}, &isShip), 3);
    EXPECT_FALSE(isShip);
}

TEST_F(RouteList, AFreeSideIsMinusOneAndLeavesTheOutputAlone) {
    bool isShip = true;
    EXPECT_EQ(FindRoute(Routes, {1, 0}, {1, -1}, &isShip), -1);
    EXPECT_TRUE(isShip);
    EXPECT_EQ(FindRouteIndex(Routes, {1, 0}, {1, -1}), -1);
    // Both corners occur in the list, but in different pieces: a match needs both ends in the same
    // piece. The output pointer may be left out.
    EXPECT_EQ(FindRoute(Routes, {1, 0}, {2, 1}), -1);
}

// A side is occupied whichever way round it is named and whoever asks. The first call reverses the
// ship's corners and brings another owner; the second repeats a road exactly.
TEST_F(RouteList, AnOccupiedSideTakesNoSecondPiece) {
    const TRouteList before = Routes;
    EXPECT_FALSE(AddRoute(Routes, {2, 1}, {2, 0}, 7, false));
    EXPECT_FALSE(AddRoute(Routes, {1, 0}, {2, 0}, 3, false));
    EXPECT_EQ(Routes, before);
}

TEST_F(RouteList, RemovingTakesOnlyTheMatchingPiece) {
    RemoveRoute(Routes, {2, 1}, {2, 0});
    EXPECT_EQ(Routes.size(), 2u);
    EXPECT_EQ(FindRoute(Routes, {2, 0}, {2, 1}), -1);
    // The piece behind the removed one has moved from index 2 to 1, so an index kept across a
    // removal may name another piece or lie past the end.
    EXPECT_EQ(FindRouteIndex(Routes, {4, 4}, {5, 4}), 1);

    const TRouteList before = Routes;
    RemoveRoute(Routes, {9, 9}, {10, 9});
    EXPECT_EQ(Routes, before);

    ClearRoutes(Routes);
    EXPECT_TRUE(Routes.empty());
    EXPECT_TRUE(AddRoute(Routes, {2, 1}, {2, 0}, 1, false));
}

// ---- pixels ----

TEST(BoardPixels, TileBoxesShiftOddRowsByHalfATile) {
    // A tile is 56 by 68 pixels and rows are 51 apart, so they overlap by 17. Odd rows start 28
    // further right: (8, 7) has its left edge at 8 * 56 + 28 = 476 and its top at 7 * 51 = 357.
    // The centre is the origin plus (28, 34).
    struct TCase {
        P Tile, Origin, Centre;
        TRect Rect;
    };
    const TCase cases[] = {
        {{0, 0}, {0, 0}, {28, 34}, {0, 0, 56, 68}},
        {{0, 1}, {28, 51}, {56, 85}, {28, 51, 84, 119}},
        {{3, 2}, {168, 102}, {196, 136}, {168, 102, 224, 170}},
        {{8, 8}, {448, 408}, {476, 442}, {448, 408, 504, 476}},
        {{8, 7}, {476, 357}, {504, 391}, {476, 357, 532, 425}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TileOrigin(c.Tile), c.Origin);
        EXPECT_EQ(TileCentre(c.Tile), c.Centre);
        EXPECT_EQ(TileRect(c.Tile), c.Rect);
    }
}

TEST(BoardPixels, CornersOfTheFirstTile) {
    std::vector<P> pixels;
    for (P corner : TileCorners({0, 0}))
        pixels.push_back(CornerPixel(corner));
    EXPECT_EQ(pixels, (std::vector<P>{{0, 17}, {28, 0}, {56, 17}, {56, 51}, {28, 68}, {0, 51}}));
}

TEST(BoardPixels, EveryCornerLiesOnItsTilesHexagon) {
    // Upper left, top, upper right, lower right, bottom, lower left relative to the tile's origin.
    const std::array<P, 6> offsets{{{0, 17}, {28, 0}, {56, 17}, {56, 51}, {28, 68}, {0, 51}}};
    // An inner corner belongs to three tiles, so this also shows that they place it at the same
    // pixel.
    for (P tile : PlayableTiles()) {
        const auto corners = TileCorners(tile);
        const P o = TileOrigin(tile);
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(CornerPixel(corners[i]), (P{o.X + offsets[i].X, o.Y + offsets[i].Y}))
                << tile.X << "," << tile.Y << " corner " << i;
    }
}

// The walk starts at corner 1, the top, not at corner 0. It has seven points because the first is
// repeated at the end to close the line.
TEST(BoardPixels, OutlineWalksTheCornersFromTheTop) {
    EXPECT_EQ(List(TileOutline({0, 0})),
              (std::vector<P>{{28, 0}, {56, 17}, {56, 51}, {28, 68}, {0, 51}, {0, 17}, {28, 0}}));
    for (P tile : PlayableTiles()) {
        const auto c = TileCorners(tile);
        const std::vector<P> expected{CornerPixel(c[1]), CornerPixel(c[2]), CornerPixel(c[3]),
                                      CornerPixel(c[4]), CornerPixel(c[5]), CornerPixel(c[0]),
                                      CornerPixel(c[1])};
        EXPECT_EQ(List(TileOutline(tile)), expected) << tile.X << "," << tile.Y;
    }
}

// Tile (8, 7) reaches furthest right, to 476 + 56 = 532, and row 8 furthest down, to 8 * 51 + 68 =
// 476. The picture must be at least that large.
TEST(BoardPixels, PlayableTilesFitTheBoardPicture) {
    for (P tile : PlayableTiles()) {
        const TRect r = TileRect(tile);
        EXPECT_GE(r.Left, 0);
        EXPECT_GE(r.Top, 0);
        EXPECT_LE(r.Right, BoardPixelWidth);
        EXPECT_LE(r.Bottom, BoardPixelHeight);
    }
}

TEST(PixelToTile, TileCentresNameTheirTile) {
    for (P tile : PlayableTiles())
        EXPECT_EQ(PixelToTile(TileCentre(tile)), tile);
}

// The estimate works with rectangles, not hexagons. A row is 51 pixels high, and a column begins
// two pixels left of its tile's box: at 54 for tile (1, 0) and at 138 for tile (2, 1). The result
// is not limited to playable tiles, as (10, 10) shows.
TEST(PixelToTile, ColumnsFollowTheRowShift) {
    struct TCase {
        P Pixel, Tile;
    };
    const TCase cases[] = {
        {{0, 0}, {0, 0}},    {{53, 50}, {0, 0}},   {{54, 50}, {1, 0}},     {{55, 51}, {0, 1}},
        {{26, 60}, {0, 1}},  {{110, 60}, {1, 1}},  {{111, 60}, {1, 1}},    {{137, 60}, {1, 1}},
        {{138, 60}, {2, 1}}, {{300, 250}, {5, 4}}, {{595, 531}, {10, 10}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PixelToTile(c.Pixel), c.Tile) << c.Pixel.X << "," << c.Pixel.Y;
}

// The nearest other corner is 28 pixels across and 17 down, about 33 away. That is beyond the
// catch radius, so the second place holds NoPoint.
TEST(PixelToCorners, AimingAtACornerFindsItAlone) {
    for (P tile : PlayableTiles())
        for (P corner : TileCorners(tile)) {
            const P pixel = CornerPixel(corner);
            const auto estimated = TileCorners(PixelToTile(pixel));
            if (std::ranges::find(estimated, corner) == estimated.end())
                continue; // the estimate named a tile without this corner
            EXPECT_EQ(List(PixelToCorners(pixel)), (std::vector<P>{corner, NoPoint}))
                << corner.X << "," << corner.Y;
        }
}

TEST(PixelToCorners, TheCatchRadiusIs27PixelsExclusive) {
    // The top vertex of tile (0, 0) is at (28, 0); every other corner is farther than 27 pixels.
    EXPECT_EQ(List(PixelToCorners({28, 26})), (std::vector<P>{{1, 0}, NoPoint}));
    // Here the squared distance is exactly 27 * 27 = 729, so the comparison must be strict to
    // leave the corner out.
    EXPECT_EQ(List(PixelToCorners({28, 27})), (std::vector<P>{NoPoint, NoPoint}));
    EXPECT_EQ(List(PixelToCorners({28, 34})), (std::vector<P>{NoPoint, NoPoint})); // the centre
}

TEST(PixelToCorners, TheMiddleOfASideFindsBothEnds) {
    // Point (14, 8) has a squared distance of 196 + 81 = 277 to corner (0, 0) and 196 + 64 = 260
    // to (1, 0), both below 729.
    EXPECT_EQ(List(PixelToCorners({14, 8})), (std::vector<P>{{0, 0}, {1, 0}}));
    EXPECT_EQ(List(PixelToCorners({56, 34})), (std::vector<P>{{2, 0}, {2, 1}}));

    int checked = 0;
    for (P tile : PlayableTiles())
        for (const TSide& side : TileSides(tile)) {
            const P a = CornerPixel(side.Corner1);
            const P b = CornerPixel(side.Corner2);
            const P middle{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
            ASSERT_LT(SquaredDistance(middle, a), 729);
            ASSERT_LT(SquaredDistance(middle, b), 729);
            const auto estimated = TileCorners(PixelToTile(middle));
            const auto has = [&](P c) { return std::ranges::find(estimated, c) != estimated.end(); };
            if (!has(side.Corner1) || !has(side.Corner2))
                continue; // the estimate named a tile on the far side of the zig-zag
            auto found = List(PixelToCorners(middle));
            std::vector<P> ends{side.Corner1, side.Corner2};
            std::ranges::sort(found);
            std::ranges::sort(ends);
            EXPECT_EQ(found, ends) << tile.X << "," << tile.Y;
            ++checked;
        }
    // Sides may be skipped in the loop, so this makes sure that more than half of the 486 were
    // really compared.
    EXPECT_GT(checked, 81 * 3);
}

// ---- grids and records ----

TEST(BoardGrids, IndexFromMinusOneColumnMajor) {
    // The index is (X + 1) * height + Y + 1, with 11 rows for tiles and 12 for corners: tile (9,
    // 9) gives 10 * 11 + 10 = 120 and corner (20, 10) gives 21 * 12 + 11 = 263.
    EXPECT_EQ(TTileGrid::Size, 121);
    EXPECT_EQ(TCornerGrid::Size, 264);
    EXPECT_EQ(TTileGrid::IndexOf({-1, -1}), 0);
    EXPECT_EQ(TTileGrid::IndexOf({-1, 0}), 1);
    EXPECT_EQ(TTileGrid::IndexOf({0, -1}), 11);
    EXPECT_EQ(TTileGrid::IndexOf({9, 9}), 120);
    EXPECT_EQ(TCornerGrid::IndexOf({0, -1}), 12);
    EXPECT_EQ(TCornerGrid::IndexOf({20, 10}), 263);
    for (int i = 0; i < TCornerGrid::Size; ++i)
        EXPECT_EQ(TCornerGrid::IndexOf(TCornerGrid::PointAt(i)), i);

    TTileGrid tiles;
    tiles[{0, -1}].Island = 7;
    EXPECT_EQ(tiles.All()[11].Island, 7);
}

// Each coordinate has to be checked by itself. Tile (0, 10) would get index 11 + 11 = 22, which is
// within the array but belongs to (1, -1), so a check of the index alone would hand out the wrong
// tile.
TEST(BoardGrids, AccessOutsideTheGridThrows) {
    TTileGrid tiles;
    TCornerGrid corners;
    for (P p : {P{-2, 0}, P{10, 0}, P{0, -2}, P{0, 10}, P{-100, -100}})
        EXPECT_THROW(tiles[p], std::out_of_range) << p.X << "," << p.Y;
    for (P p : {P{-2, 0}, P{21, 0}, P{0, -2}, P{0, 11}})
        EXPECT_THROW(corners[p], std::out_of_range) << p.X << "," << p.Y;
    EXPECT_NO_THROW(tiles[(P{9, 9})]);
    EXPECT_NO_THROW(tiles[(P{-1, -1})]);
    EXPECT_NO_THROW(corners[(P{20, 10})]);
    EXPECT_NO_THROW(corners[(P{-1, -1})]);
}

// Thanks to the border, code may read the neighbours of a playable place without a range check,
// although access outside the grids throws.
TEST(BoardGrids, NeighboursOfPlayablePlacesStayInsideTheGrids) {
    for (P tile : PlayableTiles())
        for (P n : TileNeighbours(tile))
            EXPECT_TRUE(TTileGrid::Contains(n));
    for (P corner : PlayableCorners()) {
        for (P n : CornerNeighbours(corner))
            EXPECT_TRUE(TCornerGrid::Contains(n));
        for (P t : CornerTiles(corner))
            EXPECT_TRUE(TTileGrid::Contains(t));
    }
}

// Each field takes one byte, and -1 is stored as 255. The numbers of the tile and harbor kinds are
// part of the format, so renumbering those enumerators would change the bytes.
TEST(TileRecord, SevenBytesInFieldOrder) {
    struct TCase {
        TTile Tile;
        std::array<std::uint8_t, 7> Bytes;
    };
    const TCase cases[] = {
        {{tkForest, 16 | 5, -1, hkRandom, true, false, true}, {6, 21, 255, 7, 1, 0, 1}},
        {{tkRandom, 1, 9, hkNone, false, true, false}, {0, 1, 9, 0, 0, 1, 0}},
        {{tkMountains, 12, 0, hkOre, true, true, true}, {8, 12, 0, 6, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeRecord(c.Tile), c.Bytes);
        EXPECT_EQ(DecodeRecord<TTile>(c.Bytes), c.Tile);
    }
}

// The sizes are 1 + 1 + 1 + 4 + 4 + 1 + 1 + 1 = 14. The four different bytes of 0x01020304 make
// the order visible, 4, 3, 2, 1, and -2 becomes FE FF FF FF. The reserved byte must survive the
// round trip as well.
TEST(CornerRecord, FourteenBytesLittleEndian) {
    const TCorner corner{.Piece = cpKnight2Active,
                         .Owner = -1,
                         .Reserved = 0x5A,
                         .HarborTile = {0x01020304, -2},
                         .KnightSlot = 4,
                         .Walls = true,
                         .Sabotaged = true};
    const std::array<std::uint8_t, 14> bytes{12, 255, 0x5A, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 4, 1, 1};
    EXPECT_EQ(EncodeRecord(corner), bytes);
    EXPECT_EQ(DecodeRecord<TCorner>(bytes), corner);

    // A default corner is not all zeros: its owner and both coordinates of its harbor link are -1,
    // which makes nine bytes of 255.
    const TCorner empty;
    EXPECT_EQ(EncodeRecord(empty),
              (std::array<std::uint8_t, 14>{0, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0}));
}

} // namespace
} // namespace kelvo
