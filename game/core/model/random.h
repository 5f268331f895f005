#pragma once
// The one pseudo-random generator of a program. Injected everywhere randomness is needed, so a
// test can fix the seed and pin every draw. Its own arithmetic (not the standard library's
// distributions) keeps the sequence identical on every platform.

#include <cstdint>

namespace kelvo {

class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : State(seed) {}

    // Uniform integer in 0..n-1; n must be at least 1.
    int Uniform(int n);

private:
    std::uint64_t Next();
    std::uint64_t State;
};

} // namespace kelvo
