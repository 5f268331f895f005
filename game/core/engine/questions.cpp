/*
 * Puts a choice to the local player through game.Ui and hands the answer back to the caller, which
 * has to send it; both resource questions play their sound before asking.
 */
#include "engine/questions.h"

#include "ports/game_ui.h"
#include "rules/resource_requests.h"
#include "rules/robber.h"

namespace kelvo {

TResourceCounts ChooseGold(TGame& game, int count) {
    game.Ui.PlaySound(soReceiveGold);
    return game.Ui.ChooseResources(GoldRequest(count));
}

TResourceCounts DiscardForRobber(TGame& game, int count) {
    game.Ui.PlaySound(soDiscardResources);
    return game.Ui.ChooseResources(RobberDiscardRequest(game, count));
}

int ChooseVictim(const TGame& game, int thief, TPoint tile) {
    const std::vector<int> candidates = VictimCandidates(game, thief, tile);
    if (candidates.empty())
        return -1;
    // The user is asked only when two or more candidates leave something to decide.
    if (candidates.size() == 1)
        return candidates.front();
    return game.Ui.ChooseVictim(candidates);
}

} // namespace kelvo
