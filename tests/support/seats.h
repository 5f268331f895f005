#pragma once
// The players of the tests' games by seat, alike in every suite.

namespace kelvo::test {

inline constexpr int Anna = 0;
inline constexpr int Bert = 1;
inline constexpr int Cleo = 2;

} // namespace kelvo::test
