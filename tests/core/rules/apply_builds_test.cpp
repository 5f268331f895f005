/*
 * Applies builds, ship moves, sabotage and pillage to a small board and checks the game state and
 * the recorded user interface. Anna is the local player, so running a case for Anna and for Bert
 * separates state that must change whoever acts from highlights, board modes and free choices,
 * which depend on who acted. Calls go through Shown, whose result carries the verdict and what is
 * still owed to the player. The last table applies builds that do not fit the board and requires a
 * snapshot of the state to stay equal.
 */
#include "rules/apply_builds.h"

#include "core/rules/home_row.h"
#include "support/board_fixture.h"
#include "support/effect.h"
#include "support/resource_counts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace kelvo::test {
namespace {

// Anna and Bert on the sea map, Anna at this program.
struct TCountingTable {
    // Random and Ui have to stay ahead of Game, which is constructed from them: members are
    // initialised in the order of their declaration.
    TRandom Random{7};
    TRecordingUi Ui;
    TGame Game{Random, Ui};

    // The turn number decides whether a build belongs to set-up: in these tests turns 1 and 2 do,
    // and later ones do not.
    explicit TCountingTable(int turnNumber) {
        NewBoard(Game);
        Game.SeatPlayer("Anna", 0);
        Game.SeatPlayer("Bert", 1);
        Game.LocalPlayer = Anna;
        Game.TurnNumber = turnNumber;
    }
    // Replaces the whole tile. Number, island and harbour get fixed neutral values, so a test
    // varies just the kind and whether the tile lies face up.
    void Tile(TPoint tile, TTileKind kind, bool visible) {
        Game.Tiles[tile] = {.Kind = kind, .Number = 0, .Island = 0, .Harbor = hkNone, .Visible = visible};
    }
};

// Every shared piece of state a build may touch.
auto Snapshot(const TGame& game) {
    // The tuple holds copies, so it can be compared after the game has changed. Fields are matched
    // by position: state that a build starts to change must be added to this type and, in the same
    // place, to the call below, or the out-of-step test will not notice it.
    std::vector<std::tuple<TResourceCounts, int, int, int, int, int, int, int, std::array<bool, IslandCount>,
                           TTrackArray<std::int8_t>, std::array<TPoint, 2>, std::vector<TSide>, bool>>
        players;
    for (const TPlayer& p : game.Players)
        players.emplace_back(p.Resources, p.Score, p.SettlementsLeft, p.CitiesLeft, p.RoadsLeft, p.ShipsLeft,
                             p.CityWallsLeft, p.IslandBonuses, p.IslandsSettled, p.CityLevel, p.SetupCorners,
                             p.ShipsBuiltThisTurn, p.ShipMovedThisTurn);
    // The cast copies just the TBoard part of the game; the remaining state is listed beside it.
    return std::make_tuple(static_cast<const TBoard&>(game), players, game.MetropolisOwner,
                           game.ShipMovePending);
}

TEST(SidePixel, IsTheMiddleOfTheCornerPixels) {
    // (224 + 252) / 2 = 238, and (153 + 170) / 2 = 161.5 is cut to 161.
    EXPECT_EQ(SidePixel(Home, East), (TPoint{238, 161})); // (224,153) and (252,170)
}

// Discover turns tiles and reports their yield in one call, so its result must be used at once: a
// second call finds the tiles face up and reports nothing.
TEST(Discover, TurnsTheTilesFaceUpAndCountsTheHiddenOnes) {
    TCountingTable t(3);
    t.Tile({3, 2}, tkGold, false);
    t.Tile({4, 2}, tkForest, false);
    t.Tile({3, 3}, tkHills, true);
    TResourceCounts expected = Counts({{rkWood, 1}});
    // Slot 0 carries the number of gold tiles, which give a choice instead of a fixed resource.
    // The hills lie face up already and are missing from the counts.
    expected[0] = 1;
    EXPECT_EQ(Discover(t.Game, Home), expected);
    for (TPoint tile : CornerTiles(Home))
        EXPECT_TRUE(t.Game.Tiles[tile].Visible);
    EXPECT_EQ(Discover(t.Game, Home), NoResources);

    // Sea and desert are turned over like other tiles but yield nothing, not even a count in slot
    // 0.
    t.Tile({3, 2}, tkSea, false);
    t.Tile({4, 2}, tkDesert, false);
    EXPECT_EQ(Discover(t.Game, Home), NoResources);
    EXPECT_TRUE((t.Game.Tiles[{3, 2}].Visible));
    EXPECT_TRUE((t.Game.Tiles[{4, 2}].Visible));
}

TEST(ApplyRoad, DiscoveredTilesYieldOnlyInNormalPlayAndGoldOnlyAsksTheBuilder) {
    // Home–East discovers forest, hills and two gold tiles, all face down.
    struct TRow {
        const char* Description;
        int TurnNumber;
        bool ResourcesOnDiscover;
        int Builder;
        TResourceCounts Hand;
        int FreeChoices;
    };
    // The side touches four tiles, some of them at both ends, and a shared tile must pay once: one
    // brick and one wood, not two of either. The two gold tiles become two free choices for Anna
    // and none for Bert, although his brick and wood are credited here as well. In turn 2, or with
    // the rule off, the tiles are turned but pay nothing.
    const std::vector<TRow> rows{
        {"normal play, local builder", 3, true, Anna, Counts({{rkBricks, 1}, {rkWood, 1}}), 2},
        {"normal play, another builder", 3, true, Bert, Counts({{rkBricks, 1}, {rkWood, 1}}), 0},
        {"set-up turn", 2, true, Anna, NoResources, 0},
        {"without resources for discoveries", 3, false, Anna, NoResources, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Description);
        TCountingTable t(row.TurnNumber);
        t.Game.GameRules.ResourcesOnDiscover = row.ResourcesOnDiscover;
        t.Tile({3, 2}, tkForest, false);
        t.Tile({4, 2}, tkHills, false);
        t.Tile({3, 3}, tkGold, false);
        t.Tile({4, 3}, tkGold, false);

        const TEffect outcome = Shown(t.Game, ApplyRoad(t.Game, row.Builder, Home, East));

        ASSERT_TRUE(outcome.Verdict.Accepted());
        EXPECT_EQ(t.Game.Player(row.Builder).Resources, row.Hand);
        EXPECT_EQ(outcome.FreeChoices, row.FreeChoices);
        EXPECT_TRUE(t.Ui.Questions.empty()) << "the engine asks, once the build is applied";
        // The list is compared as a whole, so an extra sound for the discoveries would fail.
        EXPECT_EQ(t.Ui.Sounds, std::vector<TEventSound>{soBuildStreet});
        for (TPoint tile : {TPoint{3, 2}, TPoint{4, 2}, TPoint{3, 3}, TPoint{4, 3}})
            EXPECT_TRUE(t.Game.Tiles[tile].Visible);
    }
}

TEST(ApplyRoad, OneGoldTileAndTwoLandTilesGiveOneResourceEachAndOneChoice) {
    TCountingTable t(5);
    t.Game.GameRules.ResourcesOnDiscover = true;
    t.Tile({3, 2}, tkForest, false);
    t.Tile({4, 2}, tkMeadow, false);
    // The plains tile is face up beforehand and pays nothing, so three of the four tiles count:
    // wood, wool and one choice.
    t.Tile({3, 3}, tkPlains, true);
    t.Tile({4, 3}, tkGold, false);
    EXPECT_EQ(Shown(t.Game, ApplyRoad(t.Game, Anna, Home, East)).FreeChoices, 1);
    EXPECT_EQ(t.Game.Player(Anna).Resources, Counts({{rkWood, 1}, {rkWool, 1}}));
}

// Route, stock, log and sound follow the same pattern whoever builds. The highlight in the middle
// of the side appears for Bert alone, since Anna knows where her own road went.
TEST(ApplyRoad, LaysTheRoadTakesItFromStockAndTellsTheTable) {
    struct TRow {
        int Builder;
        std::string Log;
        std::vector<TPoint> Highlights;
    };
    for (const TRow& row :
         {TRow{Anna, "Anna builds road.", {}}, TRow{Bert, "Bert builds road.", {{238, 161}}}}) {
        SCOPED_TRACE(row.Log);
        TBoardFixture f;
        // Stock is compared with its value before the build, so the test does not depend on the
        // starting number.
        const int roads = f.Game.Player(row.Builder).RoadsLeft;
        ASSERT_TRUE(Shown(f.Game, ApplyRoad(f.Game, row.Builder, Home, East)).Verdict.Accepted());
        EXPECT_EQ(f.Game.Routes, (TRouteList{{Home, East, false, row.Builder}}));
        EXPECT_EQ(f.Game.Player(row.Builder).RoadsLeft, roads - 1);
        EXPECT_EQ(f.Ui.Log, std::vector<std::string>{row.Log});
        EXPECT_EQ(f.Ui.Highlights, row.Highlights);
        EXPECT_EQ(f.Ui.Sounds, std::vector<TEventSound>{soBuildStreet});
        // The number of redraws is left open; at least one must happen.
        EXPECT_GE(f.Ui.BoardRedraws, 1);
    }
}

TEST(ApplyShip, LaysTheShipAndRemembersItForItsBuilderOnEveryCopy) {
    for (const int builder : {Anna, Bert}) {
        SCOPED_TRACE(builder);
        TBoardFixture f;
        // Set as if a ship had been lifted before, to show that placing a ship ends the pending
        // move.
        f.Game.ShipMovePending = true;
        const int ships = f.Game.Player(builder).ShipsLeft;
        ASSERT_TRUE(Shown(f.Game, ApplyShip(f.Game, builder, Home, East)).Verdict.Accepted());
        EXPECT_FALSE(f.Game.ShipMovePending);
        EXPECT_EQ(f.Game.Routes, (TRouteList{{Home, East, true, builder}}));
        EXPECT_EQ(f.Game.Player(builder).ShipsLeft, ships - 1);
        EXPECT_EQ(f.Ui.Log, std::vector<std::string>{f.Game.Player(builder).PlayerName + " builds ship."});
        EXPECT_EQ(f.Ui.Sounds, std::vector<TEventSound>{soBuildShip});
        // Every copy remembers it: the host refuses a move of a ship built this turn.
        EXPECT_EQ(f.Game.Player(builder).ShipsBuiltThisTurn, (std::vector<TSide>{{Home, East}}));
        // Anna's own ship is not highlighted; Bert's is, once.
        EXPECT_EQ(f.Ui.Highlights.size(), builder == Anna ? 0u : 1u);
    }
}

// A move is a lift followed by an ordinary ship build. The lift adds one ship to stock and sets
// the pending flag; the build takes the ship out again and clears the flag, so stock ends where it
// began.
TEST(MoveShip, ALiftedShipReturnsToStockAndItsNewPlacementTakesItAgain) {
    TBoardFixture f;
    f.Ship(Home, East, Anna);
    const int ships = f.Game.Player(Anna).ShipsLeft;

    ASSERT_TRUE(Shown(f.Game, ApplyLiftShip(f.Game, Anna, Home, East)).Accepted());
    EXPECT_TRUE(f.Game.Routes.empty());
    EXPECT_EQ(f.Game.Player(Anna).ShipsLeft, ships + 1);
    // Two flags with different lifetimes: this one marks the player's move for the turn as used,
    // while ShipMovePending tells that a lifted ship still waits for its new place and is cleared
    // by the build below.
    EXPECT_TRUE(f.Game.Player(Anna).ShipMovedThisTurn);
    EXPECT_TRUE(f.Game.ShipMovePending);
    // The local player's lift switches the board to the mode for placing the ship again.
    EXPECT_EQ(f.Ui.Commands, std::vector<TBoardMode>{TBoardMode::MovedShip});
    EXPECT_EQ(f.Ui.Sounds, std::vector<TEventSound>{soMoveShip});
    EXPECT_TRUE(f.Ui.Highlights.empty());

    ASSERT_TRUE(Shown(f.Game, ApplyShip(f.Game, Anna, Far, Farther)).Verdict.Accepted());
    EXPECT_EQ(f.Game.Player(Anna).ShipsLeft, ships);
    EXPECT_FALSE(f.Game.ShipMovePending);
    EXPECT_EQ(f.Game.Routes, (TRouteList{{Far, Farther, true, Anna}}));
}

// Bert's lift changes his stock and uses up his move on this copy too. The pending flag and the
// board mode stay untouched, because Anna has no ship to place. His later build takes the ship
// from stock like a new one.
TEST(MoveShip, AnotherPlayersLiftOnlyReturnsTheShipToStock) {
    TBoardFixture f;
    f.Ship(Home, East, Bert);
    const int ships = f.Game.Player(Bert).ShipsLeft;
    ASSERT_TRUE(Shown(f.Game, ApplyLiftShip(f.Game, Bert, Home, East)).Accepted());
    EXPECT_EQ(f.Game.Player(Bert).ShipsLeft, ships + 1);
    EXPECT_TRUE(f.Game.Player(Bert).ShipMovedThisTurn) << "every copy counts his one move of the turn";
    EXPECT_FALSE(f.Game.ShipMovePending);
    EXPECT_TRUE(f.Ui.Commands.empty());
    EXPECT_EQ(f.Ui.Highlights, std::vector<TPoint>{SidePixel(Home, East)});
    ASSERT_TRUE(Shown(f.Game, ApplyShip(f.Game, Bert, Far, Farther)).Verdict.Accepted());
    EXPECT_EQ(f.Game.Player(Bert).ShipsLeft, ships);
}

TEST(ApplySettlement, BuildsFromStockForOnePoint) {
    TBoardFixture f;
    f.LandBlock(1, 1, 6, 5, tkPlains, 2);
    // Island 2 is marked as settled beforehand, so the settlement is worth its one point and no
    // bonus comes into play.
    f.Game.Player(Anna).IslandsSettled[2] = true;
    const int stock = f.Game.Player(Anna).SettlementsLeft;
    ASSERT_TRUE(Shown(f.Game, ApplySettlement(f.Game, Anna, Home)).Verdict.Accepted());
    EXPECT_EQ(f.Game.Corners[Home].Piece, cpSettlement);
    EXPECT_EQ(f.Game.Corners[Home].Owner, Anna);
    EXPECT_EQ(f.Game.Player(Anna).SettlementsLeft, stock - 1);
    EXPECT_EQ(f.Game.Player(Anna).Score, 1);
    EXPECT_EQ(f.Game.Player(Anna).IslandBonuses, 0);
    // The fixture's default turn lies after set-up, so the corner must not be recorded as a set-up
    // corner.
    EXPECT_EQ(f.Game.Player(Anna).SetupCorners, (std::array<TPoint, 2>{NoPoint, NoPoint}));
    EXPECT_EQ(f.Ui.Log, std::vector<std::string>{"Anna builds settlement."});
    EXPECT_EQ(f.Ui.Sounds, std::vector<TEventSound>{soBuildVillage});
    EXPECT_TRUE(f.Ui.Highlights.empty());
}

// Points are one for the settlement plus the bonus. The flat bonus is 1 however many came before:
// 1 + 1 = 2. The increasing one equals the count of new islands including this one, so after two
// earlier islands it gives 1 + 3 = 4. The count goes up even when the rule is off and nothing is
// paid.
TEST(ApplySettlement, ANewIslandEarnsTheIslandBonus) {
    struct TRow {
        const char* Description;
        bool NewIslandBonus;
        bool Increasing;
        int BonusesBefore;
        bool AlreadySettled;
        TCornerPiece Piece;
        int Points;
    };
    const std::vector<TRow> rows{
        {"no bonus rule: counted, not paid", false, false, 0, false, cpSettlement, 1},
        {"flat bonus", true, false, 2, false, cpIslandSettlement, 2},
        {"increasing bonus, first new island", true, true, 0, false, cpIslandSettlement, 2},
        {"increasing bonus, third new island", true, true, 2, false, cpIslandSettlement, 4},
        {"an island settled before", true, true, 2, true, cpSettlement, 1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Description);
        TBoardFixture f(2, 5);
        f.LandBlock(1, 1, 6, 5, tkPlains, 6);
        f.Game.GameRules.NewIslandBonus = row.NewIslandBonus;
        f.Game.GameRules.IncreasingIslandBonus = row.Increasing;
        // A reference into the player list, so the values read after the build are the new ones.
        TPlayer& anna = f.Game.Player(Anna);
        anna.IslandBonuses = row.BonusesBefore;
        anna.IslandsSettled[6] = row.AlreadySettled;
        Shown(f.Game, ApplySettlement(f.Game, Anna, Home));
        EXPECT_EQ(f.Game.Corners[Home].Piece, row.Piece);
        EXPECT_EQ(anna.Score, row.Points);
        EXPECT_EQ(anna.IslandBonuses, row.BonusesBefore + (row.AlreadySettled ? 0 : 1));
        EXPECT_TRUE(anna.IslandsSettled[6]);
        // Bert's own mark stays clear, so the island is still new to him.
        EXPECT_FALSE(f.Game.Player(Bert).IslandsSettled[6]);
    }
}

// The order of the two builds is the point. Anna settles first and gets 1 + 1 = 2 in both runs.
// Bert then settles the same island: with the rule on he gets the plain point and a plain
// settlement, with it off he gets 2 and an island settlement.
TEST(ApplySettlement, OnlyTheFirstSettlerOfAnIslandGetsTheBonusWhenSoRuled) {
    for (const bool onlyFirst : {true, false}) {
        SCOPED_TRACE(onlyFirst);
        TBoardFixture f(2, 5);
        f.LandBlock(1, 1, 6, 5, tkPlains, 3);
        f.Game.GameRules.NewIslandBonus = true;
        f.Game.GameRules.OnlyFirstGetsIslandBonus = onlyFirst;
        Shown(f.Game, ApplySettlement(f.Game, Anna, Home));
        Shown(f.Game, ApplySettlement(f.Game, Bert, Farther));
        EXPECT_EQ(f.Game.Player(Anna).Score, 2);
        EXPECT_EQ(f.Game.Player(Bert).Score, onlyFirst ? 1 : 2);
        EXPECT_EQ(f.Game.Player(Bert).IslandBonuses, onlyFirst ? 0 : 1);
        EXPECT_EQ(f.Game.Corners[Farther].Piece, onlyFirst ? cpSettlement : cpIslandSettlement);
    }
}

// In turn 1 the corner goes into SetupCorners[0] and the island is marked, so a later settlement
// there is no longer on a new island. The bonus rule is on to show that set-up ignores it, and
// gold and forest lie face up to show that the first settlement yields nothing.
TEST(ApplySettlement, SetupTurnsRecordTheCornerAndPayNoBonus) {
    TCountingTable t(1);
    t.Game.GameRules.NewIslandBonus = true;
    t.Tile({3, 2}, tkGold, true);
    t.Tile({4, 2}, tkForest, true);
    EXPECT_EQ(Shown(t.Game, ApplySettlement(t.Game, Anna, Home)).FreeChoices, 0);
    const TPlayer& anna = t.Game.Player(Anna);
    EXPECT_EQ(anna.SetupCorners[0], Home);
    EXPECT_EQ(anna.Score, 1);
    EXPECT_EQ(anna.IslandBonuses, 0);
    EXPECT_TRUE(anna.IslandsSettled[0]);
    EXPECT_EQ(t.Game.Corners[Home].Piece, cpSettlement);
    EXPECT_EQ(anna.Resources, NoResources);
}

// Turn 2 fills SetupCorners[1] and pays one resource per producing tile. Both gold tiles count,
// the one face up and the one face down, but neither counts twice, so Anna is owed 2 choices.
// Bert's wood is credited here as well, while his gold is reported as 0.
TEST(ApplySettlement, TheSecondSetupSettlementYieldsItsTilesAndOwesTheLocalPlayerItsGold) {
    for (const int builder : {Anna, Bert}) {
        SCOPED_TRACE(builder);
        TCountingTable t(2);
        t.Tile({3, 2}, tkForest, true);
        t.Tile({4, 2}, tkGold, true);
        t.Tile({3, 3}, tkGold, false);
        const TEffect outcome = Shown(t.Game, ApplySettlement(t.Game, builder, Home));
        EXPECT_EQ(t.Game.Player(builder).SetupCorners[1], Home);
        EXPECT_EQ(t.Game.Player(builder).Resources, Counts({{rkWood, 1}}));
        EXPECT_EQ(outcome.FreeChoices, builder == Anna ? 2 : 0);
    }
}

TEST(ApplyCity, AnUpgradeReturnsTheSettlementToStock) {
    TBoardFixture f;
    f.Settlement(Home, Anna);
    TPlayer& anna = f.Game.Player(Anna);
    // Set by hand to the settlement's one point, so the upgrade shows as 1 to 2: the city's two
    // points replace the settlement's one rather than adding to it.
    anna.SetScore(1);
    const int settlements = anna.SettlementsLeft;
    const int cities = anna.CitiesLeft;
    ASSERT_TRUE(Shown(f.Game, ApplyCity(f.Game, Anna, Home)).Verdict.Accepted());
    EXPECT_EQ(f.Game.Corners[Home].Piece, cpCity);
    EXPECT_EQ(anna.SettlementsLeft, settlements + 1);
    EXPECT_EQ(anna.CitiesLeft, cities - 1);
    EXPECT_EQ(anna.Score, 2);
    EXPECT_EQ(f.Ui.Log, std::vector<std::string>{"Anna builds city."});
    EXPECT_EQ(f.Ui.Sounds, std::vector<TEventSound>{soBuildCity});
}

// A sabotaged city still counts as a city in stock and score. ApplyCity therefore restores the
// piece and clears the flag but leaves the counters alone, and the log says "repairs" instead of
// "builds".
TEST(ApplyCity, RepairingASabotagedCityChangesNeitherStockNorScore) {
    TBoardFixture f;
    f.Piece(Home, Bert, cpSabotagedCity);
    TPlayer& bert = f.Game.Player(Bert);
    bert.SetScore(2);
    const int settlements = bert.SettlementsLeft;
    const int cities = bert.CitiesLeft;
    ASSERT_TRUE(Shown(f.Game, ApplyCity(f.Game, Bert, Home)).Verdict.Accepted());
    EXPECT_EQ(f.Game.Corners[Home].Piece, cpCity);
    EXPECT_FALSE(f.Game.Corners[Home].Sabotaged);
    EXPECT_EQ(bert.SettlementsLeft, settlements);
    EXPECT_EQ(bert.CitiesLeft, cities);
    EXPECT_EQ(bert.Score, 2);
    EXPECT_EQ(f.Ui.Log, std::vector<std::string>{"Bert repairs city."});
    EXPECT_EQ(f.Ui.Highlights, std::vector<TPoint>{CornerPixel(Home)});
}

// Turn 2 allows a city on an empty corner. No settlement was there, so none returns to stock, and
// the score goes straight to 2. Forest and hills give one resource apiece, not two, and the desert
// gives none.
TEST(ApplyCity, ASetupCityIsWorthTwoPointsAndYieldsEveryProducingTile) {
    TBoardFixture f(3, 2);
    f.Land({3, 2}, tkForest, 0, 1).Land({4, 2}, tkHills, 0, 1).Land({3, 3}, tkDesert, 0, 1);
    f.Game.GameRules.OnlyFirstGetsIslandBonus = true;
    TPlayer& anna = f.Game.Player(Anna);
    const int settlements = anna.SettlementsLeft;
    const int cities = anna.CitiesLeft;
    ASSERT_TRUE(Shown(f.Game, ApplyCity(f.Game, Anna, Home)).Verdict.Accepted());
    EXPECT_EQ(f.Game.Corners[Home].Piece, cpCity);
    EXPECT_EQ(anna.SettlementsLeft, settlements);
    EXPECT_EQ(anna.CitiesLeft, cities - 1);
    EXPECT_EQ(anna.Score, 2);
    EXPECT_EQ(anna.Resources, Counts({{rkBricks, 1}, {rkWood, 1}}));
    EXPECT_EQ(anna.SetupCorners[1], Home);
    EXPECT_EQ(anna.IslandBonuses, 0);
    // With the first-settler rule on, the island is marked for the other players as well as for
    // the builder. That mark is what later denies them the bonus.
    for (const TPlayer& player : f.Game.Players)
        EXPECT_TRUE(player.IslandsSettled[1]);
}

TEST(ApplyCityWalls, WallsTheCityFromStock) {
    TBoardFixture f;
    // A metropolis counts as a city here. Walls are a flag on the corner, so the piece itself must
    // stay as it was.
    f.Piece(Home, Anna, cpTradeMetropolis);
    ASSERT_TRUE(Shown(f.Game, ApplyCityWalls(f.Game, Anna, Home)).Accepted());
    EXPECT_TRUE(f.Game.Corners[Home].Walls);
    EXPECT_EQ(f.Game.Corners[Home].Piece, cpTradeMetropolis);
    EXPECT_EQ(f.Game.Player(Anna).CityWallsLeft, 2);
    EXPECT_EQ(f.Ui.Log, std::vector<std::string>{"Anna builds citywalls."});
    EXPECT_EQ(f.Ui.Sounds, std::vector<TEventSound>{soBuildCityWalls});
}

TEST(ApplySabotage, SabotagesTheCityAndNamesItsOwner) {
    for (const int actor : {Anna, Bert}) {
        SCOPED_TRACE(actor);
        // Gives the other player, as Anna and Bert hold seats 0 and 1.
        const int victim = 1 - actor;
        TBoardFixture f;
        f.City(Home, victim);
        f.Game.Player(victim).SetScore(2);
        ASSERT_TRUE(Shown(f.Game, ApplySabotage(f.Game, actor, Home)).Accepted());
        EXPECT_EQ(f.Game.Corners[Home].Piece, cpSabotagedCity);
        EXPECT_TRUE(f.Game.Corners[Home].Sabotaged);
        EXPECT_EQ(f.Game.Corners[Home].Owner, victim);
        // Sabotage costs the owner no points, which matches the repair that earns none.
        EXPECT_EQ(f.Game.Player(victim).Score, 2);
        EXPECT_EQ(f.Ui.Log, std::vector<std::string>{"City of " + f.Game.Player(victim).PlayerName +
                                                     " sabotaged. (repair: 1 wood + 1 ore)"});
        EXPECT_EQ(f.Ui.Sounds, std::vector<TEventSound>{soBarbariansWin});
        // The highlight depends on who acted, not on whose city was hit: Anna's sabotage of Bert's
        // city is not highlighted.
        EXPECT_EQ(f.Ui.Highlights.size(), actor == Anna ? 0u : 1u);
    }
}

TEST(ApplyMetropolis, TheFirstMetropolisOfATrackEarnsTwoPoints) {
    TBoardFixture f;
    // Bert's metropolis belongs to another track and must survive Anna's, which shows that a
    // takeover looks at the track and not at metropolises in general.
    f.City(Home, Anna).Piece(Far, Bert, cpScienceMetropolis);
    ASSERT_TRUE(Shown(f.Game, ApplyMetropolis(f.Game, Anna, cpTradeMetropolis, Home)).Accepted());
    EXPECT_EQ(f.Game.Corners[Home].Piece, cpTradeMetropolis);
    EXPECT_EQ(f.Game.Corners[Far].Piece, cpScienceMetropolis);
    // Holders are indexed by the resource kind of the track: cloth for the trade metropolis, and
    // coins for the politics one in the next test.
    EXPECT_EQ(f.Game.MetropolisOwner[rkCloth], Anna);
    EXPECT_EQ(f.Game.Player(Anna).Score, 2);
    EXPECT_EQ(f.Ui.Log, std::vector<std::string>{"Anna builds Metropole."});
    EXPECT_EQ(f.Ui.Sounds, std::vector<TEventSound>{soBuildMetropole});
}

// Two points change hands: Bert falls from 4 to 2 and Anna rises from 2 to 4. Bert keeps his city
// on Far, and the walls around Anna's city survive the change of piece.
TEST(ApplyMetropolis, ATakeoverMovesTwoPointsAndLeavesThePreviousHolderAPlainCity) {
    TBoardFixture f;
    f.City(Home, Anna, true).Piece(Far, Bert, cpPoliticsMetropolis);
    // The holder entry has to agree with the piece placed on Far; together they describe a
    // metropolis that is held.
    f.Game.MetropolisOwner[rkCoins] = Bert;
    f.Game.Player(Bert).SetScore(4);
    f.Game.Player(Anna).SetScore(2);
    ASSERT_TRUE(Shown(f.Game, ApplyMetropolis(f.Game, Anna, cpPoliticsMetropolis, Home)).Accepted());
    EXPECT_EQ(f.Game.Corners[Far].Piece, cpCity);
    EXPECT_EQ(f.Game.Corners[Far].Owner, Bert);
    EXPECT_EQ(f.Game.Corners[Home].Piece, cpPoliticsMetropolis);
    EXPECT_TRUE(f.Game.Corners[Home].Walls);
    EXPECT_EQ(f.Game.MetropolisOwner[rkCoins], Anna);
    EXPECT_EQ(f.Game.Player(Anna).Score, 4);
    EXPECT_EQ(f.Game.Player(Bert).Score, 2);
}

TEST(ApplyImprovement, RaisesTheLevelAndOnTheImproversProgramAsksForAMetropolisWhenOneIsWon) {
    struct TRow {
        const char* Description;
        int Improver;
        int OldLevel;
        int Holder;
        int HolderLevel;
        bool AsksForCity;
    };
    // OldLevel is the level before the improvement. Going from 3 to 4 wins a metropolis that
    // nobody holds, while 2 to 3 is too low. Going from 4 to 5 beats a holder at 4 but not one at
    // 5, because a tie leaves it where it is. A player who holds it already wins nothing new, and
    // Bert's win is not asked about on Anna's program.
    const std::vector<TRow> rows{
        {"level 3 and nobody holds it", Anna, 3, -1, 0, true},
        {"level 2", Anna, 2, -1, 0, false},
        {"level 4 against a holder at level 4", Anna, 4, Bert, 4, true},
        {"level 4 against a holder at level 5", Anna, 4, Bert, 5, false},
        {"level 4 holding it already", Anna, 4, Anna, 4, false},
        {"another program's player", Bert, 3, -1, 0, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Description);
        TBoardFixture f;
        f.Game.Player(row.Improver).CityLevel[rkPaper] = static_cast<std::int8_t>(row.OldLevel);
        f.Game.MetropolisOwner[rkPaper] = static_cast<std::int8_t>(row.Holder);
        // Skipped when the improver is the holder, so that the old level set above is not
        // overwritten.
        if (row.Holder >= 0 && row.Holder != row.Improver)
            f.Game.Player(row.Holder).CityLevel[rkPaper] = static_cast<std::int8_t>(row.HolderLevel);
        const TEffect outcome = Shown(f.Game, ApplyImprovement(f.Game, row.Improver, rkPaper));
        ASSERT_TRUE(outcome.Verdict.Accepted());
        EXPECT_EQ(f.Game.Player(row.Improver).CityLevel[rkPaper], row.OldLevel + 1);
        // Track 0 means that no metropolis has to be placed.
        EXPECT_EQ(outcome.MetropolisTrack, row.AsksForCity ? rkPaper : 0);
        EXPECT_EQ(f.Ui.Commands, row.AsksForCity ? std::vector<TBoardMode>{TBoardMode::Metropolis}
                                                 : std::vector<TBoardMode>{});
        // The two reactions exclude one another: when a city is asked for, the sound for the new
        // level is left out.
        EXPECT_EQ(f.Ui.Sounds, row.AsksForCity ? std::vector<TEventSound>{}
                                               : std::vector<TEventSound>{soIncreaseCityLevel});
    }
}

// The reverse of an upgrade: the city and its walls return to stock, a settlement is taken from
// it, and the score drops by the difference of one, from 5 to 4.
TEST(ReduceCity, APillagedCityBecomesASettlementWhileTheOwnerHasOne) {
    TBoardFixture f;
    f.City(Home, Anna, true);
    TPlayer& anna = f.Game.Player(Anna);
    anna.SetScore(5);
    anna.CityWallsLeft = 2;
    const int settlements = anna.SettlementsLeft;
    const int cities = anna.CitiesLeft;
    ASSERT_TRUE(Shown(f.Game, ReduceCity(f.Game, Anna, Home)).Accepted());
    const TCorner& corner = f.Game.Corners[Home];
    EXPECT_EQ(corner.Piece, cpSettlement);
    EXPECT_EQ(corner.Owner, Anna);
    EXPECT_FALSE(corner.Walls);
    EXPECT_EQ(anna.CityWallsLeft, 3);
    EXPECT_EQ(anna.SettlementsLeft, settlements - 1);
    EXPECT_EQ(anna.CitiesLeft, cities + 1);
    EXPECT_EQ(anna.Score, 4);
    EXPECT_EQ(f.Ui.Sounds, std::vector<TEventSound>{soBuildVillage});
    EXPECT_TRUE(f.Ui.Highlights.empty());
}

TEST(ReduceCity, APillagedCityOfAnOwnerWithoutSettlementsDisappears) {
    TBoardFixture f;
    f.Piece(Home, Bert, cpSabotagedCity);
    TPlayer& bert = f.Game.Player(Bert);
    bert.SetScore(5);
    // With no settlement in stock nothing can replace the city. The corner is emptied and both of
    // its points are lost, 5 to 3.
    bert.SettlementsLeft = 0;
    const int cities = bert.CitiesLeft;
    ASSERT_TRUE(Shown(f.Game, ReduceCity(f.Game, Bert, Home)).Accepted());
    EXPECT_EQ(f.Game.Corners[Home], TCorner{});
    EXPECT_EQ(bert.Score, 3);
    EXPECT_EQ(bert.CitiesLeft, cities);
    EXPECT_EQ(f.Ui.Highlights, std::vector<TPoint>{CornerPixel(Home)});
}

TEST(ResetGameState, OpensAnEmptyTableAtTurnOne) {
    // The table starts with players, a road and altered counters, so that leftovers would show
    // after the reset.
    TBoardFixture f(3, 9);
    f.Road(Home, East, Anna);
    f.Game.MetropolisOwner[rkCloth] = 2;
    f.Game.BarbarianDistance = 2;
    f.Game.ActivePlayer = 2;
    ResetGameState(f.Game);
    EXPECT_TRUE(f.Game.Players.empty());
    EXPECT_TRUE(f.Game.Routes.empty());
    // -1 marks a track without a holder, since 0 is a valid seat.
    EXPECT_EQ(f.Game.MetropolisOwner, TTrackArray<std::int8_t>(-1));
    EXPECT_EQ(f.Game.BarbarianDistance, 7);
    EXPECT_EQ(f.Game.NetState, 2);
    EXPECT_EQ(f.Game.ActivePlayer, 0);
    EXPECT_EQ(f.Game.TurnNumber, 1);
}

// Up to four players have a base of 7. It rises by 2 at five players and by 2 again at seven, so
// five and six share 9, and seven and eight share 11.
TEST(SetHandLimitBase, GrowsWithTheNumberOfPlayers) {
    for (const auto& [players, limit] :
         std::vector<std::pair<int, int>>{{2, 7}, {4, 7}, {5, 9}, {6, 9}, {7, 11}, {8, 11}}) {
        SCOPED_TRACE(players);
        TBoardFixture f(players);
        // Cleared first, so a value the fixture may have set cannot pass for the result.
        f.Game.HandLimitBase = 0;
        SetHandLimitBase(f.Game);
        EXPECT_EQ(f.Game.HandLimitBase, limit);
    }
}

// A build can name a seat, corner or piece that does not match this board. The checks have to come
// before the first change: a refusal halfway would leave, for example, stock reduced without a
// piece on the board.
TEST(OutOfStep, ABuildThatDoesNotFitTheBoardChangesNothing) {
    struct TRow {
        const char* Description;
        std::function<void(TBoardFixture&)> Arrange;
        // Some apply functions give an outcome and others a bare verdict. The return type TEffect
        // takes both, so the loop can read Verdict from whichever a row holds.
        std::function<TEffect(TGame&)> Apply;
        std::string Expected; // empty: accepted, yet nothing to do
    };
    // The helpers from here to reduce return closures that copy their arguments, because they run
    // later, in the loop, when the parameters are gone.
    const auto road = [](int p, TPoint a, TPoint b) {
        return [=](TGame& g) { return Shown(g, ApplyRoad(g, p, a, b)); };
    };
    const auto ship = [](int p, TPoint a, TPoint b) {
        return [=](TGame& g) { return Shown(g, ApplyShip(g, p, a, b)); };
    };
    const auto lift = [](int p, TPoint a, TPoint b) {
        return [=](TGame& g) { return Shown(g, ApplyLiftShip(g, p, a, b)); };
    };
    const auto settlement = [](int p, TPoint c) {
        return [=](TGame& g) { return Shown(g, ApplySettlement(g, p, c)); };
    };
    const auto city = [](int p, TPoint c) { return [=](TGame& g) { return Shown(g, ApplyCity(g, p, c)); }; };
    const auto walls = [](int p, TPoint c) {
        return [=](TGame& g) { return Shown(g, ApplyCityWalls(g, p, c)); };
    };
    const auto sabotage = [](int p, TPoint c) {
        return [=](TGame& g) { return Shown(g, ApplySabotage(g, p, c)); };
    };
    const auto metropolis = [](int p, int track, TPoint c) {
        return [=](TGame& g) { return Shown(g, ApplyMetropolis(g, p, track, c)); };
    };
    const auto improve = [](int p, int track) {
        return [=](TGame& g) { return Shown(g, ApplyImprovement(g, p, track)); };
    };
    const auto reduce = [](int p, TPoint c) {
        return [=](TGame& g) { return Shown(g, ReduceCity(g, p, c)); };
    };
    // The common board: Anna's settlement on Home and Bert's city on Far, with his road from East
    // to Far and his ship from Far to Farther. Rows that need more call this first and then add to
    // it.
    const auto board = [](TBoardFixture& f) {
        f.Settlement(Home, Anna).City(Far, Bert).Road(East, Far, Bert).Ship(Far, Farther, Bert);
    };
    const std::string unknownPlayer = "Sync Error; unknown player.";
    const std::string offTheBoard = "Sync Error; position is not on the board.";
    // A side is recognised whichever end is named first: Far to East hits the road laid from East
    // to Far. Corners (19, 3) and (20, 3) lie in the range that message validation accepts but
    // form no side of this board, so that check does not replace this one. An empty expected text
    // stands for a request that is accepted without effect.
    const std::vector<TRow> rows{
        {"a road of an empty seat", board, road(2, Home, East), unknownPlayer},
        {"a road of seat -1", board, road(-1, Home, East), unknownPlayer},
        {"a road off the board", board, road(Anna, {19, 3}, {20, 3}), offTheBoard},
        {"a road between corners that are not neighbours", board, road(Anna, Home, Far), offTheBoard},
        {"a road on a taken side", board, road(Anna, Far, East),
         "Sync Error; there is already a road or ship here."},
        {"a ship on a taken side", board, ship(Anna, Farther, Far),
         "Sync Error; there is already a road or ship here."},
        {"a ship outside the grid", board, ship(Anna, {-5, 99}, Home), offTheBoard},
        {"lifting another player's ship", board, lift(Anna, Far, Farther),
         "Sync Error; there is no ship of this player here."},
        {"lifting a road", board, lift(Bert, East, Far), "Sync Error; there is no ship of this player here."},
        {"lifting from an empty side", board, lift(Anna, Home, East),
         "Sync Error; there is no ship of this player here."},
        {"a settlement of an empty seat", board, settlement(7, East), unknownPlayer},
        {"a settlement on no corner", board, settlement(Anna, NoPoint), offTheBoard},
        {"a settlement on a settlement", board, settlement(Bert, Home), "Sync Error; place is occupied."},
        {"a settlement on a knight",
         [=](TBoardFixture& f) {
             board(f);
             // A knight occupies a corner for a settlement just as a building does.
             f.Knight(East, Bert, 1, true);
         },
         settlement(Anna, East), "Sync Error; place is occupied."},
        {"a city on another player's settlement", board, city(Bert, Home),
         "Sync Error; no settlement of this player to turn into a city."},
        {"a city on an empty corner after set-up", board, city(Anna, East),
         "Sync Error; no settlement of this player to turn into a city."},
        {"a city on a city", board, city(Bert, Far),
         "Sync Error; no settlement of this player to turn into a city."},
        {"walls around a settlement", board, walls(Anna, Home),
         "Sync Error; no city of this player without citywalls."},
        {"walls around another player's city", board, walls(Anna, Far),
         "Sync Error; no city of this player without citywalls."},
        {"walls around walled city",
         [=](TBoardFixture& f) {
             board(f);
             // Bert's city is set again, now with walls. Owner and piece are right, so the
             // existing walls are the reason for the refusal.
             f.City(Far, Bert, true);
         },
         walls(Bert, Far), "Sync Error; no city of this player without citywalls."},
        {"sabotage of a settlement", board, sabotage(Bert, Home), "Sync Error; no city to sabotage."},
        {"sabotage of a metropolis",
         [=](TBoardFixture& f) {
             board(f);
             // A metropolis is not a target for sabotage, although walls treat it as a city.
             f.Piece(Far, Bert, cpTradeMetropolis);
         },
         sabotage(Anna, Far), "Sync Error; no city to sabotage."},
        {"sabotage by an empty seat", board, sabotage(4, Far), unknownPlayer},
        {"a metropolis of the settlement kind", board, metropolis(Anna, cpSettlement, Home),
         "Invalid Metropole-kind"},
        {"a metropolis of the city kind", board, metropolis(Bert, cpCity, Far), "Invalid Metropole-kind"},
        {"a metropolis of a knight kind",
         [=](TBoardFixture& f) {
             board(f);
             // The metropolis is aimed at Bert's own city on Far, a valid place, so what gets
             // refused is the piece kind and not the corner.
             f.Knight(East, Bert, 1, false);
         },
         metropolis(Bert, cpKnight1, Far), "Invalid Metropole-kind"},
        {"a metropolis on another player's city", board, metropolis(Anna, cpTradeMetropolis, Far),
         "Sync Error; no city of this player to turn into a metropole."},
        {"a metropolis on a settlement", board, metropolis(Anna, cpTradeMetropolis, Home),
         "Sync Error; no city of this player to turn into a metropole."},
        {"a metropolis on a sabotaged city",
         [=](TBoardFixture& f) {
             board(f);
             // Owner and kind are right here; a sabotaged city does not qualify until it has been
             // repaired.
             f.Piece(Far, Bert, cpSabotagedCity);
         },
         metropolis(Bert, cpTradeMetropolis, Far),
         "Sync Error; no city of this player to turn into a metropole."},
        {"an improvement of an unknown track", board, improve(Anna, rkOre),
         "Sync Error; invalid city-development."},
        {"an improvement beyond level 5",
         [=](TBoardFixture& f) {
             board(f);
             // Level 5 is the top, so the check has to come before the level is raised.
             f.Game.Player(Anna).CityLevel[rkCoins] = 5;
         },
         improve(Anna, rkCoins), "Sync Error; maximum level reached."},
        {"an improvement of an empty seat", board, improve(3, rkCoins), unknownPlayer},
        {"pillaging another player's city", board, reduce(Anna, Far),
         "Sync Error; this city belongs to another player."},
        {"pillaging a corner without a city", board, reduce(Anna, Home), ""},
        {"pillaging a metropolis",
         [=](TBoardFixture& f) {
             board(f);
             // Pillaging a metropolis is accepted but has no effect, which the snapshot shows and
             // the verdict alone would not.
             f.Piece(Far, Bert, cpScienceMetropolis);
         },
         reduce(Bert, Far), ""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Description);
        TBoardFixture f;
        row.Arrange(f);
        // Taken after Arrange, so that the row's own preparation does not count as a change.
        const auto before = Snapshot(f.Game);
        const TVerdict verdict = row.Apply(f.Game).Verdict;
        EXPECT_EQ(verdict.Message, row.Expected);
        EXPECT_EQ(verdict.Accepted(), row.Expected.empty());
        EXPECT_TRUE(Snapshot(f.Game) == before);
        // These recordings run from the moment the fixture is built, so the calls in Arrange must
        // not log, play or redraw anything either.
        EXPECT_TRUE(f.Ui.Log.empty());
        EXPECT_TRUE(f.Ui.Sounds.empty());
        EXPECT_TRUE(f.Ui.Commands.empty());
        EXPECT_EQ(f.Ui.BoardRedraws, 0);
    }
}

} // namespace
} // namespace kelvo::test
