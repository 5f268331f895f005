#pragma once
// The stores a map fills: rules, board and decks. A game holds one; so does the map editor.

#include "model/board.h"
#include "model/decks.h"
#include "model/game_rules.h"
#include "model/random.h"

namespace kelvo {

struct TMap {
    TGameRules GameRules;
    TTileGrid Tiles;
    TCornerGrid Corners;
    TRouteList Routes;
    TDecks Decks;
    bool operator==(const TMap&) const = default;
};

// Prepares a loaded map for play: random tiles, numbers and harbours dealt from the decks.
void DealBoard(TMap& map, TRandom& random);

} // namespace kelvo
