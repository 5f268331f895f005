#pragma once
// The rules of the cards in players' hands: which card a slot holds, whether a card may be bought
// or played now (checks never change the game), and the effects of played cards that every
// program computes alike.

#include "model/game.h"
#include "model/verdict.h"

#include <optional>

namespace kelvo {

// A card kind: its deck (Development, Politics, Trade or Science) and its number in that deck.
struct TCard {
    int Deck = dkNone;
    int Number = 0;
    bool operator==(const TCard&) const = default;
};

namespace card {
inline constexpr TCard Invention{dkDevelopment, 1};
inline constexpr TCard Monopoly{dkDevelopment, 2};
inline constexpr TCard RoadBuilding{dkDevelopment, 3};
inline constexpr TCard Progress{dkDevelopment, 4};
inline constexpr TCard Knight{dkDevelopment, 5};
inline constexpr TCard Bishop{dkPolitics, 1};
inline constexpr TCard Diplomat{dkPolitics, 2};
inline constexpr TCard FieldMarshall{dkPolitics, 3};
inline constexpr TCard Wedding{dkPolitics, 4};
inline constexpr TCard Intrigue{dkPolitics, 5};
inline constexpr TCard Saboteur{dkPolitics, 6};
inline constexpr TCard Spy{dkPolitics, 7};
inline constexpr TCard Turncoat{dkPolitics, 8};
inline constexpr TCard Constitution{dkPolitics, 9};
inline constexpr TCard Trader{dkTrade, 1};
inline constexpr TCard TradingPort{dkTrade, 2};
inline constexpr TCard MerchantFleet{dkTrade, 3};
inline constexpr TCard MasterTrader{dkTrade, 4};
inline constexpr TCard CommodityMonopoly{dkTrade, 5};
inline constexpr TCard RawMaterialsMonopoly{dkTrade, 6};
inline constexpr TCard Alchemist{dkScience, 1};
inline constexpr TCard ConstructionCrane{dkScience, 2};
inline constexpr TCard Mining{dkScience, 3};
inline constexpr TCard Irrigation{dkScience, 4};
inline constexpr TCard PrintingPress{dkScience, 5};
inline constexpr TCard Inventor{dkScience, 6};
inline constexpr TCard Engineer{dkScience, 7};
inline constexpr TCard Medicine{dkScience, 8};
inline constexpr TCard Blacksmith{dkScience, 9};
inline constexpr TCard ScienceRoadBuilding{dkScience, 10};
} // namespace card

// Decks whose cards players hold: Development, Politics, Trade and Science.
constexpr bool IsCardDeck(int deck) {
    return deck >= dkDevelopment && deck <= dkScience;
}
// A card of a card deck that the card table knows.
bool IsKnownCard(TCard card);
bool IsVictoryCard(TCard card);
// "Invention", as the card table names it.
const std::string& CardName(TCard card);

// The card in hand (not played) at the slot, if there is one.
std::optional<TCard> CardInSlot(const TPlayer& owner, int slot);

// "B&uy Card" for player p, in its own turn.
TVerdict CheckBuyCard(const TGame& game, int p);
// Whether p may play the card now, as far as the card itself is concerned (the dice, the board,
// the other players); the turn and the one-card rule are the play command's.
TVerdict CheckCardPrecondition(const TGame& game, int p, TCard card);
// Whether p may play the card at the slot now: a card held since its turn began (or playable at
// once), its precondition, p's own turn and the one card a turn unless the rules allow more.
TVerdict CheckPlayCard(const TGame& game, int p, int slot);

// Whether another player has a knight on a corner where one of p's roads or ships ends.
bool HasReachableEnemyKnight(const TGame& game, int p);

// What a wedding guest gives and the Master Trader takes: two resources, or all when fewer.
int GiftCount(const TPlayer& giver);

// Whether one more Knight card played by p gives p the largest army: more knights played than
// anybody else and more than two.
bool KnightTakesLargestArmy(const TGame& game, int p);
// The Knight card played by p: the largest army moves to p when the card gives it. True when p
// holds it by this card.
bool PlayKnight(TGame& game, int p);
// The numbers the Inventor may swap: none of the most frequent and none of the rarest.
bool IsSwappable(const TTile& tile);
// Mining and Irrigation: 2 for every tile of the kind at which p has a building.
int TileYield(const TGame& game, int p, TTileKind kind);

} // namespace kelvo
