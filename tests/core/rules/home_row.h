#pragma once
// The corners and seats that the build tests speak of.

#include "model/board.h"
#include "support/seats.h"

namespace kelvo::test {

// A row of corners across the middle of the board: Home–East–Far–Farther, each next to the one
// before. Home sits where tiles (3,2), (4,2) and (3,3) meet; East adds tile (4,3).
inline constexpr TPoint Home{8, 3};
inline constexpr TPoint East{9, 3};
inline constexpr TPoint Far{10, 3};
inline constexpr TPoint Farther{11, 3};

// Anna (seat 0) is the local player.

} // namespace kelvo::test
