#pragma once
// The longest-route measure written step by step as the rules state it, without any search
// cleverness: every walk copies its list of available pieces. Slow on purpose; the fast measure of
// the game must agree with it.

#include "model/game.h"

namespace kelvo::reference {

bool IsRouteStart(const TGame& game, int p, TPoint corner, bool ships);
int WalkRoute(const TGame& game, int p, TPoint x, const TRoutePiece& walked, const TRouteList& available);
int RouteLength(const TGame& game, int p);

} // namespace kelvo::reference
