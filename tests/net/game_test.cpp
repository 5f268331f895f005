// A game of three programs over real loopback TCP, started from the lobby: both set-up passes with
// checked builds, then normal turns with dice, production, the robber and the clean-up barrier.
// After every step all three copies of the game must be equal.

#include "game_harness.h"

#include "rules/build_checks.h"
#include "rules/production.h"
#include "support/island_map.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace kelvo::test {
namespace {

// The first corner, in grid order, where the check lets p build.
template <typename TCheck> std::optional<TPoint> FirstCorner(TCheck accepted) {
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            if (accepted(TPoint{x, y}))
                return TPoint{x, y};
    return std::nullopt;
}

// A side next to a corner of p's where the road check lets p build for the price.
std::optional<TSide> FirstRoad(const TGame& game, int p, const TResourceCounts& price) {
    std::optional<TSide> side;
    FirstCorner([&](TPoint a) {
        if (game.Corners[a].Owner != p)
            return false;
        for (TPoint b : CornerNeighbours(a))
            if (IsPlayableCorner(b) && ValidateRoad(game, p, a, b, price).Accepted()) {
                side = TSide{a, b};
                return true;
            }
        return false;
    });
    return side;
}

// The number of a land tile next to one of p's buildings.
int YieldingSum(const TGame& game, int p) {
    int sum = 0;
    FirstCorner([&](TPoint c) {
        if (game.Corners[c].Owner != p)
            return false;
        for (TPoint t : CornerTiles(c))
            if (IsPlayableTile(t) && game.Tiles[t].Kind >= tkPlains && (game.Tiles[t].Number & 15) != 0) {
                sum = game.Tiles[t].Number & 15;
                return true;
            }
        return false;
    });
    return sum;
}

int HandTotal(const TGame& game) {
    int total = 0;
    for (const TPlayer& player : game.Players)
        total += player.ResourceCount();
    return total;
}

class NetworkGameTest : public testing::Test {
protected:
    const std::vector<std::string> Names{"Anna", "Bert", "Cleo"};
    TGameHarness Net{3, sample::NumberedIsland()};
    // The players type their dice: on a host with the test aids a client's typed dice stand.
    NetworkGameTest() { Net[0].Game.TestAids = true; }

    // Some program other than this one.
    TNetProgram& Watcher(const TNetProgram& program) { return &Net[0] == &program ? Net[1] : Net[0]; }

    // The acting program checks a build against its own copy, applies it at once and sends it.
    void Build(TNetProgram& actor, TCornerPiece piece, TPoint a, TPoint b = {0, 0}) {
        actor.Session.Send(
            TBuildMessage{static_cast<std::int8_t>(actor.Game.LocalPlayer), piece, boBuild, a, b});
        ASSERT_TRUE(Net.CopiesEqual());
    }

    void PlaceSetUpPieces() {
        TNetProgram& actor = Net.Active();
        const int p = actor.Game.LocalPlayer;
        ASSERT_EQ(actor.Ui.Commands.back(), TBoardMode::SetupSettlement);
        const auto corner = FirstCorner(
            [&](TPoint c) { return ValidateSettlement(actor.Game, p, c, NoResources).Accepted(); });
        ASSERT_TRUE(corner);
        Build(actor, cpSettlement, *corner);
        std::optional<TSide> road;
        for (TPoint b : CornerNeighbours(*corner))
            if (!road && IsPlayableCorner(b) &&
                ValidateRoad(actor.Game, p, *corner, b, NoResources).Accepted())
                road = TSide{*corner, b};
        ASSERT_TRUE(road);
        Build(actor, cpRoad, road->Corner1, road->Corner2);
        EndTurn();
    }

    void EndTurn() {
        Net.Active().Turns.EndTurn();
        ASSERT_TRUE(Net.CopiesEqual());
    }

    void Throw(int first, int second) {
        TNetProgram& actor = Net.Active();
        actor.Turns.SubmitDice(first, second, 1);
        ASSERT_TRUE(Net.CopiesEqual());
        for (int k = 0; k < Net.Count(); ++k)
            EXPECT_EQ(Net[k].Game.LastDiceSum, first + second);
    }

    void ThrowSum(int sum) { Throw(sum > 7 ? 6 : sum - 1, sum > 7 ? sum - 6 : 1); }
};

TEST_F(NetworkGameTest, ThreeProgramsPlayFromTheLobbyThroughSetUpIntoNormalTurnsAndStayEqual) {
    ASSERT_TRUE(Net.StartFromLobby(Names));
    std::vector<int> seats;
    for (int k = 0; k < Net.Count(); ++k) {
        const TGame& game = Net[k].Game;
        ASSERT_TRUE(game.IsSeat(game.LocalPlayer)) << "program " << k;
        EXPECT_EQ(game.Player(game.LocalPlayer).PlayerName, Names[static_cast<std::size_t>(k)]);
        seats.push_back(game.LocalPlayer);
    }
    std::ranges::sort(seats);
    EXPECT_EQ(seats, (std::vector<int>{0, 1, 2}));
    const TGame& shared = Net[0].Game;

    for (int turn = 0; turn < 6; ++turn)
        PlaceSetUpPieces();
    for (int k = 0; k < Net.Count(); ++k) {
        EXPECT_EQ(Net[k].Ui.Turns.back(), "Turn 3, " + shared.Player(0).PlayerName);
        EXPECT_EQ(Net[k].Game.Routes.size(), 6u);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(Net[k].Game.Player(p).Score, 2);
    }
    ASSERT_GT(HandTotal(shared), 0) << "the second settlements bring their first resources";

    // The first player throws a number their land yields, builds a road and pays for it.
    TNetProgram& first = Net.Active();
    ASSERT_EQ(first.Game.LocalPlayer, 0);
    EXPECT_EQ(first.Ui.Commands.back(), TBoardMode::ThrowDice);
    const int before = HandTotal(shared);
    const int sum = YieldingSum(shared, 0);
    ASSERT_GT(sum, 0);
    ThrowSum(sum);
    EXPECT_GT(HandTotal(shared), before) << "production";
    EXPECT_EQ(first.Ui.Commands.back(), TBoardMode::EndOfTurn);
    EXPECT_EQ(Watcher(first).Ui.Commands.back(), TBoardMode::NotYourTurn);
    const auto road = FirstRoad(first.Game, 0, CostRoad);
    ASSERT_TRUE(road) << "the first player can afford a road";
    const TResourceCounts hand = first.Game.Player(0).Resources;
    Build(first, cpRoad, road->Corner1, road->Corner2);
    first.Session.Send(TTransferMessage{0, Nobody, CostRoad}, tfPayment);
    ASSERT_TRUE(Net.CopiesEqual());
    EXPECT_EQ(Watcher(first).Game.Player(0).ResourceCount(), CountResources(hand) - CountResources(CostRoad));
    EndTurn();

    // The second throws a 7: they must place the robber; nobody holds enough to discard.
    TNetProgram& second = Net.Active();
    ASSERT_EQ(second.Game.LocalPlayer, 1);
    Throw(3, 4);
    EXPECT_TRUE(second.Game.RobberPending);
    EXPECT_EQ(second.Ui.Commands.back(), TBoardMode::Robber);
    EXPECT_EQ(Watcher(second).Ui.Commands.back(), TBoardMode::NotYourTurn);
    EndTurn();

    // The third program throws at random.
    Net.Active().Turns.ThrowDice();
    ASSERT_TRUE(Net.CopiesEqual());
    EXPECT_EQ(shared.LastDice.Thrower, 2);
    EndTurn();

    for (int k = 0; k < Net.Count(); ++k) {
        EXPECT_EQ(Net[k].Ui.Turns.back(), "Turn 4, " + shared.Player(0).PlayerName);
        EXPECT_EQ(Net[k].Ui.Dice.size(), 3u);
        EXPECT_TRUE(Net[k].Ui.Messages.empty()) << "program " << k << ": " << Net[k].Ui.Messages.front();
    }
}

TEST_F(NetworkGameTest, AClientWhoLeavesDuringTheCleanUpIsNotWaitedFor) {
    ASSERT_TRUE(Net.StartFromLobby(Names));
    for (int turn = 0; turn < 6; ++turn)
        PlaceSetUpPieces();
    // Normal turns without a 7 until it is the host's.
    for (int turn = 0; turn < Net.Count() && &Net.Active() != &Net[0]; ++turn) {
        Throw(2, 3);
        EndTurn();
    }
    ASSERT_EQ(&Net.Active(), &Net[0]);
    // Cleo's connection closes before her program hears of the throw, and before the host hears
    // of the close.
    TNetProgram& host = Net[0];
    TNetProgram& cleo = Net[2];
    cleo.Transport.Close();
    host.Turns.SubmitDice(2, 3, 1);
    EXPECT_EQ(host.Ui.Commands.back(), TBoardMode::Wait);
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.Ui.Commands.back() == TBoardMode::EndOfTurn; }, 5000));
    EXPECT_EQ(host.Transport.ClientCount(), 1);
    ASSERT_TRUE(Net.CopiesEqual());
    EXPECT_EQ(Net[1].Ui.Messages, std::vector<std::string>{"Cleo has left the building"});
    EXPECT_FALSE(Net[1].Game.Player(cleo.Game.LocalPlayer).Connected);
}

// A client's player sits over the discard after a 7 while the host's clock runs out: the host
// discards for her and reports her clean-up, the game goes on, and when her dialog closes at last
// her program sends nothing more. Every copy stays equal, hers included.
TEST_F(NetworkGameTest, TheHostActsForAPlayerWhoKeepsEveryoneWaitingAndHerLateAnswerIsNotSent) {
    ASSERT_TRUE(Net.StartFromLobby(Names));
    for (int turn = 0; turn < 6; ++turn)
        PlaceSetUpPieces();
    TNetProgram& host = Net[0];
    TNetProgram& thrower = Net.Active();
    TNetProgram& slow = &thrower == &Net[1] ? Net[2] : Net[1];
    const int seat = slow.Game.LocalPlayer;
    const std::string name = slow.Game.PlayerName(seat);
    for (int k = 0; k < Net.Count(); ++k)
        Net[k].Game.Player(seat).Resources = {0, 1, 2, 3, 3};
    host.Net.WaitLimit.SetLimit(2);
    std::vector<QString> countdown;
    QObject listener;
    QObject::connect(&host.Net, &net::TNetSession::WaitCountdown, &listener,
                     [&](const QString& line) { countdown.push_back(line); });
    bool pondered = false;
    slow.Ui.ResourceAnswers = {{0, 0, 0, 1, 3}};
    // Her dialog stays open until her own program has heard that the host closed the clean-up.
    slow.Ui.WhileChoosingResources = [&] {
        const std::size_t before = slow.Ui.Commands.size();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return slow.Ui.Commands.size() > before && slow.Ui.Commands.back() == TBoardMode::NotYourTurn; },
            10000))
            << "the host acts for " << name;
        pondered = true;
    };

    thrower.Turns.SubmitDice(3, 4, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pondered; }, 15000));
    ASSERT_TRUE(Net.CopiesEqual());
    for (int k = 0; k < Net.Count(); ++k) {
        EXPECT_EQ(Net[k].Game.Player(seat).Resources, (TResourceCounts{0, 0, 0, 2, 3})) << "program " << k;
        ASSERT_FALSE(Net[k].Ui.ChatLines.empty());
        EXPECT_EQ(Net[k].Ui.ChatLines.back().Text, name + " kept everyone waiting: the host acts for " +
                                                           name + ".");
    }
    EXPECT_TRUE(std::ranges::find(countdown, QString::fromStdString("Waiting for " + name + ": 1 second.")) !=
                countdown.end());
    EXPECT_EQ(countdown.back(), "") << "nobody is waited for";
    EXPECT_EQ(slow.Ui.Commands.back(), TBoardMode::NotYourTurn);
    EXPECT_TRUE(host.Ui.Messages.empty());

    // The game goes on: the robber, the end of the turn, the next throw.
    EndTurn();
    Throw(2, 3);
}

} // namespace
} // namespace kelvo::test
