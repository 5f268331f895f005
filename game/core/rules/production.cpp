/*
 * Turns a roll of the dice into resources, free choices and progress cards, and puts resource
 * counts into words. Produce goes over the tiles once, adding land yields straight to the hands
 * while it gathers gold choices by seat. It settles those choices only afterwards, because a
 * seat's total decides whether it gets a consolation choice. DealProgressCards works separately,
 * from the red and event values.
 */
#include "rules/production.h"

#include "model/decks.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace kelvo {

namespace {

// How many pieces a corner's building takes from a yielding tile: a city or metropolis two, a
// settlement or sabotaged city one, a knight or an empty corner none.
int BuildingShare(TCornerPiece piece) {
    switch (piece) {
    case cpSettlement:
    case cpIslandSettlement:
    case cpSabotagedCity:
        return 1;
    case cpCity:
    case cpCityWalls:
    case cpScienceMetropolis:
    case cpTradeMetropolis:
    case cpPoliticsMetropolis:
        return 2;
    default:
        return 0;
    }
}

// Bit 4 of a tile's number is the map's "no sea" mark, not part of the dice number.
int DiceNumber(const TTile& tile) {
    // A tile stored as 0x18 still yields on an 8.
    return tile.Number & 0x0F;
}

// The commodity a city makes of a raw material in a Veldrane game, or nothing.
TResourceKind CityCommodity(TResourceKind raw) {
    // Relies on each of these three raw materials standing exactly three places before its
    // commodity in the enumeration.
    return raw == rkWood || raw == rkWool || raw == rkOre ? static_cast<TResourceKind>(raw + 3) : rkNothing;
}

// Each seat's free choices from a gold tile.
void AddGoldChoices(const TGame& game, TPoint tile, std::vector<int>& choices) {
    // Shares add up by seat: a settlement and a city of one player on the same gold tile give 1 +
    // 2 = 3 choices.
    for (TPoint c : TileCorners(tile)) {
        const TCorner& corner = game.Corners[c];
        if (game.IsSeat(corner.Owner))
            choices[static_cast<std::size_t>(corner.Owner)] += BuildingShare(corner.Piece);
    }
}

// Gives every owner around the tile its yield and marks who got something.
void YieldTile(TGame& game, TPoint tile, std::vector<bool>& produced) {
    const TTileKind kind = game.Tiles[tile].Kind;
    for (TPoint c : TileCorners(tile)) {
        const TCorner& corner = game.Corners[c];
        if (!game.IsSeat(corner.Owner))
            continue;
        const TResourceCounts yield = CornerYield(game.GameRules, corner.Piece, kind);
        // A knight's corner has an owner but yields nothing; skipping it keeps that seat unmarked,
        // so it can still get the consolation choice in Produce.
        if (CountResources(yield) == 0)
            continue;
        game.Player(corner.Owner).AddResources(yield, 1);
        produced[static_cast<std::size_t>(corner.Owner)] = true;
    }
}

constexpr int AqueductLevel = 3;

struct TProgressEvent {
    int Event;
    TDeckKind Deck;
    TResourceKind Track;
};
// Each row ties an event value to the deck dealt from and the city track that entitles a seat to a
// card. Other values match no row and deal nothing.
constexpr std::array<TProgressEvent, 3> ProgressEvents{{
    {1, dkScience, rkPaper},
    {3, dkTrade, rkCloth},
    {5, dkPolitics, rkCoins},
}};

} // namespace

TResourceCounts CornerYield(const TGameRules& rules, TCornerPiece piece, TTileKind kind) {
    TResourceCounts yield = NoResources;
    const int share = BuildingShare(piece);
    if (share == 0 || !IsProducingLand(kind))
        return yield;
    const TResourceKind raw = TileResource[kind];
    ++yield[raw];
    // The first piece is always raw. A city on wood adds one commodity under Veldrane rules, but a
    // second wood without them.
    if (share == 2) {
        const TResourceKind commodity = rules.VeldraneRules ? CityCommodity(raw) : rkNothing;
        ++yield[commodity != rkNothing ? commodity : raw];
    }
    return yield;
}

int Produce(TGame& game, int sum) {
    // Returning here also skips the consolation choice, so a seven gives nobody anything.
    if (sum == 7)
        return 0;
    std::vector<bool> produced(game.Players.size());
    std::vector<int> choices(game.Players.size());
    for (TPoint tile : PlayableTiles()) {
        const TTile& t = game.Tiles[tile];
        // The robber blocks gold tiles as well as land.
        if (DiceNumber(t) != sum || t.Robber)
            continue;
        if (t.Kind == tkGold)
            AddGoldChoices(game, tile, choices);
        else if (IsProducingLand(t.Kind))
            YieldTile(game, tile, produced);
    }
    int local = 0;
    for (int seat = 0; game.IsSeat(seat); ++seat) {
        int owed = choices[static_cast<std::size_t>(seat)];
        // A gold choice counts as income, so this grants one choice only to a seat that got
        // nothing at all from the roll, including one whose only tile the robber blocked.
        if (!produced[static_cast<std::size_t>(seat)] && owed == 0 &&
            game.Player(seat).GetCityLevel(rkPaper) >= AqueductLevel)
            owed = 1;
        local += OweFreeChoices(game, seat, owed);
    }
    return local;
}

int OweFreeChoices(TGame& game, int p, int count) {
    game.Player(p).FreeChoicesOwed += count;
    // The debt is recorded for whichever seat it is, but only the local player's count is
    // returned, since only that player is asked on this program.
    return game.IsLocal(p) ? count : 0;
}

std::vector<TProgressCardDeal> DealProgressCards(TGame& game, int red, int event) {
    std::vector<TProgressCardDeal> deals;
    if (!game.GameRules.VeldraneRules)
        return deals;
    for (const TProgressEvent& progress : ProgressEvents) {
        if (progress.Event != event)
            continue;
        for (int seat = 0; game.IsSeat(seat); ++seat) {
            const int level = game.Player(seat).GetCityLevel(progress.Track);
            // Level 1 qualifies with a red 1 or 2, level 3 with up to 4. Level 0 needs its own
            // test, because 0 + 1 < 1 is false and a red 1 would let it through.
            if (level < 1 || level + 1 < red)
                continue;
            // A map may leave a progress deck empty; then there is nothing to deal.
            const int card = DrawCard(game.Decks[progress.Deck]);
            if (card != NoCard)
                deals.push_back({seat, progress.Deck, card});
        }
    }
    return deals;
}

int CountResources(const TResourceCounts& counts) {
    // Gains and losses do not cancel out: one piece received and one given count as 2.
    int sum = 0;
    for (std::size_t kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
        sum += std::abs(counts[kind]);
    return sum;
}

namespace {

bool Counted(int count, bool gains, bool losses) {
    return (gains && count > 0) || (losses && count < 0);
}

} // namespace

bool AnyResources(const TResourceCounts& counts, bool gains, bool losses) {
    for (std::size_t kind = FirstRawMaterial; kind <= LastCommodity; ++kind)
        if (Counted(counts[kind], gains, losses))
            return true;
    return false;
}

std::string ResourcesText(const TResourceCounts& counts, bool gains, bool losses) {
    std::string text;
    for (std::size_t kind = FirstRawMaterial; kind <= LastCommodity; ++kind) {
        const int count = counts[kind];
        if (!Counted(count, gains, losses))
            continue;
        if (!text.empty())
            text += ", ";
        // The sign is dropped, so the caller's own wording must say whether the pieces were gained
        // or lost.
        text += std::to_string(std::abs(count)) + " " + std::string(ResourceNames[kind]);
    }
    return text.empty() ? "nothing" : text;
}

} // namespace kelvo
