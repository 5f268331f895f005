#include "model/random.h"

#include <stdexcept>

namespace kelvo {

std::uint64_t TRandom::Next() {
    // splitmix64
    std::uint64_t z = (State += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int TRandom::Uniform(int n) {
    if (n < 1)
        throw std::invalid_argument("TRandom::Uniform needs a positive range");
    const auto range = static_cast<std::uint64_t>(n);
    // Reject the top partial block so every value is equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % range;
    std::uint64_t draw;
    do
        draw = Next();
    while (draw >= limit);
    return static_cast<int>(draw % range);
}

} // namespace kelvo
