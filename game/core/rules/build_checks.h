#pragma once
// Whether a build is legal, and if not, why. The checks read the game and change nothing; the
// local program asks them before it sends a build and to enable the build menu.
//
// Every check runs its steps in order; a failing step replaces the message of any earlier one,
// so the user sees the last failing step's text, except where a step stops the check.
// p is the acting seat. A side is given by its two corners A and B as found under the mouse; a
// position that is not a playable corner (or a B that is not next to A) counts as a miss.

#include "model/game.h"
#include "model/verdict.h"

namespace kelvo {

TVerdict ValidateRoad(const TGame& game, int p, TPoint a, TPoint b, const TResourceCounts& price);
TVerdict ValidateShip(const TGame& game, int p, TPoint a, TPoint b, const TResourceCounts& price);
// Picking a ship of p to move.
TVerdict ValidateMoveShip(const TGame& game, int p, TPoint a, TPoint b);
// The Diplomat's choice of any open-ended road or ship.
TVerdict ValidateRemoveRoute(const TGame& game, TPoint a, TPoint b);

// Also the set-up placements of turns 1 and 2, the set-up city included.
TVerdict ValidateSettlement(const TGame& game, int p, TPoint a, const TResourceCounts& price);
TVerdict ValidateCity(const TGame& game, int p, TPoint a, const TResourceCounts& price);
TVerdict ValidateCityWalls(const TGame& game, int p, TPoint a, const TResourceCounts& price);
// track is the commodity of the improvement: 6 Science, 7 Trade, 8 Politics.
TVerdict ValidateImprovement(const TGame& game, int p, int track, const TResourceCounts& price);
// The next level of the track costs its number in the track's commodity, one less with the Crane;
// nothing for a track that is none.
TResourceCounts ImprovementPrice(const TPlayer& player, int track);
// A city costs less while the player's Medicine lasts.
TResourceCounts CityPrice(const TPlayer& player);
TVerdict ValidateRepair(const TGame& game, int p, TPoint a, const TResourceCounts& price);
// Choosing the city that becomes a metropolis.
TVerdict ValidateMetropolisCity(const TGame& game, int p, TPoint a);
// The Saboteur's choice of a city.
TVerdict ValidateSabotageTarget(const TGame& game, int p, TPoint a);
// The city that the loser against the barbarians gives up.
TVerdict ValidateBarbarianCity(const TGame& game, int p, TPoint a);

// Two playable corners next to each other: a side of the board.
bool IsBoardSide(TPoint a, TPoint b);
// Whether p's road (or ship) network ends at c.
bool IsOpenEnd(const TGame& game, int p, TPoint c, bool ships);
// A road or ship is open-ended when its network ends at one of its two corners.
bool IsOpenEnded(const TGame& game, const TRoutePiece& piece);
// Whether reaching newLevel on the track takes that track's metropolis for p.
bool WinsMetropolis(const TGame& game, int p, int track, int newLevel);

} // namespace kelvo
