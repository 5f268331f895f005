/*
 * Builds and serves one table of card texts, addressed by deck kind and card number, both counted
 * from 1. The table is filled on the first call of CardDescriptions and is constant from then on.
 * Each deck's entries are closed by a marker entry, which is how the number of its kinds is found.
 */
#include "model/vocabulary.h"

#include "model/card_kinds.h"

#include <ranges>
#include <span>
#include <stdexcept>

namespace kelvo {

namespace {

// There is no 7, so from the sixth card on the number shown is two above the card number: card 6
// is "8".
constexpr std::string_view NumberCardNames[] = {"2", "3", "4", "5", "6", "8", "9", "10", "11", "12"};

constexpr std::string_view EndOfDeck = "-";

} // namespace

void TCardDescriptions::Fill() {
    for (auto& deck : Entries)
        deck.fill({});

    // Takes entries with Name and Text as well as plain names, which get an empty description. At
    // most 24 names fit, as the marker needs the last of the 25 places.
    auto fillDeck = [this](int deckKind, auto&& names) {
        auto& deck = Entries[deckKind - 1];
        std::size_t i = 0;
        for (const auto& entry : names) {
            if constexpr (requires { entry.Text; })
                deck[i++] = {std::string(entry.Name), std::string(entry.Text)};
            else
                deck[i++] = {std::string(entry), {}};
        }
        deck[i] = {std::string(EndOfDeck), {}};
    };
    // The card kinds come deck after deck, each numbered from 1, as the decks' entries are.
    for (int deck = dkDevelopment; deck <= dkScience; ++deck)
        fillDeck(deck, CardKinds | std::views::filter(
                                       [deck](const TCardKind& kind) { return kind.Card.Deck == deck; }));
    // Skipping "Random" makes the card number equal the tile kind: card 4 is Plains, tkPlains.
    fillDeck(dkTile, std::span(TileKindNames).subspan(tkSea, 8));
    fillDeck(dkNumber, NumberCardNames);
    // Leaves out "None" and "Random"; card 2 is Grain, as hkGrain is 2.
    fillDeck(dkHarbors, std::span(HarborNames).subspan(hkThreeToOne, 6));
}

const TCardDiscription& TCardDescriptions::At(int deckKind, int cardNumber) const {
    if (!IsDeckKind(deckKind) || cardNumber < 1 || cardNumber > MaxCardNumber)
        throw std::out_of_range("card (" + std::to_string(deckKind) + ", " + std::to_string(cardNumber) +
                                ") is outside the card table");
    return Entries[deckKind - 1][cardNumber - 1];
}

int TCardDescriptions::CardKindCount(int deckKind) const {
    int count = 0;
    // The bound is tested first, so At is never asked for card 26, which would throw.
    while (count < MaxCardNumber && At(deckKind, count + 1).Name != EndOfDeck)
        ++count;
    return count;
}

const std::string& CardName(TCard card) {
    return CardDescriptions().At(card.Deck, card.Number).Name;
}

const TCardDescriptions& CardDescriptions() {
    static const TCardDescriptions table = [] {
        TCardDescriptions filled;
        filled.Fill();
        return filled;
    }();
    return table;
}

} // namespace kelvo
