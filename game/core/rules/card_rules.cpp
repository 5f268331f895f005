#include "rules/card_rules.h"

#include "rules/board_lookup.h"
#include "rules/build_checks.h"
#include "rules/knights.h"
#include "rules/production.h"

#include <algorithm>
#include <cstdio>

namespace kelvo {

namespace {

template <typename TTest> bool AnyOtherPlayer(const TGame& game, int p, TTest test) {
    return std::ranges::any_of(game.Players,
                               [&](const TPlayer& other) { return other.Seat != p && test(other); });
}

template <typename TTest> bool AnyPlayableCorner(TTest test) {
    for (int x = 0; x < PlayableCornerColumns; ++x)
        for (int y = 0; y < PlayableCornerRows; ++y)
            if (test(TPoint{x, y}))
                return true;
    return false;
}

bool HasHigherScore(const TGame& game, int p) {
    const int score = game.Player(p).Score;
    return AnyOtherPlayer(game, p, [&](const TPlayer& other) { return other.Score > score; });
}

bool HasEnemyCity(const TGame& game, int p) {
    return AnyPlayableCorner([&](TPoint c) {
        const TCorner& corner = game.Corners[c];
        return IsPlainCity(corner.Piece) && game.IsSeat(corner.Owner) && corner.Owner != p;
    });
}

bool HasOpenEndedRoute(const TGame& game) {
    return std::ranges::any_of(game.Routes,
                               [&](const TRoutePiece& piece) { return IsOpenEnded(game, piece); });
}

} // namespace

bool IsKnownCard(TCard card) {
    return IsCardDeck(card.Deck) && card.Number >= 1 &&
           card.Number <= CardDescriptions().CardKindCount(card.Deck);
}

bool IsVictoryCard(TCard card) {
    return card == card::Progress || card == card::Constitution || card == card::PrintingPress;
}

const std::string& CardName(TCard card) {
    return CardDescriptions().At(card.Deck, card.Number).Name;
}

std::optional<TCard> CardInSlot(const TPlayer& owner, int slot) {
    if (slot < 0 || slot >= owner.CardCount)
        return std::nullopt;
    const THandCard& held = owner.Cards[static_cast<std::size_t>(slot)];
    if (held.Played != 0)
        return std::nullopt;
    return TCard{held.Deck, held.Number};
}

TVerdict CheckBuyCard(const TGame& game, int p) {
    const TPlayer& player = game.Player(p);
    const int limit = game.GameRules.MaxCardsInHand;
    if (game.GameRules.VeldraneRules)
        return TVerdict::Refuse("In this game you cannot buy cards.");
    if (player.CountCards(true) >= limit) {
        char text[64];
        std::snprintf(text, sizeof text, "You cannot have more than %d cards.", limit);
        return TVerdict::Refuse(text);
    }
    if (!player.CanAfford(CostDevelopmentCard))
        return TVerdict::Refuse("You cannot afford that.");
    return TVerdict::Accept();
}

// The first matching row decides.
TVerdict CheckCardPrecondition(const TGame& game, int p, TCard card) {
    const bool alchemist = card == card::Alchemist;
    if (!game.DiceThrown)
        return alchemist ? TVerdict::Accept() : TVerdict::Refuse("Throw the dice first.");
    const TPlayer& player = game.Player(p);
    if (card == card::Diplomat && !HasOpenEndedRoute(game))
        return TVerdict::Refuse("There are no open-ended roads.");
    if (card == card::FieldMarshall && !HasKnightOnBoard(player))
        return TVerdict::Refuse("You have no knights to activate");
    if ((card == card::Wedding || card == card::MasterTrader) && !HasHigherScore(game, p))
        return TVerdict::Refuse("Nobody has more victory points than you.");
    if (card == card::Intrigue && !HasReachableEnemyKnight(game, p))
        return TVerdict::Refuse("There are no Enemy Knights you can reach.");
    if (card == card::Saboteur && !HasEnemyCity(game, p))
        return TVerdict::Refuse("There are no cities to sabotage.");
    if (card == card::Spy &&
        !AnyOtherPlayer(game, p, [](const TPlayer& other) { return other.CountCards(true) > 0; }))
        return TVerdict::Refuse("Nobody has cards to steal.");
    if (card == card::Turncoat && !AnyOtherPlayer(game, p, HasKnightOnBoard))
        return TVerdict::Refuse("There are no Enemy Knights");
    if (alchemist)
        return TVerdict::Refuse("Dice already thrown.");
    if (card == card::Engineer && player.CityWallsLeft <= 0)
        return TVerdict::Refuse("You have no more citywalls left");
    if (card == card::Blacksmith && !HasKnightOnBoard(player))
        return TVerdict::Refuse("You have no knights to upgrade");
    return TVerdict::Accept();
}

TVerdict CheckPlayCard(const TGame& game, int p, int slot) {
    const std::optional<TCard> card = CardInSlot(game.Player(p), slot);
    if (!card)
        return TVerdict::Refuse("");
    const TPlayer& player = game.Player(p);
    if (player.Cards[static_cast<std::size_t>(slot)].Playable == 0)
        return TVerdict::Refuse("You cannot play this card yet.");
    TVerdict verdict = CheckCardPrecondition(game, p, *card);
    if (verdict.Accepted() && game.ActivePlayer != p)
        return TVerdict::Refuse("You can only play cards in your own turn.");
    if (verdict.Accepted() && player.PlayedCardThisTurn && !game.GameRules.PlayMoreCards)
        return TVerdict::Refuse("You already played a card this turn.");
    return verdict;
}

bool HasReachableEnemyKnight(const TGame& game, int p) {
    return AnyPlayableCorner([&](TPoint c) {
        const std::optional<TBoardKnight> knight = KnightAt(game, c);
        if (!knight || knight->Owner == p)
            return false;
        return std::ranges::any_of(CornerNeighbours(c),
                                   [&](TPoint n) { return FindRoute(game.Routes, c, n) == p; });
    });
}

int GiftCount(const TPlayer& giver) {
    return std::min(2, CountResources(giver.Resources));
}

bool KnightTakesLargestArmy(const TGame& game, int p) {
    int highest = 2; // nobody holds the largest army with fewer than three knights
    for (const TPlayer& other : game.Players)
        if (other.Seat != p)
            highest = std::max(highest, other.KnightsPlayed);
    return game.Player(p).KnightsPlayed + 1 > highest;
}

bool PlayKnight(TGame& game, int p) {
    const bool takes = KnightTakesLargestArmy(game, p);
    TPlayer& player = game.Player(p);
    player.KnightsPlayed += 1;
    if (!takes)
        return false;
    for (TPlayer& other : game.Players)
        if (other.Seat != p)
            other.SetHasLargestArmy(false);
    player.SetHasLargestArmy(true);
    return true;
}

bool IsSwappable(const TTile& tile) {
    const int number = tile.Number & 0x0f;
    return (number >= 3 && number <= 5) || (number >= 9 && number <= 11);
}

// A tile counts once however many of the player's buildings touch it.
int TileYield(const TGame& game, int p, TTileKind kind) {
    int total = 0;
    for (int x = 0; x < PlayableTileColumns; ++x)
        for (int y = 0; y < PlayableTileRows; ++y) {
            const TPoint tile{x, y};
            if (game.Tiles[tile].Kind != kind)
                continue;
            const auto corners = TileCorners(tile);
            if (std::ranges::any_of(corners, [&](TPoint c) {
                    const TCorner& corner = CornerAt(game.Corners, c);
                    return IsBuilding(corner.Piece) && corner.Owner == p;
                }))
                total += 2;
        }
    return total;
}

} // namespace kelvo
