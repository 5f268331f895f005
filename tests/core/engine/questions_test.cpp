/*
 * Checks how a question to the player is put and how its answer comes back, for gold, the robber's
 * victim and the robber's discard. Each test queues an answer in the recording UI before the call,
 * because the function asks and returns within that one call. Afterwards the test compares the
 * returned value with the queued one and reads the recorded request, or the answer left in the
 * queue, to see what was asked.
 */
#include "engine/questions.h"

#include "model/map_file.h"
#include "support/board_fixture.h"
#include "support/recording_ui.h"
#include "support/resource_counts.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

using test::TBoardFixture;

constexpr TResourceCounts SomeCards{0, 1, 0, 0, 0, 0, 0, 0, 0};

TEST(ChooseGoldTest, AsksForRawMaterialsWithoutBoundAndReturnsTheChoice) {
    TRandom random(1);
    test::TDialogRecordingUi ui;
    TGame game(random, ui);
    const TResourceCounts choice = test::Counts({{rkGrain, 1}, {rkOre, 2}});
    ui.ResourceAnswers.push_back(choice);

    EXPECT_EQ(ChooseGold(game, 3), choice);

    EXPECT_EQ(ui.Sounds, std::vector<TEventSound>{soReceiveGold});
    ASSERT_EQ(ui.ResourceRequests.size(), 1u);
    EXPECT_EQ(ui.ResourceRequests[0].Caption, "Gold");
    EXPECT_EQ(ui.ResourceRequests[0].Count, 3);
    EXPECT_EQ(ui.ResourceRequests[0].Kinds, TResourceKinds::Raw);
    // Gold comes out of nobody's hand, so no hand limits the choice; the discard below does pass
    // one.
    EXPECT_EQ(ui.ResourceRequests[0].Bound, std::nullopt);
}

struct TChooseCase {
    const char* Name;
    std::vector<int> Owners; // settlements on (4,2), (6,2), (5,3) in this order
    int Expected;
    bool Asked;
};

class ChooseVictimTest : public testing::TestWithParam<TChooseCase> {};

TEST_P(ChooseVictimTest, AsksOnlyBetweenSeveral) {
    const TChooseCase& c = GetParam();
    TBoardFixture f(4);
    // Seat 3 gets no cards, which makes it the owner not worth robbing. The thief, seat 0, does
    // hold some, so he is passed over for being the thief and not for an empty hand.
    f.Land({2, 2}, tkForest, 6).Hand(1, SomeCards).Hand(2, SomeCards).Hand(0, SomeCards);
    const std::array<TPoint, 3> corners{{{4, 2}, {6, 2}, {5, 3}}};
    for (std::size_t i = 0; i < c.Owners.size(); ++i)
        f.Settlement(corners[i], c.Owners[i]);
    // Queued in each case, even where no question is expected: an answer still waiting afterwards
    // shows that nobody was asked.
    f.Ui.VictimAnswers.push_back(2);

    EXPECT_EQ(ChooseVictim(f.Game, 0, {2, 2}), c.Expected);
    EXPECT_EQ(f.Ui.VictimAnswers.empty(), c.Asked);
}

// In "One", seat 3 has no cards and seat 0 is the thief, so seat 1 is returned unasked. In
// "Several", seats 1 and 2 both qualify and the queued 2 decides.
INSTANTIATE_TEST_SUITE_P(Cases, ChooseVictimTest,
                         testing::Values(TChooseCase{"Nobody", {}, -1, false},
                                         TChooseCase{"OnlyTheThief", {0}, -1, false},
                                         TChooseCase{"OnlyPlayersWithoutCards", {3, 3}, -1, false},
                                         TChooseCase{"One", {3, 1, 0}, 1, false},
                                         TChooseCase{"Several", {1, 2}, 2, true}),
                         [](const testing::TestParamInfo<TChooseCase>& info) { return info.param.Name; });

class DiscardForRobberTest : public testing::TestWithParam<bool> {};

TEST_P(DiscardForRobberTest, AsksForCardsFromTheOwnHandAndReturnsThem) {
    const bool veldrane = GetParam();
    TRandom random(1);
    test::TDialogRecordingUi ui;
    TGame game(random, ui);
    NewBoard(game);
    game.GameRules.VeldraneRules = veldrane;
    game.SeatPlayer("Anna", 0);
    game.SeatPlayer("Bert", 1);
    game.LocalPlayer = 1;
    const TResourceCounts choice{0, 2, 0, 0, 0, 0, 0, 0, 2};
    ui.ResourceAnswers.push_back(choice);

    EXPECT_EQ(DiscardForRobber(game, 4), choice);

    EXPECT_EQ(ui.Sounds, std::vector<TEventSound>{soDiscardResources});
    ASSERT_EQ(ui.ResourceRequests.size(), 1u);
    EXPECT_EQ(ui.ResourceRequests[0].Caption, "Robber");
    EXPECT_EQ(ui.ResourceRequests[0].Count, 4);
    EXPECT_EQ(ui.ResourceRequests[0].Kinds, veldrane ? TResourceKinds::All : TResourceKinds::Raw);
    // The bound is the local player's hand, seat 1. It is empty here, yet still a bound with zero
    // counts, not an absent one.
    EXPECT_EQ(ui.ResourceRequests[0].Bound, game.Player(1).Resources);
    EXPECT_EQ(ui.ResourceRequests[0].StatusFormat, "%d more resoures to discard.");
    EXPECT_EQ(game.Player(1).Resources, NoResources); // the discard travels as a message
}

INSTANTIATE_TEST_SUITE_P(Rules, DiscardForRobberTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Veldrane" : "RawMaterialsOnly";
                         });

} // namespace
} // namespace kelvo
