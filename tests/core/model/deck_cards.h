#pragma once
// Decks written out card by card, and the cards of a deck without their order.

#include "model/decks.h"

#include <algorithm>
#include <initializer_list>
#include <set>

namespace kelvo::test {

inline TDeck DeckOf(std::initializer_list<int> cards) {
    TDeck deck;
    deck.Count = static_cast<std::uint8_t>(cards.size());
    std::ranges::copy(cards, deck.Cards.begin());
    return deck;
}

inline std::multiset<int> Multiset(const TDeck& deck) {
    return {deck.Cards.begin(), deck.Cards.begin() + deck.Count};
}

} // namespace kelvo::test
