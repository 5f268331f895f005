#pragma once
// The effect of a build on every program's copy of the game: board, stock, score, and the events
// of what the user sees and hears. Every program applies the same build message the same way; only the
// acting player's own program learns of a further choice, which the engine asks for and sends.
//
// A build that does not fit the board (unknown seat, a position off the board, a side whose
// corners are not neighbours, a piece that is not there to build on) is refused before anything
// changes. After every build message the caller recomputes the longest route (AwardLongestRoute).

#include "model/game.h"
#include "model/verdict.h"
#include "rules/effect.h"
#include "rules/sync_errors.h"

namespace kelvo {

// Turns the face-down tiles at playable corner c face up and counts what they yield: entry 0 the
// gold tiles (free choices), the other entries the resources of land tiles.
TResourceCounts Discover(TGame& game, TPoint c);

TEffect ApplyRoad(TGame& game, int p, TPoint a, TPoint b);
TEffect ApplyShip(TGame& game, int p, TPoint a, TPoint b);
// The first half of moving a ship; the second half is an ordinary ship build.
TEffect ApplyLiftShip(TGame& game, int p, TPoint a, TPoint b);
// Whether a settlement's message is in step with the board: a known player, a free corner on it.
TVerdict CheckSettlementInStep(const TGame& game, int p, TPoint c);
// A settlement (build kinds 1 and 2); whether it is stored as an island settlement is decided here.
TEffect ApplySettlement(TGame& game, int p, TPoint c);
// An upgrade of a settlement, the set-up city of a Veldrane game, or the repair of a sabotaged city.
TEffect ApplyCity(TGame& game, int p, TPoint c);
TEffect ApplyCityWalls(TGame& game, int p, TPoint c);
TEffect ApplySabotage(TGame& game, int actor, TPoint c);
// track is the metropolis kind 6, 7 or 8.
TEffect ApplyMetropolis(TGame& game, int p, int track, TPoint c);
TEffect ApplyImprovement(TGame& game, int p, int track);
// The barbarians pillage a city of p; a corner without a city is left alone.
TEffect ReduceCity(TGame& game, int p, TPoint c);

// When the game table opens, before the players are seated.
void ResetGameState(TGame& game);
// Once the players are seated.
void SetHandLimitBase(TGame& game);

// The board pixel that marks a side: the middle of its corners' pixels.
TPoint SidePixel(TPoint a, TPoint b);

} // namespace kelvo
