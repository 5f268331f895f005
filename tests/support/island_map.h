#pragma once
// Two islands in the middle of the sea. IslandMap: a typical starting map, 19 tiles around a fixed
// desert, the other 18 to be dealt from the default decks, ringed by sea with nine harbours to be
// dealt; the model tests and the benchmarks deal it. NumberedIsland: land already dealt, whose
// kinds and numbers cycle, on which whole programs play their games.

#include "model/map_file.h"

#include <algorithm>
#include <vector>

namespace kelvo::sample {

// Rows 2..6 of widths 3, 4, 5, 4, 3 around the desert at (4, 4).
inline std::vector<TPoint> IslandTiles() {
    return {{3, 2}, {4, 2}, {5, 2}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {2, 4}, {3, 4}, {4, 4},
            {5, 4}, {6, 4}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {3, 6}, {4, 6}, {5, 6}};
}
inline constexpr TPoint IslandDesert{4, 4};

inline TMap IslandMap() {
    TMap map;
    NewMap(map);
    for (TPoint t : IslandTiles())
        map.Tiles[t] = {.Kind = tkRandom, .Number = NumberToBeDealt, .Island = 0, .Visible = true};
    map.Tiles[IslandDesert].Kind = tkDesert;

    // A harbour on every second sea tile around the island, linked through a coast side whose
    // corners serve no other harbour.
    std::vector<TPoint> ring;
    for (TPoint t : IslandTiles())
        for (TPoint sea : TileNeighbours(t))
            if (map.Tiles[sea].Kind == tkSea && std::ranges::find(ring, sea) == ring.end())
                ring.push_back(sea);
    for (std::size_t i = 0; i < ring.size(); i += 2)
        for (const TSide& side : TileSides(ring[i])) {
            TCorner& c1 = map.Corners[side.Corner1];
            TCorner& c2 = map.Corners[side.Corner2];
            if (IsCoastSide(map.Tiles, side.Corner1, side.Corner2) && c1.HarborTile == NoPoint &&
                c2.HarborTile == NoPoint) {
                map.Tiles[ring[i]].Harbor = hkRandom;
                c1.HarborTile = ring[i];
                c2.HarborTile = ring[i];
                break;
            }
        }
    return map;
}

// Columns 2..6, rows 2..5; every producing kind and every number comes up.
inline TMap NumberedIsland() {
    TMap map;
    NewMap(map);
    constexpr TTileKind kinds[] = {tkForest, tkHills, tkPlains, tkMeadow, tkMountains, tkGold};
    constexpr int numbers[] = {6, 8, 5, 9, 4, 10, 3, 11, 2, 12};
    int i = 0;
    for (int c = 2; c <= 6; ++c)
        for (int r = 2; r <= 5; ++r, ++i)
            map.Tiles[{c, r}] = {.Kind = kinds[i % 6],
                                 .Number = static_cast<std::uint8_t>(numbers[i % 10]),
                                 .Island = 0,
                                 .Harbor = hkNone,
                                 .Visible = true};
    return map;
}

} // namespace kelvo::sample
