#pragma once
// Resource counts written by what they hold: Counts({{rkGrain, 2}, {rkOre, 1}}) is two grain and one
// ore; RawMaterials(4) is four of every raw material and no commodity.

#include "model/vocabulary.h"

#include <initializer_list>
#include <utility>

namespace kelvo::test {

constexpr TResourceCounts Counts(std::initializer_list<std::pair<TResourceKind, int>> entries) {
    TResourceCounts counts = NoResources;
    for (auto [kind, count] : entries)
        counts[kind] = static_cast<std::int8_t>(count);
    return counts;
}

constexpr TResourceCounts RawMaterials(int each) {
    TResourceCounts counts = NoResources;
    for (int kind = FirstRawMaterial; kind <= LastRawMaterial; ++kind)
        counts[static_cast<std::size_t>(kind)] = static_cast<std::int8_t>(each);
    return counts;
}

} // namespace kelvo::test
