#pragma once
// Reading the board at positions that come from clicks and messages. A position outside a grid
// reads as an empty record, so a rule never reads past a table and never throws for a stray point.

#include "model/board.h"
#include "model/player.h"

namespace kelvo {

inline const TCorner& CornerAt(const TCornerGrid& corners, TPoint corner) {
    static const TCorner empty{};
    return TCornerGrid::Contains(corner) ? corners[corner] : empty;
}

inline const TTile& TileAt(const TTileGrid& tiles, TPoint tile) {
    static const TTile empty{};
    return TTileGrid::Contains(tile) ? tiles[tile] : empty;
}

// The knight slot (1..6) recorded on a corner; 0 when no knight stands there or the slot is unknown.
inline int KnightSlotAt(const TCorner& corner) {
    return corner.KnightSlot <= KnightSlotCount ? corner.KnightSlot : 0;
}

} // namespace kelvo
