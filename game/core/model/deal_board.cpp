#include "model/map.h"

#include <algorithm>
#include <array>

namespace kelvo {

namespace {

constexpr int ScanLength = PlayableTileColumns * PlayableTileRows;

bool IsProducing(TTileKind kind) { return kind >= tkGold && kind <= tkMountains; }
bool IsHotNumber(int number) { return number == 6 || number == 8; }

// Scan position p stands for tile (p mod 9, p div 9): scans run row by row.
TPoint ScanTile(int start, int step) {
    const int p = (start + step) % ScanLength;
    return {p % PlayableTileColumns, p / PlayableTileColumns};
}

// The tile kinds alone, used as marks: a marked tile reads as Sea.
class TMarkGrid {
public:
    explicit TMarkGrid(const TTileGrid& tiles) {
        for (int i = 0; i < TTileGrid::Size; ++i)
            Kinds[static_cast<std::size_t>(i)] = tiles.All()[static_cast<std::size_t>(i)].Kind;
    }
    bool IsFree(TPoint t) const { return IsProducing(Kinds[Index(t)]); }
    void Mark(TPoint t) { Kinds[Index(t)] = tkSea; }
    void MarkNeighbours(TPoint t) {
        for (TPoint n : TileNeighbours(t))
            Mark(n);
    }

private:
    static std::size_t Index(TPoint t) { return static_cast<std::size_t>(TTileGrid::IndexOf(t)); }
    std::array<TTileKind, TTileGrid::Size> Kinds{};
};

// Left open by the rules: a deck without a usable card turns the place into Desert, and a "no sea"
// place gives up after one pass through the deck.
TTileKind DealTileKind(TDeck& deck, bool noSea) {
    for (int draws = 0; draws < deck.Count; ++draws) {
        const auto kind = static_cast<TTileKind>(DrawCard(deck));
        if (!(noSea && kind == tkSea))
            return kind;
    }
    return tkDesert;
}

// An empty Number deck leaves the tile without a number: it never produces.
int NumberOfCard(int card) {
    return card >= 1 && card < static_cast<int>(NumberValues.size()) ? NumberValues[static_cast<std::size_t>(card)] : 0;
}

int DealNumber(TDeck& deck, bool skipHotNumbers) {
    int draws = 1;
    int number = NumberOfCard(DrawCard(deck));
    while (skipHotNumbers && IsHotNumber(number) && draws <= deck.Count) {
        number = NumberOfCard(DrawCard(deck));
        ++draws;
    }
    return number;
}

struct THotPlan {
    int Start = 0;
    int Fit = 0; // the most hot numbers that fit
};

int GreedyCount(TMarkGrid marks, int start) {
    int count = 0;
    for (int step = 0; step < ScanLength; ++step) {
        const TPoint t = ScanTile(start, step);
        if (marks.IsFree(t)) {
            ++count;
            marks.MarkNeighbours(t);
        }
    }
    return count;
}

THotPlan PlanHotNumbers(const TMarkGrid& marks, TRandom& random) {
    std::array<int, ScanLength> counts{};
    for (int start = 0; start < ScanLength; ++start)
        counts[static_cast<std::size_t>(start)] = GreedyCount(marks, start);
    const int fit = *std::ranges::max_element(counts);
    std::vector<int> starts;
    for (int start = 0; start < ScanLength; ++start)
        if (counts[static_cast<std::size_t>(start)] == fit)
            starts.push_back(start);
    return {starts[static_cast<std::size_t>(random.Uniform(static_cast<int>(starts.size())))], fit};
}

void PlaceHotNumbers(TTileGrid& tiles, TMarkGrid& marks, const THotPlan& plan, int sixes, int eights,
                     TRandom& random) {
    const std::string text = ShuffleText(std::string(static_cast<std::size_t>(sixes), '6') +
                                             std::string(static_cast<std::size_t>(eights), '8') +
                                             std::string(static_cast<std::size_t>(std::max(0, plan.Fit - sixes - eights)), '0'),
                                         random);
    // Taken from the end of the text backwards; with fewer places than hot numbers the first
    // characters are never used.
    int remaining = plan.Fit;
    for (int step = 0; step < ScanLength && remaining > 0; ++step) {
        const TPoint t = ScanTile(plan.Start, step);
        if (!marks.IsFree(t))
            continue;
        const char number = text[static_cast<std::size_t>(--remaining)];
        if (number == '0')
            continue;
        tiles[t].Number = static_cast<std::uint8_t>(number - '0');
        marks.MarkNeighbours(t);
    }
}

} // namespace

void DealBoard(TMap& map, TRandom& random) {
    ShuffleDecks(map.Decks, random);
    ClearRoutes(map.Routes);

    const std::vector<TPoint> playable = PlayableTiles();
    int producing = 0;
    for (TPoint p : playable) {
        TTile& tile = map.Tiles[p];
        if (tile.Kind == tkRandom)
            tile.Kind = DealTileKind(map.Decks[dkTile], (tile.Number & NoSeaMark) != 0);
        tile.Number &= 15;
        if (tile.Kind == tkSea || tile.Kind == tkDesert)
            tile.Number = 0;
        else
            ++producing;
        if (tile.Harbor == hkRandom)
            tile.Harbor = static_cast<THarborKind>(DrawCard(map.Decks[dkHarbors]));
    }

    const TDeck& numbers = map.Decks[dkNumber];
    int sixes = 0;
    int eights = 0;
    for (int i = 0; numbers.Count > 0 && i < producing; ++i) {
        const int card = numbers.Cards[static_cast<std::size_t>(i % numbers.Count)];
        sixes += card == NumberCardSix;
        eights += card == NumberCardEight;
    }

    TMarkGrid marks(map.Tiles);
    for (TPoint p : playable) {
        const int number = map.Tiles[p].Number;
        if (IsHotNumber(number))
            marks.MarkNeighbours(p);
        // A number fixed by the map is kept: only places still to be dealt take a 6 or an 8.
        if (number != NumberToBeDealt)
            marks.Mark(p);
    }
    const THotPlan plan = PlanHotNumbers(marks, random);
    const bool separateHotNumbers = map.GameRules.NoAdjacentSixEight;
    if (separateHotNumbers)
        PlaceHotNumbers(map.Tiles, marks, plan, sixes, eights, random);

    for (TPoint p : playable) {
        TTile& tile = map.Tiles[p];
        if (tile.Number == NumberToBeDealt && IsProducing(tile.Kind)) {
            tile.Number = static_cast<std::uint8_t>(DealNumber(map.Decks[dkNumber], separateHotNumbers));
            tile.Harbor = hkNone;
        }
    }

    for (int a = 0; a < PlayableCornerColumns; ++a)
        for (int b = 0; b < PlayableCornerRows; ++b) {
            const auto tiles = CornerTiles({a, b});
            if (std::ranges::all_of(tiles, [&](TPoint t) { return map.Tiles[t].Kind == tkSea; }))
                map.Corners[{a, b}].HarborTile = NoPoint;
        }
}

} // namespace kelvo
