// The rules dialog's values and the deck editor's lists.

#include "editor/deck_editor.h"
#include "editor/rules_form.h"
#include "model/map.h"
#include "model/map_file.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo {
namespace {

// Covers the round trip of the rules, from TGameRules to form values through ShowRules and back
// through ReadRules, then the deck editor, whose Ok writes the edited list to the deck, and last a
// deal from empty decks. CountIndex finds a control's position in RuleCounts, which is also its
// position in the form's Counts. The name has to exist: an unknown one gives RuleCounts.size(),
// which is no valid entry.
std::size_t CountIndex(const char* control) {
    return static_cast<std::size_t>(
        std::ranges::find_if(
            RuleCounts, [&](const TRuleCount& count) { return std::string_view(count.Control) == control; }) -
        RuleCounts.begin());
}

TEST(RulesFormTest, CountsComeBackWithinTheirBoundsAndTheRestPassesThrough) {
    TGameRules rules;
    rules.Magic = {'K', 'e', 'l', 'v', 'o', '3'};
    // Distinct non-zero bytes, so that a ReadRules which cleared or swapped what the form does not
    // show would be caught below.
    rules.Reserved57 = {7, 8};
    rules.Reserved67 = {1, 2, 3};
    TRulesFormValues values = ShowRules(rules);
    // 99 lies above the score's upper bound and comes back as 32; 1 lies below the bound of
    // edtVillages, which feeds Settlements, and comes back as 3.
    values.Counts[CountIndex("edtScore")] = 99;
    values.Counts[CountIndex("edtVillages")] = 1;
    // The minimum is limited by another field as well: 6 is lowered to the maximum of 5, so the
    // maximum must be known when the minimum is settled.
    values.Counts[CountIndex("edtMinPlayers")] = 6;
    values.Counts[CountIndex("edtMaxPlayers")] = 5;
    values.Description = std::string(40, 'd');
    values.Switches.front() = true;
    ReadRules(values, rules);
    EXPECT_EQ(rules.MaxScore, 32);
    EXPECT_EQ(rules.Settlements, 3);
    EXPECT_EQ(rules.MaxPlayers, 5);
    EXPECT_EQ(rules.MinPlayers, 5) << "never more than the most";
    EXPECT_EQ(rules.Description, std::string(32, 'd'));
    EXPECT_TRUE(rules.ShipsAllowed);
    EXPECT_EQ(rules.Reserved57, (std::array<std::uint8_t, 2>{7, 8}));
    EXPECT_EQ(rules.Reserved67, (std::array<std::uint8_t, 3>{1, 2, 3}));
    EXPECT_EQ(ShowRules(rules).Counts[CountIndex("edtScore")], 32);
}

TEST(RulesFormTest, EverySwitchAndCountHasItsOwnField) {
    TGameRules rules;
    TRulesFormValues values = ShowRules(rules);
    values.Switches.fill(true);
    ReadRules(values, rules);
    EXPECT_TRUE(std::ranges::all_of(RuleSwitches, [&](const TRuleSwitch& s) { return rules.*s.Field; }));
    // The index is added so that counts tend to differ, and two that shared a field would read
    // back wrongly. The comparison below needs every Min + i to stay within its bounds, and the
    // fewest players not to exceed the most.
    for (std::size_t i = 0; i < RuleCounts.size(); ++i)
        values.Counts[i] = RuleCounts[i].Min + static_cast<int>(i);
    ReadRules(values, rules);
    EXPECT_EQ(ShowRules(rules).Counts, values.Counts);
}

struct DeckEditorTest : testing::Test {
    TDecks Decks;
    void SetUp() override { ResetDecks(Decks); }
    static std::vector<std::string> Names(const TDeckEditor& editor) {
        std::vector<std::string> names;
        for (int card : editor.Entries())
            names.push_back(editor.EntryName(card));
        return names;
    }
};

TEST_F(DeckEditorTest, AvailableKindsAndTheDefaultNumberDeck) {
    EXPECT_EQ(TDeckEditor(Decks[dkPolitics], dkPolitics).Available().size(), 9u);
    EXPECT_EQ(TDeckEditor(Decks[dkTile], dkTile).Available().size(), 8u);
    TDeckEditor numbers(Decks[dkNumber], dkNumber);
    // Emptied first, so that Default has to fill the list itself instead of leaving the cards from
    // ResetDecks.
    numbers.Clear();
    numbers.Default();
    // 18 entries: 2 and 12 once, the eight other numbers twice, and no 7.
    EXPECT_EQ(Names(numbers), (std::vector<std::string>{"2", "3", "3", "4", "4", "5", "5", "6", "6", "8", "8",
                                                        "9", "9", "10", "10", "11", "11", "12"}));
}

TEST_F(DeckEditorTest, AFullDeckRefusesACardUntilOneIsRemoved) {
    TDeckEditor editor(Decks[dkDevelopment], dkDevelopment);
    while (editor.Entries().size() < DeckCapacity)
        ASSERT_EQ(editor.Add(0), "");
    EXPECT_EQ(editor.Add(1), DeckFullMessage);
    EXPECT_EQ(editor.Entries().size(), static_cast<std::size_t>(DeckCapacity));
    // Remove takes a position and returns the one to select next.
    EXPECT_EQ(editor.Remove(DeckCapacity - 1), DeckCapacity - 2)
        << "the last entry goes, its predecessor is chosen";
    EXPECT_EQ(editor.Add(1), "");
    EXPECT_EQ(editor.Add(-1), "") << "nothing chosen, nothing added";
}

TEST_F(DeckEditorTest, RemovalKeepsThePositionAndOkWritesTheList) {
    TDeckEditor editor(Decks[dkHarbors], dkHarbors);
    const std::size_t before = editor.Entries().size();
    // The entry after the removed one moves up into position 2, so the selection stays there.
    EXPECT_EQ(editor.Remove(2), 2);
    EXPECT_EQ(editor.Entries().size(), before - 1);
    const TDeck unchanged = Decks[dkHarbors];
    EXPECT_EQ(Decks[dkHarbors], unchanged) << "nothing changes before Ok";
    EXPECT_EQ(editor.Ok(), "");
    EXPECT_EQ(Decks[dkHarbors].Count, before - 1);

    TDeckEditor one(Decks[dkHarbors], dkHarbors);
    one.Clear();
    ASSERT_EQ(one.Add(0), "");
    EXPECT_EQ(one.Remove(0), -1) << "an empty list selects nothing";
    EXPECT_EQ(one.Ok(), "");
    EXPECT_EQ(Decks[dkHarbors].Count, 0);
}

TEST_F(DeckEditorTest, AByteThatNamesNoCardIsShownAndMustGoBeforeSaving) {
    Decks[dkPolitics].Cards[0] = 200;
    TDeckEditor editor(Decks[dkPolitics], dkPolitics);
    EXPECT_EQ(editor.EntryName(200), "? (200)");
    const TDeck before = Decks[dkPolitics];
    // One unknown byte blocks the whole list, and the deck keeps its old content.
    EXPECT_EQ(editor.Ok(), UnknownCardsMessage);
    EXPECT_EQ(Decks[dkPolitics], before);
    // Position 0 holds the unknown byte; without it the remaining cards are accepted.
    editor.Remove(0);
    EXPECT_EQ(editor.Ok(), "");
}

TEST(EmptyDecksTest, DealAsDesertsWithoutNumbersOrHarbours) {
    TMap map;
    NewMap(map);
    for (const TPoint tile : {TPoint{3, 3}, TPoint{4, 3}})
        map.Tiles[tile] = {
            .Kind = tkRandom, .Number = NumberToBeDealt, .Island = 0, .Harbor = hkNone, .Visible = true};
    map.Tiles[TPoint{5, 3}] = {.Kind = tkSea, .Number = 0, .Island = -1, .Harbor = hkRandom, .Visible = true};
    // With each deck emptied there is nothing to draw for the two random land tiles or the random
    // harbour, so the deal must fall back to desert and to no harbour.
    for (int kind = FirstDeckKind; kind <= LastDeckKind; ++kind)
        map.Decks[kind] = TDeck{};
    TRandom random{5};
    DealBoard(map, random);
    EXPECT_EQ((map.Tiles[TPoint{3, 3}].Kind), tkDesert);
    EXPECT_EQ((map.Tiles[TPoint{4, 3}].Kind), tkDesert);
    EXPECT_EQ((map.Tiles[TPoint{5, 3}].Harbor), hkNone);
}

} // namespace
} // namespace kelvo
