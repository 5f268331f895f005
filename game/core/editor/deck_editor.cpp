/*
 * Works on a copy of the deck's card numbers: the constructor fills it, the editing methods change
 * it, and Ok puts it back into the deck. Card numbers start at 1 and list rows at 0, so the code
 * shifts by one wherever it goes from one to the other.
 */
#include "editor/deck_editor.h"

#include <algorithm>

namespace kelvo {

TDeckEditor::TDeckEditor(TDeck& deck, int deckKind) : Deck(deck), Kind(deckKind) {
    const TCardDescriptions& table = CardDescriptions();
    const int kinds = table.CardKindCount(Kind);
    for (int card = 1; card <= kinds; ++card)
        Kinds.push_back(table.At(Kind, card).Name);
    // A stored count above DeckCapacity is cut down to it, which bounds how far the copy reads.
    Cards.assign(deck.Cards.begin(), deck.Cards.begin() + std::min<int>(deck.Count, DeckCapacity));
}

std::string TDeckEditor::EntryName(int card) const {
    return IsCard(card) ? Kinds[static_cast<std::size_t>(card - 1)] : "? (" + std::to_string(card) + ")";
}

std::string TDeckEditor::Add(int availableIndex) {
    if (availableIndex < 0 || availableIndex >= static_cast<int>(Kinds.size()))
        return {};
    if (static_cast<int>(Cards.size()) >= DeckCapacity)
        return DeckFullMessage;
    Cards.push_back(availableIndex + 1);
    return {};
}

int TDeckEditor::Remove(int entryIndex) {
    if (entryIndex < 0 || entryIndex >= static_cast<int>(Cards.size()))
        return -1;
    Cards.erase(Cards.begin() + entryIndex);
    // The next entry has moved into the freed place, so the index stays unless the last entry
    // went. Removing index 2 of three gives min(2, 1) = 1; removing the only entry gives min(0,
    // -1) = -1.
    return std::min(entryIndex, static_cast<int>(Cards.size()) - 1);
}

void TDeckEditor::Default() {
    Cards.clear();
    // Each letter is a card number, counted from 'A' as 1, so 'C' adds card 3.
    for (const char letter : DefaultDeckStrings.at(static_cast<std::size_t>(Kind)))
        Cards.push_back(letter - 'A' + 1);
}

std::string TDeckEditor::Ok() {
    if (!std::ranges::all_of(Cards, [this](int card) { return IsCard(card); }))
        return UnknownCardsMessage;
    // Starting from a fresh deck keeps old cards from lingering behind a shorter list.
    Deck = TDeck{};
    Deck.Count = static_cast<std::uint8_t>(Cards.size());
    std::ranges::copy(Cards, Deck.Cards.begin());
    return {};
}

} // namespace kelvo
