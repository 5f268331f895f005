// Three computer players play a whole game over loopback, from the lobby through the set-up turns
// to the winning score, every move a board command checked by the rules. After every command all
// copies of the game must be equal, and the game must never wait for a move nobody makes.

#include "game_harness.h"

#include "model/map_file.h"
#include "net/computer_program.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo::test {
namespace {

// Far more commands than a game to six points takes; reaching it means the players went round in circles.
constexpr int MaxCommands = 4000;

TMap PlainMap(int maxScore) {
    TMap map;
    const TFileResult loaded = LoadMap(map, std::string(TV_MAPS_DIR) + "/plain.map");
    EXPECT_TRUE(loaded.Accepted()) << loaded.Message;
    map.GameRules.MaxScore = static_cast<std::uint8_t>(maxScore);
    return map;
}

TEST(ComputerGameTest, ThreeComputerPlayersPlayFromTheFirstSetUpTurnToTheWinnerAndStayEqual) {
    constexpr int MaxScore = 6;
    TGameHarness net(3, PlainMap(MaxScore), true);
    ASSERT_TRUE(net.StartFromLobby({"Anna", "Bert", "Cleo"}));
    const auto over = [&] {
        for (int k = 0; k < net.Count(); ++k)
            if (!net[k].Computer.GameOver())
                return false;
        return true;
    };
    int commands = 0;
    while (!over() && commands < MaxCommands) {
        bool acted = false;
        for (int k = 0; k < net.Count(); ++k)
            while (net[k].Computer.Act()) {
                acted = true;
                ++commands;
                ASSERT_TRUE(net.CopiesEqual()) << "after command " << commands << " of program " << k;
            }
        ASSERT_TRUE(acted || net.CopiesEqual());
        ASSERT_TRUE(acted || over()) << "nobody moves; the host's prompt is \"" << net[0].Game.Mode
                                     << "\" in turn " << net[0].Game.TurnNumber;
    }
    ASSERT_TRUE(over()) << commands << " commands";

    const TGame& game = net[0].Game;
    const auto winner = std::ranges::find_if(game.Players, [](const TPlayer& p) { return p.IsWinner; });
    ASSERT_NE(winner, game.Players.end());
    EXPECT_GE(winner->Score, MaxScore);
    EXPECT_EQ(std::ranges::count_if(game.Players, [](const TPlayer& p) { return p.IsWinner; }), 1);
    for (const TPlayer& player : game.Players) {
        EXPECT_NE(player.SetupCorners[1], NoPoint) << player.PlayerName << " skipped a set-up turn";
        EXPECT_GE(player.Score, 2) << player.PlayerName;
    }
    for (int k = 0; k < net.Count(); ++k)
        EXPECT_EQ(net[k].Ui.GameOverShown, 1) << "program " << k;
}

TEST(FinalScoresTest, EveryNameReadsBackWhateverItHolds) {
    TRandom random{1};
    TRecordingUi ui;
    TGame game{random, ui};
    game.SeatPlayer("Computer 2", 0).SetScore(2);
    game.SeatPlayer("Bob \"the\" 4, \\o/", 1).SetScore(10);
    EXPECT_EQ(net::FinalScores(game), "Final scores: \"Computer 2\" 2, \"Bob \\\"the\\\" 4, \\\\o/\" 10");
}

} // namespace
} // namespace kelvo::test
