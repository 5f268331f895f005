#pragma once
// The seven card decks of a map, shuffling and drawing, and dealing a board from them.

#include "model/random.h"
#include "model/record_layout.h"
#include "model/vocabulary.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace kelvo {

inline constexpr int DeckCapacity = 95;
inline constexpr int DeckRecordSize = 96;

struct TDeck {
    std::uint8_t Count = 0;
    std::array<std::uint8_t, DeckCapacity> Cards{}; // Cards[0] is the top card
    bool operator==(const TDeck&) const = default;
};

// The count, then every card byte, those behind the count too.
template <> struct TLayout<TDeck> {
    using R = TDeck;
    static constexpr std::size_t Size = DeckRecordSize;
    static constexpr auto Fields = std::tuple{Field("count", 0, &R::Count), Field("cards", 1, &R::Cards)};
};
static_assert(LayoutHasNoGaps<TDeck>());

// Indexed by deck kind 1..7; any other kind throws std::out_of_range.
class TDecks {
public:
    TDeck& operator[](int kind) { return Decks.at(Slot(kind)); }
    const TDeck& operator[](int kind) const { return Decks.at(Slot(kind)); }
    bool operator==(const TDecks&) const = default;

private:
    static std::size_t Slot(int kind) { return IsDeckKind(kind) ? static_cast<std::size_t>(kind - 1) : 99; }
    std::array<TDeck, LastDeckKind> Decks{};
};

// Dice numbers of the Number deck's cards 1..10, indexed by card number (entry 0 unused).
inline constexpr std::array<int, 11> NumberValues{0, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12};
inline constexpr int NumberCardSix = 5;
inline constexpr int NumberCardEight = 6;

inline constexpr std::array<std::string_view, LastDeckKind + 1> DefaultDeckStrings{
    "",
    "AABBCCDDDDDEEEEEEEEEEEEEE",
    "AABBCCDDEEFFGGGHHI",
    "AAAAAABBCCDDEEFFFF",
    "AABBCCDDEFFGHHIIJJ",
    "DDDDEEEFFFFGGGGHHH",
    "ABBCCDDEEFFGGHHIIJ",
    "AAAABCDEF"};

// What DrawCard answers for a deck without cards; card numbers start at 1.
inline constexpr int NoCard = 0;

void ResetDecks(TDecks& decks);
std::string ShuffleText(std::string text, TRandom& random);
void ShuffleDeck(TDeck& deck, TRandom& random);
void ShuffleDecks(TDecks& decks, TRandom& random);
// The top card, which then moves to the bottom; NoCard when the deck is empty.
int DrawCard(TDeck& deck);

} // namespace kelvo
