/*
 * Plays the gold sound, then returns what the player picks in the interface.
 */
#include "rules/choose_gold.h"

#include "ports/game_ui.h"

namespace kelvo {

TResourceCounts ChooseGold(TGame& game, int count) {
    game.Ui.PlaySound(soReceiveGold);
    return game.Ui.ChooseResources("Gold", count, false, nullptr);
}

} // namespace kelvo
