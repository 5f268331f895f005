#pragma once
// Knights: whether one may be placed, raised, activated, moved or used (checks never change the
// game), the walks a knight takes along its owner's roads and ships, and the effects of the knight
// messages on the board. A knight is recorded twice: on its corner and in its owner's slot.

#include "model/board.h"
#include "model/game.h"
#include "model/vocabulary.h"
#include "rules/verdict.h"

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

// Effects of the knight messages, applied by every program. Each returns false, having changed
// nothing, when the message is out of step with the board (no such player, a corner outside the
// board, no such knight); the two out-of-step errors the rules name are shown as messages.
bool PlaceKnight(TGame& game, int p, int level, bool active, TPoint corner);
bool UpgradeKnight(TGame& game, int p, TPoint corner);
bool ActivateKnight(TGame& game, int p, TPoint corner);
bool MoveKnight(TGame& game, int p, TPoint from, TPoint to);
bool ChaseRobberWithKnight(TGame& game, int p, TPoint corner);

} // namespace kelvo
