/*
 * Checks the game's longest-route measure, the bonus that follows from it and the final scores.
 * Small hand-laid networks pin down each rule with a length that can be counted on the board:
 * where roads and ships join, what cuts a route, where one may start. Generated networks then go
 * through both the game's functions and their namesakes in the reference namespace, which must
 * give equal results. In this namespace an unqualified RouteLength, WalkRoute or IsRouteStart is
 * the game's own.
 */
#include "rules/routes.h"

#include "route_networks.h"
#include "route_reference.h"
#include "support/board_fixture.h"
#include "support/effect.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::Shown;

using test::TBoardFixture;

using test::Anna;
using test::Bert;
using test::Cleo;

// Corners (a, b) and (a + 1, b) are always neighbours: a line of pieces along a row of corners.
void Line(TBoardFixture& f, int owner, TPoint from, int count, bool ships = false) {
    // The line touches count + 1 corners: three pieces from (4, 2) end at (7, 2), which is where
    // the tests below place whatever should join or cut.
    for (int i = 0; i < count; ++i) {
        const TPoint a{from.X + i, from.Y};
        const TPoint b{from.X + i + 1, from.Y};
        ships ? f.Ship(a, b, owner) : f.Road(a, b, owner);
    }
}

// The six sides of a tile.
void Ring(TBoardFixture& f, int owner, TPoint tile) {
    for (const TSide& side : TileSides(tile))
        f.Road(side.Corner1, side.Corner2, owner);
}

TEST(RouteLength, StraightLineFromASettlement) {
    // Four and five lie on either side of the bonus limit, so the same board shows the length
    // growing by one and the award switching on.
    for (int roads : {4, 5}) {
        TBoardFixture f;
        // The settlement is not entered as a set-up corner. The route can start here because a
        // single road ends at this corner.
        f.Settlement({4, 2}, Anna);
        Line(f, Anna, {4, 2}, roads);
        EXPECT_EQ(RouteLength(f.Game, Anna), roads);
        Shown(f.Game, AwardLongestRoute(f.Game));
        EXPECT_EQ(f.Game.Player(Anna).HasLongestRoute, roads >= 5) << roads << " roads";
    }
}

TEST(RouteLength, RoadsAndShipsJoinOnlyAtTheOwnersBuilding) {
    struct TCase {
        const char* Name;
        TCornerPiece Piece;
        int Owner;
        int Expected;
    } const cases[] = {
        {"own settlement", cpSettlement, Anna, 6},
        {"own city", cpCity, Anna, 6},
        {"own metropolis", cpTradeMetropolis, Anna, 6},
        {"empty corner", cpNothing, -1, 3},
        {"another player's settlement", cpSettlement, Bert, 3},
        {"own knight", cpKnight1, Anna, 3},
    };
    // Three roads run from (4, 2) to (7, 2) and three ships from there to (10, 2). A join gives 3
    // + 3 = 6; otherwise the longer part alone counts, which is 3.
    for (const TCase& c : cases) {
        TBoardFixture f;
        Line(f, Anna, {4, 2}, 3);
        Line(f, Anna, {7, 2}, 3, true);
        f.Piece({7, 2}, c.Owner, c.Piece);
        EXPECT_EQ(RouteLength(f.Game, Anna), c.Expected) << c.Name;
    }
}

TEST(RouteLength, ShipsJoinShipsAtAnEmptyCorner) {
    TBoardFixture f;
    Line(f, Anna, {4, 2}, 6, true);
    EXPECT_EQ(RouteLength(f.Game, Anna), 6);
}

TEST(RouteLength, EnemyKnightsAlwaysCutEnemyBuildingsOnlyByTheRule) {
    struct TCase {
        const char* Name;
        bool Knight;
        bool EnemyBreaksRoute;
        int Expected;
    } const cases[] = {
        {"knight, rule off", true, false, 3},
        {"knight, rule on", true, true, 3},
        {"settlement, rule off", false, false, 6},
        {"settlement, rule on", false, true, 3},
    };
    // The six roads run from (4, 2) to (10, 2), so a cut at (7, 2) leaves two halves of three.
    // Uncut, the enemy piece is passed through and all six count.
    for (const TCase& c : cases) {
        TBoardFixture f;
        f.Game.GameRules.EnemyBreaksRoute = c.EnemyBreaksRoute;
        Line(f, Anna, {4, 2}, 6);
        c.Knight ? f.Knight({7, 2}, Bert, 3, false) : f.Settlement({7, 2}, Bert);
        EXPECT_EQ(RouteLength(f.Game, Anna), c.Expected) << c.Name;
    }
}

TEST(RouteLength, AClosedLoopIsMeasuredOnlyFromASetupCornerOrACut) {
    const TPoint tile{3, 2};
    const TPoint corner = TileCorners(tile)[0];
    {
        TBoardFixture f;
        Ring(f, Anna, tile);
        // Each corner of the ring has two roads of one player and none of them is blocked, so no
        // corner qualifies as a start. The length is then 0 although six roads lie there.
        f.Settlement(corner, Anna);
        EXPECT_EQ(RouteLength(f.Game, Anna), 0) << "own settlement, not a set-up corner";
        // The second set-up corner is used here, and the first one in ASetupCornerAlwaysStarts, so
        // both entries are covered.
        f.Game.Player(Anna).SetupCorners[1] = corner;
        EXPECT_EQ(RouteLength(f.Game, Anna), 6) << "set-up settlement";
    }
    {
        TBoardFixture f;
        Ring(f, Anna, tile);
        // At a blocked corner one road is enough for a start, and two meet here. The walk leaves
        // the knight, goes round all six sides and ends where it began, with no piece left to
        // take.
        f.Knight(corner, Bert, 1, true);
        EXPECT_EQ(RouteLength(f.Game, Anna), 6) << "an enemy knight opens the ring where it stands";
    }
}

TEST(RouteLength, ABranchMeasuresTheLongestTrailThroughIt) {
    // Three arms of 3, 2 and 1 roads meet at (7, 2); its third neighbour is (7, 1).
    TBoardFixture f;
    // The line ends at (9, 2), so (7, 2) has three roads on one side and two on the other. With
    // the branch there are six pieces, but a trail can use just two of the arms, at best 3 + 2 =
    // 5.
    Line(f, Anna, {4, 2}, 5);
    f.Road({7, 2}, {7, 1}, Anna);
    EXPECT_EQ(RouteLength(f.Game, Anna), 5);
}

TEST(RouteLength, CountsOnlyThePlayersOwnPieces) {
    TBoardFixture f(3);
    // The three lines touch end to end at (6, 2) and (10, 2). A measure that ignored the owner
    // would run through and find 2 + 4 + 1 = 7.
    Line(f, Anna, {4, 2}, 2);
    Line(f, Bert, {6, 2}, 4);
    Line(f, Cleo, {10, 2}, 1);
    EXPECT_EQ(RouteLength(f.Game, Anna), 2);
    EXPECT_EQ(RouteLength(f.Game, Bert), 4);
    EXPECT_EQ(RouteLength(f.Game, Cleo), 1);
}

TEST(IsRouteStart, FollowsTheCountsAtTheCorner) {
    struct TCase {
        const char* Name;
        int Roads;
        int Ships;
        TCornerPiece Piece;
        int Owner;
        bool RoadStart;
        bool ShipStart;
    } const cases[] = {
        {"end of a road", 1, 0, cpNothing, -1, true, false},
        {"middle of a road", 2, 0, cpNothing, -1, false, false},
        {"road meets ship at an empty corner", 1, 1, cpNothing, -1, true, true},
        {"road meets ship at own settlement", 1, 1, cpSettlement, Anna, false, false},
        {"two roads at an enemy knight", 2, 0, cpKnight2, Bert, true, false},
        {"road and two ships at an enemy knight", 1, 2, cpKnight1, Bert, true, true},
    };
    // The first neighbours get the roads and the next ones the ships. A corner has three
    // neighbours, so Roads + Ships must not exceed three, which the last case uses up.
    for (const TCase& c : cases) {
        TBoardFixture f;
        const TPoint corner{7, 2};
        const auto sides = CornerNeighbours(corner);
        for (int i = 0; i < c.Roads + c.Ships; ++i)
            i < c.Roads ? f.Road(corner, sides[static_cast<std::size_t>(i)], Anna)
                        : f.Ship(corner, sides[static_cast<std::size_t>(i)], Anna);
        f.Piece(corner, c.Owner, c.Piece);
        // A knight blocks through its KnightSlot and not through its piece value, so the slot must
        // be non-zero for the two knight cases. The comparison relies on the knights coming after
        // the buildings in TCornerPiece.
        if (c.Piece >= cpKnight1)
            f.Game.Corners[corner].KnightSlot = 1;
        EXPECT_EQ(IsRouteStart(f.Game, Anna, corner, false), c.RoadStart) << c.Name;
        EXPECT_EQ(IsRouteStart(f.Game, Anna, corner, true), c.ShipStart) << c.Name;
    }
}

TEST(IsRouteStart, ASetupCornerAlwaysStarts) {
    TBoardFixture f;
    // No piece lies on this board, so the counts at the corner are all zero and the set-up entry
    // alone decides. It counts for its own player only, hence the refusal for Bert.
    f.Game.Player(Anna).SetupCorners[0] = {7, 2};
    EXPECT_TRUE(IsRouteStart(f.Game, Anna, {7, 2}, false));
    EXPECT_TRUE(IsRouteStart(f.Game, Anna, {7, 2}, true));
    EXPECT_FALSE(IsRouteStart(f.Game, Bert, {7, 2}, false));
}

TEST(WalkRoute, ContinuesFromTheFarCornerWithoutTheWalkedPiece) {
    TBoardFixture f;
    Line(f, Anna, {4, 2}, 4);
    const TRoutePiece first = f.Game.Routes.front();
    // The corner passed in is the one the walk arrives at, so it sets the direction. From (5, 2)
    // three more roads follow, 1 + 3 = 4; from (4, 2) nothing is left but the walked piece itself,
    // which gives 1.
    EXPECT_EQ(WalkRoute(f.Game, Anna, first.Corner2, first, f.Game.Routes), 4);
    EXPECT_EQ(WalkRoute(f.Game, Anna, first.Corner1, first, f.Game.Routes), 1);
    // A ship arriving at an empty corner does not continue on roads.
    const TRoutePiece ship{{3, 2}, {4, 2}, true, Anna};
    // The ship is not in the list of pieces that is passed along, yet it counts: the walked piece
    // always adds its own 1.
    EXPECT_EQ(WalkRoute(f.Game, Anna, {4, 2}, ship, f.Game.Routes), 1);
}

// One board before the award and what must hold after it. Sound is true just where the bonus goes
// to a new holder; losing it to nobody stays silent.
struct TAwardCase {
    const char* Name;
    int PreviousHolder; // -1: nobody
    int AnnaRoads;
    int BertRoads;
    int Holder; // -1: nobody
    bool Sound;
};

// The trailing underscore keeps the class name apart from the function AwardLongestRoute, and the
// suite apart from the plain tests below, since GoogleTest does not let TEST and TEST_P share a
// suite.
class AwardLongestRoute_ : public testing::TestWithParam<TAwardCase> {};

TEST_P(AwardLongestRoute_, MovesTheBonus) {
    const TAwardCase& c = GetParam();
    TBoardFixture f;
    // Rows 1 and 5 keep the two networks from touching, so each length is simply the number of
    // roads laid.
    Line(f, Anna, {0, 1}, c.AnnaRoads);
    Line(f, Bert, {0, 5}, c.BertRoads);
    if (c.PreviousHolder >= 0)
        f.Game.Player(c.PreviousHolder).SetHasLongestRoute(true);
    Shown(f.Game, AwardLongestRoute(f.Game));
    for (int seat : {Anna, Bert}) {
        const TPlayer& player = f.Game.Player(seat);
        EXPECT_EQ(player.HasLongestRoute, seat == c.Holder) << player.PlayerName;
        // Nothing else on this board earns points, so the score is the bonus of 2 or nothing. A
        // former holder must therefore be back at 0.
        EXPECT_EQ(player.Score, seat == c.Holder ? 2 : 0) << player.PlayerName;
    }
    // The measured length is stored for both players, whoever holds the bonus and even when it is
    // too short to earn it.
    EXPECT_EQ(f.Game.Player(Anna).LongestRoute, c.AnnaRoads);
    EXPECT_EQ(f.Game.Player(Bert).LongestRoute, c.BertRoads);
    EXPECT_EQ(std::ranges::count(f.Ui.Sounds, soLongestRoute), c.Sound ? 1 : 0);
}

// Together the cases fix the rule: at least five roads, and strictly more than the others to take
// the bonus. At 6 to 6 a holder keeps it and without a holder nobody gets it, while 7 against 6
// moves it.
INSTANTIATE_TEST_SUITE_P(
    Routes, AwardLongestRoute_,
    testing::Values(TAwardCase{"four roads earn nothing", -1, 4, 0, -1, false},
                    TAwardCase{"five roads earn the bonus", -1, 5, 0, Anna, true},
                    TAwardCase{"a tie with no holder gives it to nobody", -1, 6, 6, -1, false},
                    TAwardCase{"the holder keeps it in a tie", Anna, 6, 6, Anna, false},
                    TAwardCase{"a longer route takes it", Anna, 6, 7, Bert, true},
                    TAwardCase{"the holder keeps it while longest", Anna, 7, 6, Anna, false},
                    TAwardCase{"the holder loses it below five", Anna, 4, 3, -1, false},
                    TAwardCase{"a holder at five is overtaken by seven", Anna, 5, 7, Bert, true}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter's name and needs
        // each name to be unique, so two cases must not differ in punctuation alone. "four roads
        // earn nothing" becomes four_roads_earn_nothing.
        std::string name = info.param.Name;
        std::ranges::replace_if(
            name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

TEST(AwardLongestRoute, ATiedHolderWhoseRouteShrankLosesIt) {
    TBoardFixture f(3);
    // Holding the bonus helps only a player who is among the longest. Anna has 5 against 6 and 6,
    // so she loses it, and as Bert and Cleo tie without either holding it, it goes to nobody.
    Line(f, Anna, {0, 1}, 5);
    Line(f, Bert, {0, 5}, 6);
    Line(f, Cleo, {0, 8}, 6);
    f.Game.Player(Anna).SetHasLongestRoute(true);
    Shown(f.Game, AwardLongestRoute(f.Game));
    for (int seat : {Anna, Bert, Cleo})
        EXPECT_FALSE(f.Game.Player(seat).HasLongestRoute) << seat;
    EXPECT_EQ(f.Game.Player(Anna).Score, 0);
}

TEST(ComputeFinalScores, RelativeToTheAverageInPerCent) {
    struct TCase {
        std::vector<int> Scores;
        std::vector<int> Expected;
    } const cases[] = {
        {{12, 6, 6}, {150, 75, 75}},
        {{10, 5}, {133, 67}}, // 133.33 and 66.67
        {{3, 1}, {150, 50}},  // exactly 150.5 is cut to 150
        {{7, 7, 7, 7}, {100, 100, 100, 100}},
        {{0, 0}, {0, 0}}, // no average to compare with
    };
    // A final score is the score as a percentage of the average over all seats. For 12, 6 and 6
    // the average is 24 / 3 = 8, which gives 150, 75 and 75. With all scores at zero there is
    // nothing to divide by and the results stay 0.
    for (const TCase& c : cases) {
        // The fixture gets exactly one seat per score; a further seat would lower the average.
        TBoardFixture f(static_cast<int>(c.Scores.size()));
        for (std::size_t i = 0; i < c.Scores.size(); ++i)
            f.Game.Players[i].Score = c.Scores[i];
        ComputeFinalScores(f.Game);
        for (std::size_t i = 0; i < c.Scores.size(); ++i)
            EXPECT_EQ(f.Game.Players[i].FinalScore, c.Expected[i])
                << "player " << i << " of case " << c.Scores[0];
    }
}

// The fast measure against the literal one, on many generated networks: every player's route, the
// walk from every piece in both directions, and the start test at every corner.
void ExpectAgreement(const TGame& game, const test::TCornerArea& area, const std::string& where) {
    // A failed ASSERT leaves only this function, which must return void for that. The calling test
    // goes on with its next round, so one run can report several differing networks.
    for (int p = 0; p < static_cast<int>(game.Players.size()); ++p) {
        ASSERT_EQ(RouteLength(game, p), reference::RouteLength(game, p)) << where << " player " << p;
        TRouteList mine;
        std::ranges::copy_if(game.Routes, std::back_inserter(mine),
                             [&](const TRoutePiece& r) { return r.Owner == p; });
        // These walks also begin at corners that are no start, which RouteLength would not try, so
        // a difference hidden by the maximum still shows.
        for (const TRoutePiece& piece : mine) {
            ASSERT_EQ(WalkRoute(game, p, piece.Corner2, piece, mine),
                      reference::WalkRoute(game, p, piece.Corner2, piece, mine))
                << where << " player " << p;
            ASSERT_EQ(WalkRoute(game, p, piece.Corner1, piece, mine),
                      reference::WalkRoute(game, p, piece.Corner1, piece, mine))
                << where << " player " << p;
        }
        // Both bounds are included, and corners without any piece are tested as well.
        for (int x = area.Left; x <= area.Right; ++x)
            for (int y = area.Top; y <= area.Bottom; ++y)
                for (bool ships : {false, true})
                    ASSERT_EQ(IsRouteStart(game, p, {x, y}, ships),
                              reference::IsRouteStart(game, p, {x, y}, ships))
                        << where << " player " << p << " corner " << x << "," << y;
    }
}

TEST(RouteLength, AgreesWithTheLiteralMeasureOnGeneratedNetworks) {
    // The fixed seed gives the same networks on every run, so the round number in a failure
    // message is enough to find the network again. Adding or removing a random draw changes
    // everything after it.
    TRandom random(20261215);
    for (int round = 0; round < 400; ++round) {
        const int players = 2 + random.Uniform(3);
        TBoardFixture f(players);
        // The rule alternates every round and the kind of growth has a period of three, so each
        // combination of the two comes up within six rounds.
        f.Game.GameRules.EnemyBreaksRoute = round % 2 == 1;
        // Small areas give dense, looping networks; larger ones long, sparse ones.
        const int width = 4 + random.Uniform(6);
        const int height = 2 + random.Uniform(4);
        const test::TCornerArea area{2, 1, 2 + width, 1 + height};
        // Every third round grows compact blobs of hexagons instead: the loopiest networks.
        const auto grow = round % 3 == 2 ? &test::GrowCompact : &test::GrowNetwork;
        for (int p = 0; p < players; ++p) {
            const TPoint start = area.Random(random);
            // The budget of 4 to 17 pieces is split at random between roads and ships, and either
            // share may be zero. Both kinds grow from the same start corner, which gives them a
            // place to meet.
            const int budget = 4 + random.Uniform(14);
            const int roads = random.Uniform(budget + 1);
            grow(f.Game, random, p, start, roads, false, area);
            grow(f.Game, random, p, start, budget - roads, true, area);
        }
        for (int p = 0; p < players; ++p) {
            test::Occupy(f, random, p, p, random.Uniform(3), false);
            test::Occupy(f, random, p, random.Uniform(players), random.Uniform(3), false);
            test::Occupy(f, random, p, random.Uniform(players), random.Uniform(3), true);
            // About one set-up corner in three stays empty. The others may be any corner of the
            // area, with or without a piece of the player beside it.
            for (TPoint& setup : f.Game.Player(p).SetupCorners)
                setup = random.Uniform(3) == 0 ? NoPoint : area.Random(random);
        }
        ExpectAgreement(f.Game, area, "round " + std::to_string(round));
    }
}

TEST(RouteLength, AgreesWithTheLiteralMeasureInLateGames) {
    // Three seeds, each with the rule off and on, make six boards of four players. EXPECT lets
    // every player be compared even after a difference.
    for (std::uint64_t seed = 1; seed <= 3; ++seed)
        for (bool breaks : {false, true}) {
            TBoardFixture f(4);
            f.Game.GameRules.EnemyBreaksRoute = breaks;
            test::BuildLateGame(f, seed);
            for (int p = 0; p < 4; ++p)
                EXPECT_EQ(RouteLength(f.Game, p), reference::RouteLength(f.Game, p))
                    << "seed " << seed << " player " << p;
        }
}

TEST(RouteLength, MeasuresAPackedNetworkOfNinetySixPieces) {
    TBoardFixture f;
    test::BuildPackedNetwork(f);
    ASSERT_EQ(f.Game.Routes.size(), 96u);
    // Roads and ships each cover their blocks; the trail crosses at the settlements between them.
    const int length = RouteLength(f.Game, Anna);
    // No trail can exceed 96, as a piece is walked once at most. More than 48 means that over half
    // of all pieces lie on one trail.
    EXPECT_GT(length, 48);
    EXPECT_LE(length, 96);
}

} // namespace
} // namespace kelvo
