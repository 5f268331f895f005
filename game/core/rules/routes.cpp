#include "rules/routes.h"

#include "rules/board_lookup.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace kelvo {

namespace {

// What decides whether routes start at a corner.
struct TCornerFacts {
    bool SetupCorner = false;
    bool Anchored = false;
    bool Blocks = false;
    int Roads = 0;
    int Ships = 0;
};

bool StartsRoute(const TCornerFacts& facts, bool ships) {
    if (facts.SetupCorner)
        return true;
    const int same = ships ? facts.Ships : facts.Roads;
    const int other = ships ? facts.Roads : facts.Ships;
    return (same == 1 && (other == 0 || !facts.Anchored)) || (same >= 1 && facts.Blocks);
}

TCornerFacts FactsWithoutCounts(const TGame& game, int p, TPoint corner) {
    const auto& setup = game.Player(p).SetupCorners;
    return {.SetupCorner = std::ranges::find(setup, corner) != setup.end(),
            .Anchored = IsAnchored(game, p, corner),
            .Blocks = CornerBlocksRoute(game, p, corner)};
}

// One player's pieces as a graph in which a trail is exactly a route. Its vertices are the places
// where pieces may follow each other: a corner with the player's own building is one vertex for all
// pieces, an open corner one vertex per piece type, and a blocked corner one vertex per piece end.
// Only pieces between neighbouring corners are edges (a route only ever continues along a side); a
// piece on a side already taken by an earlier one is left out, so no vertex has more than three.
class TRouteNetwork {
public:
    // `lead`, when given, is a piece that is never walked on but may begin a trail.
    TRouteNetwork(const TGame& game, int p, const TRouteList& pieces, std::optional<TRoutePiece> lead) {
        for (const TRoutePiece& piece : pieces)
            if (piece.Owner == p)
                Pieces.push_back(piece);
        const std::size_t walkable = Pieces.size();
        if (lead)
            Pieces.push_back(*lead);
        CollectCorners(game, p);
        MarkWalkable(walkable);
        CountPieces();
        BuildVertices();
    }

    int PieceCount() const { return static_cast<int>(Pieces.size()); }
    int VertexCount() const { return static_cast<int>(Colour.size()); }
    bool IsWalkable(int piece) const { return Walkable[static_cast<std::size_t>(piece)]; }
    int EndVertex(int piece, int end) const {
        return Ends[static_cast<std::size_t>(piece)][static_cast<std::size_t>(end)];
    }
    int Other(int piece, int vertex) const {
        const auto& ends = Ends[static_cast<std::size_t>(piece)];
        return ends[0] == vertex ? ends[1] : ends[0];
    }
    int ColourOf(int vertex) const { return Colour[static_cast<std::size_t>(vertex)]; }
    std::span<const int> Incident(int vertex) const {
        const auto v = static_cast<std::size_t>(vertex);
        return std::span<const int>(Incidence).subspan(
            static_cast<std::size_t>(IncidenceStart[v]),
            static_cast<std::size_t>(IncidenceStart[v + 1] - IncidenceStart[v]));
    }
    // Whether a route may be measured from this end of the piece.
    bool StartsAt(int piece, int end) const {
        const TCornerFacts& facts = Facts[static_cast<std::size_t>(CornerIndex(piece, end))];
        return StartsRoute(facts, true) || StartsRoute(facts, false);
    }

private:
    TPoint CornerOf(int piece, int end) const {
        const TRoutePiece& p = Pieces[static_cast<std::size_t>(piece)];
        return end == 0 ? p.Corner1 : p.Corner2;
    }
    int CornerIndex(int piece, int end) const {
        return EndCorners[static_cast<std::size_t>(piece)][static_cast<std::size_t>(end)];
    }

    void CollectCorners(const TGame& game, int p) {
        for (const TRoutePiece& piece : Pieces) {
            Corners.push_back(piece.Corner1);
            Corners.push_back(piece.Corner2);
        }
        std::ranges::sort(Corners);
        Corners.erase(std::unique(Corners.begin(), Corners.end()), Corners.end());
        for (TPoint corner : Corners)
            Facts.push_back(FactsWithoutCounts(game, p, corner));
        EndCorners.resize(Pieces.size());
        for (int i = 0; i < PieceCount(); ++i)
            for (int end = 0; end < 2; ++end)
                EndCorners[static_cast<std::size_t>(i)][static_cast<std::size_t>(end)] =
                    static_cast<int>(std::ranges::lower_bound(Corners, CornerOf(i, end)) - Corners.begin());
    }

    // The first `count` pieces are walkable when they join neighbouring corners on a side that no
    // earlier piece holds.
    void MarkWalkable(std::size_t count) {
        Walkable.assign(Pieces.size(), false);
        std::vector<std::pair<std::int64_t, std::size_t>> sides;
        const auto corners = static_cast<std::int64_t>(Corners.size());
        for (std::size_t i = 0; i < count; ++i) {
            const auto [a, b] = std::minmax(EndCorners[i][0], EndCorners[i][1]);
            if (AreNeighbours(Pieces[i].Corner1, Pieces[i].Corner2))
                sides.emplace_back(a * corners + b, i);
        }
        std::ranges::sort(sides);
        for (std::size_t k = 0; k < sides.size(); ++k)
            if (k == 0 || sides[k].first != sides[k - 1].first)
                Walkable[sides[k].second] = true;
    }

    void CountPieces() {
        for (int i = 0; i < PieceCount(); ++i)
            if (IsWalkable(i))
                for (int end = 0; end < 2; ++end) {
                    TCornerFacts& facts = Facts[static_cast<std::size_t>(CornerIndex(i, end))];
                    ++(Pieces[static_cast<std::size_t>(i)].IsShip ? facts.Ships : facts.Roads);
                }
    }

    void BuildVertices() {
        // A vertex is named by its corner and a class: 0 joins every piece, 1 roads, 2 ships,
        // 3 + i the end of piece i alone.
        const std::int64_t classes = PieceCount() + 3;
        std::vector<std::int64_t> names;
        for (int i = 0; i < PieceCount(); ++i)
            for (int end = 0; end < 2; ++end) {
                const TCornerFacts& facts = Facts[static_cast<std::size_t>(CornerIndex(i, end))];
                const std::int64_t kind = facts.Anchored ? 0
                                          : facts.Blocks
                                              ? 3 + i
                                              : 1 + (Pieces[static_cast<std::size_t>(i)].IsShip ? 1 : 0);
                names.push_back(CornerIndex(i, end) * classes + kind);
            }
        std::vector<std::int64_t> distinct = names;
        std::ranges::sort(distinct);
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        Ends.resize(Pieces.size());
        for (std::size_t k = 0; k < names.size(); ++k)
            Ends[k / 2][k % 2] =
                static_cast<int>(std::ranges::lower_bound(distinct, names[k]) - distinct.begin());
        for (std::int64_t name : distinct) {
            const TPoint corner = Corners[static_cast<std::size_t>(name / classes)];
            Colour.push_back((corner.X + corner.Y) & 1); // neighbouring corners always differ
        }
        IncidenceStart.assign(distinct.size() + 1, 0);
        for (int i = 0; i < PieceCount(); ++i)
            if (IsWalkable(i))
                for (int end = 0; end < 2; ++end)
                    ++IncidenceStart[static_cast<std::size_t>(EndVertex(i, end)) + 1];
        for (std::size_t v = 1; v < IncidenceStart.size(); ++v)
            IncidenceStart[v] += IncidenceStart[v - 1];
        Incidence.resize(static_cast<std::size_t>(IncidenceStart.back()));
        std::vector<int> fill(IncidenceStart.begin(), IncidenceStart.end() - 1);
        for (int i = 0; i < PieceCount(); ++i)
            if (IsWalkable(i))
                for (int end = 0; end < 2; ++end)
                    Incidence[static_cast<std::size_t>(fill[static_cast<std::size_t>(EndVertex(i, end))]++)] =
                        i;
    }

    std::vector<TRoutePiece> Pieces;
    std::vector<bool> Walkable;
    std::vector<TPoint> Corners; // sorted, distinct
    std::vector<TCornerFacts> Facts;
    std::vector<std::array<int, 2>> EndCorners;
    std::vector<std::array<int, 2>> Ends;
    std::vector<int> Colour;
    std::vector<int> IncidenceStart;
    std::vector<int> Incidence;
};

struct TWordsHash {
    std::size_t operator()(const std::vector<std::uint64_t>& words) const {
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (std::uint64_t w : words)
            h = (h ^ w) * 0x100000001b3ULL ^ (h >> 29);
        return static_cast<std::size_t>(h);
    }
};

// Longest trails by depth-first search with an upper bound and a table of finished positions.
// The bound: the rest of a trail from v reaches only pieces still connected to v; every corner it
// passes through uses two free pieces there, a corner has at most three, so each corner is passed
// at most once, and the corners passed alternate between the two colours of the board's corners.
// A position is the current vertex with the set of pieces still reachable; its best continuation
// does not depend on how it was reached, so it is stored once known exactly.
class TTrailSearch {
public:
    explicit TTrailSearch(const TRouteNetwork& network)
        : Network(network), Words((static_cast<std::size_t>(network.PieceCount()) + 63) / 64), Used(Words, 0),
          Free(static_cast<std::size_t>(network.VertexCount()), 0),
          Seen(static_cast<std::size_t>(network.VertexCount()), 0), Key(Words + 1, 0) {
        for (int v = 0; v < network.VertexCount(); ++v)
            Free[static_cast<std::size_t>(v)] = static_cast<int>(network.Incident(v).size());
    }

    // The longest trail that begins with `first`, walked towards its end `farEnd`. A trail that
    // cannot beat the best one found so far may be reported shorter than it is.
    int Measure(int first, int farEnd) {
        SetUsed(first, true);
        const int length = 1 + Extend(Network.EndVertex(first, farEnd), 1).Length;
        SetUsed(first, false);
        Best = std::max(Best, length);
        return length;
    }

    int BestLength() const { return Best; }

private:
    struct TOutcome {
        int Length;
        bool Exact;
    };

    int FreeBeyond(int piece, int v) const { return Free[static_cast<std::size_t>(Network.Other(piece, v))]; }
    bool IsUsed(int piece) const { return (Used[Word(piece)] >> Bit(piece) & 1) != 0; }
    static std::size_t Word(int piece) { return static_cast<std::size_t>(piece) / 64; }
    static unsigned Bit(int piece) { return static_cast<unsigned>(piece) % 64; }

    void SetUsed(int piece, bool used) {
        Used[Word(piece)] ^= std::uint64_t{1} << Bit(piece);
        if (!Network.IsWalkable(piece))
            return;
        for (int end = 0; end < 2; ++end)
            Free[static_cast<std::size_t>(Network.EndVertex(piece, end))] += used ? -1 : 1;
    }

    // Fills Key with the vertex and the pieces reachable from it; returns the bound on the rest.
    int Reach(int start) {
        std::fill(Key.begin(), Key.end(), 0);
        Key[0] = static_cast<std::uint64_t>(start);
        ++Stamp;
        Seen[static_cast<std::size_t>(start)] = Stamp;
        Stack.assign(1, start);
        int pieces = 0;
        int passSum = 0;
        std::array<int, 2> passable{0, 0};
        while (!Stack.empty()) {
            const int v = Stack.back();
            Stack.pop_back();
            for (int piece : Network.Incident(v)) {
                if (IsUsed(piece) || (Key[1 + Word(piece)] >> Bit(piece) & 1) != 0)
                    continue;
                Key[1 + Word(piece)] |= std::uint64_t{1} << Bit(piece);
                ++pieces;
                const int w = Network.Other(piece, v);
                if (Seen[static_cast<std::size_t>(w)] != Stamp) {
                    Seen[static_cast<std::size_t>(w)] = Stamp;
                    Stack.push_back(w);
                }
            }
            // The start can be passed later only when all three of its pieces are free.
            if (Free[static_cast<std::size_t>(v)] >= (v == start ? 3 : 2)) {
                passSum += 2;
                ++passable[static_cast<std::size_t>(Network.ColourOf(v))];
            }
        }
        Reachable = pieces;
        const auto colour = static_cast<std::size_t>(Network.ColourOf(start));
        const int byPasses = (passSum + 2) / 2;
        const int byColours = std::min(2 * passable[1 - colour], 2 * passable[colour] + 1) + 1;
        return std::min({pieces, byPasses, byColours});
    }

    TOutcome Extend(int v, int length) {
        const int ways = Free[static_cast<std::size_t>(v)];
        if (ways == 0)
            return {0, true};
        if (ways == 1) // no choice here: bound and table wait for the next branching corner
            return Follow(v, length);
        const int bound = Reach(v);
        if (length + bound <= Best)
            return {0, false};
        // Small positions are searched again rather than stored: cheaper than the table.
        const bool worthKeeping = Reachable >= 8;
        if (const auto known = worthKeeping ? Known.find(Key) : Known.end(); known != Known.end()) {
            Best = std::max(Best, length + known->second);
            return {known->second, true};
        }
        // Keep this position while the deeper ones overwrite Key.
        const std::size_t saved = static_cast<std::size_t>(length) * Key.size();
        if (Saved.size() < saved + Key.size())
            Saved.resize(saved + Key.size());
        std::ranges::copy(Key, Saved.begin() + static_cast<std::ptrdiff_t>(saved));

        // Corners with fewer ways on first: long trails are found early and cut the search short.
        std::array<int, 3> next{};
        std::size_t count = 0;
        for (int piece : Network.Incident(v)) {
            if (IsUsed(piece))
                continue;
            std::size_t k = count++;
            for (; k > 0 && FreeBeyond(next[k - 1], v) > FreeBeyond(piece, v); --k)
                next[k] = next[k - 1];
            next[k] = piece;
        }

        TOutcome result{0, true};
        for (std::size_t k = 0; k < count; ++k) {
            SetUsed(next[k], true);
            const TOutcome rest = Extend(Network.Other(next[k], v), length + 1);
            SetUsed(next[k], false);
            result.Length = std::max(result.Length, 1 + rest.Length);
            result.Exact = result.Exact && rest.Exact;
            if (result.Length == bound) {
                result.Exact = true;
                break;
            }
        }
        Best = std::max(Best, length + result.Length);
        if (result.Exact && worthKeeping) {
            const auto first = Saved.begin() + static_cast<std::ptrdiff_t>(saved);
            Known.emplace(std::vector<std::uint64_t>(first, first + static_cast<std::ptrdiff_t>(Key.size())),
                          result.Length);
        }
        return result;
    }

    TOutcome Follow(int v, int length) {
        const auto pieces = Network.Incident(v);
        const int piece = *std::ranges::find_if(pieces, [&](int candidate) { return !IsUsed(candidate); });
        SetUsed(piece, true);
        const TOutcome rest = Extend(Network.Other(piece, v), length + 1);
        SetUsed(piece, false);
        Best = std::max(Best, length + 1 + rest.Length);
        return {1 + rest.Length, rest.Exact};
    }

    const TRouteNetwork& Network;
    std::size_t Words;
    std::vector<std::uint64_t> Used;
    std::vector<int> Free; // free pieces at each vertex
    std::vector<int> Seen;
    int Stamp = 0;
    std::vector<int> Stack;
    std::vector<std::uint64_t> Key;
    int Reachable = 0;                // pieces in Key
    std::vector<std::uint64_t> Saved; // the position of each trail length on the current path
    std::unordered_map<std::vector<std::uint64_t>, int, TWordsHash> Known;
    int Best = 0;
};

} // namespace

bool CornerBlocksRoute(const TGame& game, int p, TPoint corner) {
    const TCorner& c = CornerAt(game.Corners, corner);
    if (c.Owner == p)
        return false;
    return c.KnightSlot != 0 || (IsBuilding(c.Piece) && game.GameRules.EnemyBreaksRoute);
}

bool IsAnchored(const TGame& game, int p, TPoint corner) {
    const TCorner& c = CornerAt(game.Corners, corner);
    return c.Owner == p && IsBuilding(c.Piece);
}

bool IsRouteStart(const TGame& game, int p, TPoint corner, bool ships) {
    TCornerFacts facts = FactsWithoutCounts(game, p, corner);
    for (TPoint neighbour : CornerNeighbours(corner)) {
        bool isShip = false;
        if (FindRoute(game.Routes, corner, neighbour, &isShip) == p)
            ++(isShip ? facts.Ships : facts.Roads);
    }
    return StartsRoute(facts, ships);
}

int WalkRoute(const TGame& game, int p, TPoint x, const TRoutePiece& walked, const TRouteList& available) {
    TRouteList rest;
    std::ranges::copy_if(available, std::back_inserter(rest), [&](const TRoutePiece& piece) {
        return !OnSide(piece, walked.Corner1, walked.Corner2);
    });
    // The walked piece arrives at x; as a lead it starts the trail there and is never walked again.
    const TRouteNetwork network(game, p, rest, TRoutePiece{x, x, walked.IsShip, p});
    TTrailSearch search(network);
    return search.Measure(network.PieceCount() - 1, 1);
}

int RouteLength(const TGame& game, int p) {
    const TRouteNetwork network(game, p, game.Routes, std::nullopt);
    TTrailSearch search(network);
    for (int piece = 0; piece < network.PieceCount(); ++piece) {
        if (network.StartsAt(piece, 0))
            search.Measure(piece, 1);
        else if (network.StartsAt(piece, 1))
            search.Measure(piece, 0);
    }
    return search.BestLength();
}

TEffect AwardLongestRoute(TGame& game) {
    int previousHolder = -1;
    int longest = -1;
    int leader = -1;
    int leaders = 0;
    for (int seat = 0; seat < static_cast<int>(game.Players.size()); ++seat) {
        TPlayer& player = game.Player(seat);
        const int length = RouteLength(game, seat);
        player.SetLongestRoute(length);
        if (player.HasLongestRoute && previousHolder < 0)
            previousHolder = seat;
        player.SetHasLongestRoute(false);
        if (length > longest) {
            longest = length;
            leader = seat;
            leaders = 1;
        } else if (length == longest) {
            ++leaders;
        }
    }
    TEffect effect;
    if (longest < 5)
        return effect;
    if (leaders == 1) {
        game.Player(leader).SetHasLongestRoute(true);
        if (leader != previousHolder)
            effect.Sound(soLongestRoute);
    } else if (previousHolder >= 0 && game.Player(previousHolder).LongestRoute == longest) {
        game.Player(previousHolder).SetHasLongestRoute(true);
    }
    return effect;
}

void ComputeFinalScores(TGame& game) {
    std::int64_t sum = 0;
    for (const TPlayer& player : game.Players)
        sum += player.Score;
    const auto players = static_cast<std::int64_t>(game.Players.size());
    // Score / (sum / players) * 100 + 0.5, cut to its integer part, in exact integer arithmetic so
    // every program gets the same figures. Left open by the rules: with no points at all (no
    // average to compare with) every final score is 0.
    for (TPlayer& player : game.Players)
        player.FinalScore = sum == 0 ? 0 : static_cast<int>((player.Score * players * 200 + sum) / (2 * sum));
}

} // namespace kelvo
