/*
 * Card arithmetic on resource counts, worked out kind by kind.
 */
#include "bot/hand_sense.h"

#include <algorithm>

namespace kelvo::bot {

int Shortfall(const TResourceCounts& hand, const TResourceCounts& price) {
    int missing = 0;
    // A surplus of one kind does not cover another: 3 and 0 held against a price of 1 and 2 leaves
    // 2 missing, not 0.
    for (int kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
        missing += std::max(0, price[static_cast<std::size_t>(kind)] - hand[static_cast<std::size_t>(kind)]);
    return missing;
}

TResourceCounts Sum(const TResourceCounts& a, const TResourceCounts& b) {
    TResourceCounts sum{};
    for (std::size_t kind = 0; kind < sum.size(); ++kind)
        sum[kind] = static_cast<std::int8_t>(a[kind] + b[kind]);
    return sum;
}

} // namespace kelvo::bot
