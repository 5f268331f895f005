#pragma once
// Resources that change hands between two parties, one of which may be the bank.

#include "model/game.h"
#include "protocol/messages.h"

namespace kelvo {

// Moves `wanted` from `giver` to `receiver` (its negative entries go the other way) and returns what
// really moved: a player hands over no more than it holds, so a party that is short is credited only
// with what the other had. The bank (Nobody) holds everything. Every exchange follows this one rule,
// so the result never depends on which of two messages a copy applied first.
TResourceCounts MoveResources(TGame& game, int giver, int receiver, const TResourceCounts& wanted);

} // namespace kelvo
