// What a computer player reads off the board: the most yielding corner, where the robber hurts
// the opponents most and which road or ship leads towards a place to settle.

#include "bot/board_sense.h"

#include "rules/build_checks.h"
#include "support/board_fixture.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo::test {
namespace {

using bot::BestCorner;
using bot::BestRobberTile;
using bot::BestRoute;
using bot::CornerPips;

// Neighbouring tiles have the two ends of their common side in common; they come back in the order
// in which t1 lists them.
std::vector<TPoint> SharedCorners(TPoint t1, TPoint t2) {
    std::vector<TPoint> shared;
    for (const TPoint c : TileCorners(t1))
        if (std::ranges::count(TileCorners(t2), c) > 0)
            shared.push_back(c);
    return shared;
}

// Good only for comparing distances, which needs no square root.
int SquaredDistance(TPoint a, TPoint b) {
    return (a.X - b.X) * (a.X - b.X) + (a.Y - b.Y) * (a.Y - b.Y);
}

// The end of the side that p's network does not reach yet.
TPoint NewEnd(const TGame& game, const TSide& side, TPoint from) {
    // Corner1 counts as reached when it is the starting corner itself or when a route already
    // joins it to that corner; the other end is then the new one.
    return side.Corner1 == from || FindRoute(game.Routes, side.Corner1, from) >= 0 ? side.Corner2
                                                                                   : side.Corner1;
}

TEST(BoardSenseTest, TheBestCornerTouchesTheBestNumbersAndTiesGoToTheFirstInGridOrder) {
    TBoardFixture f;
    f.LandBlock(1, 1, 7, 7, tkForest);
    const TPoint six{4, 4};
    const TPoint eight = TileNeighbours(six)[0];
    f.Land(six, tkHills, 6).Land(eight, tkPlains, 8);
    const auto best = BestCorner(f.Game, [](TPoint) { return true; });
    ASSERT_TRUE(best);
    // A 6 and an 8 can each be thrown in five ways, so both shared corners yield ten and tie. The
    // smaller point is the one that comes first in grid order.
    EXPECT_EQ(*best, std::ranges::min(SharedCorners(six, eight)));
    EXPECT_EQ(CornerPips(f.Game, *best), 10);
    EXPECT_FALSE(BestCorner(f.Game, [](TPoint) { return false; }));
}

TEST(BoardSenseTest, TheRobberGoesWhereOpponentsLoseMostAndNeverOntoItsOwnBuildings) {
    TBoardFixture f(3);
    f.LandBlock(0, 0, 8, 8, tkForest);
    const TPoint mine{2, 2}, settled{4, 4}, cityTile{6, 6};
    f.Land(mine, tkPlains, 8).Land(settled, tkHills, 6).Land(cityTile, tkMeadow, 5);
    // Bert's city on the 8 would cost him ten, five ways times two, more than he or Cleo loses on
    // any other tile. Only Anna's settlement on the same tile rules it out, so the test fails if
    // her own buildings are ignored.
    f.Settlement(TileCorners(mine)[0], Anna).City(TileCorners(mine)[3], Bert);
    f.Settlement(TileCorners(settled)[0], Bert);
    f.City(TileCorners(cityTile)[0], 2);
    // Five for Bert's settlement on the 6, eight for Cleo's city on the 5.
    EXPECT_EQ(BestRobberTile(f.Game, Anna), cityTile);
}

TEST(BoardSenseTest, ARoadHeadsForTheYieldingLandAndAShipCrossesTheSeaWhenNoRoadLeadsThere) {
    for (const bool island : {false, true}) {
        TBoardFixture f;
        f.Game.GameRules.ShipsAllowed = true;
        const TPoint home{2, 4};
        const TPoint rich{6, 4};
        if (island)
            f.Land(home, tkForest).Land(rich, tkHills, 8, 1).Land(TileNeighbours(rich)[0], tkPlains, 6, 1);
        else
            f.LandBlock(1, 1, 7, 7, tkForest)
                .Land(rich, tkHills, 8)
                .Land(TileNeighbours(rich)[0], tkPlains, 6);
        const TPoint start = TileCorners(home)[1];
        f.Settlement(start, Anna);
        // The rules decide which sides are open to Anna. Passing NoResources keeps payment out of
        // it, so her empty hand does not turn every side down.
        const auto road = BestRoute(f.Game, Anna, false, [&](TPoint a, TPoint b) {
            return ValidateRoad(f.Game, Anna, a, b, NoResources).Accepted();
        });
        const auto ship = BestRoute(f.Game, Anna, true, [&](TPoint a, TPoint b) {
            return ValidateShip(f.Game, Anna, a, b, NoResources).Accepted();
        });
        // Corners and tiles are numbered in different grids, so both are turned into pixels before
        // they are compared. The new end must lie strictly closer to the rich tile than the
        // settlement does.
        const auto nearer = [&](const TSide& side) {
            return SquaredDistance(CornerPixel(NewEnd(f.Game, side, start)), TileCentre(rich)) <
                   SquaredDistance(CornerPixel(start), TileCentre(rich));
        };
        // The ship is asked for in both rounds but judged only here, where the sea separates the
        // two pieces of land.
        if (island) {
            EXPECT_FALSE(road) << "no free place on the home island yields anything";
            ASSERT_TRUE(ship);
            EXPECT_TRUE(nearer(*ship));
        } else {
            ASSERT_TRUE(road);
            EXPECT_TRUE(nearer(*road));
        }
    }
}

} // namespace
} // namespace kelvo::test
