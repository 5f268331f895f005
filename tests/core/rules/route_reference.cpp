/*
 * Finds a player's longest route by trying every trail. RouteLength gathers the player's pieces,
 * keeps those with an end that IsRouteStart accepts, and lets WalkRoute follow each trail from
 * there by recursion. Every step passes on a list without the piece just walked, so no piece
 * counts twice and the recursion ends, though a corner may be passed again. The game itself is
 * only read.
 */
#include "route_reference.h"

#include <algorithm>

namespace kelvo::reference {

namespace {

// A corner outside the grid holds nothing.
TCorner CornerRecord(const TGame& game, TPoint c) {
    return TCornerGrid::Contains(c) ? game.Corners[c] : TCorner{};
}

// Pieces 1 to 8 count as buildings here and in Anchored. An enemy building cuts only under
// EnemyBreaksRoute, an enemy knight regardless of it.
bool Blocks(const TGame& game, int p, TPoint c) {
    const TCorner corner = CornerRecord(game, c);
    const bool enemyBuilding = corner.Piece >= 1 && corner.Piece <= 8 && corner.Owner != p;
    const bool enemyKnight = corner.Owner != p && corner.KnightSlot != 0;
    return (enemyBuilding && game.GameRules.EnemyBreaksRoute) || enemyKnight;
}

bool Anchored(const TGame& game, int p, TPoint c) {
    const TCorner corner = CornerRecord(game, c);
    return corner.Piece >= 1 && corner.Piece <= 8 && corner.Owner == p;
}

} // namespace

bool IsRouteStart(const TGame& game, int p, TPoint c, bool ships) {
    const TPlayer& player = game.Player(p);
    if (c == player.SetupCorners[0] || c == player.SetupCorners[1])
        return true;
    int r = 0;
    int s = 0;
    for (TPoint n : CornerNeighbours(c)) {
        bool isShip = false;
        if (FindRoute(game.Routes, c, n, &isShip) == p)
            ++(isShip ? s : r);
    }
    // A lone ship ends a route unless a road carries on through the player's own building. At a
    // blocked corner one ship is enough, whatever else meets there.
    if (ships)
        return (s == 1 && (r == 0 || !Anchored(game, p, c))) || (s >= 1 && Blocks(game, p, c));
    return (r == 1 && (s == 0 || !Anchored(game, p, c))) || (r >= 1 && Blocks(game, p, c));
}

int WalkRoute(const TGame& game, int p, TPoint x, const TRoutePiece& walked, const TRouteList& available) {
    TRouteList rest = available;
    std::erase_if(rest, [&](const TRoutePiece& piece) {
        return (piece.Corner1 == walked.Corner1 && piece.Corner2 == walked.Corner2) ||
               (piece.Corner1 == walked.Corner2 && piece.Corner2 == walked.Corner1);
    });
    int longest = 0;
    for (TPoint n : CornerNeighbours(x)) {
        const int index = FindRouteIndex(rest, x, n);
        if (index < 0 || rest[static_cast<std::size_t>(index)].Owner != p)
            continue;
        const TRoutePiece next = rest[static_cast<std::size_t>(index)];
        // Without an own building at x the walk must keep to one kind and x must not be blocked.
        if ((next.IsShip == walked.IsShip && !Blocks(game, p, x)) || Anchored(game, p, x))
            longest = std::max(longest, WalkRoute(game, p, n, next, rest));
    }
    return 1 + longest;
}

int RouteLength(const TGame& game, int p) {
    TRouteList mine;
    for (const TRoutePiece& piece : game.Routes)
        if (piece.Owner == p)
            mine.push_back(piece);
    int longest = 0;
    for (const TRoutePiece& piece : mine) {
        // When both ends are starts, only the walk towards Corner2 is made.
        if (IsRouteStart(game, p, piece.Corner1, true) || IsRouteStart(game, p, piece.Corner1, false))
            longest = std::max(longest, WalkRoute(game, p, piece.Corner2, piece, mine));
        else if (IsRouteStart(game, p, piece.Corner2, true) || IsRouteStart(game, p, piece.Corner2, false))
            longest = std::max(longest, WalkRoute(game, p, piece.Corner1, piece, mine));
    }
    return longest;
}

} // namespace kelvo::reference
