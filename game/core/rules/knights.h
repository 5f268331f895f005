#pragma once
// Knights: whether one may be placed, raised, activated, moved or used (checks never change the
// game), the walks a knight takes along its owner's roads and ships, and the effects of the knight
// messages on the board. A knight is recorded twice: on its corner and in its owner's slot.

#include "model/board.h"
#include "model/game.h"
#include "model/verdict.h"
#include "model/vocabulary.h"
#include "rules/effect.h"

#include <optional>

namespace kelvo {

// A new knight of the level (1 for a bought one; the turncoat's level with no price).
TVerdict ValidateKnight(const TGame& game, int p, int level, TPoint corner, const TResourceCounts& price);
TVerdict ValidateUpgradeKnight(const TGame& game, int p, TPoint corner, const TResourceCounts& price);
TVerdict ValidateActivateKnight(const TGame& game, int p, TPoint corner, const TResourceCounts& price);
// Choosing one's own knight to move it or to chase the robber.
TVerdict ValidateUseKnight(const TGame& game, int p, TPoint corner);
// Where the knight chosen at `from` may go.
TVerdict ValidateKnightTarget(const TGame& game, int p, TPoint from, TPoint to);
TVerdict ValidateIntrigueTarget(const TGame& game, int p, TPoint corner);
// Where p's knight driven from `origin` may be placed again: an empty corner other than the origin,
// reachable from it along p's pieces, so that no piece standing there is ever lost.
TVerdict ValidateRelocation(const TGame& game, int p, TPoint origin, TPoint to);
TVerdict ValidateChaseRobber(const TGame& game, int p, TPoint corner);

// Knights walk along any of their owner's roads and ships; nobody's pieces on corners stop them.
bool IsReachable(const TGame& game, int p, TPoint from, TPoint to);

struct TCornerCount {
    int Count = 0;
    TPoint First = NoPoint; // the first one found
    bool operator==(const TCornerCount&) const = default;
};
// Empty corners reachable from `corner` along p's pieces; the first in depth-first order.
TCornerCount FreeReachableCorners(const TGame& game, int p, TPoint corner);
// Empty corners without a knight at the ends of p's pieces, each once, never `except`.
TCornerCount FreeRouteEnds(const TGame& game, int p, TPoint except);

bool HasKnightOnBoard(const TPlayer& player);
inline constexpr int AllOwners = -1;
// Every knight of `owner` (or of AllOwners) becomes active and used, or inactive and
// unused, on its corner and in its owner's slot.
TEffect SetKnightsActive(TGame& game, int owner, bool active);

// A knight as it stands on the board.
struct TBoardKnight {
    int Owner = -1;
    int Slot = 0; // 1..6
    bool Active = false;
    // Its level plus 8 when active: how a knight to be placed again travels in a knight message.
    int Code() const { return KnightSlotStrength(Slot) + (Active ? KnightActiveBit : 0); }
    bool operator==(const TBoardKnight&) const = default;
};
// The knight on a corner, if one stands there.
std::optional<TBoardKnight> KnightAt(const TGame& game, TPoint corner);

// Effects of the knight messages, applied by every program. Each first makes sure the message is in
// step with the board (the player, the corners, the knight it names, a free slot); when it is not,
// it changes nothing and refuses with the text of the sync error.
// A new knight, on an empty corner.
TEffect PlaceKnight(TGame& game, int p, int level, bool active, TPoint corner);
TEffect UpgradeKnight(TGame& game, int p, TPoint corner);
TEffect ActivateKnight(TGame& game, int p, TPoint corner);
// p's active knight goes to an empty corner; a knight standing there is driven away first.
TEffect MoveKnight(TGame& game, int p, TPoint from, TPoint to);
TEffect ChaseRobberWithKnight(TGame& game, int p, TPoint corner);
// Whether p's knight at `from` may go to `to` on this board, driving away the knight there if any:
// an active own knight, a corner it can reach, at most a weaker knight of another player there.
TVerdict CheckKnightMove(const TGame& game, int p, TPoint from, TPoint to);
// Whether the knight messages' effects above find the board in step, without changing it.
TVerdict CheckPlaceKnight(const TGame& game, int p, int level, TPoint corner);
TVerdict CheckUpgradeKnight(const TGame& game, int p, TPoint corner);
TVerdict CheckActivateKnight(const TGame& game, int p, TPoint corner);
// Whether p's knight on the corner may chase the robber or pirate on this board: an active own
// knight next to it.
TVerdict CheckChaseRobber(const TGame& game, int p, TPoint corner);
// Takes the knight off the corner and frees its owner's slot. Returns it; none stood there.
std::optional<TBoardKnight> RemoveKnight(TGame& game, TPoint corner);

} // namespace kelvo
