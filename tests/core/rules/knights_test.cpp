/*
 * Exercises the knight rules from two sides: Validate functions that answer whether a player may
 * act, and effect functions that change TGame. Tests set up boards through TKnightFixture's
 * chained calls and compare answers as text, which pins down which refusal wins when several
 * apply. Effects pass through Shown, after which the recordings in f.Ui are checked for sounds,
 * highlights and redraws. TKnightState snapshots taken before and after show that a refused effect
 * left the game alone. Slots 1 and 2 hold level 1 knights, 3 and 4 level 2, 5 and 6 level 3.
 */
#include "rules/knights.h"

#include "support/board_fixture.h"
#include "support/effect.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::Shown;

using test::TBoardFixture;

using test::Anna;
using test::Bert;

// Anna's road (6,2)-(7,2)-(8,2); (7,2) is the corner the checks look at.
constexpr TPoint Here{7, 2};

// Starting position for the tests here: knights allowed, two joined roads for Anna and a full hand
// for her. Bert gets neither roads nor resources, so a test that needs them must add them.
struct TKnightFixture : TBoardFixture {
    TKnightFixture() {
        Game.GameRules.VeldraneRules = true;
        // Both roads share Here, so a walk from (6,2) to (8,2) has to pass through it; several
        // reach tests below depend on that.
        Road({6, 2}, Here, Anna).Road(Here, {8, 2}, Anna);
        Hand(Anna, MaxResources);
    }
    // Slots are numbered from 1, as in KnightSlot on a corner, while the array starts at 0: slot 3
    // is element 2. Slot 0 means no knight and must not be passed, since the subtraction would
    // give -1 and the cast a huge index. The reference points into the live game, so tests can set
    // single flags through it.
    TKnightSlot& SlotOf(int seat, int slot) {
        return Game.Player(seat).Knights[static_cast<std::size_t>(slot - 1)];
    }
};

// What an out-of-step message must leave alone.
struct TKnightState {
    TCornerGrid Corners;
    // One entry per seat in the order of Game.Players, each with that player's whole slot array.
    std::vector<std::array<TKnightSlot, KnightSlotCount>> Knights;
    TPoint ChaseCorner;
    // Compares the three members in turn, so a difference in a single slot flag makes two states
    // unequal.
    bool operator==(const TKnightState&) const = default;
};

// The members are held by value, so a later change to the game does not alter a snapshot already
// taken.
TKnightState StateOf(const TGame& game) {
    TKnightState state{game.Corners, {}, game.ChaseCorner};
    for (const TPlayer& player : game.Players)
        state.Knights.push_back(player.Knights);
    return state;
}

// Turns a verdict into one comparable string, so that a failed expectation prints the refusal
// itself and not just false.
std::string Text(const TVerdict& verdict) {
    return verdict.Accepted() ? "accepted" : verdict.Message;
}
// Lets effects and verdicts share the same comparisons; only the verdict inside the effect is
// looked at.
std::string Text(const TEffect& effect) {
    return Text(effect.Verdict);
}

// Works for both verdicts and effects, because the matching overload of Text is picked by argument
// type.
#define EXPECT_ACCEPTED(verdict) EXPECT_EQ(Text(verdict), "accepted")

// Faults are piled up without undoing the earlier ones, to show that a later check overrides the
// message of an earlier one.
TEST(ValidateKnight, RefusesWithTheLastFailingStep) {
    TKnightFixture f;
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 1, Here, CostKnight)), "accepted");
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 1, NoPoint, CostKnight)), "aim better");
    // The hand is still full and the rules still on here, so the missing road is the sole reason
    // for the refusal.
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 1, {12, 5}, CostKnight)),
              "Knights must connect to one of your own streets or ships.");
    f.Hand(Anna, NoResources);
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 1, Here, CostKnight)),
              "You cannot afford to build a Knight.");
    // The hand is empty at this point, so acceptance shows that the price comes from the cost
    // argument and is not fixed inside the check.
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 1, Here, NoResources)), "accepted")
        << "the turncoat pays nothing";
    f.Game.GameRules.VeldraneRules = false;
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 1, Here, NoResources)), "This game does not allow knights.");
    // The rules are still switched off, so two checks fail at once. The answer changes from the
    // forbidden-knights text to the occupied one, which shows that occupation is tested later.
    f.Settlement(Here, Anna);
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 1, Here, NoResources)), "Place is occupied");
}

// A level has two slots, and the message must name the level that was asked for. The filler
// knights stand far from Here so that they affect the slots alone.
TEST(ValidateKnight, NamesTheLevelWhoseSlotsAreUsed) {
    TKnightFixture f;
    f.Knight({20, 9}, Anna, 1, false).Knight({19, 9}, Anna, 2, false);
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 1, Here, CostKnight)),
              "You have no more level 1 knights left.");
    // Slot 3 is in use but slot 4 is still free, so another level 2 knight is allowed. Filling
    // slot 4 below takes the last one.
    f.Knight({18, 9}, Anna, 3, false);
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 2, Here, NoResources)), "accepted");
    f.Knight({17, 9}, Anna, 4, false);
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 2, Here, NoResources)),
              "You have no more level 2 knights left.");
    // Level 4 owns no slots, so the search finds nothing free and gives the ordinary message with
    // the number 4 in it.
    EXPECT_EQ(Text(ValidateKnight(f.Game, Anna, 4, Here, NoResources)),
              "You have no more level 4 knights left.")
        << "a level without slots";
}

// Unlike ValidateKnight, the first failing check decides. The already upgraded case shows it: the
// hand is empty too, yet the answer speaks of the upgrade and not of the cost.
TEST(ValidateUpgradeKnight, RefusesWithTheFirstThatApplies) {
    struct TCase {
        const char* Name;
        int Owner;
        int Slot; // 0: Anna's settlement instead of a knight
        bool Promoted;
        // Level stored for Anna under rkCoins. A stored 2 is refused and a stored 3 accepted,
        // although the message speaks of level 4, so the stored number runs one below the one
        // shown to players.
        int Politics;
        bool Affords;
        std::string Expected;
    } const cases[] = {
        {"level 1", Anna, 1, false, 0, true, "accepted"},
        {"another player's knight", Bert, 1, false, 0, true, "This is not your knight"},
        {"no knight on an own corner", Anna, 0, false, 0, true, "There no knight here to upgrade"},
        {"level 3", Anna, 5, false, 5, true, "This knight cannot be upgraded anymore."},
        {"already upgraded", Anna, 2, true, 0, false, "This knight has already been upgraded this turn."},
        {"level 2 with politics 2", Anna, 3, false, 2, true, "You have not yet reached level 4 of Politics."},
        {"level 2 with politics 3", Anna, 4, false, 3, true, "accepted"},
        {"cannot afford", Anna, 1, false, 0, false, "You cannot afford to upgrade a knight"},
    };
    for (const TCase& c : cases) {
        TKnightFixture f;
        // Slot 0 puts a settlement on the corner, so that ownership passes and the missing knight
        // is what gets refused.
        c.Slot == 0 ? f.Settlement(Here, c.Owner) : f.Knight(Here, c.Owner, c.Slot, false);
        // SlotOf cannot take 0, so the settlement case has to skip this.
        if (c.Slot != 0)
            f.SlotOf(c.Owner, c.Slot).PromotedThisTurn = c.Promoted;
        // Politics and hand are set for Anna even when Bert owns the knight, because the acting
        // player's means are the ones that count.
        f.Game.Player(Anna).SetCityLevel(rkCoins, c.Politics);
        f.Hand(Anna, c.Affords ? MaxResources : NoResources);
        EXPECT_EQ(Text(ValidateUpgradeKnight(f.Game, Anna, Here, CostKnight)), c.Expected) << c.Name;
    }
    TKnightFixture f;
    EXPECT_EQ(Text(ValidateUpgradeKnight(f.Game, Anna, NoPoint, CostKnight)), "aim better");
    EXPECT_EQ(Text(ValidateUpgradeKnight(f.Game, Anna, Here, CostKnight)), "This is not your knight")
        << "an empty corner has no owner";
}

// Anna's level 1 knight would need slot 3 or 4, and both are taken.
TEST(ValidateUpgradeKnight, NeedsAFreeSlotOneLevelUpOnlyWhenAllElseIsFine) {
    TKnightFixture f;
    f.Knight(Here, Anna, 1, false).Knight({20, 9}, Anna, 3, false).Knight({19, 9}, Anna, 4, false);
    EXPECT_EQ(Text(ValidateUpgradeKnight(f.Game, Anna, Here, CostKnight)),
              "You have no more level 2 knights left.");
    // Now two checks fail, the slot and the cost. The cost is reported, so the free slot is looked
    // for after it.
    f.Hand(Anna, NoResources);
    EXPECT_EQ(Text(ValidateUpgradeKnight(f.Game, Anna, Here, CostKnight)),
              "You cannot afford to upgrade a knight");
}

// The check takes the slot number from the corner but reads the flags of the acting player's slot
// with that number, whoever owns the piece. Here too a later failing check replaces an earlier
// message.
TEST(ValidateActivateKnight, LooksAtTheActingPlayersSlot) {
    TKnightFixture f;
    EXPECT_EQ(Text(ValidateActivateKnight(f.Game, Anna, NoPoint, CostActivateKnight)), "aim better");
    EXPECT_EQ(Text(ValidateActivateKnight(f.Game, Anna, Here, CostActivateKnight)),
              "There no Knight here to activate");
    f.Knight(Here, Anna, 2, false);
    EXPECT_EQ(Text(ValidateActivateKnight(f.Game, Anna, Here, CostActivateKnight)), "accepted");
    f.Hand(Anna, NoResources);
    EXPECT_EQ(Text(ValidateActivateKnight(f.Game, Anna, Here, CostActivateKnight)),
              "You cannot afford to activate this Knight");
    // Only the slot's flag is set and the corner is left as it was, so the answer comes from the
    // slot. Anna's hand is still empty, which shows that this check also outranks the cost.
    f.SlotOf(Anna, 2).Active = true;
    EXPECT_EQ(Text(ValidateActivateKnight(f.Game, Anna, Here, CostActivateKnight)),
              "There no Knight here to activate");

    // A fresh game in which Anna has no knight at all, so her own slot 3 starts out inactive and
    // does not hide the ownership message.
    TKnightFixture g;
    g.Knight(Here, Bert, 3, false);
    EXPECT_EQ(Text(ValidateActivateKnight(g.Game, Anna, Here, CostActivateKnight)),
              "This is not your Knight");
    g.Hand(Anna, NoResources);
    EXPECT_EQ(Text(ValidateActivateKnight(g.Game, Anna, Here, CostActivateKnight)),
              "You cannot afford to activate this Knight")
        << "the later failing test wins";
    // Gives Anna an active slot 3 with no piece on the board, a state made by hand to tell the two
    // players' slots apart.
    g.SlotOf(Anna, 3).Active = true;
    EXPECT_EQ(Text(ValidateActivateKnight(g.Game, Anna, Here, CostActivateKnight)),
              "There no Knight here to activate")
        << "Anna's own slot 3 is active, so Bert's knight there is not looked at";
}

// Ownership is tested before the kind of piece: an empty corner is not a knight of yours, while
// Anna's own settlement gets as far as the message that no knight is there.
TEST(ValidateUseKnight, NeedsAnOwnActiveKnightNotActivatedThisTurn) {
    struct TCase {
        const char* Name;
        // A value of -1 leaves the corner empty; with Knight false, a real seat gets a settlement
        // there instead.
        int Owner;
        bool Knight;
        bool Active;
        bool Used;
        std::string Expected;
    } const cases[] = {
        {"active", Anna, true, true, false, "accepted"},
        {"activated this turn", Anna, true, true, true,
         "You cannot use a knight which has been activated this turn."},
        {"inactive", Anna, true, false, false, "This Knight is not active"},
        {"another player's knight", Bert, true, true, false, "This is not a knight of yours"},
        {"own settlement", Anna, false, false, false, "There is no knight here"},
        {"empty corner", -1, false, false, false, "This is not a knight of yours"},
    };
    for (const TCase& c : cases) {
        TKnightFixture f;
        if (c.Knight) {
            f.Knight(Here, c.Owner, 1, c.Active);
            // UsedThisTurn is also set by activation, which is why a set flag gives the message
            // about a knight activated this turn.
            f.SlotOf(c.Owner, 1).UsedThisTurn = c.Used;
        } else if (c.Owner >= 0) {
            f.Settlement(Here, c.Owner);
        }
        EXPECT_EQ(Text(ValidateUseKnight(f.Game, Anna, Here)), c.Expected) << c.Name;
    }
}

// Checks where a knight may go. Reach is tested first, then what stands on the target, and a
// knight there gives way only to a strictly higher level.
TEST(ValidateKnightTarget, FollowsOwnRoutesAndDrivesAwayOnlyWeakerKnights) {
    TKnightFixture f;
    // Anna's level-2 knight at (6,2); her roads run on through Bert's settlement at (8,2) to (10,2).
    f.Knight({6, 2}, Anna, 3, true)
        .Settlement({8, 2}, Bert)
        .Road({8, 2}, {9, 2}, Anna)
        .Road({9, 2}, {10, 2}, Anna);
    const TPoint from{6, 2};
    // The starting corner counts as a valid target here. MoveKnight is stricter and refuses a move
    // from a corner to itself.
    EXPECT_EQ(Text(ValidateKnightTarget(f.Game, Anna, from, from)), "accepted");
    EXPECT_EQ(Text(ValidateKnightTarget(f.Game, Anna, from, Here)), "accepted");
    // The route (6,2), (7,2), (8,2), (9,2), (10,2) passes over Bert's settlement, which can be
    // crossed but not entered, as the next check shows.
    EXPECT_EQ(Text(ValidateKnightTarget(f.Game, Anna, from, {10, 2})), "accepted")
        << "another player's settlement does not block a knight";
    EXPECT_EQ(Text(ValidateKnightTarget(f.Game, Anna, from, {8, 2})), "This place is occupied");
    EXPECT_EQ(Text(ValidateKnightTarget(f.Game, Anna, from, {12, 2})), "You cannot reach this place");
    // The corner is now both out of reach and occupied, so the unchanged answer gives the order of
    // the two checks.
    f.Settlement({12, 2}, Anna);
    EXPECT_EQ(Text(ValidateKnightTarget(f.Game, Anna, from, {12, 2})), "You cannot reach this place")
        << "reachability comes before occupation";

    f.Knight(Here, Bert, 1, false);
    EXPECT_EQ(Text(ValidateKnightTarget(f.Game, Anna, from, Here)), "accepted") << "level 2 beats level 1";
    // Slot 4 is level 2, the same as Anna's knight in slot 3. A tie is enough to be too strong.
    f.Knight(Here, Bert, 4, false);
    EXPECT_EQ(Text(ValidateKnightTarget(f.Game, Anna, from, Here)), "This knight is too strong for you");
    f.Knight(Here, Anna, 1, false);
    EXPECT_EQ(Text(ValidateKnightTarget(f.Game, Anna, from, Here)), "You cannot drive away your own knights");
}

// Strength plays no part here, unlike in ValidateKnightTarget: Bert's level 3 knight in slot 5 is
// accepted although Anna has no knight on the board.
TEST(ValidateIntrigueTarget, NeedsAnotherPlayersKnightOnAnOwnRoute) {
    TKnightFixture f;
    EXPECT_EQ(Text(ValidateIntrigueTarget(f.Game, Anna, Here)), "There is no knight here");
    f.Knight(Here, Bert, 5, true);
    EXPECT_EQ(Text(ValidateIntrigueTarget(f.Game, Anna, Here)), "accepted");
    // No road of Anna's leads to (12,2), so Bert's knight there is refused for reach alone.
    f.Knight({12, 2}, Bert, 6, true);
    EXPECT_EQ(Text(ValidateIntrigueTarget(f.Game, Anna, {12, 2})), "You cannot reach this knight");
    f.Knight(Here, Anna, 1, true);
    EXPECT_EQ(Text(ValidateIntrigueTarget(f.Game, Anna, Here)), "You cannot drive away your own knight");
    // A settlement of Anna's gives the same answer as a knight of hers, so the owner of the corner
    // settles it without regard to the piece.
    f.Settlement({6, 2}, Anna);
    EXPECT_EQ(Text(ValidateIntrigueTarget(f.Game, Anna, {6, 2})), "You cannot drive away your own knight");
}

// Rules for putting a knight on a new corner. Anna's roads run (6,2) to (9,2), across Bert's
// settlement at (8,2).
TEST(ValidateRelocation, NeedsAnotherEmptyCornerWithinReach) {
    TKnightFixture f;
    f.Road({8, 2}, {9, 2}, Anna).Settlement({8, 2}, Bert).Knight({9, 2}, Bert, 1, false);
    // The corner being left is refused, where ValidateKnightTarget would accept it.
    EXPECT_EQ(Text(ValidateRelocation(f.Game, Anna, Here, Here)), "You must move it to a different locaion");
    EXPECT_EQ(Text(ValidateRelocation(f.Game, Anna, Here, {12, 5})), "You cannot reach this place");
    // A corner off the board gets the ordinary reach message, so callers need no bounds check of
    // their own first.
    EXPECT_EQ(Text(ValidateRelocation(f.Game, Anna, Here, {-1, 2})), "You cannot reach this place");
    EXPECT_EQ(Text(ValidateRelocation(f.Game, Anna, Here, {8, 2})), "This place is occupied");
    EXPECT_EQ(Text(ValidateRelocation(f.Game, Anna, Here, {9, 2})), "This place is occupied")
        << "a weaker knight is not driven away by a returning one";
    EXPECT_EQ(Text(ValidateRelocation(f.Game, Anna, Here, {6, 2})), "accepted");
}

// The knight must first pass the same conditions as in ValidateUseKnight; only then is the
// neighbourhood searched for the robber or pirate.
TEST(ValidateChaseRobber, NeedsAUsableKnightNextToTheRobberOrPirate) {
    TKnightFixture f;
    f.Knight(Here, Anna, 1, false);
    EXPECT_EQ(Text(ValidateChaseRobber(f.Game, Anna, Here)), "This Knight is not active");
    f.SlotOf(Anna, 1).Active = true;
    EXPECT_EQ(Text(ValidateChaseRobber(f.Game, Anna, Here)), "Robber or pirate is not here.");
    // The tiles meeting at the corner. Positions 2 and 0 are used below to show that the search
    // does not stop at one fixed tile.
    const auto tiles = CornerTiles(Here);
    f.Game.Tiles[tiles[2]].Robber = true;
    EXPECT_EQ(Text(ValidateChaseRobber(f.Game, Anna, Here)), "accepted");
    // Cleared so that the pirate alone has to satisfy the next check.
    f.Game.Tiles[tiles[2]].Robber = false;
    f.Game.Tiles[tiles[0]].Pirate = true;
    EXPECT_EQ(Text(ValidateChaseRobber(f.Game, Anna, Here)), "accepted");
    EXPECT_EQ(Text(ValidateChaseRobber(f.Game, Anna, {25, 3})), "This is not a knight of yours")
        << "a corner outside the board";
}

// A TCornerCount pairs the number of free corners with the first one found, so these checks fix
// the order of the walk as well as its extent.
TEST(KnightWalks, ReachableAndFreeCornersFollowOwnPieces) {
    TKnightFixture f;
    // Anna: (6,2)-(7,2)-(8,2) and a branch (7,2)-(7,1); Bert's road (8,2)-(9,2) does not count.
    f.Road(Here, {7, 1}, Anna).Road({8, 2}, {9, 2}, Bert);
    f.Settlement({6, 2}, Anna).Knight(Here, Anna, 1, false);
    // Passes through Here, where Anna's own knight stands; own pieces do not stop the walk.
    EXPECT_TRUE(IsReachable(f.Game, Anna, {6, 2}, {7, 1}));
    // A corner reaches itself without any road: Anna owns none at (9,2).
    EXPECT_TRUE(IsReachable(f.Game, Anna, {9, 2}, {9, 2}));
    EXPECT_FALSE(IsReachable(f.Game, Anna, {6, 2}, {9, 2}));

    // From (6,2): (7,2) holds the knight; the walk tries (6,2)'s neighbours in order, then (7,2)'s:
    // (8,2) before (7,1).
    EXPECT_EQ(FreeReachableCorners(f.Game, Anna, {6, 2}), (TCornerCount{2, {8, 2}}));
    // From (7,1) the walk meets the knight at (7,2), the settlement at (6,2) and the empty (8,2),
    // so one corner is left.
    EXPECT_EQ(FreeReachableCorners(f.Game, Anna, {7, 1}), (TCornerCount{1, {8, 2}}))
        << "the start never counts";
    EXPECT_EQ(FreeReachableCorners(f.Game, Bert, {9, 2}), (TCornerCount{1, {8, 2}}));
    // Bert has no road at (12,5), so the result is the default value: a count of zero with no
    // corner to use.
    EXPECT_EQ(FreeReachableCorners(f.Game, Bert, {12, 5}), (TCornerCount{}));

    // Ends of Anna's pieces in route order: (6,2) settlement, (7,2) knight, (8,2), then (7,1).
    EXPECT_EQ(FreeRouteEnds(f.Game, Anna, NoPoint), (TCornerCount{2, {8, 2}}));
    // The last argument names a corner to leave out. Without (8,2) the count drops from 2 to 1 and
    // (7,1) becomes the first.
    EXPECT_EQ(FreeRouteEnds(f.Game, Anna, {8, 2}), (TCornerCount{1, {7, 1}}));
}

// A knight driven from the start is not to go straight back there round a loop.
TEST(KnightWalks, TheEmptyStartNeverCountsEvenRoundALoop) {
    TKnightFixture f;
    const TPoint tile{5, 3};
    // Bert gets a road on each side of this tile, so a walk from ring[0] can come back to it.
    const std::array<TPoint, 6> ring = TileCorners(tile);
    for (const TSide& side : TileSides(tile))
        f.Road(side.Corner1, side.Corner2, Bert);
    // Starts at 1 to keep ring[0] empty. The start is then the one free corner on the loop, and a
    // walk that counted it would return 1 instead of 0.
    for (std::size_t i = 1; i < ring.size(); ++i)
        f.Settlement(ring[i], Anna);
    EXPECT_EQ(FreeReachableCorners(f.Game, Bert, ring[0]), (TCornerCount{}));
    // Opens a second free corner. The count becomes 1 and not 2, since the start is still left
    // out.
    f.Game.Corners[ring[3]] = {};
    EXPECT_EQ(FreeReachableCorners(f.Game, Bert, ring[0]), (TCornerCount{1, ring[3]}));
}

// Placing takes a level and picks the slot itself: slot 3 for the first level 2 knight, slot 4 for
// the second. It checks neither route nor cost, as Bert has no road at Here and is still accepted.
TEST(PlaceKnight, UsesTheFirstFreeSlotOfTheLevel) {
    TKnightFixture f;
    EXPECT_ACCEPTED(Shown(f.Game, PlaceKnight(f.Game, Bert, 2, true, Here)));
    const TCorner& c = f.Game.Corners[Here];
    EXPECT_EQ(c.Piece, cpKnight2Active);
    EXPECT_EQ(c.Owner, Bert);
    EXPECT_EQ(c.KnightSlot, 3);
    // The whole slot is compared, so this also shows that a newly placed active knight does not
    // count as used this turn.
    EXPECT_EQ(f.SlotOf(Bert, 3), (TKnightSlot{.Placed = true, .Active = true}));
    EXPECT_ACCEPTED(Shown(f.Game, PlaceKnight(f.Game, Bert, 2, false, {8, 2})));
    EXPECT_EQ(f.Game.Corners[(TPoint{8, 2})].KnightSlot, 4);
    EXPECT_EQ(f.Game.Corners[(TPoint{8, 2})].Piece, cpKnight2);
    EXPECT_EQ(f.Ui.BoardRedraws, 2);
    // Bert is not the local player, so both of his knights are highlighted, in the order they were
    // placed.
    EXPECT_EQ(f.Ui.Highlights, (std::vector<TPoint>{CornerPixel(Here), CornerPixel({8, 2})}));
    EXPECT_EQ(f.Ui.Sounds, (std::vector<TEventSound>{soBuildKnight, soBuildKnight}));

    EXPECT_ACCEPTED(Shown(f.Game, PlaceKnight(f.Game, Anna, 1, false, {6, 2})));
    EXPECT_EQ(f.Ui.Highlights.size(), 2u) << "the local player's own knight is not highlighted";
}

// Both level 1 slots are filled, so the effect must refuse before it writes to the corner or makes
// a sound.
TEST(PlaceKnight, WithoutAFreeSlotIsASyncErrorThatChangesNothing) {
    TKnightFixture f;
    f.Knight({20, 9}, Anna, 1, false).Knight({19, 9}, Anna, 2, false);
    const TKnightState before = StateOf(f.Game);
    EXPECT_EQ(Text(Shown(f.Game, PlaceKnight(f.Game, Anna, 1, false, Here))),
              "Sync Error; no more knights left.");
    EXPECT_EQ(StateOf(f.Game), before);
    EXPECT_TRUE(f.Ui.Messages.empty()) << "the engine shows it";
    EXPECT_TRUE(f.Ui.Sounds.empty());
}

// Sends impossible actions to the effect functions and expects a Sync Error with the game
// unchanged. One fixture serves all cases, which works only because none of them alters it; a
// change left by one would also disturb those after it.
TEST(KnightEffects, OutOfStepMessagesChangeNothing) {
    TKnightFixture f;
    f.Knight(Here, Anna, 1, true).Settlement({8, 2}, Bert).Knight({9, 2}, Bert, 2, false);
    // The robber is put next to Here so that the chase cases fail because of the knight and not
    // because there is nothing to chase.
    f.Game.Tiles[CornerTiles(Here)[0]].Robber = true;
    const std::string unknown = "Sync Error; unknown player.";
    const std::string offBoard = "Sync Error; position is not on the board.";
    const std::string taken = "Sync Error; place is occupied.";
    const std::string noKnight = "Sync Error; there is no knight of this player here.";
    const std::string strength = "Sync Error; invalid knight-strength.";
    const std::string inactive = "Sync Error; this knight is not active.";
    struct TCase {
        const char* Name;
        std::function<TEffect(TGame&)> Effect;
        std::string Expected;
    } const cases[] = {
        {"no such seat",
         [](TGame& g) {
             return Shown(g, PlaceKnight(g, 7, 1, false, {6, 2}));
         },
         unknown},
        {"outside the board",
         [](TGame& g) {
             return Shown(g, PlaceKnight(g, Anna, 1, false, {21, 3}));
         },
         offBoard},
        {"on the border ring",
         [](TGame& g) {
             // A coordinate of -1 must be refused like one far outside, so the test for being on
             // the board may not rely on the grid having a cell there.
             return Shown(g, PlaceKnight(g, Anna, 1, false, {-1, 3}));
         },
         offBoard},
        {"no such level",
         [](TGame& g) {
             // Levels run from 1 to 3; this case and the next try the values just outside both
             // ends.
             return Shown(g, PlaceKnight(g, Anna, 0, false, {6, 2}));
         },
         strength},
        {"level four",
         [](TGame& g) {
             return Shown(g, PlaceKnight(g, Anna, 4, false, {6, 2}));
         },
         strength},
        {"onto a settlement",
         [](TGame& g) {
             return Shown(g, PlaceKnight(g, Anna, 1, false, {8, 2}));
         },
         taken},
        {"onto another knight",
         [](TGame& g) {
             // Bert's knight here is level 1 and the new one level 2, yet it is refused: only a
             // move can drive a knight away.
             return Shown(g, PlaceKnight(g, Anna, 2, false, {9, 2}));
         },
         taken},
        {"activate nothing",
         [](TGame& g) {
             return Shown(g, ActivateKnight(g, Anna, {6, 2}));
         },
         noKnight},
        {"activate another's", [](TGame& g) { return Shown(g, ActivateKnight(g, Bert, Here)); }, noKnight},
        {"move nothing",
         [](TGame& g) {
             // The target holds Bert's knight as well, but the missing knight at the start is
             // reported first.
             return Shown(g, MoveKnight(g, Anna, {6, 2}, {9, 2}));
         },
         noKnight},
        {"move nowhere", [](TGame& g) { return Shown(g, MoveKnight(g, Anna, Here, Here)); }, offBoard},
        {"move off the board",
         [](TGame& g) {
             return Shown(g, MoveKnight(g, Anna, Here, {-2, 0}));
         },
         offBoard},
        {"move onto a settlement",
         [](TGame& g) {
             // Refusals about the target carry the wording of ValidateKnightTarget behind the Sync
             // Error prefix, so changing a text there changes it here too.
             return Shown(g, MoveKnight(g, Anna, Here, {8, 2}));
         },
         "Sync Error; This place is occupied"},
        {"move out of reach",
         [](TGame& g) {
             return Shown(g, MoveKnight(g, Anna, Here, {12, 5}));
         },
         "Sync Error; You cannot reach this place"},
        {"move an inactive knight",
         [](TGame& g) {
             // The target is Bert's own settlement, so it would be refused too; the inactive
             // knight is noticed before the target is judged.
             return Shown(g, MoveKnight(g, Bert, {9, 2}, {8, 2}));
         },
         inactive},
        {"chase with another's", [](TGame& g) { return Shown(g, ChaseRobberWithKnight(g, Bert, Here)); },
         noKnight},
        {"chase with an inactive one",
         [](TGame& g) {
             return Shown(g, ChaseRobberWithKnight(g, Bert, {9, 2}));
         },
         inactive},
        {"upgrade another's", [](TGame& g) { return Shown(g, UpgradeKnight(g, Bert, Here)); }, noKnight},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Taken anew for each case, so a failure is pinned on the case that caused it.
        const TKnightState before = StateOf(f.Game);
        EXPECT_EQ(Text(c.Effect(f.Game)), c.Expected);
        EXPECT_EQ(StateOf(f.Game), before);
    }
    // Checked once after the loop, as the recordings in f.Ui add up over all the cases.
    EXPECT_TRUE(f.Ui.Messages.empty());
    EXPECT_TRUE(f.Ui.Sounds.empty());
}

// An upgrade moves the knight to the first free slot one level up, here from 2 to 3. The old slot
// is freed, and Active and UsedThisTurn go along, so upgrading does not make a used knight fresh
// again.
TEST(UpgradeKnight, RaisesTheKnightKeepingItsActivityAndMarksIt) {
    TKnightFixture f;
    f.Knight(Here, Bert, 2, true);
    f.SlotOf(Bert, 2).UsedThisTurn = true;
    EXPECT_ACCEPTED(Shown(f.Game, UpgradeKnight(f.Game, Bert, Here)));
    EXPECT_EQ(f.Game.Corners[Here].Piece, cpKnight2Active);
    EXPECT_EQ(f.Game.Corners[Here].KnightSlot, 3);
    EXPECT_EQ(f.SlotOf(Bert, 3),
              (TKnightSlot{.Placed = true, .Active = true, .UsedThisTurn = true, .PromotedThisTurn = true}));
    EXPECT_FALSE(f.SlotOf(Bert, 2).Placed);
    EXPECT_EQ(f.Ui.Sounds, (std::vector<TEventSound>{soBuildKnight}));
    EXPECT_EQ(f.Ui.Highlights, (std::vector<TPoint>{CornerPixel(Here)}));

    // A second upgrade succeeds although PromotedThisTurn is set. The limit of one per turn is
    // kept by ValidateUpgradeKnight alone, so callers must ask it first.
    EXPECT_ACCEPTED(Shown(f.Game, UpgradeKnight(f.Game, Bert, Here)));
    EXPECT_EQ(f.Game.Corners[Here].Piece, cpKnight3Active);
    EXPECT_EQ(f.Game.Corners[Here].KnightSlot, 5);
}

// The starting knight decides which error comes: levels 0 and 3 have no valid next step, while
// level 1 does have one but finds no slot free.
TEST(UpgradeKnight, SyncErrorsChangeNothing) {
    struct TCase {
        const char* Name;
        int Slot; // of Anna's knight on the corner, 0 for none
        std::string Expected;
    } const cases[] = {
        {"no knight", 0, "Sync Error; invalid knight-strength."},
        {"level 3", 5, "Sync Error; invalid knight-strength."},
        {"level 3, second slot", 6, "Sync Error; invalid knight-strength."},
        {"both level-2 slots in use", 1, "Sync Error; no more knights left."},
    };
    for (const TCase& c : cases) {
        TKnightFixture f;
        // Both level 2 slots are filled in each case, yet only the knight in slot 1 runs into
        // that, being the one that needs them.
        f.Knight({20, 9}, Anna, 3, false).Knight({19, 9}, Anna, 4, false);
        if (c.Slot != 0)
            f.Knight(Here, Anna, c.Slot, false);
        const TKnightState before = StateOf(f.Game);
        EXPECT_EQ(Text(Shown(f.Game, UpgradeKnight(f.Game, Anna, Here))), c.Expected) << c.Name;
        EXPECT_EQ(StateOf(f.Game), before) << c.Name;
    }
}

// Activation sets UsedThisTurn together with Active, so the knight cannot act until that flag is
// cleared. The call to ValidateUseKnight at the end shows the two functions agreeing on it.
TEST(ActivateKnight, ActivatesAndMarksTheKnightUsed) {
    TKnightFixture f;
    f.Knight(Here, Bert, 6, false);
    EXPECT_ACCEPTED(Shown(f.Game, ActivateKnight(f.Game, Bert, Here)));
    EXPECT_EQ(f.Game.Corners[Here].Piece, cpKnight3Active);
    EXPECT_EQ(f.SlotOf(Bert, 6), (TKnightSlot{.Placed = true, .Active = true, .UsedThisTurn = true}));
    EXPECT_EQ(f.Ui.Sounds, (std::vector<TEventSound>{soActivateKnight}));
    EXPECT_EQ(f.Ui.Highlights, (std::vector<TPoint>{CornerPixel(Here)}));
    EXPECT_EQ(Text(ValidateUseKnight(f.Game, Bert, Here)),
              "You cannot use a knight which has been activated this turn.");
}

// The knight keeps its slot 4 on the new corner, so its level is unchanged, but it pays for the
// move with its activity and counts as used.
TEST(MoveKnight, MovesTheSlotAndLeavesTheKnightInactive) {
    TKnightFixture f;
    f.Knight({6, 2}, Anna, 4, true);
    EXPECT_ACCEPTED(Shown(f.Game, MoveKnight(f.Game, Anna, {6, 2}, {8, 2})));
    // The old corner must equal a default one, with no owner or slot number left behind that later
    // checks could pick up.
    EXPECT_EQ(f.Game.Corners[(TPoint{6, 2})], TCorner{});
    const TCorner& to = f.Game.Corners[{8, 2}];
    EXPECT_EQ(to.Piece, cpKnight2);
    EXPECT_EQ(to.Owner, Anna);
    EXPECT_EQ(to.KnightSlot, 4);
    EXPECT_EQ(f.SlotOf(Anna, 4), (TKnightSlot{.Placed = true, .Active = false, .UsedThisTurn = true}));
    EXPECT_EQ(f.Ui.Sounds, (std::vector<TEventSound>{soMoveKnight}));
    EXPECT_EQ(f.Ui.BoardRedraws, 1);
}

// A level 3 knight takes the corner of a level 1 knight. It runs with each player as the local
// one, because the result and the lack of a highlight must not depend on who is watching.
TEST(MoveKnight, TakesTheCornerOfADrivenKnightWhoseSlotIsFreed) {
    for (int local : {Anna, Bert}) {
        TKnightFixture f;
        f.Game.LocalPlayer = local;
        f.Knight({6, 2}, Anna, 5, true).Knight(Here, Bert, 1, true);
        // Read before the move, since afterwards the corner shows Anna's knight and Bert's slot is
        // empty.
        EXPECT_EQ(KnightAt(f.Game, Here), (TBoardKnight{Bert, 1, true}));
        // The code is the slot number with the active bit added, so slot and activity fit in one
        // number.
        EXPECT_EQ(KnightAt(f.Game, Here)->Code(), 1 + KnightActiveBit);
        EXPECT_ACCEPTED(Shown(f.Game, MoveKnight(f.Game, Anna, {6, 2}, Here)));
        EXPECT_EQ(f.Game.Corners[Here].Owner, Anna);
        EXPECT_EQ(f.Game.Corners[Here].Piece, cpKnight3);
        EXPECT_EQ(f.Game.Corners[Here].KnightSlot, 5);
        EXPECT_FALSE(f.SlotOf(Bert, 1).Placed);
        EXPECT_TRUE(f.Ui.Highlights.empty()) << "a move is not highlighted";
    }
}

// Slots 3 and 4 are both level 2, so the first move is refused as a tie; the second is refused
// although slot 1 is weaker, because Anna owns it.
TEST(MoveKnight, NeverDrivesAwayAnEqualKnightOrOneOfItsOwner) {
    TKnightFixture f;
    f.Knight({6, 2}, Anna, 3, true).Knight(Here, Bert, 4, false).Knight({8, 2}, Anna, 1, false);
    EXPECT_EQ(Text(Shown(f.Game, MoveKnight(f.Game, Anna, {6, 2}, Here))),
              "Sync Error; This knight is too strong for you");
    // Empties only the corner and leaves Bert's slot 4 marked as placed. Anna's knight is still
    // active for the second try, since the refused move did not use it up.
    f.Game.Corners[Here] = {};
    EXPECT_EQ(Text(Shown(f.Game, MoveKnight(f.Game, Anna, {6, 2}, {8, 2}))),
              "Sync Error; You cannot drive away your own knights");
}

// The removed knight is returned with owner, slot and activity, so the caller still knows it after
// the board has forgotten it. A second call finds nothing and returns an empty optional.
TEST(RemoveKnight, FreesTheCornerAndTheSlot) {
    TKnightFixture f;
    f.Knight(Here, Bert, 6, false);
    EXPECT_EQ(RemoveKnight(f.Game, Here), (TBoardKnight{Bert, 6, false}));
    EXPECT_EQ(f.Game.Corners[Here], TCorner{});
    EXPECT_FALSE(f.SlotOf(Bert, 6).Placed);
    EXPECT_EQ(RemoveKnight(f.Game, Here), std::nullopt);
}

// Chasing uses up the knight and remembers its corner in ChaseCorner, whoever plays it. Only the
// chaser's own screen is then asked to go on.
TEST(ChaseRobberWithKnight, UsesTheKnightAndPromptsOnlyItsOwner) {
    for (int chaser : {Anna, Bert}) {
        TKnightFixture f;
        f.Knight(Here, chaser, 3, true);
        // Only a pirate is present, yet the mode asked for below is TBoardMode::Robber, so the one
        // mode serves both.
        f.Game.Tiles[CornerTiles(Here)[2]].Pirate = true;
        EXPECT_ACCEPTED(Shown(f.Game, ChaseRobberWithKnight(f.Game, chaser, Here)));
        EXPECT_EQ(f.Game.Corners[Here].Piece, cpKnight2);
        EXPECT_EQ(f.SlotOf(chaser, 3), (TKnightSlot{.Placed = true, .Active = false, .UsedThisTurn = true}));
        EXPECT_EQ(f.Game.ChaseCorner, Here);
        // Anna is the local player, so Bert's chase must leave the command list empty.
        EXPECT_EQ(f.Ui.Commands,
                  chaser == Anna ? std::vector<TBoardMode>{TBoardMode::Robber} : std::vector<TBoardMode>{});
        EXPECT_TRUE(f.Ui.Sounds.empty()) << "a chase has no sound of its own";
        EXPECT_TRUE(f.Ui.Highlights.empty());
    }
}

} // namespace
} // namespace kelvo
