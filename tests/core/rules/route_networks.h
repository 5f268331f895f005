#pragma once
// Road and ship networks for measuring routes: grown at random from a fixed seed, or packed by
// hand. Shared by the route tests and the route benchmarks.

#include "model/game.h"
#include "support/board_fixture.h"

#include <algorithm>
#include <vector>

namespace kelvo::test {

// A rectangle of corners, bounds included.
struct TCornerArea {
    int Left, Top, Right, Bottom;
    bool Contains(TPoint c) const { return c.X >= Left && c.X <= Right && c.Y >= Top && c.Y <= Bottom; }
    TPoint Random(TRandom& random) const {
        return {Left + random.Uniform(Right - Left + 1), Top + random.Uniform(Bottom - Top + 1)};
    }
};

// The corners that p's pieces touch, in order of first appearance.
inline std::vector<TPoint> NetworkCorners(const TGame& game, int p) {
    std::vector<TPoint> corners;
    for (const TRoutePiece& piece : game.Routes)
        if (piece.Owner == p)
            for (TPoint c : {piece.Corner1, piece.Corner2})
                if (std::ranges::find(corners, c) == corners.end())
                    corners.push_back(c);
    return corners;
}

// Grows p's network by `count` pieces of one type from corners it already touches (or from
// `start`), inside the area. Half of the time it prefers a side that closes a loop.
inline void GrowNetwork(TGame& game, TRandom& random, int p, TPoint start, int count, bool ships,
                        const TCornerArea& area) {
    std::vector<TPoint> corners = NetworkCorners(game, p);
    if (corners.empty())
        corners.push_back(start);
    for (int added = 0, attempts = 0; added < count && attempts < 50 * count; ++attempts) {
        const TPoint from =
            corners[static_cast<std::size_t>(random.Uniform(static_cast<int>(corners.size())))];
        std::vector<TPoint> free;
        std::vector<TPoint> closing;
        for (TPoint to : CornerNeighbours(from))
            if (area.Contains(to) && FindRoute(game.Routes, from, to) < 0) {
                free.push_back(to);
                if (std::ranges::find(corners, to) != corners.end())
                    closing.push_back(to);
            }
        const auto& choice = !closing.empty() && random.Uniform(2) == 0 ? closing : free;
        if (choice.empty())
            continue;
        const TPoint to = choice[static_cast<std::size_t>(random.Uniform(static_cast<int>(choice.size())))];
        AddRoute(game.Routes, from, to, p, ships);
        if (std::ranges::find(corners, to) == corners.end())
            corners.push_back(to);
        ++added;
    }
}

// Grows p's network by `count` pieces of one type into a compact blob: each piece goes on the free
// side at the network whose two tiles already hold the most of p's pieces, so hexagons fill up.
inline void GrowCompact(TGame& game, TRandom& random, int p, TPoint start, int count, bool ships,
                        const TCornerArea& area) {
    auto piecesAround = [&](TPoint tile) {
        int n = 0;
        for (const TSide& side : TileSides(tile))
            n += FindRoute(game.Routes, side.Corner1, side.Corner2) == p ? 1 : 0;
        return n;
    };
    for (int added = 0; added < count; ++added) {
        std::vector<TPoint> corners = NetworkCorners(game, p);
        if (corners.empty())
            corners.push_back(start);
        std::vector<TSide> best;
        int bestScore = -1;
        for (TPoint from : corners)
            for (TPoint to : CornerNeighbours(from)) {
                if (!area.Contains(to) || FindRoute(game.Routes, from, to) >= 0)
                    continue;
                const auto tiles = SideTiles(from, to);
                const int score = piecesAround(tiles[0]) + piecesAround(tiles[1]);
                if (score > bestScore)
                    best.clear();
                if (score >= bestScore) {
                    bestScore = score;
                    best.push_back({from, to});
                }
            }
        if (best.empty())
            return;
        const TSide side = best[static_cast<std::size_t>(random.Uniform(static_cast<int>(best.size())))];
        AddRoute(game.Routes, side.Corner1, side.Corner2, p, ships);
    }
}

// Puts `count` pieces of p (or of another player) on free corners of p's network: buildings,
// or knights in slots 1..6.
inline void Occupy(TBoardFixture& f, TRandom& random, int p, int owner, int count, bool knights) {
    const std::vector<TPoint> corners = NetworkCorners(f.Game, p);
    for (int placed = 0, attempts = 0; placed < count && attempts < 20 * count && !corners.empty();
         ++attempts) {
        const TPoint c = corners[static_cast<std::size_t>(random.Uniform(static_cast<int>(corners.size())))];
        if (f.Game.Corners[c].Piece != cpNothing)
            continue;
        if (knights)
            f.Knight(c, owner, 1 + random.Uniform(KnightSlotCount), random.Uniform(2) == 0);
        else
            f.Piece(c, owner, random.Uniform(3) == 0 ? cpCity : cpSettlement);
        ++placed;
    }
}

// A late game: four players, each with 15 roads and 15 ships grown into compact, looping networks
// that overlap their neighbours', with settlements, cities and knights on them.
inline void BuildLateGame(TBoardFixture& f, std::uint64_t seed) {
    TRandom random(seed);
    const std::array<TPoint, 4> homes{{{4, 3}, {11, 3}, {4, 6}, {11, 6}}};
    for (int p = 0; p < 4; ++p) {
        const TPoint home = homes[static_cast<std::size_t>(p)];
        const TCornerArea area{home.X - 3, home.Y - 2, home.X + 3, home.Y + 2};
        f.Settlement(home, p);
        f.Game.Player(p).SetupCorners = {home, home};
        GrowCompact(f.Game, random, p, home, 15, false, area);
        GrowCompact(f.Game, random, p, home, 15, true, area);
    }
    for (int p = 0; p < 4; ++p) {
        Occupy(f, random, p, p, 3, false);
        Occupy(f, random, p, (p + 1) % 4, 1, false);
        Occupy(f, random, p, (p + 2) % 4, 2, true);
        f.Game.Player(p).SetupCorners[1] = NetworkCorners(f.Game, p).back();
    }
}

// One player's 48 roads and 48 ships packed into a small area full of loops: roads on every side
// of a block of tiles, ships on every free side of the block beside it, joined at the player's
// settlements where the two meet.
inline void BuildPackedNetwork(TBoardFixture& f) {
    auto cover = [&](int c0, int r0, int c1, int r1, int count, bool ships) {
        int added = 0;
        for (int row = r0; row <= r1; ++row)
            for (int col = c0; col <= c1; ++col)
                for (const TSide& side : TileSides({col, row}))
                    if (added < count && AddRoute(f.Game.Routes, side.Corner1, side.Corner2, 0, ships))
                        ++added;
    };
    cover(1, 1, 4, 4, 48, false);
    cover(5, 1, 8, 4, 48, true);
    std::vector<TPoint> roads;
    for (const TRoutePiece& piece : f.Game.Routes)
        if (!piece.IsShip)
            roads.insert(roads.end(), {piece.Corner1, piece.Corner2});
    std::vector<TPoint> joins;
    for (const TRoutePiece& piece : f.Game.Routes)
        if (piece.IsShip)
            for (TPoint c : {piece.Corner1, piece.Corner2})
                if (std::ranges::find(roads, c) != roads.end() && std::ranges::find(joins, c) == joins.end())
                    joins.push_back(c);
    for (std::size_t i = 0; i < joins.size(); i += 2)
        f.Settlement(joins[i], 0);
    f.Game.Player(0).SetupCorners = {joins.front(), joins.back()};
}

// One player's 48 roads and 48 ships grown at random into an area of random size, mostly as compact
// blobs, with the player's buildings, set-up corners anywhere on the network and another player's
// knights on it.
inline void BuildDenseNetwork(TBoardFixture& f, std::uint64_t seed) {
    TRandom random(seed);
    f.Game.GameRules.EnemyBreaksRoute = seed % 2 == 1;
    const int width = 6 + random.Uniform(8);
    const int height = 3 + random.Uniform(5);
    const TCornerArea area{1, 1, 1 + width, 1 + height};
    const TPoint start = area.Random(random);
    const auto grow = seed % 3 == 0 ? &GrowNetwork : &GrowCompact;
    grow(f.Game, random, 0, start, 48, false, area);
    grow(f.Game, random, 0, start, 48, true, area);
    Occupy(f, random, 0, 0, 2 + random.Uniform(8), false);
    Occupy(f, random, 0, 1, random.Uniform(4), true);
    const std::vector<TPoint> corners = NetworkCorners(f.Game, 0);
    for (TPoint& setup : f.Game.Player(0).SetupCorners)
        setup = corners[static_cast<std::size_t>(random.Uniform(static_cast<int>(corners.size())))];
}

} // namespace kelvo::test
