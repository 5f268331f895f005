/*
 * Settles an exchange in one signed table: each kind is cut to what its sender holds, then the
 * same table is taken from the giver and added to the receiver, so a negative entry flows
 * backwards.
 */
#include "rules/transfer.h"

#include <algorithm>

namespace kelvo {

TResourceCounts MoveResources(TGame& game, int giver, int receiver, const TResourceCounts& wanted) {
    TResourceCounts moved = NoResources;
    for (std::size_t kind = FirstRawMaterial; kind <= LastCommodity; ++kind) {
        const int count = wanted[kind];
        const int from = count > 0 ? giver : receiver;
        const int held =
            from == Nobody ? MaxResourceCount : game.Player(from).GetResource(static_cast<int>(kind));
        // The cut works on sizes and puts the sign back: -3 wanted with 2 held moves -2.
        moved[kind] = static_cast<std::int8_t>(count > 0 ? std::min(count, held) : -std::min(-count, held));
    }
    if (giver != Nobody)
        game.Player(giver).AddResources(moved, -1);
    if (receiver != Nobody)
        game.Player(receiver).AddResources(moved, 1);
    return moved;
}

} // namespace kelvo
