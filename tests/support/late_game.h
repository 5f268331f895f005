/*
 * Fills a game passed by reference with one fixed late position, using index arithmetic instead of
 * random draws, so a given flag gives the same layout. The order matters: the board is reset
 * first, the land comes before the harbours because they look for coast next to it, and the
 * players are seated before the loop that hands out their routes and pieces. Routes and corners
 * carry only seat numbers as owners.
 */
#pragma once
// A board late in a game of eight: a large island of every land kind with numbers, harbours, the
// robber and the pirate, and for every player roads, ships, settlements, cities, walls, knights
// and a metropolis. For pictures of the board and for measuring its redraw.

#include "model/game.h"
#include "model/map_file.h"

#include <array>
#include <string>

namespace kelvo::test {

// With veldrane set, seats 0 to 2 get a metropolis instead of a city and the even seats get walls;
// the terrain and routes are the same either way.
inline void BuildLateGame(TGame& game, bool veldrane) {
    NewBoard(game);
    game.GameRules.VeldraneRules = veldrane;
    game.GameRules.ShipsAllowed = true;
    constexpr std::array<TTileKind, 7> kinds{tkPlains,    tkHills, tkForest, tkMeadow,
                                             tkMountains, tkGold,  tkPlains};
    constexpr std::array<int, 10> numbers{6, 8, 5, 9, 4, 10, 3, 11, 2, 12};
    int i = 0;
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 7; ++r) {
            const bool shore = (c == 1 || c == 7) && (r == 1 || r == 7);
            if (shore)
                continue;
            TTile& tile = game.Tiles[{c, r}];
            // One step down a column moves one kind on, one step across moves three. Tile (1, 2)
            // gives 5, so gold, and (1, 3) gives 6, so plains.
            tile.Kind = kinds[static_cast<std::size_t>((3 * c + r) % 7)];
            tile.Number = static_cast<std::uint8_t>(numbers[static_cast<std::size_t>(i % 10)]);
            tile.Island = 0;
            // Column 7 stays hidden, so the picture also holds unexplored land.
            tile.Visible = c < 7;
            // Counts only placed tiles, so the four skipped corners use up no number.
            ++i;
        }
    // Replaces the whole tile, dropping the kind and number the loop gave it.
    game.Tiles[{4, 4}] = {
        .Kind = tkDesert, .Number = 0, .Island = 0, .Harbor = hkNone, .Visible = true, .Robber = true};
    game.Tiles[{3, 3}].Number = NumberToBeDealt;
    for (TPoint tile : PlayableTiles())
        if (game.Tiles[tile].Kind == tkSea)
            game.Tiles[tile].Visible = true;
    // Harbours on the sea around the island, each serving its two corners on the coast.
    constexpr std::array<std::pair<TPoint, THarborKind>, 6> harbours{{{{0, 2}, hkThreeToOne},
                                                                      {{3, 0}, hkGrain},
                                                                      {{6, 0}, hkWood},
                                                                      {{8, 4}, hkOre},
                                                                      {{4, 8}, hkWool},
                                                                      {{0, 6}, hkBricks}}};
    for (auto [tile, kind] : harbours) {
        game.Tiles[tile].Harbor = kind;
        int linked = 0;
        for (TPoint corner : TileCorners(tile)) {
            bool coast = false;
            for (TPoint t : CornerTiles(corner))
                coast = coast || (IsPlayableTile(t) && game.Tiles[t].Kind != tkSea);
            // A sea tile can touch more than two coast corners; the first two in corner order are
            // taken.
            if (coast && linked < 2) {
                game.Corners[corner].HarborTile = tile;
                ++linked;
            }
        }
    }
    game.Tiles[{8, 7}].Pirate = true;

    static const std::array<const char*, 8> names{"Anna", "Bert", "Cleo", "Dirk",
                                                  "Eva",  "Fred", "Gina", "Hugo"};
    // Seats left over from an earlier use of the game would otherwise stay beside the eight new
    // ones.
    game.Players.clear();
    for (int seat = 0; seat < 8; ++seat)
        game.SeatPlayer(names[static_cast<std::size_t>(seat)], seat);
    game.LocalPlayer = 0;
    game.TurnNumber = 9;
    game.LastDiceSum = 8;

    // Each player holds a stretch of the island: a road of three, a ship, and three corner pieces.
    for (int p = 0; p < 8; ++p) {
        // Seats 0 to 3 get columns 2, 4, 6, 8 and seats 4 to 7 get 3, 5, 7, 9. Bases in a row are
        // thus four corners apart, while each stretch covers three: seat 1 holds corners 7 to 9 of
        // row 2.
        const int column = 2 + 2 * (p % 4) + (p / 4 == 0 ? 0 : 1);
        const int row = p < 4 ? 2 : 6;
        const TPoint base{column * 2 - 1, row};
        const TPoint next{base.X + 1, row};
        const TPoint third{base.X + 2, row};
        AddRoute(game.Routes, base, next, p, false);
        AddRoute(game.Routes, next, third, p, false);
        AddRoute(game.Routes, third, CornerNeighbours(third)[2], p, false);
        const TPoint piece1 = base;
        const TPoint piece2 = third;
        const TPoint piece3{base.X, row + 1 < PlayableCornerRows ? row + 1 : row - 1};
        TCorner& settlement = game.Corners[piece1];
        settlement.Piece = p % 3 == 0 ? cpIslandSettlement : cpSettlement;
        settlement.Owner = static_cast<std::int8_t>(p);
        TCorner& city = game.Corners[piece2];
        // Relies on the three metropolis pieces being consecutive. Seat 1 is sabotaged only
        // without veldrane, seat 5 in both cases.
        city.Piece = veldrane && p < 3 ? static_cast<TCornerPiece>(cpScienceMetropolis + p)
                                       : (p % 4 == 1 ? cpSabotagedCity : cpCity);
        city.Sabotaged = city.Piece == cpSabotagedCity;
        city.Walls = veldrane && p % 2 == 0;
        city.Owner = static_cast<std::int8_t>(p);
        TCorner& knight = game.Corners[piece3];
        // Knight pieces alternate inactive and active per strength, so seat 3 gets an active one
        // of strength 2; seats 6 and 7 repeat the first two.
        knight.Piece = static_cast<TCornerPiece>(cpKnight1 + p % 6);
        knight.Owner = static_cast<std::int8_t>(p);
        knight.KnightSlot = static_cast<std::uint8_t>(1 + p % 6);
    }
    // The last argument makes a route a ship (true) or a road (false).
    AddRoute(game.Routes, {0, 4}, {1, 4}, 5, true);
    AddRoute(game.Routes, {15, 8}, {16, 8}, 2, true);
    AddRoute(game.Routes, {19, 3}, {19, 4}, 7, false);
}

} // namespace kelvo::test
