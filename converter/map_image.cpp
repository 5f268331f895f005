/*
 * Builds a new map image from an old one held in memory, without touching files. ConvertRules
 * handles the header fields, then ConvertMapImage copies the tiles, corners and decks to their new
 * offsets. The blocks keep their bytes and only move.
 */
#include "map_image.h"

#include <algorithm>

namespace tvconvert {

namespace {

namespace L = kelvo::layout;

void CopyBlock(const TOldMapImage& old, int from, TMapImage& out, int to, int size) {
    std::copy_n(old.begin() + from, size, out.begin() + to);
}

void ConvertRules(const TOldMapImage& old, TMapImage& out) {
    // The signature comes from the constant, not from the old image.
    std::copy_n(L::MapSignature, L::SignatureSize, out.begin());

    // A longer length byte would make readers run past the description into the options.
    const int length = std::min<int>(old[L::DescriptionOffset], L::DescriptionCapacity);
    out[L::DescriptionOffset] = static_cast<std::uint8_t>(length);
    CopyBlock(old, L::DescriptionOffset + 1, out, L::DescriptionOffset + 1, length);

    // Both offsets are inclusive, hence the + 1. The options keep their place, while the fields
    // below are copied singly from their old offsets.
    CopyBlock(old, L::FirstOptionOffset, out, L::FirstOptionOffset,
              L::LastOptionOffset - L::FirstOptionOffset + 1);
    out[L::MaxCardsInHandOffset] = old[L::OldMaxCardsInHandOffset];
    out[L::SettlementsOffset] = old[L::OldSettlementsOffset];
    out[L::CitiesOffset] = ConvertedCities;
    out[L::RoadsOffset] = ConvertedRoads;
    out[L::ShipsOffset] = ConvertedShips;
    out[L::MaxScoreOffset] = old[L::OldMaxScoreOffset];
    out[L::MinPlayersOffset] = old[L::OldMinPlayersOffset];
    out[L::MaxPlayersOffset] = old[L::OldMaxPlayersOffset];
}

} // namespace

TMapImage ConvertMapImage(const TOldMapImage& old) {
    TMapImage out{};
    ConvertRules(old, out);
    CopyBlock(old, L::OldMapTilesOffset, out, L::MapTilesOffset, L::TileBlockSize);
    CopyBlock(old, L::OldMapCornersOffset, out, L::MapCornersOffset, L::CornerBlockSize);
    // An old deck (count and 47 cards) fits the front of a new one unchanged.
    for (int k = 0; k < L::DeckKindCount; ++k) {
        // Source and target advance by different steps: deck 2 is read at 2 * OldDeckSize and
        // written at 2 * DeckSize past the start of its block.
        CopyBlock(old, L::OldMapDecksOffset + k * L::OldDeckSize, out, L::MapDecksOffset + k * L::DeckSize,
                  L::OldDeckSize);
    }
    return out;
}

} // namespace tvconvert
