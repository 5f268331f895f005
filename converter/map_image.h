#pragma once
// The byte-for-byte rewrite of one 3.2.x map image into the current layout.

#include "model/map_layout.h"

#include <array>
#include <cstdint>

namespace tvconvert {

using TOldMapImage = std::array<std::uint8_t, kelvo::layout::OldMapFileSize>;
using TMapImage = std::array<std::uint8_t, kelvo::layout::MapFileSize>;

// Cities, roads and ships did not exist in 3.2.x maps; converted maps get the game's defaults.
inline constexpr std::uint8_t ConvertedCities = 4;
inline constexpr std::uint8_t ConvertedRoads = 15;
inline constexpr std::uint8_t ConvertedShips = 15;

// Every byte the result does not take from the old image is zero: the reserved bytes of the rules,
// the description behind its length and the second half of every deck.
TMapImage ConvertMapImage(const TOldMapImage& old);

} // namespace tvconvert
