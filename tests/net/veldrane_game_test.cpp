// A Veldrane game of three programs over real loopback TCP: knights built, raised and activated, an
// enemy knight driven off and its owner choosing where it goes, a whole Turncoat, the barbarian ship
// sailing on scripted event dice until it lands, and the pillage that the clean-up waits for. After
// every step all three copies of the game are equal.

#include "game_harness.h"

#include "model/map_file.h"
#include "support/hover.h"
#include "support/resource_counts.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelvo::test {
namespace {

constexpr int Barbarians = 2; // an event die that sails the ship
constexpr int Progress = 1;   // one that does not

TMap VeldraneMap() {
    TMap map;
    NewMap(map);
    map.GameRules.VeldraneRules = true;
    map.GameRules.NoRobberTurn3 = false;
    return map;
}

class VeldraneGameTest : public testing::Test {
protected:
    TGameHarness Net{3, VeldraneMap()};
    // The players type their dice: on a host with the test aids a client's typed dice stand.
    VeldraneGameTest() { Net[0].Game.TestAids = true; }

    // The program that plays for the seat (the lobby shuffles the seats).
    TNetProgram& Seat(int seat) {
        for (int k = 0; k < Net.Count(); ++k)
            if (Net[k].Game.LocalPlayer == seat)
                return Net[k];
        throw std::logic_error("nobody plays seat " + std::to_string(seat));
    }
    TNetProgram& Host() { return Net[0]; }
    // An item of the build menu on the corner, as the seat's player picks it.
    TVerdict Build(int seat, TBuildItem item, TPoint corner) {
        return RunBuild(Seat(seat).Session, item, OnCorner(corner));
    }

    // Every copy changes alike, as a message would have changed them.
    template <typename TChange> void OnEveryCopy(TChange change) {
        for (int k = 0; k < Net.Count(); ++k)
            change(Net[k].Game);
    }

    void Equal() { ASSERT_TRUE(Net.CopiesEqual()); }

    void Throw(int event) {
        Net.Active().Turns.SubmitDice(2, 3, event);
        Equal();
    }
    void EndTurn() {
        Net.Active().Turns.EndTurn();
        Equal();
    }
    TBoardMode Prompt(int seat) { return Seat(seat).Ui.Commands.back(); }
};

TEST_F(VeldraneGameTest, KnightsTurncoatBarbariansAndPillageKeepEveryCopyEqual) {
    ASSERT_TRUE(Net.StartFromLobby({"Anna", "Bert", "Cleo"}));
    for (int turn = 0; turn < 6; ++turn)
        EndTurn();
    ASSERT_EQ(Host().Game.TurnNumber, 3);
    // Seat 0's roads run along row 3; seat 1's lead off (10,3) up to its city at (12,2); seat 2
    // holds a road and a city far away.
    OnEveryCopy([](TGame& g) {
        for (int x = 7; x < 12; ++x)
            AddRoute(g.Routes, {x, 3}, {x + 1, 3}, 0, false);
        AddRoute(g.Routes, {10, 3}, {10, 2}, 1, false);
        AddRoute(g.Routes, {10, 2}, {11, 2}, 1, false);
        AddRoute(g.Routes, {11, 2}, {12, 2}, 1, false);
        AddRoute(g.Routes, {4, 7}, {5, 7}, 2, false);
        g.Corners[{12, 2}] = {.Piece = cpCity, .Owner = 1};
        g.Corners[{4, 7}] = {.Piece = cpCity, .Owner = 2};
        for (TPlayer& p : g.Players)
            p.Resources = RawMaterials(9);
    });
    Equal();

    // Round one: knights are built; seat 0 raises and activates its own, seat 2 activates its own.
    Throw(Progress);
    EXPECT_TRUE(Build(0, TBuildItem::Knight, {8, 3}).Accepted());
    Equal();
    EXPECT_TRUE(Build(0, TBuildItem::UpgradeKnight, {8, 3}).Accepted());
    Equal();
    EXPECT_TRUE(Build(0, TBuildItem::ActivateKnight, {8, 3}).Accepted());
    Equal();
    EndTurn();
    Throw(Progress);
    EXPECT_TRUE(Build(1, TBuildItem::Knight, {10, 3}).Accepted());
    Equal();
    EndTurn();
    Throw(Progress);
    EXPECT_TRUE(Build(2, TBuildItem::Knight, {5, 7}).Accepted());
    Equal();
    EXPECT_TRUE(Build(2, TBuildItem::ActivateKnight, {5, 7}).Accepted());
    Equal();
    EndTurn();
    EXPECT_EQ((Host().Game.Corners[{8, 3}].Piece), cpKnight2Active);

    // Round two: seat 0 drives seat 1's knight off; seat 1 chooses where it goes.
    Throw(Barbarians);
    EXPECT_TRUE(Build(0, TBuildItem::MoveKnight, {8, 3}).Accepted());
    EXPECT_TRUE(Seat(0).Net.Knights.MoveKnightTo({10, 3}).Accepted());
    Equal();
    EXPECT_EQ(Prompt(1), TBoardMode::Driven);
    EXPECT_EQ(Prompt(0), TBoardMode::Wait);
    EXPECT_TRUE(Seat(1).Net.Knights.PlaceDrivenKnight({11, 2}).Accepted());
    Equal();
    EXPECT_EQ(Prompt(0), TBoardMode::EndOfTurn);
    EXPECT_EQ((Host().Game.Corners[{11, 2}].Owner), 1);

    // A whole Turncoat: seat 0 names seat 1, who removes that knight; seat 0 places its own.
    Seat(0).Ui.VictimAnswers.push_back(1);
    EXPECT_TRUE(Seat(0).Net.Knights.ChooseTurncoatVictim().Accepted());
    Equal();
    EXPECT_EQ(Prompt(1), TBoardMode::TurncoatRemove);
    EXPECT_TRUE(Seat(1).Net.Knights.RemoveTurncoatKnight({11, 2}).Accepted());
    Equal();
    EXPECT_EQ(Prompt(0), TBoardMode::TurncoatPlace);
    EXPECT_TRUE(Seat(0).Net.Knights.PlaceTurncoat({9, 3}).Accepted());
    Equal();
    EXPECT_EQ((Host().Game.Corners[{9, 3}].Owner), 0);
    EXPECT_EQ((Host().Game.Corners[{11, 2}].Piece), cpNothing);
    EndTurn();

    // The ship sails on every throw until it lands on seat 0's next-but-one throw.
    for (int step = 0; step < 5; ++step) {
        Throw(Barbarians);
        EndTurn();
    }
    ASSERT_EQ(Host().Game.BarbarianDistance, 1);
    ASSERT_EQ(Host().Game.ActivePlayer, 0);
    Throw(Barbarians);
    EXPECT_EQ(Host().Game.BarbarianDistance, 7);
    // One active knight against two cities: the barbarians win, and seat 1 has none to defend it.
    EXPECT_EQ(Seat(1).Ui.BarbarianReports.back().first, TBarbarianReport::LoseCity);
    EXPECT_EQ(Seat(2).Ui.BarbarianReports.back().first, TBarbarianReport::Unharmed);
    EXPECT_EQ(Prompt(1), TBoardMode::BarbarianCity);
    EXPECT_EQ(Prompt(0), TBoardMode::Wait);
    EXPECT_EQ((Host().Game.Corners[{5, 7}].Piece), cpKnight1) << "every knight rests after the attack";

    EXPECT_TRUE(Seat(1).Net.Barbarians.PillageCity({12, 2}).Accepted());
    Equal();
    EXPECT_EQ(Prompt(0), TBoardMode::EndOfTurn) << "the barrier closes after the pillage";
    for (int k = 0; k < Net.Count(); ++k) {
        EXPECT_EQ((Net[k].Game.Corners[{12, 2}].Piece), cpSettlement) << "program " << k;
        EXPECT_TRUE(Net[k].Ui.Messages.empty()) << "program " << k << ": " << Net[k].Ui.Messages.front();
    }
}

} // namespace
} // namespace kelvo::test
