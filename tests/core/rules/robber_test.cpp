/*
 * Checks the robber's rules one decision at a time: where it or the pirate may go, who can be
 * robbed there, how many cards a seven costs and whether a seven moves the robber at all.
 * ValidateRobberPlace only judges and returns a refusal or a question, while MoveRobberOrPirate
 * changes the tiles. The victim lists depend on the pieces, the hands and the connection state, so
 * tests set these up before asking.
 */
#include "rules/robber.h"

#include "model/map_file.h"
#include "support/board_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelvo {
namespace {

using test::TBoardFixture;

// One card of kind 1, just enough to make a player worth robbing; slot 0 is no real kind.
constexpr TResourceCounts SomeCards{0, 1, 0, 0, 0, 0, 0, 0, 0};

// The board of the placement cases, Anna (seat 0) being the local player:
//   (2,2) forest, Bert's settlement; its corner (4,2) also touches the sea tile (1,1)
//   (3,2) desert, nobody
//   (4,4) plains, Bert's settlement
//   (5,5) meadow, only Cleo's knight
//   (6,6) hills, Anna's city and Bert's settlement
//   (7,7) face-down plains; (0,8) face-down sea; everything else visible sea
void BuildPlacementBoard(TBoardFixture& f) {
    f.Land({2, 2}, tkForest, 6).Land({3, 2}, tkDesert).Land({4, 4}, tkPlains, 5).Land({5, 5}, tkMeadow, 9);
    f.Land({6, 6}, tkHills, 10).Land({7, 7}, tkPlains, 4, 0, false);
    f.Game.Tiles[{0, 8}].Visible = false;
    f.Settlement({4, 2}, 1).Settlement({9, 4}, 1).Knight({11, 5}, 2, 1, true);
    f.City({14, 6}, 0).Settlement({14, 7}, 1);
}

// The defaults describe a placement that is accepted without a question, with no robber, pirate or
// chase set. Rows use designated initialisers, which must follow the order of these fields, so
// moving a field can break the rows that name it.
struct TPlacementCase {
    const char* Name;
    TPoint Tile;
    bool ShipsAllowed = true;
    bool MustMoveRobber = true;
    TPoint Robber = NoPoint;
    TPoint Pirate = NoPoint;
    TPoint ChaseCorner = NoPoint;
    bool Accepted = true;
    const char* Message = "";
    const char* Question = "";
    bool ErrorSound = false;
};

class RobberPlaceTest : public testing::TestWithParam<TPlacementCase> {};

TEST_P(RobberPlaceTest, FollowsTheStepsInOrder) {
    const TPlacementCase& c = GetParam();
    TBoardFixture f(3);
    BuildPlacementBoard(f);
    TGame& game = f.Game;
    game.GameRules.ShipsAllowed = c.ShipsAllowed;
    game.GameRules.MustMoveRobber = c.MustMoveRobber;
    if (c.Robber != NoPoint)
        game.Tiles[c.Robber].Robber = true;
    if (c.Pirate != NoPoint)
        game.Tiles[c.Pirate].Pirate = true;
    game.ChaseCorner = c.ChaseCorner;
    // Copied after the robber and the pirate are set, so the comparison below proves that the
    // check itself moved nothing.
    const TTileGrid tilesBefore = game.Tiles;

    const TRobberPlaceVerdict verdict = ValidateRobberPlace(game, c.Tile);

    // A question is no refusal: the Desert, Yourself and Nobody rows are still accepted, and
    // asking is left to the caller.
    EXPECT_EQ(verdict.Verdict.Accepted(), c.Accepted);
    EXPECT_EQ(verdict.Verdict.Message, c.Message);
    EXPECT_EQ(verdict.Question, c.Question);
    EXPECT_EQ(verdict.ErrorSound, c.ErrorSound);
    EXPECT_TRUE(f.Ui.Questions.empty()) << "a check asks nothing";
    EXPECT_EQ(game.Tiles, tilesBefore);
    EXPECT_EQ(game.ChaseCorner, c.ChaseCorner);
    EXPECT_TRUE(f.Ui.Sounds.empty());
    EXPECT_TRUE(f.Ui.Messages.empty());
}

constexpr char Desert[] = "Are you sure you want to place the robber in the desert?";
constexpr char Yourself[] = "This includes yourself. Are you sure?";
constexpr char Nobody[] = "There is nobody here. Are you sure?";
// One corner serves both chases: with the pirate on (1,1) or the robber on (2,2), the piece beside
// the corner is the one that must be moved.
constexpr TPoint KnightByTheSea{4, 2}; // next to (1,1), (1,2) and (2,2)

// Several rows pin the order of the steps. Hidden sea without ships is refused as unknown before
// it is refused as sea. A chased pirate put back on (1,1) passes the sea test and then fails for
// not moving. With the chase corner at (60,60) no robber stands beside it, so the piece is taken
// for the pirate and land is refused. The must-move step looks for both pieces on the tile, so a
// pirate on the land tile (4,4) blocks that tile too.
INSTANTIATE_TEST_SUITE_P(
    Steps, RobberPlaceTest,
    testing::Values(TPlacementCase{.Name = "BorderRing",
                                   .Tile = {-1, 3},
                                   .Accepted = false,
                                   .Message = "Aim better",
                                   .ErrorSound = true},
                    TPlacementCase{.Name = "BorderColumnNine",
                                   .Tile = {9, 0},
                                   .Accepted = false,
                                   .Message = "Aim better",
                                   .ErrorSound = true},
                    TPlacementCase{.Name = "OutsideTheGrid",
                                   .Tile = {40, -7},
                                   .Accepted = false,
                                   .Message = "Aim better",
                                   .ErrorSound = true},
                    TPlacementCase{.Name = "FaceDownLand",
                                   .Tile = {7, 7},
                                   .Accepted = false,
                                   .Message = "You cannot place the robber or pirate in an unknown cell."},
                    TPlacementCase{.Name = "FaceDownSeaWithoutShips",
                                   .Tile = {0, 8},
                                   .ShipsAllowed = false,
                                   .Accepted = false,
                                   .Message = "You cannot place the robber or pirate in an unknown cell."},
                    TPlacementCase{.Name = "SeaWithoutShips",
                                   .Tile = {1, 1},
                                   .ShipsAllowed = false,
                                   .Accepted = false,
                                   .Message = "You must place the robber on land.",
                                   .ErrorSound = true},
                    TPlacementCase{.Name = "SeaWithShipsAsksNothing", .Tile = {1, 1}},
                    TPlacementCase{.Name = "ChasedPirateRefusesLand",
                                   .Tile = {4, 4},
                                   .Pirate = {1, 1},
                                   .ChaseCorner = KnightByTheSea,
                                   .Accepted = false,
                                   .Message = "You must place the pirate"},
                    TPlacementCase{.Name = "ChasedPirateGoesToSea",
                                   .Tile = {0, 5},
                                   .Pirate = {1, 1},
                                   .ChaseCorner = KnightByTheSea},
                    TPlacementCase{.Name = "ChasedRobberRefusesSea",
                                   .Tile = {0, 5},
                                   .Robber = {2, 2},
                                   .ChaseCorner = KnightByTheSea,
                                   .Accepted = false,
                                   .Message = "You must place the robber"},
                    TPlacementCase{.Name = "ChasedRobberGoesToLand",
                                   .Tile = {4, 4},
                                   .Robber = {2, 2},
                                   .ChaseCorner = KnightByTheSea},
                    TPlacementCase{.Name = "ChaseCornerOffTheGridNearNothing",
                                   .Tile = {4, 4},
                                   .Robber = {2, 2},
                                   .ChaseCorner = {60, 60},
                                   .Accepted = false,
                                   .Message = "You must place the pirate"},
                    TPlacementCase{.Name = "MustMoveTheRobber",
                                   .Tile = {2, 2},
                                   .Robber = {2, 2},
                                   .Accepted = false,
                                   .Message = "You must move it to a different location!"},
                    TPlacementCase{.Name = "MustMoveThePirate",
                                   .Tile = {1, 1},
                                   .Pirate = {1, 1},
                                   .Accepted = false,
                                   .Message = "You must move it to a different location!"},
                    TPlacementCase{.Name = "ChasedPirateMustStillMove",
                                   .Tile = {1, 1},
                                   .Pirate = {1, 1},
                                   .ChaseCorner = KnightByTheSea,
                                   .Accepted = false,
                                   .Message = "You must move it to a different location!"},
                    TPlacementCase{.Name = "PirateTileRefusedForTheRobberToo",
                                   .Tile = {4, 4},
                                   .Pirate = {4, 4},
                                   .Accepted = false,
                                   .Message = "You must move it to a different location!"},
                    TPlacementCase{.Name = "StayingPutWhenMovingIsNotRequired",
                                   .Tile = {2, 2},
                                   .MustMoveRobber = false,
                                   .Robber = {2, 2}},
                    TPlacementCase{.Name = "PirateStayingPutWhenMovingIsNotRequired",
                                   .Tile = {1, 1},
                                   .MustMoveRobber = false,
                                   .Pirate = {1, 1}},
                    TPlacementCase{.Name = "Desert", .Tile = {3, 2}, .Question = Desert},
                    TPlacementCase{.Name = "OthersOnlyAsksNothing", .Tile = {4, 4}},
                    TPlacementCase{.Name = "Yourself", .Tile = {6, 6}, .Question = Yourself},
                    TPlacementCase{.Name = "KnightsAreNobody", .Tile = {5, 5}, .Question = Nobody}),
    [](const testing::TestParamInfo<TPlacementCase>& info) { return info.param.Name; });

TEST(MoveRobberOrPirate, SetsItOnTheTileAndClearsItEverywhereElse) {
    TBoardFixture f;
    f.Land({2, 2}, tkForest).Land({4, 4}, tkHills);
    f.Game.Tiles[{2, 2}].Robber = true;
    f.Game.Tiles[{1, 1}].Pirate = true;
    // The tile's kind picks the piece: (4,4) is hills, so the robber goes there and leaves (2,2).
    // The later call names a sea tile and moves the pirate instead.
    MoveRobberOrPirate(f.Game, {4, 4});
    // The extra parentheses keep the comma inside the braces from splitting the macro's argument.
    EXPECT_FALSE((f.Game.Tiles[{2, 2}].Robber));
    EXPECT_TRUE((f.Game.Tiles[{4, 4}].Robber));
    EXPECT_TRUE((f.Game.Tiles[{1, 1}].Pirate)) << "the robber moves alone";
    MoveRobberOrPirate(f.Game, {0, 5});
    EXPECT_FALSE((f.Game.Tiles[{1, 1}].Pirate));
    EXPECT_TRUE((f.Game.Tiles[{0, 5}].Pirate));
    EXPECT_TRUE((f.Game.Tiles[{4, 4}].Robber));
}

// Tile (2,2) has the corners (4,2) (5,2) (6,2) (6,3) (5,3) (4,3); the sea tile (1,1) has
// (3,1) (4,1) (5,1) (5,2) (4,2) (3,2), so (4,2) and (5,2) lie on both.
class VictimTest : public testing::Test {
protected:
    // The members below are already built when this body runs. Seat 3 gets no cards, so tests can
    // show that an owner with an empty hand is passed over.
    VictimTest() {
        F.Land({2, 2}, tkForest, 6);
        for (int seat : {0, 1, 2, 4})
            F.Hand(seat, SomeCards);
    }
    TBoardFixture F{5};
    const TPoint Forest{2, 2};
    const TPoint Sea{1, 1};
};

TEST_F(VictimTest, TileVictimsAreBuildingOwnersWithCardsInCornerOrderEachOnce) {
    F.Settlement({4, 2}, 2).Knight({5, 2}, 1, 1, true).City({6, 2}, 0).City({6, 3}, 2);
    F.Settlement({5, 3}, 3).Settlement({4, 3}, 1); // Dirk holds no cards

    // Going round from (4,2) there is seat 2, a knight that is skipped, seat 0, seat 2 again, seat
    // 3 without cards, then seat 1. That leaves 2, 0, 1.
    EXPECT_EQ(TileVictims(F.Game, Forest), (std::vector<int>{2, 0, 1}));
    // The second argument is the robbing seat, which is taken out of its own list.
    EXPECT_EQ(VictimCandidates(F.Game, 0, Forest), (std::vector<int>{2, 1}));
}

TEST_F(VictimTest, TileVictimsStopAtThree) {
    F.Settlement({4, 2}, 4).Settlement({5, 2}, 2).Settlement({6, 2}, 1).Settlement({6, 3}, 0);

    // Four owners with cards stand around the tile and the list ends after the third, so seat 0 at
    // (6,3) is dropped.
    EXPECT_EQ(TileVictims(F.Game, Forest), (std::vector<int>{4, 2, 1}));
}

TEST_F(VictimTest, OnSeaShipOwnersAlongTheSidesFollowTheBuildingOwners) {
    F.Settlement({4, 2}, 2);
    F.Ship({4, 1}, {3, 1}, 1).Ship({4, 1}, {5, 1}, 0).Ship({5, 1}, {5, 2}, 2);
    F.Ship({3, 2}, {4, 2}, 3); // Dirk holds no cards
    F.Road({3, 1}, {3, 2}, 4); // a road on a coast is no ship
    F.Ship({6, 2}, {6, 3}, 4); // along the forest, not the sea

    // Seat 2 comes first for its settlement on (4,2), and its ship adds no second entry. Seat 1
    // follows for its ship, while seat 0 has one too but is the robbing seat. TileVictims looks at
    // buildings alone and so finds only seat 2.
    EXPECT_EQ(VictimCandidates(F.Game, 0, Sea), (std::vector<int>{2, 1}));
    EXPECT_EQ(TileVictims(F.Game, Sea), (std::vector<int>{2}));
}

TEST_F(VictimTest, PlayersWhoHaveLeftAreNeverVictims) {
    F.Settlement({4, 2}, 2).Settlement({6, 2}, 1).Ship({4, 1}, {4, 2}, 4);
    // Seat 2 keeps its settlement and its cards; the lost connection alone takes it off the
    // forest's list, and seat 1 remains.
    F.Game.Player(2).SetConnected(false);
    F.Game.Player(4).SetConnected(false);

    EXPECT_EQ(TileVictims(F.Game, Forest), (std::vector<int>{1}));
    EXPECT_EQ(VictimCandidates(F.Game, 0, Sea), std::vector<int>{});
}

TEST_F(VictimTest, OnLandShipsDoNotCount) {
    // This side belongs to the forest and seat 1 holds cards, so it is the tile being land that
    // rules the ship out.
    F.Ship({4, 3}, {4, 2}, 1);

    EXPECT_TRUE(VictimCandidates(F.Game, 0, Forest).empty());
}

TEST_F(VictimTest, NoTileOffTheBoardHasVictims) {
    EXPECT_TRUE(TileVictims(F.Game, {9, 9}).empty());
    EXPECT_TRUE(VictimCandidates(F.Game, 0, {-1, 4}).empty());
}

// The defaults are a seven on turn 5 with a base limit of 7, no walled cities and nothing to
// discard, so a row that expects a discard must say so.
struct TDiscardCase {
    const char* Name;
    int Cards;
    int Sum = 7;
    int HandLimitBase = 7;
    int OwnWalledCities = 0;
    int OthersWalledCities = 0;
    bool NoRobberTurn3 = false;
    int Turn = 5;
    int Expected = 0;
};

class RobberDiscardTest : public testing::TestWithParam<TDiscardCase> {};

// The limit is HandLimitBase plus 2 for every walled city of the player's own, and only a hand
// above it is halved. With base 7 and one wall, 9 cards are kept and 10 cost 5; with base 9 and
// two walls, 13 are still kept. An odd hand rounds in the player's favour: 15 cost 7.
TEST_P(RobberDiscardTest, HalfTheHandWhenOverTheLimit) {
    const TDiscardCase& c = GetParam();
    TBoardFixture f(4, c.Turn);
    f.Game.GameRules.NoRobberTurn3 = c.NoRobberTurn3;
    f.Game.HandLimitBase = c.HandLimitBase;
    TResourceCounts hand = NoResources;
    // Split over two kinds, so the count has to add up the hand: 15 cards become 8 grain and 7
    // coins.
    hand[rkGrain] = static_cast<std::int8_t>(c.Cards - c.Cards / 2);
    hand[rkCoins] = static_cast<std::int8_t>(c.Cards / 2);
    f.Hand(0, hand);
    for (int i = 0; i < c.OwnWalledCities; ++i)
        f.City({2 * i, 0}, 0, true);
    // Row 5 keeps these cities off the corners used above, since both loops start at column 0.
    for (int i = 0; i < c.OthersWalledCities; ++i)
        f.City({2 * i, 5}, 1, true);

    EXPECT_EQ(RobberDiscardCount(f.Game, c.Sum, f.Game.LocalPlayer), c.Expected);
}

// The quiet rule still holds on turn 3 and ends on turn 4: 12 cards cost nothing on the first and
// 6 on the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, RobberDiscardTest,
    testing::Values(
        TDiscardCase{.Name = "EightCards", .Cards = 8, .Expected = 4},
        TDiscardCase{.Name = "SevenCards", .Cards = 7},
        TDiscardCase{.Name = "FifteenCardsRoundDown", .Cards = 15, .Expected = 7},
        TDiscardCase{.Name = "NotASeven", .Cards = 12, .Sum = 8},
        TDiscardCase{.Name = "WalledCityNineCards", .Cards = 9, .OwnWalledCities = 1},
        TDiscardCase{.Name = "WalledCityTenCards", .Cards = 10, .OwnWalledCities = 1, .Expected = 5},
        TDiscardCase{.Name = "OthersWallsDoNotCount", .Cards = 8, .OthersWalledCities = 2, .Expected = 4},
        TDiscardCase{.Name = "FivePlayersNineCards", .Cards = 9, .HandLimitBase = 9},
        TDiscardCase{
            .Name = "FivePlayersTwoWallsThirteen", .Cards = 13, .HandLimitBase = 9, .OwnWalledCities = 2},
        TDiscardCase{.Name = "QuietTurnThree", .Cards = 12, .NoRobberTurn3 = true, .Turn = 3},
        TDiscardCase{
            .Name = "QuietRuleAfterTurnThree", .Cards = 12, .NoRobberTurn3 = true, .Turn = 4, .Expected = 6},
        TDiscardCase{.Name = "TurnThreeWithoutTheRule", .Cards = 12, .Turn = 3, .Expected = 6}),
    [](const testing::TestParamInfo<TDiscardCase>& info) { return info.param.Name; });

TEST(SevenMovesRobberTest, OnlyASevenOutsideTheQuietTurns) {
    // The second argument is the turn. Discards and the robber's move share the same limit: with
    // NoRobberTurn3 set, a seven does nothing on turn 3 and works again on turn 4.
    TBoardFixture f(2, 3);
    EXPECT_TRUE(SevenMovesRobber(f.Game, 7));
    EXPECT_FALSE(SevenMovesRobber(f.Game, 6));
    f.Game.GameRules.NoRobberTurn3 = true;
    EXPECT_FALSE(SevenMovesRobber(f.Game, 7));
    f.Game.TurnNumber = 4;
    EXPECT_TRUE(SevenMovesRobber(f.Game, 7));
}

} // namespace
} // namespace kelvo
