#pragma once
// The card-deck editor's model: the deck being edited as a list of card numbers, the kinds the deck
// may hold, and the buttons. Changes stay in the list until "Ok".

#include "model/decks.h"

#include <string>
#include <vector>

namespace kelvo {

inline constexpr char DeckFullMessage[] = "maximum reached.";
inline constexpr char UnknownCardsMessage[] =
    "The deck holds cards that do not exist. Remove them before saving the deck.";

class TDeckEditor {
public:
    // Throws std::out_of_range for a kind that is no deck.
    TDeckEditor(TDeck& deck, int deckKind);

    // "Available": the names of card numbers 1, 2, ...; index i stands for card number i + 1.
    const std::vector<std::string>& Available() const { return Kinds; }
    const std::vector<int>& Entries() const { return Cards; }
    // The name an entry shows; a byte that names no card (from a damaged file) says so.
    std::string EntryName(int card) const;

    // Empty, or the refusal to show.
    std::string Add(int availableIndex);
    // The entry to select afterwards, -1 for none.
    int Remove(int entryIndex);
    void Clear() { Cards.clear(); }
    void Default();
    // Writes the list back into the deck; refused, with the deck unchanged, while an entry names
    // no card. An empty deck is stored: dealing from it gives deserts, no numbers and no harbours,
    // and buying from it finds no card.
    std::string Ok();

private:
    bool IsCard(int card) const { return card >= 1 && card <= static_cast<int>(Kinds.size()); }

    TDeck& Deck;
    int Kind;
    std::vector<std::string> Kinds;
    std::vector<int> Cards;
};

} // namespace kelvo
