#pragma once
// The free choice of raw materials for gold, asked of this program's own player.

#include "model/game.h"

namespace kelvo {

// Asks the local player for exactly `count` raw materials. The caller sends the answer to every
// program as a resource transfer from the bank (kind 7), which is what adds it to the hand.
TResourceCounts ChooseGold(TGame& game, int count);

} // namespace kelvo
