/*
 * Rates the board for a computer player and picks places from those ratings. TilePips is the base:
 * CornerPips adds it up around a corner, IsFreeSpot and BestCorner build on that, and BestRoute
 * spreads corner values over the board with ReachScores to find the side that leads towards the
 * best one. The robber functions weigh pips against the buildings at a tile. The game is only
 * read, and whether a move is legal is left to the caller's check or to ValidateRobberPlace. An
 * empty result means that no place qualified.
 */
#include "bot/board_sense.h"

#include "rules/robber.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <deque>
#include <vector>

namespace kelvo::bot {

namespace {

// A side on the way costs this much of a place's value: a near place beats a slightly better far one.
constexpr int StepCost = 2;
// Lower than any real score, so the strict comparison in BestRoute never picks a side whose far
// end leads nowhere.
constexpr int Unreachable = INT_MIN;

// The bounds test has to come first, as it guards the lookup in Tiles.
bool IsSeaOrOff(const TGame& game, TPoint tile) {
    return !IsPlayableTile(tile) || game.Tiles[tile].Kind == tkSea;
}

int BuildingWeight(TCornerPiece piece) {
    return IsCity(piece) ? 2 : IsBuilding(piece) ? 1 : 0;
}

// Another player's piece on a corner stops p's routes there.
bool BlocksWay(const TGame& game, int p, TPoint corner) {
    const TCorner& record = game.Corners[corner];
    return record.Piece != cpNothing && record.Owner != p;
}

// Tests only the corner being entered; the one being left was tested when it was entered. A side
// is closed if another player's route lies on it, while p's own route or an empty side is open.
// Without ships, at least one of the two tiles beside it must be land.
bool MayPass(const TGame& game, int p, bool ships, TPoint a, TPoint b) {
    if (!IsPlayableCorner(b) || BlocksWay(game, p, b))
        return false;
    const int owner = FindRoute(game.Routes, a, b);
    if (owner >= 0 && owner != p)
        return false;
    const auto tiles = SideTiles(a, b);
    return ships || !IsSeaOrOff(game, tiles[0]) || !IsSeaOrOff(game, tiles[1]);
}

// For every corner, the best value of a free place reachable from it, less the steps on the way.
std::vector<int> ReachScores(const TGame& game, int p, bool ships) {
    // Runs a breadth-first search outward from each free place and leaves at every corner it meets
    // the place's pips less 2 per side. A place of 10 pips three sides away counts 10 - 6 = 4 and
    // beats one of 5 pips next door, which counts 3. Sides that already carry p's route cost the
    // same as empty ones.
    std::vector<int> best(TCornerGrid::Size, Unreachable);
    std::vector<int> distance(TCornerGrid::Size);
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y) {
            const TPoint spot{x, y};
            if (!IsFreeSpot(game, spot))
                continue;
            const int value = CornerPips(game, spot);
            // -1 marks a corner not yet visited in this search, so the distances must be reset for
            // every place.
            std::ranges::fill(distance, -1);
            std::deque<TPoint> queue{spot};
            distance[static_cast<std::size_t>(TCornerGrid::IndexOf(spot))] = 0;
            while (!queue.empty()) {
                const TPoint at = queue.front();
                queue.pop_front();
                const int steps = distance[static_cast<std::size_t>(TCornerGrid::IndexOf(at))];
                int& score = best[static_cast<std::size_t>(TCornerGrid::IndexOf(at))];
                score = std::max(score, value - StepCost * steps);
                for (const TPoint next : CornerNeighbours(at)) {
                    if (!MayPass(game, p, ships, at, next))
                        continue;
                    int& seen = distance[static_cast<std::size_t>(TCornerGrid::IndexOf(next))];
                    // Sides all cost one step and the queue is first in, first out, so the first
                    // visit is the shortest way and later ones can be ignored.
                    if (seen < 0) {
                        seen = steps + 1;
                        queue.push_back(next);
                    }
                }
            }
        }
    return best;
}

// Whether p's network already reaches the corner: a building of p's there or a route of p's ending there.
bool Reached(const TGame& game, int p, TPoint corner) {
    const TCorner& record = game.Corners[corner];
    if (IsBuilding(record.Piece) && record.Owner == p)
        return true;
    return std::ranges::any_of(game.Routes, [&](const TRoutePiece& piece) {
        return piece.Owner == p && (piece.Corner1 == corner || piece.Corner2 == corner);
    });
}

} // namespace

// Gives the number of ways two dice can make the tile's number: 6 and 8 give 5, 2 and 12 give 1.
// Only the low four bits of Number hold it. A 7 has to be refused by name, because the formula
// would rate it 6. The test on Kind relies on the enum order, with kinds below tkGold yielding
// nothing.
int TilePips(const TTile& tile) {
    const int number = tile.Number & 15;
    // A tile not yet discovered tells its seat nothing, whatever this copy holds for it.
    if (!tile.Visible || tile.Kind < tkGold || number < 2 || number > 12 || number == 7)
        return 0;
    return 6 - std::abs(7 - number);
}

// Corners at the rim touch tiles off the board, which must be skipped before the lookup. Tiles
// with 8, 10 and 2 give 5 + 3 + 1 = 9.
int CornerPips(const TGame& game, TPoint corner) {
    int sum = 0;
    for (const TPoint tile : CornerTiles(corner))
        if (IsPlayableTile(tile))
            sum += TilePips(game.Tiles[tile]);
    return sum;
}

// A place counts as free if it is empty, touches at least one tile that yields something and has
// no building of any player, p included, one side away. Other pieces on the neighbouring corners
// do not matter.
bool IsFreeSpot(const TGame& game, TPoint corner) {
    if (!IsPlayableCorner(corner) || game.Corners[corner].Piece != cpNothing || CornerPips(game, corner) == 0)
        return false;
    return std::ranges::none_of(CornerNeighbours(corner), [&](TPoint n) {
        return IsPlayableCorner(n) && IsBuilding(game.Corners[n].Piece);
    });
}

// The check is asked only about corners that would beat the best so far. On a tie the first in
// scan order stays. Starting at -1 lets a corner without pips win when nothing better is accepted.
std::optional<TPoint> BestCorner(const TGame& game, const TCornerCheck& accepted) {
    std::optional<TPoint> best;
    int bestPips = -1;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y) {
            const TPoint corner{x, y};
            if (const int pips = CornerPips(game, corner); pips > bestPips && accepted(corner)) {
                best = corner;
                bestPips = pips;
            }
        }
    return best;
}

// Considers just the sides that leave p's network, with one end reached and the other not; a side
// between two reached corners would gain no ground. The side is rated by its unreached end, and
// the caller's check comes last, for sides that would take the lead.
std::optional<TSide> BestRoute(const TGame& game, int p, bool ships, const TSideCheck& accepted) {
    const std::vector<int> reach = ReachScores(game, p, ships);
    std::optional<TSide> best;
    int bestScore = Unreachable;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y) {
            const TPoint a{x, y};
            for (const TPoint b : CornerNeighbours(a)) {
                // Each side once, from its smaller corner.
                if (!IsPlayableCorner(b) || b < a)
                    continue;
                const bool fromA = Reached(game, p, a);
                if (fromA == Reached(game, p, b))
                    continue;
                const int score = reach[static_cast<std::size_t>(TCornerGrid::IndexOf(fromA ? b : a))];
                if (score > bestScore && accepted(a, b)) {
                    best = TSide{a, b};
                    bestScore = score;
                }
            }
        }
    return best;
}

namespace {

// The empty case must be caught before a number is drawn. The draw is used directly as an index,
// so Uniform(n) has to stay within 0 to n - 1.
template <typename T> std::optional<T> AnyOf(const std::vector<T>& candidates, TRandom& random) {
    if (candidates.empty())
        return std::nullopt;
    return candidates[static_cast<std::size_t>(random.Uniform(static_cast<int>(candidates.size())))];
}

} // namespace

// The corners come column by column. AnyCorner indexes into this order, so changing it changes
// which corner a given draw selects.
std::vector<TPoint> CornersWhere(const TCornerCheck& accepted) {
    std::vector<TPoint> corners;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            if (accepted({x, y}))
                corners.push_back({x, y});
    return corners;
}

// The check sees only sides with both ends on the board, since the tests before it cut the rest
// off.
std::vector<TSide> SidesWhere(const TSideCheck& accepted) {
    std::vector<TSide> sides;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y) {
            const TPoint a{x, y};
            // Each side once, from its smaller corner.
            for (const TPoint b : CornerNeighbours(a))
                if (IsPlayableCorner(b) && a < b && accepted(a, b))
                    sides.push_back({a, b});
        }
    return sides;
}

std::optional<TPoint> AnyCorner(const TCornerCheck& accepted, TRandom& random) {
    return AnyOf(CornersWhere(accepted), random);
}

std::optional<TSide> AnySide(const TSideCheck& accepted, TRandom& random) {
    return AnyOf(SidesWhere(accepted), random);
}

// A place for which the rules raise a question is left out here, even though it is accepted.
std::optional<TPoint> AnyRobberTile(const TGame& game, TRandom& random) {
    std::vector<TPoint> tiles;
    for (const TPoint tile : PlayableTiles())
        if (const TRobberPlaceVerdict place = ValidateRobberPlace(game, tile);
            place.Verdict.Accepted() && place.Question.empty())
            tiles.push_back(tile);
    return AnyOf(tiles, random);
}

// Scores a tile by the weight of other players' buildings times its pips: a city and a settlement
// of others at an 8 make (2 + 1) * 5 = 15. Tiles at p's own buildings and tiles that raise a
// question are not scored as candidates. If that leaves none, the first accepted tile is returned
// in spite of those objections, so the result is empty only when the rules accept no tile at all.
std::optional<TPoint> BestRobberTile(const TGame& game, int p) {
    std::optional<TPoint> best;
    std::optional<TPoint> anyAccepted;
    int bestScore = -1;
    for (const TPoint tile : PlayableTiles()) {
        const TRobberPlaceVerdict place = ValidateRobberPlace(game, tile);
        if (!place.Verdict.Accepted())
            continue;
        if (!anyAccepted)
            anyAccepted = tile;
        int harm = 0;
        bool own = false;
        for (const TPoint corner : TileCorners(tile)) {
            const TCorner& record = game.Corners[corner];
            own = own || (IsBuilding(record.Piece) && record.Owner == p);
            harm += record.Owner == p ? 0 : BuildingWeight(record.Piece);
        }
        const int score = harm * TilePips(game.Tiles[tile]);
        if (!own && place.Question.empty() && score > bestScore) {
            best = tile;
            bestScore = score;
        }
    }
    return best ? best : anyAccepted;
}

// Strength is judged by the slot number alone, the lowest being taken as weakest. The start value
// lies above the slots, so the first knight found is always taken; a player without knights gets
// an empty result.
std::optional<TPoint> WeakestKnight(const TGame& game, int p) {
    std::optional<TPoint> weakest;
    int weakestSlot = KnightSlotCount + 1;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y) {
            const TCorner& corner = game.Corners[{x, y}];
            if (IsKnight(corner.Piece) && corner.Owner == p && corner.KnightSlot < weakestSlot) {
                weakest = TPoint{x, y};
                weakestSlot = corner.KnightSlot;
            }
        }
    return weakest;
}

namespace {

// The sum of `measure` over p's pieces on the playable corners.
template <typename TMeasure> int SumOverOwnCorners(const TGame& game, int p, TMeasure measure) {
    // Ownership is the only filter, so measure has to look at the piece itself and return 0 for
    // what it does not count.
    int sum = 0;
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            if (const TCorner& corner = game.Corners[{x, y}]; corner.Owner == p)
                sum += measure(corner);
    return sum;
}

} // namespace

// The strength comes from the knight's slot, while the piece only tells whether the knight is
// active.
int ActiveKnightStrength(const TGame& game, int p) {
    return SumOverOwnCorners(game, p, [](const TCorner& corner) {
        const bool active = corner.Piece == cpKnight1Active || corner.Piece == cpKnight2Active ||
                            corner.Piece == cpKnight3Active;
        return active ? KnightSlotStrength(corner.KnightSlot) : 0;
    });
}

// The two kinds are named outright instead of using IsCity, so a further kind of city would not be
// counted until it is added here.
int PillageableCities(const TGame& game, int p) {
    return SumOverOwnCorners(game, p, [](const TCorner& corner) {
        return corner.Piece == cpCity || corner.Piece == cpSabotagedCity ? 1 : 0;
    });
}

// Robber and pirate are treated alike, and one building of p's at either is enough to end the
// search.
bool RobberHarms(const TGame& game, int p) {
    for (const TPoint tile : PlayableTiles()) {
        if (!game.Tiles[tile].Robber && !game.Tiles[tile].Pirate)
            continue;
        for (const TPoint corner : TileCorners(tile))
            if (IsBuilding(game.Corners[corner].Piece) && game.Corners[corner].Owner == p)
                return true;
    }
    return false;
}

// Counts 1 for a settlement and 2 for a city at each matching tile: a settlement at one 8 and a
// city at two of them yield 1 + 2 + 2 = 5 for sum 8. The pips test drops tiles that are
// undiscovered or yield nothing, and makes a sum of 7 come to 0. Where the robber stands is not
// taken into account.
int SumYield(const TGame& game, int p, int sum) {
    int yield = 0;
    for (const TPoint tile : PlayableTiles()) {
        if ((game.Tiles[tile].Number & 15) != sum || TilePips(game.Tiles[tile]) == 0)
            continue;
        for (const TPoint corner : TileCorners(tile))
            if (game.Corners[corner].Owner == p)
                yield += BuildingWeight(game.Corners[corner].Piece);
    }
    return yield;
}

} // namespace kelvo::bot
