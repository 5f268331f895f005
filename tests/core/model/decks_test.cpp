/*
 * Pins the behaviour of the card decks and of the seeded generator that shuffles them, from single
 * draws up to the 96-byte record. A deck is a fixed array of which the first Count entries are in
 * play, and several tests fill entries behind Count to see that they are left alone. Expected
 * values are written out by hand or come from a second generator with the same seed, which works
 * only while both make the same calls in the same order.
 */
#include "model/decks.h"

#include "deck_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// The default decks, written out independently of the code that sets them.
const std::array<std::string, 8> DefaultStrings{"",
                                                "AABBCCDDDDDEEEEEEEEEEEEEE",
                                                "AABBCCDDEEFFGGGHHI",
                                                "AAAAAABBCCDDEEFFFF",
                                                "AABBCCDDEFFGHHIIJJ",
                                                "DDDDEEEFFFFGGGGHHH",
                                                "ABBCCDDEEFFGGHHIIJ",
                                                "AAAABCDEF"};

using test::DeckOf;
using test::Multiset;

// Gives the cards in play in their order, for tests where Multiset, which drops the order, would
// be too weak. Entries behind Count are left out.
std::vector<int> CardsOf(const TDeck& deck) {
    return {deck.Cards.begin(), deck.Cards.begin() + deck.Count};
}

TEST(Random, SequenceForSeedOneIsPinned) {
    // splitmix64 with rejection; a change here changes every dealt board of a fixed seed.
    TRandom random(1);
    std::vector<int> dice;
    for (int i = 0; i < 10; ++i)
        dice.push_back(random.Uniform(6));
    EXPECT_EQ(dice, (std::vector<int>{5, 1, 0, 5, 3, 2, 3, 3, 0, 4}));

    TRandom wide(1);
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i)
        draws.push_back(wide.Uniform(1000000));
    EXPECT_EQ(draws, (std::vector<int>{822465, 428519, 890590, 780235}));
}

// A bound of 1 leaves 0 as the single possible value. For a bound of 0 or less there is no value
// to return, so the call has to throw.
TEST(Random, StaysInRangeAndRefusesAnEmptyRange) {
    TRandom random(7);
    for (int n : {1, 2, 3, 81, 1000})
        for (int i = 0; i < 200; ++i) {
            const int v = random.Uniform(n);
            ASSERT_GE(v, 0);
            ASSERT_LT(v, n);
        }
    EXPECT_THROW(random.Uniform(0), std::invalid_argument);
    EXPECT_THROW(random.Uniform(-3), std::invalid_argument);
}

TEST(Decks, DefaultsFollowTheDefaultStrings) {
    TDecks decks;
    ResetDecks(decks);
    for (int kind = 1; kind <= 7; ++kind) {
        std::string letters;
        // Cards become letters by adding 64, so card 1 is 'A' and card 4 is 'D'.
        for (int card : CardsOf(decks[kind]))
            letters.push_back(static_cast<char>(card + 64));
        EXPECT_EQ(letters, DefaultStrings[static_cast<std::size_t>(kind)])
            << DeckNames[static_cast<std::size_t>(kind)];
        EXPECT_EQ(DefaultDeckStrings[static_cast<std::size_t>(kind)],
                  DefaultStrings[static_cast<std::size_t>(kind)]);
    }
    const std::array<int, 8> counts{0, 25, 18, 18, 18, 18, 18, 9};
    for (int kind = 1; kind <= 7; ++kind)
        EXPECT_EQ(decks[kind].Count, counts[static_cast<std::size_t>(kind)]);
}

TEST(Decks, DefaultDevelopmentAndNumberDecks) {
    TDecks decks;
    ResetDecks(decks);
    EXPECT_EQ(Multiset(decks[dkDevelopment]).count(5), 14u);

    std::map<int, int> values;
    // Cards are indexes into NumberValues: the single card 1 counts as a 2, the single card 10 as
    // a 12.
    for (int card : CardsOf(decks[dkNumber]))
        ++values[NumberValues[static_cast<std::size_t>(card)]];
    const std::map<int, int> expected{{2, 1}, {3, 2}, {4, 2},  {5, 2},  {6, 2},
                                      {8, 2}, {9, 2}, {10, 2}, {11, 2}, {12, 1}};
    EXPECT_EQ(values, expected);

    std::map<int, int> tiles;
    for (int card : CardsOf(decks[dkTile]))
        ++tiles[card];
    EXPECT_EQ(tiles, (std::map<int, int>{
                         {tkPlains, 4}, {tkHills, 3}, {tkForest, 4}, {tkMeadow, 4}, {tkMountains, 3}}));
}

TEST(Decks, NumberValuesSkipSeven) {
    // Skips index 0, as card values start at 1. With 7 left out, card 5 gives 6 and card 6 gives
    // 8.
    EXPECT_EQ(std::vector<int>(NumberValues.begin() + 1, NumberValues.end()),
              (std::vector<int>{2, 3, 4, 5, 6, 8, 9, 10, 11, 12}));
    EXPECT_EQ(NumberValues[NumberCardSix], 6);
    EXPECT_EQ(NumberValues[NumberCardEight], 8);
}

TEST(Decks, ResetOverwritesAnEditedDeck) {
    TDecks decks;
    ResetDecks(decks);
    const TDecks fresh = decks;
    decks[dkTrade] = DeckOf({1});
    decks[dkHarbors].Count = 0;
    ResetDecks(decks);
    for (int kind = 1; kind <= 7; ++kind)
        EXPECT_EQ(CardsOf(decks[kind]), CardsOf(fresh[kind]));
}

TEST(Decks, KindsOutsideOneToSevenThrow) {
    TDecks decks;
    for (int kind : {0, 8, -1, 99})
        EXPECT_THROW(decks[kind], std::out_of_range) << kind;
    // The const overload is a separate function, so its range check needs its own test.
    const TDecks& constant = decks;
    EXPECT_THROW(constant[0], std::out_of_range);
    EXPECT_NO_THROW(decks[1]);
    EXPECT_NO_THROW(decks[7]);
}

// Drawing rotates the deck instead of shrinking it, so a deck with cards cannot run out; after
// Count draws the same order starts again.
TEST(DrawCard, TopCardMovesToTheBottom) {
    TDeck deck = DeckOf({1, 2, 3});
    EXPECT_EQ(DrawCard(deck), 1);
    EXPECT_EQ(CardsOf(deck), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(deck.Count, 3);
}

TEST(DrawCard, CountDrawsGoRoundTheDeckOnce) {
    TDecks decks;
    ResetDecks(decks);
    TDeck deck = decks[dkPolitics];
    const TDeck before = deck;
    std::vector<int> drawn;
    for (int i = 0; i < deck.Count; ++i)
        drawn.push_back(DrawCard(deck));
    EXPECT_EQ(drawn, CardsOf(before));
    EXPECT_EQ(deck, before);
}

// With Count 0 the answer must be NoCard, whatever lies in Cards[0]. A single card rotates onto
// itself, so it can be drawn again and again.
TEST(DrawCard, EmptyDeckAnswersNoCardAndOneCardDeckStays) {
    TDeck empty = DeckOf({});
    empty.Cards[0] = 4; // not a card: behind Count
    const TDeck before = empty;
    EXPECT_EQ(DrawCard(empty), NoCard);
    EXPECT_EQ(empty, before);

    TDeck single = DeckOf({6});
    EXPECT_EQ(DrawCard(single), 6);
    EXPECT_EQ(DrawCard(single), 6);
    EXPECT_EQ(CardsOf(single), std::vector<int>{6});
}

// The drawn card goes to position Count - 1, giving 2, 3, 1, and not to the end of the array,
// where it would disturb the 9s.
TEST(DrawCard, EntriesBehindCountAreLeftAlone) {
    TDeck deck = DeckOf({1, 2, 3, 9, 9});
    deck.Count = 3;
    DrawCard(deck);
    EXPECT_EQ(deck.Cards[3], 9);
    EXPECT_EQ(deck.Cards[4], 9);
}

TEST(ShuffleText, KeepsTheCharactersAndIsFixedByTheSeed) {
    const std::string texts[] = {"AB", "AAB", "ABCDEFGHIJ", "6688000", "AABBCCDDDDDEEEEEEEEEEEEEE"};
    for (const auto& text : texts)
        for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
            TRandom first(seed);
            TRandom second(seed);
            const std::string shuffled = ShuffleText(text, first);
            EXPECT_TRUE(std::ranges::is_permutation(shuffled, text)) << text << " -> " << shuffled;
            EXPECT_EQ(ShuffleText(text, second), shuffled);
        }
}

TEST(ShuffleText, RotatesThenPicksOneCharacterAtATime) {
    // Computed apart from the code, from the pinned draws: b = 1 + Uniform(7), then Uniform(8), Uniform(7),
    // ...
    TRandom random(1);
    EXPECT_EQ(ShuffleText("ABCDEFGH", random), "CEBFDGAH");
    // The same generator goes on here, so this result also depends on how many draws the first
    // call used.
    EXPECT_EQ(ShuffleText("ABCDEFGH", random), "GABCFEDH");
}

// The rotation draws from the length minus one, which is 0 for a single character, and Uniform(0)
// throws. Such texts must therefore return before a draw is made.
TEST(ShuffleText, ShortTextsComeBackUnchanged) {
    TRandom random(5);
    EXPECT_EQ(ShuffleText("", random), "");
    EXPECT_EQ(ShuffleText("Q", random), "Q");
}

// Six orders over 6000 rounds give 1000 each on average; the limits are 800 and 1200, both
// excluded. The seed is fixed, so the outcome is the same on each run.
TEST(ShuffleText, EveryOrderIsAboutEquallyLikely) {
    TRandom random(11);
    std::map<std::string, int> seen;
    constexpr int Rounds = 6000;
    for (int i = 0; i < Rounds; ++i)
        ++seen[ShuffleText("ABC", random)];
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, Rounds / 6 * 8 / 10) << order;
        EXPECT_LT(count, Rounds / 6 * 12 / 10) << order;
    }
}

// The 7s behind Count appear nowhere among the first eight cards, so a tail card pulled into the
// shuffle would change the multiset too.
TEST(ShuffleDeck, KeepsCountCardsAndTheTail) {
    TDeck deck = DeckOf({1, 1, 2, 3, 5, 8, 13, 21, 7, 7});
    deck.Count = 8;
    const TDeck before = deck;
    TRandom random(3);
    ShuffleDeck(deck, random);
    EXPECT_EQ(deck.Count, 8);
    EXPECT_EQ(Multiset(deck), Multiset(before));
    EXPECT_EQ(deck.Cards[8], 7);
    EXPECT_EQ(deck.Cards[9], 7);
}

TEST(ShuffleDeck, ZeroOrOneCardIsUnchanged) {
    TRandom random(3);
    // Copies each deck, because the elements of an initializer list are const and ShuffleDeck
    // changes its argument.
    for (TDeck deck : {DeckOf({}), DeckOf({4})}) {
        const TDeck before = deck;
        ShuffleDeck(deck, random);
        EXPECT_EQ(deck, before);
    }
}

TEST(ShuffleDeck, ReordersALongDeck) {
    TDecks decks;
    ResetDecks(decks);
    std::set<std::vector<int>> orders;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        TDeck deck = decks[dkDevelopment];
        TRandom random(seed);
        ShuffleDeck(deck, random);
        orders.insert(CardsOf(deck));
    }
    EXPECT_EQ(orders.size(), 5u);
}

TEST(ShuffleDecks, ShufflesTheKindsInOrder) {
    TDecks decks;
    ResetDecks(decks);
    TDecks oneByOne = decks;
    TRandom a(42);
    TRandom b(42);
    ShuffleDecks(decks, a);
    // One generator serves all seven decks, so each shuffle starts where the last one stopped.
    // Taking the kinds in another order would give the decks other draws.
    for (int kind = 1; kind <= 7; ++kind)
        ShuffleDeck(oneByOne[kind], b);
    EXPECT_EQ(decks, oneByOne);
}

// Whole decks and their 96 bytes: the count, then all 95 card bytes, those behind the count too.
TEST(DeckRecord, PinnedDecksEncodeToTheirBytesAndBack) {
    using TDeckBytes = std::array<std::uint8_t, 96>;
    TDeck full;
    full.Count = 95;
    TDeckBytes fullBytes{95};
    for (std::size_t i = 0; i < 95; ++i) {
        // Card i belongs in byte i + 1, since byte 0 holds the count. The values repeat 1 to 10
        // and end with 5 at index 94.
        full.Cards[i] = static_cast<std::uint8_t>(1 + i % 10);
        fullBytes[i + 1] = static_cast<std::uint8_t>(1 + i % 10);
    }
    TDeck overfull = DeckOf({7, 9});
    overfull.Count = 255; // more than a deck holds: carried as it is, refused where a map is read
    struct TCase {
        const char* Name;
        TDeck Deck;
        TDeckBytes Bytes;
    };
    const TCase cases[] = {
        {"empty", TDeck{}, TDeckBytes{}},
        {"three cards", DeckOf({2, 5, 1}), TDeckBytes{3, 2, 5, 1}},
        {"full", full, fullBytes},
        {"a count past the capacity", overfull, TDeckBytes{255, 7, 9}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both directions are compared with written-out bytes, as an encoder and a decoder wrong
        // in the same way would still undo each other.
        EXPECT_EQ(EncodeRecord(c.Deck), c.Bytes);
        EXPECT_EQ(DecodeRecord<TDeck>(c.Bytes), c.Deck);
    }
}

TEST(DeckRecord, CountThenNinetyFiveCards) {
    TDeck deck = DeckOf({3, 1, 4, 1, 5});
    deck.Cards[94] = 0x77; // carried although behind Count
    const std::array<std::uint8_t, 96> bytes = EncodeRecord(deck);
    EXPECT_EQ(bytes[0], 5);
    EXPECT_EQ((std::vector<int>(bytes.begin() + 1, bytes.begin() + 6)), (std::vector<int>{3, 1, 4, 1, 5}));
    EXPECT_EQ(bytes[6], 0);
    EXPECT_EQ(bytes[95], 0x77);
    EXPECT_EQ(DecodeRecord<TDeck>(bytes), deck);
}

} // namespace
} // namespace kelvo
