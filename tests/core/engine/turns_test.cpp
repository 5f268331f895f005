// The order of play: snake set-up, normal turns, the dice with the clean-up barrier, the winning
// check, players leaving. Several programs run over an in-process hub; after every step their
// copies of the game must be equal.

#include "engine/turns.h"

#include "program_hub.h"
#include "rules/robber.h"
#include "support/board_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace kelvo {
namespace {

using test::THubProgram;
using test::TProgramHub;

// Works on one bare game, without a hub. The starting state goes in first, so the result holds
// steps + 1 pairs: nine steps from turn 1 give ten.
std::vector<std::pair<int, int>> TurnSequence(int players, int steps, int turnNumber = 1, int active = 0) {
    test::TBoardFixture f(players, turnNumber);
    f.Game.ActivePlayer = active;
    std::vector<std::pair<int, int>> seen{{f.Game.TurnNumber, f.Game.ActivePlayer}};
    for (int i = 0; i < steps; ++i) {
        AdvanceTurn(f.Game);
        seen.emplace_back(f.Game.TurnNumber, f.Game.ActivePlayer);
    }
    return seen;
}

// With three seats the first pass runs 0, 1, 2 and the second 2, 1, 0, so the seat at a turning
// point plays twice running: seat 2 closes turn 1 and opens turn 2, seat 0 closes turn 2 and opens
// turn 3. After that come plain rounds.
TEST(AdvanceTurnTest, SetUpRunsInSnakeOrderThenPlayerZeroStarts) {
    using V = std::vector<std::pair<int, int>>;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(TurnSequence(3, 9),
              (V{{1, 0}, {1, 1}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {4, 0}}));
    // A lone seat is the first and the last of its round at once, so each step raises the turn
    // number.
    EXPECT_EQ(TurnSequence(1, 3), (V{{1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(TurnSequence(2, 2, 254, 0), (V{{254, 0}, {254, 1}, {255, 0}}));
}

TEST(AdvanceTurnTest, TheTurnNumberStaysAtItsLastByteValue) {
    // The three steps give 255/1, 255/0 and 255/1. The second one closes a round, where the number
    // would go up; a wrap to a small number there would lead back into the set-up passes.
    EXPECT_EQ(TurnSequence(2, 3, MaxTurnNumber, 0).back(), (std::pair{MaxTurnNumber, 1}));
}

// The program whose player is active, as every copy agrees.
THubProgram& Active(TProgramHub& hub) {
    // Program 0's copy names the active seat and the other copies are not asked, so the answer is
    // right only while the copies agree. EndTurn checks that after its step.
    for (int k = 0; k < hub.Count(); ++k)
        if (hub[k].Game.LocalPlayer == hub[0].Game.ActivePlayer)
            return hub[k];
    throw std::logic_error("nobody is active");
}

// The turn is ended through the active player's own program, and Run carries the messages round
// before the copies are compared. A failed ASSERT_TRUE leaves just this function: the test is
// marked as failed, but the caller goes on.
void EndTurn(TProgramHub& hub) {
    Active(hub).Turns.EndTurn();
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
}

// Ends turns without throwing dice until seat 0 is active in the wanted turn or a later one. For
// turn 3 with three seats that takes six calls, the whole of set-up. Asking for turn 2 stops at
// the last set-up turn, since seat 0 closes that pass. A number above MaxTurnNumber would loop for
// ever, because the game's own number stops there.
void PlayTo(TProgramHub& hub, int turnNumber) {
    while (hub[0].Game.TurnNumber < turnNumber || hub[0].Game.ActivePlayer != 0)
        EndTurn(hub);
}

// Some state that every copy must hold alike, set on every copy.
template <typename TChange> void OnEveryCopy(TProgramHub& hub, TChange change) {
    // The change is written straight into the games, with no message sent, and runs once per copy.
    // It must give the same result each time, or the next CopiesEqual fails.
    for (int k = 0; k < hub.Count(); ++k)
        change(hub[k].Game);
}

// The item may have another type than the elements, so a string literal can be counted among
// std::string lines. A line must match as a whole.
template <typename T, typename U> int Count(const std::vector<T>& items, const U& item) {
    return static_cast<int>(std::count(items.begin(), items.end(), item));
}

// A game that cannot end (a target beyond reach) plays on past the byte's last turn: the turn shown
// counts on alike on every program while the game's own number stays at that byte.
TEST(TurnNumberTest, TheTurnShownCountsOnPastTheLastByteValue) {
    TProgramHub hub(2);
    hub.StartGame();
    // Anna is active in turn 254 here and its caption is already recorded, so after the clearing
    // Bert's turn 254 is the first one kept.
    PlayTo(hub, MaxTurnNumber - 1);
    for (int k = 0; k < hub.Count(); ++k)
        hub[k].Ui.Turns.clear();
    for (int turn = 0; turn < 8; ++turn)
        EndTurn(hub);
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub[k].Ui.Turns,
                  (std::vector<std::string>{"Turn 254, Bert", "Turn 255, Anna", "Turn 255, Bert",
                                            "Turn 256, Anna", "Turn 256, Bert", "Turn 257, Anna",
                                            "Turn 257, Bert", "Turn 258, Anna"}))
            << "program " << k;
        // The caption has reached 258 while this number is still 255, so past that point the count
        // of rounds can't be taken from TurnNumber.
        EXPECT_EQ(hub[k].Game.TurnNumber, MaxTurnNumber);
    }
}

TEST(TurnsTest, EveryProgramFollowsTheSetUpPassesIntoTheFirstNormalTurn) {
    TProgramHub hub(3);
    hub.StartGame();
    ASSERT_TRUE(hub.CopiesEqual());
    for (int step = 0; step < 6; ++step)
        EndTurn(hub);

    const std::vector<std::string> expected{"Turn 1, Anna", "Turn 1, Bert", "Turn 1, Cleo", "Turn 2, Cleo",
                                            "Turn 2, Bert", "Turn 2, Anna", "Turn 3, Anna"};
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub[k].Ui.Turns, expected) << "program " << k;
        EXPECT_EQ(hub[k].Game.LocalPlayer, k);
        EXPECT_EQ(hub[k].Game.NetState, nsRunning);
    }
    EXPECT_EQ(hub[0].Ui.Commands.back(), TBoardMode::ThrowDice);
    EXPECT_EQ(hub[1].Ui.Commands.back(), TBoardMode::NotYourTurn);
    EXPECT_EQ(Count(hub[2].Ui.Commands, TBoardMode::SetupSettlement), 2) << "Cleo places twice in a row";
    // Cleo's second turn follows her first with no other seat between, yet it is announced anew,
    // hence two YourTurn commands and not one.
    EXPECT_EQ(Count(hub[2].Ui.Commands, TBoardMode::YourTurn), 2);
    EXPECT_EQ(std::count(hub[0].Ui.Sounds.begin(), hub[0].Ui.Sounds.end(), soYourTurn), 3);
}

TEST(TurnsTest, TheSecondSetUpPassOfAVeldraneGameAsksForACity) {
    TProgramHub hub(2);
    OnEveryCopy(hub, [](TGame& g) { g.GameRules.VeldraneRules = true; });
    hub.StartGame();
    EndTurn(hub); // Anna, turn 1
    EXPECT_EQ(hub[1].Ui.Commands.back(), TBoardMode::SetupSettlement);
    // With two seats Bert has the two middle turns of the snake, so ending his turn 1 makes him
    // active again at once, now in the second pass.
    EndTurn(hub); // Bert, turn 1
    EXPECT_EQ(hub[1].Ui.Commands.back(), TBoardMode::SetupCity);
}

TEST(TurnsTest, AWinnerIsFoundOnlyWhenHeEndsHisOwnTurn) {
    TProgramHub hub(2);
    hub.StartGame();
    PlayTo(hub, 3);
    OnEveryCopy(hub, [](TGame& g) { g.Player(1).SetScore(g.GameRules.MaxScore); });

    // The winning check looks at the player whose turn is ending. Bert's score already equals the
    // target, but here it is passed over and play moves on to him as usual.
    EndTurn(hub); // Anna's turn ends although Bert has enough points
    EXPECT_EQ(hub[0].Game.ActivePlayer, 1);
    EXPECT_EQ(hub[1].Ui.GameOverShown, 0);

    EndTurn(hub); // Bert's own turn
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub[k].Ui.GameOverShown, 1);
        EXPECT_TRUE(hub[k].Game.Player(1).IsWinner);
        EXPECT_FALSE(hub[k].Game.Player(0).IsWinner);
    }
    EXPECT_EQ(hub[1].Ui.Turns.back(), "Turn 3, Bert") << "no further turn begins";
}

// Crosses the turn number with the NoRobberTurn3 rule. RobberMoves is the expected outcome: a
// seven is spared in turn 3 with the rule on, and takes effect in turn 4 or without the rule.
struct TSevenCase {
    const char* Name;
    int TurnNumber;
    bool NoRobberTurn3;
    bool RobberMoves;
};

class SevenTest : public testing::TestWithParam<TSevenCase> {};

TEST_P(SevenTest, ASevenMakesFullHandsDiscardAndTheThrowerPlaceTheRobber) {
    const TSevenCase& c = GetParam();
    TProgramHub hub(2);
    OnEveryCopy(hub, [&](TGame& g) { g.GameRules.NoRobberTurn3 = c.NoRobberTurn3; });
    hub.StartGame();
    PlayTo(hub, c.TurnNumber);
    // Position 1 of the list is grain. Nine cards force a discard of half, rounded down: 9 / 2 =
    // 4, which leaves 5.
    OnEveryCopy(hub, [](TGame& g) { g.Player(1).Resources = {0, 9, 0, 0, 0, 0, 0, 0, 0}; });
    // Queued before the throw, because Bert's program asks for the discard while the hub runs. In
    // the spared case the hand stays at nine.
    hub[1].Ui.ResourceAnswers.push_back({0, 4, 0, 0, 0, 0, 0, 0, 0});

    hub[0].Turns.SubmitDice(3, 4, 1);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());

    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub[k].Game.Player(1).GetResource(rkGrain), c.RobberMoves ? 5 : 9);
    EXPECT_EQ(hub[0].Game.RobberPending, c.RobberMoves);
    EXPECT_EQ(hub[0].Ui.Commands.back(), c.RobberMoves ? TBoardMode::Robber : TBoardMode::EndOfTurn);
    EXPECT_EQ(hub[1].Ui.Commands.back(), TBoardMode::NotYourTurn);
    EXPECT_EQ(Count(hub[0].Ui.Log, "Bert discards 4 grain"), c.RobberMoves ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Turns, SevenTest,
                         testing::Values(TSevenCase{"SparedInTurnThree", 3, true, false},
                                         TSevenCase{"FromTurnFour", 4, true, true},
                                         TSevenCase{"TurnThreeWithoutTheRule", 3, false, true}),
                         [](const testing::TestParamInfo<TSevenCase>& info) { return info.param.Name; });

// Distance is set just before the throw and DistanceAfter is read after it. In these cases the
// ship moves on event dice 2, 4 and 6 and stays on 3. A step from 7 gives 6; a step from 1 lands,
// which puts the distance back to 7 and brings the attack in place of the progress sound.
struct TBarbarianCase {
    const char* Name;
    int TurnNumber;
    bool NoRobberTurn3;
    int Distance;
    int EventDie;
    int DistanceAfter;
    bool Progress; // soBarbariansProgress is heard
    bool Attack;
};

class BarbarianTest : public testing::TestWithParam<TBarbarianCase> {};

TEST_P(BarbarianTest, TheShipSailsOnItsEventDiceAndAttacksOnLanding) {
    const TBarbarianCase& c = GetParam();
    std::vector<int> attacks;
    TTurnHooks hooks;
    // Records which program ran the hook, by its seat. The vector is captured by reference and
    // declared before the hub, so it outlives the programs that may call the hook.
    hooks.BarbarianAttack = [&](TGameSession& session) {
        attacks.push_back(session.Game.LocalPlayer);
        return false;
    };
    TProgramHub hub(2, hooks);
    OnEveryCopy(hub, [&](TGame& g) {
        g.GameRules.VeldraneRules = true;
        g.GameRules.NoRobberTurn3 = c.NoRobberTurn3;
    });
    hub.StartGame();
    PlayTo(hub, c.TurnNumber);
    OnEveryCopy(hub, [&](TGame& g) { g.BarbarianDistance = c.Distance; });

    // 2 + 3 = 5 keeps the robber out of the test, so the thrower's board ends at EndOfTurn
    // whatever the ship does.
    hub[0].Turns.SubmitDice(2, 3, c.EventDie);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());

    EXPECT_EQ(hub[1].Game.BarbarianDistance, c.DistanceAfter);
    const auto& sounds = hub[1].Ui.Sounds;
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), soBarbariansProgress), c.Progress ? 1 : 0);
    // On landing each program runs the hook once, the host's first, which gives 0, 1. A hook run
    // by the host alone would give a single 0.
    EXPECT_EQ(attacks, (c.Attack ? std::vector<int>{0, 1} : std::vector<int>{}));
    EXPECT_EQ(hub[0].Ui.Commands.back(), TBoardMode::EndOfTurn);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, BarbarianTest,
    testing::Values(TBarbarianCase{"SparedInTurnThree", 3, true, 7, 2, 7, false, false},
                    TBarbarianCase{"SailsFromTurnFour", 4, true, 7, 4, 6, true, false},
                    TBarbarianCase{"SailsInTurnThreeWithoutTheRule", 3, false, 7, 6, 6, true, false},
                    TBarbarianCase{"OddEventDieIsNoShip", 4, true, 7, 3, 7, false, false},
                    TBarbarianCase{"LandsAndStartsAgain", 4, true, 1, 2, 7, false, true}),
    [](const testing::TestParamInfo<TBarbarianCase>& info) { return info.param.Name; });

TEST(TurnsTest, TheBarrierWaitsUntilEveryConnectedProgramHasCleanedUp) {
    TProgramHub hub(3);
    hub.StartGame();
    PlayTo(hub, 3);
    // The host's program applies its own throw inside this call, before Run delivers anything, so
    // the half-finished barrier can be observed here.
    hub[0].Turns.SubmitDice(2, 3, 1);
    // Only the host's own clean-up is done until the clients hear of the throw.
    EXPECT_EQ(hub[0].Ui.Commands.back(), TBoardMode::Wait);
    EXPECT_TRUE(hub[0].Game.Player(1).CleanupPending);
    EXPECT_FALSE(hub[0].Game.Player(0).CleanupPending);
    hub.Run();
    EXPECT_EQ(hub[0].Ui.Commands.back(), TBoardMode::EndOfTurn);
    EXPECT_EQ(hub[2].Ui.Commands.back(), TBoardMode::NotYourTurn);
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub[k].Game.LastDiceSum, 5);
        // The thrower's counts are indexed by the sum of the two dice, so 2 + 3 adds one at index
        // 5. The event die plays no part in it.
        EXPECT_EQ(hub[k].Game.Player(0).DiceCounts[5], 1);
        EXPECT_EQ(hub[k].Ui.Dice.back(), (std::array{2, 3, 1}));
    }
}

TEST(TurnsTest, EveryProgramLogsTheThrowAndWhatEachPlayerReceived) {
    TProgramHub hub(3);
    hub.StartGame();
    PlayTo(hub, 3);
    OnEveryCopy(hub, [](TGame& g) {
        // A city brings two cards when its tile's number is thrown, so a 5 gives its owner two
        // wood. The owner is Cleo, although Anna throws.
        g.Tiles[{3, 3}] = {.Kind = tkForest, .Number = 5, .Island = 0, .Harbor = hkNone, .Visible = true};
        const TPoint corner = TileCorners({3, 3})[0];
        g.Corners[corner].Piece = cpCity;
        g.Corners[corner].Owner = 2;
    });
    for (int k = 0; k < hub.Count(); ++k)
        hub[k].Ui.Log.clear();
    hub[0].Turns.SubmitDice(2, 3, 1);
    hub.Run();
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub[k].Ui.Log, (std::vector<std::string>{"Anna throws 2 and 3.", "Cleo receives 2 wood."}))
            << "program " << k;
}

TEST(TurnsTest, APlayerWhoLeavesIsNoLongerWaitedFor) {
    TProgramHub hub(3);
    hub.StartGame();
    PlayTo(hub, 3);
    hub.CutOff(2); // Cleo's program never hears of the throw
    hub[0].Turns.SubmitDice(2, 3, 1);
    hub.Run();
    // Cutting a program off tells the host nothing: Cleo still counts as connected, so her missing
    // report holds the barrier.
    EXPECT_EQ(hub[0].Ui.Commands.back(), TBoardMode::Wait);

    // Anna's and Bert's reports are already in. Once Cleo is no longer awaited nothing is pending,
    // so her leaving itself completes the barrier.
    ReportPlayerLeft(hub[0].Session, 2);
    hub.Run();
    // Cleo's copy missed the throw, so this can hold only because a cut-off program is left out of
    // the comparison.
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_EQ(hub[0].Ui.Commands.back(), TBoardMode::EndOfTurn);
    // The seat stays in the player list and is merely marked, so the other seats keep their
    // numbers.
    EXPECT_FALSE(hub[1].Game.Player(2).Connected);
    EXPECT_EQ(hub[1].Ui.Messages.back(), "Cleo has left the building");
    EXPECT_EQ(hub[1].Ui.Sounds.back(), soDisconnect);
}

// Here the barrier is complete before Cleo goes. Completing it again on her leaving would show as
// a second EndOfTurn on the host.
TEST(TurnsTest, LeavingAfterTheReportCompletesNothingTwice) {
    TProgramHub hub(3);
    hub.StartGame();
    PlayTo(hub, 3);
    hub[0].Turns.SubmitDice(2, 3, 1);
    hub.Run();
    hub.CutOff(2);
    ReportPlayerLeft(hub[0].Session, 2);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_EQ(Count(hub[0].Ui.Commands, TBoardMode::EndOfTurn), 1);
    EXPECT_EQ(hub[1].Ui.Turns.back(), "Turn 3, Anna") << "Anna's turn goes on";
}

// Cleo leaves during Anna's first turn. Her turns keep their places in the snake and their
// captions, but the host ends each as it begins, so a single run leads from Bert's turn 1 to his
// turn 2.
TEST(TurnsTest, TheHostEndsTheTurnsOfAPlayerWhoHasLeft) {
    TProgramHub hub(3);
    hub.StartGame();
    hub.CutOff(2);
    ReportPlayerLeft(hub[0].Session, 2);
    hub.Run();
    EndTurn(hub); // Anna
    EndTurn(hub); // Bert; Cleo's two set-up turns pass at once
    EXPECT_EQ(hub[1].Ui.Turns, (std::vector<std::string>{"Turn 1, Anna", "Turn 1, Bert", "Turn 1, Cleo",
                                                         "Turn 2, Cleo", "Turn 2, Bert"}));
    EXPECT_EQ(hub[1].Ui.Commands.back(), TBoardMode::SetupSettlement);
}

TEST(TurnsTest, WhenTheActivePlayerLeavesHisTurnEnds) {
    TProgramHub hub(3);
    hub.StartGame();
    PlayTo(hub, 3);
    EndTurn(hub); // Bert's turn now
    hub.CutOff(1);
    ReportPlayerLeft(hub[0].Session, 1);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_EQ(hub[2].Ui.Turns.back(), "Turn 3, Cleo");
    EXPECT_EQ(hub[2].Ui.Commands.back(), TBoardMode::ThrowDice);
}

TEST(TurnsTest, WhenTheActivePlayerLeavesDuringTheCleanUpHisTurnEndsAfterIt) {
    TProgramHub hub(3);
    hub.StartGame();
    PlayTo(hub, 3);
    EndTurn(hub); // Bert's turn now
    // A held program gets its messages later, on Release, unlike one that is cut off.
    hub.Hold(2);  // Cleo's program is slow to hear of the throw
    // Bert's program is a client, so the host throws again and these ones do not settle the sum;
    // the checks below name none.
    hub[1].Turns.SubmitDice(1, 1, 1);
    hub.Run();
    hub.CutOff(1);
    ReportPlayerLeft(hub[0].Session, 1);
    hub.Run();
    // Bert keeps the turn although he has left. Moving on now would start Cleo's turn while her
    // own program had still to hear of the last throw.
    EXPECT_EQ(hub[0].Ui.Commands.back(), TBoardMode::NotYourTurn);
    EXPECT_EQ(hub[0].Game.ActivePlayer, 1) << "the turn waits for Cleo's clean-up";

    // Cleo's program now hears of the throw and reports. That report closes the barrier, and only
    // then does the absent player's turn end.
    hub.Release(2);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_EQ(hub[2].Ui.Turns.back(), "Turn 3, Cleo");
    EXPECT_EQ(hub[2].Ui.Commands.back(), TBoardMode::ThrowDice);
    EXPECT_EQ(hub[2].Ui.Messages.back(), "Bert has left the building");
}

TEST(TurnsTest, OnlyTheActivePlayersProgramMayThrowAndOnlyOnce) {
    TProgramHub hub(2);
    hub.StartGame();
    hub[0].Turns.ThrowDice(); // set-up: no dice
    PlayTo(hub, 3);
    // Bert is not active, so his call does nothing. Anna's second call comes before Run, so her
    // own copy must already know of her first throw to refuse it.
    hub[1].Turns.ThrowDice();
    hub[0].Turns.ThrowDice();
    hub[0].Turns.ThrowDice();
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_EQ(hub[1].Ui.Dice.size(), 1u);
    EXPECT_EQ(hub[1].Game.LastDice.Thrower, 0);
}

// Chance is the host's: a client's dice are thrown again by the host with its own generator, and
// every copy applies the host's throw. The host's own dice stand, and so do a client's typed dice
// when the host runs the test aids.
TEST(TurnsTest, TheHostThrowsTheDiceThatAClientSends) {
    const struct {
        const char* Name;
        int Thrower;
        bool HostTestAids;
        bool HostThrows;
    } cases[] = {
        {"a client's dice", 1, false, true},
        {"the host's own dice", 0, false, false},
        {"a client's typed dice on a host with the test aids", 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TProgramHub hub(2);
        // The flag is set on the host's copy alone. In the third case CopiesEqual can hold only if
        // this flag is not part of the comparison.
        hub[0].Game.TestAids = c.HostTestAids;
        hub.StartGame();
        PlayTo(hub, 3);
        if (c.Thrower == 1)
            EndTurn(hub);
        // In a quiet turn a throw may be repeated, which would draw more numbers than the three
        // foretold below.
        ASSERT_FALSE(IsQuietTurn(hub[0].Game)) << "no throw is thrown again";
        // A copy of the generator foretells the draws without moving the host's own. It is taken
        // after PlayTo, right before the throw, so that both start at the same position. The draws
        // must be made in the host's order: first die, second die, event die.
        TRandom hostGenerator = hub[0].Random;
        TDiceThrow expected{c.Thrower, 6, 5, 4};
        if (c.HostThrows) {
            expected.First = hostGenerator.Uniform(6) + 1;
            expected.Second = hostGenerator.Uniform(6) + 1;
            expected.Event = hostGenerator.Uniform(6) + 1;
        }
        const std::uint64_t unused = hub[0].Random.Position();

        hub[c.Thrower].Turns.SubmitDice(6, 5, 4);
        hub.Run();

        ASSERT_TRUE(hub.CopiesEqual());
        for (int k = 0; k < hub.Count(); ++k) {
            EXPECT_EQ(hub[k].Game.LastDice, expected) << "program " << k;
            EXPECT_EQ(hub[k].Ui.Dice.size(), 1u);
        }
        // The position shows how many numbers were drawn, which the dice alone do not: a host that
        // threw must stand where the copy stands, and one that did not must not have moved.
        EXPECT_EQ(hub[0].Random.Position(), c.HostThrows ? hostGenerator.Position() : unused);
    }
}

// Counts are seen from the receiver: a positive one goes from Giver to Receiver, a negative one
// the other way. In the Deal case Bert gives, Anna receives and the counts are {0, 1, -2}, so she
// gets 1 grain and pays 2 bricks. Nobody stands for the bank.
struct TTransferCase {
    const char* Name;
    std::uint8_t Kind;
    int Giver;
    int Receiver;
    TResourceCounts Resources;
    bool HideTradings;
    const char* Line; // what a third program logs; empty for nothing
};

class TransferTest : public testing::TestWithParam<TTransferCase> {};

TEST_P(TransferTest, MovesTheResourcesAndLogsByKind) {
    const TTransferCase& c = GetParam();
    TProgramHub hub(3);
    OnEveryCopy(hub, [&](TGame& g) { g.GameRules.HideTradings = c.HideTradings; });
    hub.StartGame();
    // This hand can pay for each case. Its four wool are exactly the price of the bank exchange.
    OnEveryCopy(hub, [](TGame& g) {
        for (TPlayer& p : g.Players)
            p.Resources = {0, 2, 2, 2, 4, 2, 0, 0, 0};
    });
    hub[0].Ui.Log.clear();
    hub[2].Ui.Log.clear();
    hub[0].Session.Send(TTransferMessage{static_cast<std::int8_t>(c.Giver),
                                         static_cast<std::int8_t>(c.Receiver), c.Resources},
                        c.Kind);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    // An empty Line begins with its terminating zero, so it gives an empty list and not a list
    // with one empty string.
    const std::vector<std::string> expected =
        *c.Line ? std::vector<std::string>{c.Line} : std::vector<std::string>{};
    EXPECT_EQ(hub[2].Ui.Log, expected);
    // Anna is the receiver in the deal and in both presents. Her program logs one line even for
    // HiddenPresent, where Cleo's logs none; for the other kinds the two log equally much.
    EXPECT_EQ(hub[0].Ui.Log.size(), c.Kind == tfPresentOrTheft || c.Kind == tfDeal ? 1u : expected.size())
        << "a party to a present or a deal always hears of it";
}

constexpr TResourceCounts FourWoolForOneOre{0, 0, 0, 0, -4, 1, 0, 0, 0};

// HideTradings silences the bank exchange and the present for the third program but not the deal,
// which is logged with hiding on. A payment logs nothing even with hiding off.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransferTest,
    testing::Values(
        TTransferCase{"Payment", tfPayment, 0, Nobody, {0, 1, 1, 0, 0, 0, 0, 0, 0}, false, ""},
        TTransferCase{"BankExchange", tfBankExchange, Nobody, 0, FourWoolForOneOre, false,
                      "Anna traded 4 wool for 1 ore with bank"},
        TTransferCase{"HiddenBankExchange", tfBankExchange, Nobody, 0, FourWoolForOneOre, true, ""},
        TTransferCase{"Deal",
                      tfDeal,
                      1,
                      0,
                      {0, 1, -2, 0, 0, 0, 0, 0, 0},
                      true,
                      "Anna received 1 grain from Bert for 2 bricks"},
        TTransferCase{"Present",
                      tfPresentOrTheft,
                      1,
                      0,
                      {0, 0, 0, 1, 0, 0, 0, 0, 0},
                      false,
                      "Anna receives 1 wood from Bert "},
        TTransferCase{"HiddenPresent", tfPresentOrTheft, 1, 0, {0, 0, 0, 1, 0, 0, 0, 0, 0}, true, ""},
        TTransferCase{"Discard",
                      tfDiscard,
                      0,
                      Nobody,
                      {0, 1, 0, 0, 1, 0, 0, 0, 0},
                      false,
                      "Anna discards 1 grain, 1 wool"},
        TTransferCase{"Gold",
                      tfFreeChoice,
                      Nobody,
                      0,
                      {0, 0, 0, 0, 0, 2, 0, 0, 0},
                      false,
                      "Anna exchanges gold for 2 ore"}),
    [](const testing::TestParamInfo<TTransferCase>& info) { return info.param.Name; });

TEST(TransferTest, ACountNeverGoesBelowZero) {
    TProgramHub hub(2);
    hub.StartGame();
    // From the host: a client's exchange that its player cannot pay never passes the host's check.
    OnEveryCopy(hub, [](TGame& g) { g.Player(0).Resources = {0, 0, 2, 0, 0, 0, 0, 0, 0}; });
    // Anna has 2 bricks and the message takes 3. The count stops at 0 instead of -1, and the grain
    // on the other side of the exchange is still credited in full.
    hub[0].Session.Send(TTransferMessage{Nobody, 0, {0, 1, -3, 0, 0, 0, 0, 0, 0}}, tfBankExchange);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_EQ(hub[1].Game.Player(0).GetResource(rkGrain), 1);
    EXPECT_EQ(hub[1].Game.Player(0).GetResource(rkBricks), 0);
}

TEST(BuildMessageTest, ABuildOutOfStepWithTheBoardChangesNothing) {
    TProgramHub hub(2);
    hub.StartGame();
    const TBuildMessage settlement{0, cpSettlement, boBuild, {5, 2}, {0, 0}};
    hub[0].Session.Send(settlement);
    hub.Run();
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_TRUE(hub[k].Game.Player(0).BuiltThisTurn) << "every copy marks it: the host's trade check reads it";
    EndTurn(hub); // Bert's set-up turn: he picks the corner Anna took
    // Taken on Bert's copy before his message goes out. It can be compared with the host's copy
    // afterwards because EndTurn has just found the copies equal.
    const std::uint64_t built = GameDigest(hub[1].Game);
    hub[1].Session.Send(TBuildMessage{1, cpSettlement, boBuild, {5, 2}, {0, 0}});
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_EQ(GameDigest(hub[0].Game), built);
    EXPECT_TRUE(hub[0].Ui.Messages.empty()) << "what a client sent is logged on the host";
    EXPECT_EQ(hub[0].Ui.Log.back(), "Message 750 from 127.0.0.2 dropped: Sync Error; place is occupied.");
    EXPECT_EQ((hub[0].Game.Corners[{5, 2}].Owner), 0);
}

TEST(BuildMessageTest, GoldFoundByARoadIsChosenAfterTheBuildAndFollowsItEverywhere) {
    TProgramHub hub(2);
    OnEveryCopy(hub, [](TGame& g) { g.GameRules.ResourcesOnDiscover = true; });
    hub.StartGame();
    PlayTo(hub, 3);
    OnEveryCopy(hub, [](TGame& g) {
        // Corner {8, 3} is the lower right corner of tile {3, 2}, so Anna's settlement borders the
        // gold and is owed one choice when the road uncovers it.
        g.Tiles[{3, 2}] = {.Kind = tkGold, .Island = 0};
        g.Corners[{8, 3}].Piece = cpSettlement;
        g.Corners[{8, 3}].Owner = 0;
    });
    hub[1].Ui.Log.clear();
    hub[0].Ui.ResourceAnswers.push_back({0, 0, 0, 0, 0, 1, 0, 0, 0});
    hub[0].Session.Send(TBuildMessage{0, cpRoad, boBuild, {8, 3}, {9, 3}});
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_EQ(hub[1].Game.Player(0).GetResource(rkOre), 1);
    EXPECT_EQ(hub[1].Ui.Log, (std::vector<std::string>{"Anna builds road.", "Anna exchanges gold for 1 ore"}))
        << "the road reaches the client before the choice it caused";
}

TEST(BuildMessageTest, TheRoadThatMakesFiveWinsTheLongestRouteOnEveryProgram) {
    TProgramHub hub(2);
    hub.StartGame();
    PlayTo(hub, 3);
    EndTurn(hub); // Bert's turn, with a road's price in hand
    // Six corners in a row give five sides. The loop below lays the first four, i = 0 to 3, and
    // the message adds the side from line[4] to line[5].
    const std::vector<TPoint> line{{5, 2}, {6, 2}, {7, 2}, {8, 2}, {9, 2}, {10, 2}};
    for (int k = 0; k < hub.Count(); ++k) { // the same settlement and four roads everywhere
        TGame& game = hub[k].Game;
        for (const TPoint corner : line)
            for (const TPoint tile : CornerTiles(corner))
                if (IsPlayableTile(tile))
                    game.Tiles[tile] = {.Kind = tkForest, .Number = 5, .Island = 0, .Visible = true};
        game.Corners[line[0]].Piece = cpSettlement;
        game.Corners[line[0]].Owner = 1;
        for (std::size_t i = 0; i + 2 < line.size(); ++i)
            AddRoute(game.Routes, line[i], line[i + 1], 1, false);
        // Bert's hand is exactly the price, and the throw is marked as done although this test
        // throws no dice: his message comes from a client and has to pass the host's check.
        game.Player(1).Resources = CostRoad;
        game.Claims.DiceThrown = true;
    }
    const int scoreBefore = hub[0].Game.Player(1).Score;
    hub[1].Session.Send(TBuildMessage{1, cpRoad, boBuild, line[4], line[5]});
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_TRUE(hub[k].Game.Player(1).HasLongestRoute);
        EXPECT_EQ(hub[k].Game.Player(1).Score, scoreBefore + 2);
    }
}

} // namespace
} // namespace kelvo
