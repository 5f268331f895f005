// A seat that keeps everyone waiting: the host counts down, tells the players, and once the limit
// has run out settles the wait for that seat by messages every program applies.

#include "engine/wait_limit.h"

#include "program_hub.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::Anna; // hosts
using test::Bert;
using test::Cleo;
using test::TProgramHub;

struct TSilentCleanUpCase {
    const char* Name;
    int Sum;
    TResourceCounts CleosHand;
    TResourceCounts CleosHandAfter;
    TResourceCounts CleosDiscard; // what her own program chooses, too late
};

class SilentCleanUpTest : public testing::TestWithParam<TSilentCleanUpCase> {};

// Cleo's program hears the throw and never reports; the host acts for her when the limit runs out.
TEST_P(SilentCleanUpTest, TheHostReportsForTheSeatAndDiscardsItsFirstCards) {
    const TSilentCleanUpCase& c = GetParam();
    TProgramHub hub(3);
    hub[Anna].Game.TestAids = true; // the typed dice stand
    TChat chat(hub[Anna].Session);
    TChat bertsChat(hub[Bert].Session);
    TWaitLimit limit(hub[Anna].Session, chat);
    limit.SetLimit(12);
    hub.StartGame();
    hub.PlayToNormalTurn();
    hub.OnEveryCopy([&](TGame& g) { g.Player(Cleo).Resources = c.CleosHand; });
    hub.Hold(Cleo);
    hub[Anna].Turns.SubmitDice(c.Sum - 1, 1, 1);
    hub.Run();
    ASSERT_EQ(AwaitedSeat(hub[Anna].Game), (TAwaited{Cleo, TWaitFor::CleanUp}));

    std::vector<std::string> shown;
    for (int second = 0; second < 12; ++second)
        shown.push_back(limit.Tick());
    hub.Run();
    // Her program answers at last, before it has heard that the host acted for her: the host takes
    // no second discard and no second report. (Her own copy, which applied its discard at once, is
    // left behind; the host does not send a program's own actions back to it.)
    hub[Cleo].Ui.ResourceAnswers = {c.CleosDiscard};
    hub.Release(Cleo);
    hub.Run();
    hub.CutOff(Cleo);

    EXPECT_EQ(shown.front(), "Waiting for Cleo: 11 seconds.");
    EXPECT_EQ(shown.back(), "") << "settled";
    EXPECT_EQ(AwaitedSeat(hub[Anna].Game), std::nullopt);
    ASSERT_TRUE(hub.CopiesEqual());
    for (int k : {Anna, Bert}) {
        EXPECT_EQ(hub[k].Game.Player(Cleo).Resources, c.CleosHandAfter) << "program " << k;
        std::vector<std::string> chatted;
        for (const auto& line : hub[k].Ui.ChatLines)
            chatted.push_back(line.Text);
        EXPECT_EQ(chatted, (std::vector<std::string>{"Waiting for Cleo: 2 seconds.",
                                                     "Cleo kept everyone waiting: the host acts for Cleo."}));
    }
    EXPECT_EQ(hub[Anna].Ui.Commands.back(), c.Sum == 7 ? TBoardMode::Robber : TBoardMode::EndOfTurn)
        << "the turn goes on";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentCleanUpTest,
    testing::Values(TSilentCleanUpCase{"NothingToDiscard", 5, {0, 3, 3, 3}, {0, 3, 3, 3}, {}},
                    TSilentCleanUpCase{"ASevenOverTheHandLimit", 7, {0, 1, 2, 3, 3}, {0, 0, 0, 2, 3},
                                       {0, 0, 0, 1, 3}},
                    TSilentCleanUpCase{"ASevenWithinTheHandLimit", 7, {0, 2, 2, 3}, {0, 2, 2, 3}, {}}),
    [](const testing::TestParamInfo<TSilentCleanUpCase>& info) { return info.param.Name; });

// Cleo's settlement stands at a gold field; her program hears the throw that owes her its gold and
// never answers. The host chooses for her, and her own late choice takes nothing more.
TEST(WaitLimitTest, TheHostChoosesTheGoldTheThrowOwesASilentSeat) {
    constexpr TPoint GoldField{4, 2};
    TProgramHub hub(3);
    TChat chat(hub[Anna].Session);
    TWaitLimit limit(hub[Anna].Session, chat);
    limit.SetLimit(5);
    hub.StartGame();
    hub.PlayToNormalTurn();
    hub.OnEveryCopy([&](TGame& g) {
        g.Tiles[GoldField] = {.Kind = tkGold, .Number = 9, .Island = 0, .Visible = true};
        g.Corners[TileCorners(GoldField)[0]] = {.Piece = cpCity, .Owner = Cleo};
        g.Player(Cleo).Resources = {0, 2, 0, 1, 1, 1};
    });
    hub.Hold(Cleo);
    hub[Anna].Game.TestAids = true; // the typed dice stand
    hub[Anna].Turns.SubmitDice(4, 5, 1);
    hub.Run();
    hub[Anna].Game.TestAids = false; // and the bank gives no gold it does not owe
    ASSERT_EQ(hub[Anna].Game.Player(Cleo).FreeChoicesOwed, 2) << "a city at the gold field";

    for (int second = 0; second < 5; ++second)
        limit.Tick();
    hub.Run();
    hub[Cleo].Ui.ResourceAnswers = {{0, 0, 0, 0, 2}};
    hub.Release(Cleo);
    hub.Run();
    hub.CutOff(Cleo);

    ASSERT_TRUE(hub.CopiesEqual());
    for (int k : {Anna, Bert}) {
        EXPECT_EQ(hub[k].Game.Player(Cleo).Resources, (TResourceCounts{0, 2, 2, 1, 1, 1})) << "program " << k;
        EXPECT_EQ(hub[k].Game.Player(Cleo).FreeChoicesOwed, 0) << "program " << k;
    }
    EXPECT_EQ(AwaitedSeat(hub[Anna].Game), std::nullopt);
}

TEST(WaitLimitTest, OffItCountsNothingAndNobodyIsWaitedForOutsideABarrier) {
    TProgramHub hub(2);
    TChat chat(hub[Anna].Session);
    TWaitLimit limit(hub[Anna].Session, chat);
    hub.StartGame();
    hub.PlayToNormalTurn();
    EXPECT_EQ(AwaitedSeat(hub[Anna].Game), std::nullopt) << "the active player may think";
    hub.Hold(Bert);
    hub[Anna].Turns.SubmitDice(2, 3, 1);
    hub.Run();
    for (int second = 0; second < 100; ++second)
        EXPECT_EQ(limit.Tick(), "");
    EXPECT_EQ(AwaitedSeat(hub[Anna].Game), (TAwaited{Bert, TWaitFor::CleanUp})) << "still waiting";
}

// The clock only samples the game: Cleo, slow after two throws in a row, gets the whole limit after
// each, though no second found her clean-up done in between.
TEST(WaitLimitTest, EachThrowsCleanUpHasTheWholeLimit) {
    TProgramHub hub(3);
    hub[Anna].Game.TestAids = true; // no 7
    TChat chat(hub[Anna].Session);
    TWaitLimit limit(hub[Anna].Session, chat);
    limit.SetLimit(12);
    hub.StartGame();
    hub.PlayToNormalTurn();
    hub.Hold(Cleo);
    hub[Anna].Turns.SubmitDice(2, 3, 1);
    hub.Run();
    for (int second = 0; second < 8; ++second)
        limit.Tick();
    hub.Release(Cleo);
    hub.Run();
    hub[Anna].Turns.EndTurn();
    hub.Run();
    hub.Hold(Cleo);
    hub[Bert].Turns.SubmitDice(2, 3, 1);
    hub.Run();
    ASSERT_EQ(AwaitedSeat(hub[Anna].Game), (TAwaited{Cleo, TWaitFor::CleanUp}));

    EXPECT_EQ(limit.Tick(), "Waiting for Cleo: 11 seconds.");
    for (int second = 1; second < 8; ++second)
        limit.Tick();
    hub.Run();
    EXPECT_EQ(AwaitedSeat(hub[Anna].Game), (TAwaited{Cleo, TWaitFor::CleanUp})) << "not acted for yet";
}

} // namespace
} // namespace kelvo
