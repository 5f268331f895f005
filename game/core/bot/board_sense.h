#pragma once
// What a computer player reads off the board before it clicks: how much a tile or corner yields,
// where a settlement could still stand, which route leads towards the best of those places and
// where the robber hurts the others most. Pure functions of the game as one seat sees it; every
// scan runs in grid order, so equal scores always pick the same place.

#include "model/game.h"
#include "model/random.h"

#include <functional>
#include <optional>

namespace kelvo::bot {

using TCornerCheck = std::function<bool(TPoint corner)>;
using TSideCheck = std::function<bool(TPoint a, TPoint b)>;

// The dice weight of a visible producing tile's number: 5 for a 6 or 8, down to 1 for a 2 or 12.
int TilePips(const TTile& tile);
// The dice weight of the tiles around a corner.
int CornerPips(const TGame& game, TPoint corner);

// A free place where the distance rule would let a settlement stand and something is produced.
bool IsFreeSpot(const TGame& game, TPoint corner);

// The corner that `accepted` allows with the best pip sum, ties to the first in grid order.
std::optional<TPoint> BestCorner(const TGame& game, const TCornerCheck& accepted);

// The side that `accepted` allows for seat p whose new end lies nearest to the most yielding free
// settlement place; none when no such place can be reached. `ships` lets the way cross the sea.
std::optional<TSide> BestRoute(const TGame& game, int p, bool ships, const TSideCheck& accepted);

// Every corner or side that `accepted` allows, in grid order.
std::vector<TPoint> CornersWhere(const TCornerCheck& accepted);
std::vector<TSide> SidesWhere(const TSideCheck& accepted);
// Any corner or side that `accepted` allows, each as likely as the others: the moves of a player
// who plays at random.
std::optional<TPoint> AnyCorner(const TCornerCheck& accepted, TRandom& random);
std::optional<TSide> AnySide(const TSideCheck& accepted, TRandom& random);
// Any tile where the robber may go without a question.
std::optional<TPoint> AnyRobberTile(const TGame& game, TRandom& random);

// A land tile that the robber may take where it takes most production from p's opponents and
// none from p; with no such tile, the first one the rules accept at all.
std::optional<TPoint> BestRobberTile(const TGame& game, int p);

// p's weakest knight on the board, the first in grid order among equals.
std::optional<TPoint> WeakestKnight(const TGame& game, int p);

// The strength of p's active knights: what p sets against the barbarians.
int ActiveKnightStrength(const TGame& game, int p);
// p's cities that the barbarians may pillage: all but the metropolises.
int PillageableCities(const TGame& game, int p);
// Whether the robber or the pirate stands next to one of p's buildings.
bool RobberHarms(const TGame& game, int p);

// p's yield of a dice sum: one for each settlement and two for each city next to a tile with it.
int SumYield(const TGame& game, int p, int sum);

} // namespace kelvo::bot
