#pragma once
// The stores a map fills: rules, board and decks. A game holds them; so does the map editor.

#include "model/board.h"
#include "model/decks.h"
#include "model/game_rules.h"
#include "model/random.h"

namespace kelvo {

// The rules and the board: what every program of a game holds alike.
struct TBoard {
    TGameRules GameRules;
    TTileGrid Tiles;
    TCornerGrid Corners;
    TRouteList Routes;
    bool operator==(const TBoard&) const = default;
};

// A map file's content: the board and the decks its cards are dealt from.
struct TMap : TBoard {
    TDecks Decks;
    bool operator==(const TMap&) const = default;
};

// Prepares a loaded map for play: random tiles, numbers and harbours dealt from the decks.
void DealBoard(TMap& map, TRandom& random);

} // namespace kelvo
