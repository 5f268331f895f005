/*
 * Fills, shuffles and draws from the decks of a map. A shuffle writes the cards as a string,
 * permutes it and reads it back, while drawing rotates the card array in place, so a deck keeps
 * its count and starts over once its last card has come up. Randomness comes only from the
 * generator passed in.
 */
#include "model/decks.h"

#include "model/map_layout.h"

#include <algorithm>

namespace kelvo {

static_assert(DeckRecordSize == layout::DeckSize);

namespace {

// Deck strings write card k as the character k + 65 (ShuffleDeck) or k + 64 (DefaultDeckStrings).
char CardChar(int card, int base) {
    // The byte may wrap and still reads back: with base 65 card 200 gives 265, stored as 9, and 9
    // - 65 = -56 is 200 again as a byte.
    return static_cast<char>(static_cast<unsigned char>(card + base));
}
int CharCard(char c, int base) {
    return static_cast<unsigned char>(c) - base;
}

} // namespace

void ResetDecks(TDecks& decks) {
    for (int kind = FirstDeckKind; kind <= LastDeckKind; ++kind) {
        const std::string_view text = DefaultDeckStrings[static_cast<std::size_t>(kind)];
        TDeck& deck = decks[kind];
        deck.Count = static_cast<std::uint8_t>(text.size());
        // 'A' becomes card 1 and 'D' card 4; bytes behind the count keep their old values.
        for (std::size_t i = 0; i < text.size(); ++i)
            deck.Cards[i] = static_cast<std::uint8_t>(CharCard(text[i], 64));
    }
}

std::string ShuffleText(std::string text, TRandom& random) {
    if (text.size() < 2)
        return text;
    const int length = static_cast<int>(text.size());
    // The early return above keeps this from asking for Uniform(0).
    const int b = 1 + random.Uniform(length - 1);
    std::ranges::rotate(text, text.begin() + b);
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const auto at = text.begin() + random.Uniform(static_cast<int>(text.size()));
        result.push_back(*at);
        text.erase(at);
    }
    return result;
}

void ShuffleDeck(TDeck& deck, TRandom& random) {
    const std::size_t count = std::min<std::size_t>(deck.Count, DeckCapacity);
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text.push_back(CardChar(deck.Cards[i], 65));
    text = ShuffleText(std::move(text), random);
    for (std::size_t i = 0; i < count; ++i)
        deck.Cards[i] = static_cast<std::uint8_t>(CharCard(text[i], 65));
}

void ShuffleDecks(TDecks& decks, TRandom& random) {
    for (int kind = FirstDeckKind; kind <= LastDeckKind; ++kind)
        ShuffleDeck(decks[kind], random);
}

int DrawCard(TDeck& deck) {
    const std::size_t count = std::min<std::size_t>(deck.Count, DeckCapacity);
    if (count == 0)
        return NoCard;
    const auto cards = std::span(deck.Cards).first(count);
    // Cards 3, 1, 2 become 1, 2, 3, and the answer is 3, now last.
    std::ranges::rotate(cards, cards.begin() + 1);
    return cards.back();
}

} // namespace kelvo
