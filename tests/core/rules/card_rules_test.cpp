// Whether a card may be played now: the dice, then what the card needs on the board, among the
// other players or in the card player's stock; the first failing condition gives the refusal.

#include "rules/card_rules.h"

#include "support/board_fixture.h"
#include "support/seats.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace kelvo {
namespace {

using test::TBoardFixture;

using test::Anna; // plays the card
using test::Bert;

// One situation for one card. The fields are filled by position in the list below, so their order
// must stay as it is.
struct TPreconditionCase {
    // Becomes part of the test's name, where GoogleTest accepts no spaces or punctuation and no
    // duplicates.
    const char* Name;
    TCard Card;
    bool DiceThrown;
    // Left empty with {} when the default board already shows the situation.
    std::function<void(TBoardFixture&)> Setup;
    const char* Refusal; // empty when the card may be played
};

class CardPreconditionTest : public testing::TestWithParam<TPreconditionCase> {};

// Each case gets its own board with the dice set as the row says. The order of the steps counts,
// since Setup may overwrite the defaults given before it.
TEST_P(CardPreconditionTest, AllowsOrRefusesWithTheCardsText) {
    const TPreconditionCase& c = GetParam();
    TBoardFixture f(3);
    // Gives the Engineer's refusal something to refuse without a Setup. The case with a wall
    // raises this to 1 afterwards, which works only because Setup runs later.
    f.Game.Player(Anna).CityWallsLeft = 0;
    f.Game.DiceThrown = c.DiceThrown;
    if (c.Setup)
        c.Setup(f);
    const TVerdict verdict = CheckCardPrecondition(f.Game, Anna, c.Card);
    EXPECT_EQ(verdict.Message, c.Refusal);
    // Refusal is read through the pointer, so a row must give an empty string and never a null
    // pointer for a card that may be played.
    EXPECT_EQ(verdict.Accepted(), *c.Refusal == '\0');
}

// One point is enough, because Anna has not been given any and the cards ask for somebody strictly
// ahead of her.
const auto BertLeads = [](TBoardFixture& f) { f.Game.Player(Bert).SetScore(1); };
// The knight stands alone, without a road to it. That is enough for the Turncoat but not for the
// Intrigue, which therefore uses this board as its refusal.
const auto BertsKnight = [](TBoardFixture& f) { f.Knight({8, 3}, Bert, 1, false); };
const auto OwnKnight = [](TBoardFixture& f) { f.Knight({8, 3}, Anna, 1, false); };
const auto BertHoldsACard = [](TBoardFixture& f) {
    // The last number of the card is 0 for one still in the hand; the Spy's refusal uses the same
    // card with 1, which marks it as played.
    f.Game.Player(Bert).AddCard({dkPolitics, 1, 0, 0}, false);
};

// Most cards appear at least twice, with the condition just missed and just met. The Alchemist is
// the exception to the dice rule: it is refused after the throw, while the others shown wait for
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CardPreconditionTest,
    testing::Values(
        TPreconditionCase{"AlchemistBeforeTheDice", card::Alchemist, false, {}, ""},
        TPreconditionCase{"AlchemistAfterTheDice", card::Alchemist, true, {}, "Dice already thrown."},
        TPreconditionCase{"AnyOtherCardBeforeTheDice", card::Progress, false, {}, "Throw the dice first."},
        TPreconditionCase{"AnyOtherCardAfterTheDice", card::Mining, true, {}, ""},
        TPreconditionCase{
            "DiplomatWithoutOpenRoads", card::Diplomat, true, {}, "There are no open-ended roads."},
        TPreconditionCase{"DiplomatWithAnOpenRoad", card::Diplomat, true,
                          [](TBoardFixture& f) {
                              // A single road with nothing at its ends is open, and it belongs to
                              // Bert, so the Diplomat does not need a road of Anna's.
                              f.Road({1, 1}, {2, 1}, Bert);
                          },
                          ""},
        TPreconditionCase{"FieldMarshallWithoutKnights", card::FieldMarshall, true, BertsKnight,
                          "You have no knights to activate"},
        TPreconditionCase{"FieldMarshallWithAKnight", card::FieldMarshall, true, OwnKnight, ""},
        TPreconditionCase{
            "WeddingWithNobodyAhead", card::Wedding, true, {}, "Nobody has more victory points than you."},
        TPreconditionCase{"WeddingBehindBert", card::Wedding, true, BertLeads, ""},
        TPreconditionCase{"MasterTraderLevelWithAll", card::MasterTrader, true,
                          [](TBoardFixture& f) {
                              // Both stand at 2, so the scores are equal and nobody is ahead. A
                              // comparison that let a tie through would wrongly allow the card.
                              f.Game.Player(Anna).SetScore(2);
                              f.Game.Player(Bert).SetScore(2);
                          },
                          "Nobody has more victory points than you."},
        TPreconditionCase{"MasterTraderBehindBert", card::MasterTrader, true, BertLeads, ""},
        TPreconditionCase{"IntrigueWithoutARoadToTheKnight", card::Intrigue, true, BertsKnight,
                          "There are no Enemy Knights you can reach."},
        TPreconditionCase{"IntrigueAlongOwnRoad", card::Intrigue, true,
                          [](TBoardFixture& f) {
                              // Anna's road ends at the corner of Bert's knight, which makes it
                              // reachable. The two cases after this change only the owner of the
                              // road or of the knight, and each change alone brings the refusal
                              // back.
                              f.Knight({8, 3}, Bert, 1, false).Road({7, 3}, {8, 3}, Anna);
                          },
                          ""},
        TPreconditionCase{"IntrigueAlongAnotherPlayersRoad", card::Intrigue, true,
                          [](TBoardFixture& f) {
                              f.Knight({8, 3}, Bert, 1, false).Road({7, 3}, {8, 3}, Bert);
                          },
                          "There are no Enemy Knights you can reach."},
        TPreconditionCase{"IntrigueAgainstOwnKnight", card::Intrigue, true,
                          [](TBoardFixture& f) {
                              f.Knight({8, 3}, Anna, 1, false).Road({7, 3}, {8, 3}, Anna);
                          },
                          "There are no Enemy Knights you can reach."},
        TPreconditionCase{"SaboteurWithOwnCitiesOnly", card::Saboteur, true,
                          [](TBoardFixture& f) {
                              f.City({5, 5}, Anna);
                          },
                          "There are no cities to sabotage."},
        TPreconditionCase{"SaboteurAgainstASettlement", card::Saboteur, true,
                          [](TBoardFixture& f) {
                              f.Settlement({5, 5}, Bert);
                          },
                          "There are no cities to sabotage."},
        TPreconditionCase{"SaboteurAgainstACity", card::Saboteur, true,
                          [](TBoardFixture& f) {
                              // Built with walls, which do not protect the city from this card.
                              f.City({5, 5}, Bert, true);
                          },
                          ""},
        TPreconditionCase{"SpyWithOnlyPlayedCardsAround", card::Spy, true,
                          [](TBoardFixture& f) {
                              // Bert's only card has been played, so it can no longer be stolen.
                              f.Game.Player(Bert).AddCard({dkPolitics, 1, 0, 1}, false);
                              // Anna's card is still in her hand, but a player cannot steal from
                              // herself. A count over all hands would find it and allow the card.
                              f.Game.Player(Anna).AddCard({dkPolitics, 1, 0, 0}, false);
                          },
                          "Nobody has cards to steal."},
        TPreconditionCase{"SpyWithACardAround", card::Spy, true, BertHoldsACard, ""},
        TPreconditionCase{"TurncoatWithOwnKnightsOnly", card::Turncoat, true, OwnKnight,
                          "There are no Enemy Knights"},
        TPreconditionCase{"TurncoatAgainstAKnight", card::Turncoat, true, BertsKnight, ""},
        TPreconditionCase{"TurncoatAgainstTheKnightOfOneWhoLeft", card::Turncoat, true,
                          [](TBoardFixture& f) {
                              BertsKnight(f);
                              // The knight stays on the board, but its owner is no longer
                              // connected, so it does not count as an enemy knight to take.
                              f.Game.Player(Bert).SetConnected(false);
                          },
                          "There are no Enemy Knights"},
        TPreconditionCase{
            "EngineerWithoutWalls", card::Engineer, true, {}, "You have no more citywalls left"},
        TPreconditionCase{"EngineerWithAWall", card::Engineer, true,
                          [](TBoardFixture& f) { f.Game.Player(Anna).CityWallsLeft = 1; }, ""},
        TPreconditionCase{"BlacksmithWithoutKnights", card::Blacksmith, true, BertsKnight,
                          "You have no knights to upgrade"},
        TPreconditionCase{"BlacksmithWithAKnight", card::Blacksmith, true, OwnKnight, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The card message's handler refuses a card no deck holds, so none reaches a hand; asking the rules
// whether one may be played is a fault of the caller, not a card that is always allowed.
TEST(CardRulesTest, ACardThatNoDeckHoldsIsUnknownAndHasNoRules) {
    TBoardFixture f(3);
    // With the dice thrown, a plain dice refusal cannot come before the lookup of the card, so the
    // exception has to come from the unknown card itself.
    f.Game.DiceThrown = true;
    // Card numbers start at 1 and run up to the count, so count + 1 is the first number past the
    // end of the deck.
    const int pastDevelopment = CardDescriptions().CardKindCount(dkDevelopment) + 1;
    const int pastScience = CardDescriptions().CardKindCount(dkScience) + 1;
    // Covers both ends of the range, 0 and one past the last, and two deck values that hold no
    // cards to play. The number 1 would be valid in a real deck, so there the deck alone must rule
    // it out.
    for (const TCard unknown : {TCard{dkDevelopment, 0}, TCard{dkDevelopment, pastDevelopment},
                                TCard{dkScience, pastScience}, TCard{dkTile, 1}, TCard{dkNone, 1}}) {
        EXPECT_FALSE(IsKnownCard(unknown)) << unknown.Deck << "/" << unknown.Number;
        EXPECT_FALSE(IsVictoryCard(unknown)) << unknown.Deck << "/" << unknown.Number;
        EXPECT_THROW(CheckCardPrecondition(f.Game, Anna, unknown), std::out_of_range)
            << unknown.Deck << "/" << unknown.Number;
    }
    // One less than the first unknown number is the last card of the deck, so the upper limit is
    // included. An error by one in either direction fails here or in the loop above.
    for (const TCard known : {TCard{dkDevelopment, pastDevelopment - 1}, TCard{dkScience, pastScience - 1}})
        EXPECT_TRUE(IsKnownCard(known)) << known.Deck << "/" << known.Number;
    // Two decks hold a card of that name; the deck tells them apart.
    EXPECT_EQ(CardName(card::ScienceRoadBuilding), "Road building");
    EXPECT_EQ(CardName(card::RoadBuilding), "Road building");
}

// The gift is the smaller of 2 and the total of the hand. One card gives 1, one each of two kinds
// gives 2, and four of one kind also give 2, so the kinds do not matter.
TEST(CardRulesTest, AGiftIsTwoResourcesOrAllOfFewer) {
    struct TCase {
        TResourceCounts Hand;
        int Gift;
    };
    //                     -  gr br wd wl or pa cl co
    const TCase cases[] = {{{0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
                           {{0, 0, 0, 0, 0, 1, 0, 0, 0}, 1},
                           {{0, 0, 0, 0, 0, 0, 0, 0, 1}, 1},
                           {{0, 0, 0, 0, 0, 0, 1, 1, 0}, 2},
                           {{0, 4, 0, 0, 0, 0, 0, 0, 0}, 2}};
    for (const TCase& c : cases) {
        TPlayer giver;
        giver.Resources = c.Hand;
        EXPECT_EQ(GiftCount(giver), c.Gift);
    }
}

// Slots count from 0 over the cards as they were added, and a played card keeps its place. The
// Trade card therefore stays in slot 1 instead of moving up to 0.
TEST(CardRulesTest, ASlotNamesOnlyACardStillInTheHand) {
    TPlayer player;
    // The final 1 marks this card as played, so slot 0 exists but names no card.
    player.AddCard({dkScience, 6, 0, 1}, false);
    player.AddCard({dkTrade, 2, 0, 0}, false);
    EXPECT_EQ(CardInSlot(player, 0), std::nullopt);
    EXPECT_EQ(CardInSlot(player, 1), card::TradingPort);
    // Slot 2 is one past the last card and the next check uses a negative one. Both must give no
    // card instead of reading outside the list.
    EXPECT_EQ(CardInSlot(player, 2), std::nullopt);
    EXPECT_EQ(CardInSlot(player, -1), std::nullopt);
}

} // namespace
} // namespace kelvo
