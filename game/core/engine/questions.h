#pragma once
// The questions this program's own player answers: the engine asks them once the rules have
// decided what is owed, and sends the answer as a message of its own.

#include "model/game.h"

#include <vector>

namespace kelvo {

// The local player picks `count` raw materials freely. Returns the choice, to be sent as a
// resource transfer of kind 7 from the bank to the local player.
TResourceCounts ChooseGold(TGame& game, int count);
// The local player picks `count` cards from the hand. Returns them, to be sent as a resource
// transfer of kind 6 from the local player to the bank.
TResourceCounts DiscardForRobber(TGame& game, int count);
// The victim of `thief` at the tile: -1 for nobody, the one candidate, or the user's pick.
int ChooseVictim(const TGame& game, int thief, TPoint tile);

} // namespace kelvo
