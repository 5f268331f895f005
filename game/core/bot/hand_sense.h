#pragma once
// Sums over a hand and the prices a computer player plans with.

#include "model/vocabulary.h"

namespace kelvo::bot {

// What is still missing of `price` in `hand`, card for card.
int Shortfall(const TResourceCounts& hand, const TResourceCounts& price);

// Both prices together.
TResourceCounts Sum(const TResourceCounts& a, const TResourceCounts& b);

} // namespace kelvo::bot
