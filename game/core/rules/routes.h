#pragma once
// Longest trade route, the longest-route bonus and the final scores.
//
// A route is a trail of one player's roads and ships: each piece is used at most once, corners may
// be passed again. Roads and ships join only at the player's own building; another player's knight
// cuts a route wherever it stands, another player's building only with EnemyBreaksRoute.

#include "model/board.h"
#include "model/game.h"
#include "rules/effect.h"

namespace kelvo {

// Another player's knight stands on the corner, or another player's building while
// EnemyBreaksRoute is on.
bool CornerBlocksRoute(const TGame& game, int p, TPoint corner);
// The player's own building stands on the corner.
bool IsAnchored(const TGame& game, int p, TPoint corner);

// Whether a route of p's ships (or roads) may be measured from this corner.
bool IsRouteStart(const TGame& game, int p, TPoint corner, bool ships);
// The length of the longest trail that has just walked `walked` to its far corner `x`, continuing
// with pieces of p from `available` (which may still hold `walked`; it is not used again).
int WalkRoute(const TGame& game, int p, TPoint x, const TRoutePiece& walked, const TRouteList& available);
// The longest route of p: the longest trail measured from every piece that starts a route.
int RouteLength(const TGame& game, int p);

// Recomputes every player's route and moves the 2-point bonus; a new holder hears it.
TEffect AwardLongestRoute(TGame& game);
// Every player's score relative to the average, in per cent, rounded.
void ComputeFinalScores(TGame& game);

} // namespace kelvo
