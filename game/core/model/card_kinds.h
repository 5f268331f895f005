#pragma once
// The card kinds players hold: one row each with its name and text, in deck order. Every layer
// that knows something about each card (the rules, the engine, the computer player) keeps one
// table of its own with a row per card kind in this order, and asserts when it compiles that it
// covers every kind (`CoversEveryCardKind`), so a card added here does not build until each layer
// has its row.

#include "model/vocabulary.h"

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvo {

// A card kind: its deck (Development, Politics, Trade or Science) and its number in that deck.
struct TCard {
    int Deck = dkNone;
    int Number = 0;
    constexpr bool operator==(const TCard&) const = default;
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

struct TCardKind {
    TCard Card;
    std::string_view Name;
    std::string_view Text;
};

inline constexpr auto CardKinds = std::to_array<TCardKind>({
    {card::Invention, "Invention", "Receive 2 free resources"},
    {card::Monopoly, "Monopoly", "Pick a resource to steal from all other players"},
    {card::RoadBuilding, "Road building", "Build two free roads or ships"},
    {card::Progress, "Progress", "One victory point"},
    {card::Knight, "Knight", "Move the robber or pirate"},
    {card::Bishop, "Bishop",
     "Move the robber. Draw a resource card from each player who has a city or settlement adjacent to "
     "this field."},
    {card::Diplomat, "Diplomat",
     "You may remove any open-ended road (or ship). If you remove a road of your own it may be placed "
     "back immediately in any legal position."},
    {card::FieldMarshall, "Field Marshall", "Activate all of your knights without paying resources."},
    {card::Wedding, "Wedding",
     "Every player with more victory points than you, must give you 2 resources of his choice as a "
     "present"},
    {card::Intrigue, "Intrigue",
     "You may drive away an other player's knight, provided one of your roads or ships leads up to the "
     "knight in question. The owner must place his knight somewhere else, or remove it from the board."},
    {card::Saboteur, "Saboteur",
     "Sabotage an enemy city. This city will only yield a settlement's resource untill the owner pays one "
     "wood and one ore to repair it."},
    {card::Spy, "Spy",
     "Take a look at the developmentcards of someone, and take one. You may play this card immediately."},
    {card::Turncoat, "Turncoat",
     "Choose a player who has to remove one of his knights (of his choice) from the board. You may place "
     "an equivalent knight of yours on the board."},
    {card::Constitution, "Constitution", "One victory point."},
    {card::Trader, "Trader",
     "The Trader is yours! Choose a raw material; you may trade this raw material 2:1 with the bank as "
     "long as you own the Trader."},
    {card::TradingPort, "Trading port",
     "You may offer each player one raw material which he is obliged exchange for any commodity."},
    {card::MerchantFleet, "Merchant fleet",
     "For the remaining of this turn, you may exchange ONE resource 2:1 with the bank."},
    {card::MasterTrader, "Master Trader",
     "Choose a player with more victory points than you; choose two resources of him."},
    {card::CommodityMonopoly, "Commodity monopoly",
     "Choose a commodity. Every player has to give ONE such commodity if he has one."},
    {card::RawMaterialsMonopoly, "Raw materials monopoly",
     "Choose a raw material. Every player has to give you TWO such cards."},
    {card::Alchemist, "Alchemist",
     "Play this card instead of throwing dice to decide the value of the normal dices."},
    {card::ConstructionCrane, "Construction crane",
     "For the remainder of this turn, city improvements cost one commodity less."},
    {card::Mining, "Mining", "Receive two ore-resources for every mountain-tile you touch."},
    {card::Irrigation, "Irrigation", "Receive two grain-resources for every plains-tile you touch."},
    {card::PrintingPress, "Printing press", "One victory point"},
    {card::Inventor, "Inventor", "Swap two dice-values on the board, except 2,6,8 and 12."},
    {card::Engineer, "Engineer", "Build a free citywall for one of your cities."},
    {card::Medicine, "Medicine", "Turn a settlement into a city for only 2 ore and 1 grain."},
    {card::Blacksmith, "Blacksmith", "Increase two of your knights in level according to the gamerules."},
    {card::ScienceRoadBuilding, "Road building", "Build two free roads or ships."},
});

// Decks whose cards players hold: Development, Politics, Trade and Science.
constexpr bool IsCardDeck(int deck) {
    return deck >= dkDevelopment && deck <= dkScience;
}

// Each deck numbers its cards 1, 2, ... in the order of the rows, and the decks follow each other,
// so that a card's number is its place in its deck of the map files and the messages.
static_assert(
    [] {
        TCard previous{dkDevelopment, 0};
        for (const TCardKind& kind : CardKinds) {
            const bool next = kind.Card == TCard{previous.Deck, previous.Number + 1};
            const bool nextDeck = kind.Card == TCard{previous.Deck + 1, 1};
            if (!IsCardDeck(kind.Card.Deck) || !(next || nextDeck))
                return false;
            previous = kind.Card;
        }
        return true;
    }(),
    "the card kinds are numbered from 1 in each deck, deck after deck");

// The place of a card kind in CardKinds, and so in every layer's table; none for a card that no deck
// holds.
constexpr std::optional<std::size_t> CardKindIndex(TCard card) {
    for (std::size_t i = 0; i < CardKinds.size(); ++i)
        if (CardKinds[i].Card == card)
            return i;
    return std::nullopt;
}

// A card of a card deck that the card table knows.
constexpr bool IsKnownCard(TCard card) {
    return CardKindIndex(card).has_value();
}

// Whether a layer's table has one row for every card kind, in the order of CardKinds.
template <typename TRow, std::size_t Rows>
constexpr bool CoversEveryCardKind(const std::array<TRow, Rows>& rows) {
    if (Rows != CardKinds.size())
        return false;
    for (std::size_t i = 0; i < Rows; ++i)
        if (!(rows[i].Card == CardKinds[i].Card))
            return false;
    return true;
}

// A layer's row of the card. A card that no deck holds never reaches a hand; asking for its row is
// a fault of the caller.
template <typename TRow, std::size_t Rows>
const TRow& CardRow(const std::array<TRow, Rows>& rows, TCard card) {
    const std::optional<std::size_t> index = CardKindIndex(card);
    if (!index)
        throw std::out_of_range("card (" + std::to_string(card.Deck) + ", " + std::to_string(card.Number) +
                                ") is no card kind");
    return rows[*index];
}

// "Invention", as the card table names it.
const std::string& CardName(TCard card);

} // namespace kelvo
