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

    // Where the sequence stands, to be saved with the game and resumed where it stopped.
    std::uint64_t Position() const { return State; }
    void Resume(std::uint64_t position) { State = position; }

private:
    std::uint64_t Next();
    std::uint64_t State;
};

} // namespace kelvo
