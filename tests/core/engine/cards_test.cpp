// Cards on several programs: bought, received and chosen cards drawn by the host and held alike
// everywhere, the refusals of the buy and play commands, the effect of every card, stealing,
// discarding under the hand limit, and card messages that name no card in the hand.

#include "card_hub.h"

#include "engine/trade.h"
#include "support/resource_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::Anna;
using test::Bert;
using test::Cleo;
using test::Held;
using test::TCardHub;

//                                              -  gr br wd wl or pa cl co
constexpr TResourceCounts Poor{0, 1, 0, 0, 1, 0, 0, 0, 0};

// Compares whole lines, not fragments, so a changed full stop or article in a log text makes the
// caller fail. A match at any position counts, which means neither the order of the lines nor a
// duplicate is noticed.
bool Logged(const test::TRecordingUi& ui, const std::string& line) {
    return std::ranges::find(ui.Log, line) != ui.Log.end();
}
// Tells only that the sound was played at some time since the recording began. A test that must
// show silence calls this with an expected false, as the largest army test does.
bool Sounded(const test::TRecordingUi& ui, TEventSound sound) {
    return std::ranges::find(ui.Sounds, sound) != ui.Sounds.end();
}

// ---- Buying.

class BuyTest : public testing::TestWithParam<int> {};

// Runs once with Anna, whose program is the host, and once with Bert as a client. For Bert the
// turn has to be passed on first, because BuyCard refuses a player whose turn it is not.
TEST_P(BuyTest, TheHostDrawsTheCardAndEveryProgramHoldsTheSameOne) {
    TCardHub hub;
    const int buyer = GetParam();
    if (buyer != Anna) {
        hub[Anna].Turns.EndTurn();
        hub.Run();
    }
    // The front of the list is drawn first, so the purchase yields number 4, the Progress card.
    // The hand below holds two grain, one wool and one ore; the price of one each leaves a single
    // grain, which shows that exactly the cost is paid.
    hub.Deck(dkDevelopment, {4, 1, 5});
    hub.Hand(buyer, {0, 2, 0, 0, 1, 1, 0, 0, 0});
    // Puts the buyer's own copy past the dice without throwing any, so no throw can add to the
    // hand that was just set.
    hub.Game(buyer).SetMode(TBoardMode::EndOfTurn);
    hub.Step([&] { EXPECT_TRUE(hub.Cards(buyer).BuyCard().Accepted()); });

    for (int k = 0; k < hub.Count(); ++k) {
        const TPlayer& player = hub.Game(k).Player(buyer);
        EXPECT_EQ(player.CardCount, 1) << k;
        // The two numbers after the card are its Playable and Played marks. A card bought this
        // turn starts as 0, 0: still in the hand, but not yet to be played.
        EXPECT_EQ(player.Cards[0], Held(card::Progress, 0, 0)) << k;
        EXPECT_EQ(player.Resources, (TResourceCounts{0, 1, 0, 0, 0, 0, 0, 0, 0})) << k;
        EXPECT_TRUE(Sounded(hub.Ui(k), soBuyCard)) << k;
        // The buyer reads the name of his card while the others learn only the deck it came from.
        // The expected texts differ by program for that reason, although all the copies hold the
        // same card.
        EXPECT_TRUE(Logged(hub.Ui(k), k == buyer ? "You bought a Progress-card."
                                                 : player.GetPlayerName() + " bought a development-card"))
            << k;
    }
    // A drawn card goes to the bottom of the deck instead of leaving it: {4, 1, 5} becomes {1, 5,
    // 4}. Only the first three entries are compared, and only in the host's copy, where the draw
    // takes place.
    const TDeck& deck = hub.Game(Anna).Decks[dkDevelopment];
    EXPECT_EQ(std::vector<int>(deck.Cards.begin(), deck.Cards.begin() + 3), (std::vector<int>{1, 5, 4}));
    // The button goes off with the purchase and on again once the card has arrived; the others of
    // the end of the turn stay on throughout.
    constexpr int AfterTheDice = cbBuyCard | cbPlayCard | cbTrade | cbEndTurn;
    const std::vector<int>& masks = hub.Ui(buyer).ButtonMasks;
    // Must be an ASSERT: with fewer than three recorded masks, end() - 3 below would point before
    // the start of the vector.
    ASSERT_GE(masks.size(), 3u);
    EXPECT_EQ(std::vector<int>(masks.end() - 3, masks.end()),
              (std::vector<int>{AfterTheDice, AfterTheDice & ~cbBuyCard, AfterTheDice}));
}

INSTANTIATE_TEST_SUITE_P(HostAndClient, BuyTest, testing::Values(Anna, Bert));

// One purchase under a given set of rules. Card is the bare number within the Development deck,
// where 1 is Invention and 4 is Progress; the last four fields are the state expected on every
// copy after all the purchases.
struct TAcquiredCase {
    const char* Name;
    int Card; // of the Development deck
    bool PlayNow;
    bool Bonus;
    int ScoreBefore;
    // At most three, since the test stacks the deck with three copies of the card.
    int Buys;
    THandCard Expected; // the first card bought
    int InHand;
    int VictoryCards;
    int Score;
};

class AcquiredCardTest : public testing::TestWithParam<TAcquiredCase> {};

TEST_P(AcquiredCardTest, IsPlayableOrCountedAsTheRulesSay) {
    const TAcquiredCase& c = GetParam();
    TCardHub hub;
    // Rules and scores are written into every copy alike, because each program judges the arriving
    // card by its own game; a difference here would show up as unequal hands or scores later.
    hub.OnEveryCopy([&](TGame& g) {
        g.GameRules.PlayCardsImmediately = c.PlayNow;
        g.GameRules.BonusCardsImmediately = c.Bonus;
        // Fixes the winning score for the two victory card cases. From 11 points one more makes 12
        // and wins, so the card is playable at once; from 10 it would make only 11, so the card
        // has to wait.
        g.GameRules.MaxScore = 12;
        g.Player(Anna).SetScore(c.ScoreBefore);
    });
    // Three identical cards make the draw certain for the case with two purchases as well,
    // whatever happens to the order of the deck.
    hub.Deck(dkDevelopment, std::vector<std::uint8_t>(3, static_cast<std::uint8_t>(c.Card)));
    hub.Hand(Anna, test::RawMaterials(5));
    for (int buy = 0; buy < c.Buys; ++buy)
        hub.Step([&] { hub.Cards(Anna).BuyCard(); });
    for (int k = 0; k < hub.Count(); ++k) {
        const TPlayer& anna = hub.Game(k).Player(Anna);
        EXPECT_EQ(anna.Cards[0], c.Expected) << k;
        // CountCards(true) leaves out cards already played, whereas CardCount goes on counting
        // them. With bonus cards two are bought, both are marked as played at once, and the count
        // is 0 while VictoryCards and Score are 2.
        EXPECT_EQ(anna.CountCards(true), c.InHand) << k;
        EXPECT_EQ(anna.VictoryCards, c.VictoryCards) << k;
        EXPECT_EQ(anna.Score, c.Score) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AcquiredCardTest,
                         testing::Values(TAcquiredCase{"NewCardWaits", 1, false, false, 0, 1,
                                                       Held(card::Invention, 0, 0), 1, 0, 0},
                                         TAcquiredCase{"PlayableAtOnceByTheRules", 1, true, false, 0, 1,
                                                       Held(card::Invention, 1, 0), 1, 0, 0},
                                         TAcquiredCase{"WinningVictoryCardIsPlayable", 4, false, false, 11, 1,
                                                       Held(card::Progress, 1, 0), 1, 0, 11},
                                         TAcquiredCase{"OtherVictoryCardWaits", 4, false, false, 10, 1,
                                                       Held(card::Progress, 0, 0), 1, 0, 10},
                                         TAcquiredCase{"BonusCardsCountAtOnceAndNeverReachTheHand", 4, false,
                                                       true, 0, 2, Held(card::Progress, 0, 1), 0, 2, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

// One reason for the buy command to say no. CardsInHand and Hand serve twice, first to set up the
// state and then as the values that must still be found on every copy after the refusal.
struct TBuyRefusalCase {
    const char* Name;
    bool Veldrane;
    int CardsInHand;
    TResourceCounts Hand;
    const char* Text;
};

class BuyRefusalTest : public testing::TestWithParam<TBuyRefusalCase> {};

// The refusal must come from the player's own program: he sees exactly one message, hears the
// error sound, and neither cards nor resources change anywhere.
TEST_P(BuyRefusalTest, ShowsWhyAndSendsNothing) {
    const TBuyRefusalCase& c = GetParam();
    TCardHub hub(3, c.Veldrane);
    for (int i = 0; i < c.CardsInHand; ++i)
        hub.Give(Anna, card::Knight);
    hub.Hand(Anna, c.Hand);
    hub.Step([&] { EXPECT_FALSE(hub.Cards(Anna).BuyCard().Accepted()); });
    // Comparing the whole vector also proves that the message came only once and that no second
    // reason followed it.
    EXPECT_EQ(hub.Ui(Anna).Messages, std::vector<std::string>{c.Text});
    EXPECT_TRUE(Sounded(hub.Ui(Anna), soError));
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Anna).CardCount, c.CardsInHand) << k;
        EXPECT_EQ(hub.Game(k).Player(Anna).Resources, c.Hand) << k;
    }
}

// The first two cases hold exactly the price of a card, so that lack of resources cannot be what
// refuses them. The Poor hand has the grain and the wool but no ore, one resource short.
INSTANTIATE_TEST_SUITE_P(Cases, BuyRefusalTest,
                         testing::Values(TBuyRefusalCase{"Veldrane", true, 0, CostDevelopmentCard,
                                                         "In this game you cannot buy cards."},
                                         TBuyRefusalCase{"HandFull", false, 16, CostDevelopmentCard,
                                                         "You cannot have more than 16 cards."},
                                         TBuyRefusalCase{"Poor", false, 0, Poor, "You cannot afford that."}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Bert can pay, yet it is Anna's turn. Unlike the refusals above, this one is silent: the verdict
// is negative but no message appears, and the host's copy shows no card.
TEST(CardsTest, OnlyTheActivePlayerBuys) {
    TCardHub hub;
    hub.Hand(Bert, CostDevelopmentCard);
    hub.Step([&] { EXPECT_FALSE(hub.Cards(Bert).BuyCard().Accepted()); });
    EXPECT_TRUE(hub.Ui(Bert).Messages.empty());
    EXPECT_EQ(hub.Game(Anna).Player(Bert).CardCount, 0);
}

// ---- Playing.

struct TPlayRefusalCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within the table.
    const char* Name;
    int Player; // Anna's turn is on
    TCard Card;
    // Given to the card itself when it is dealt; false stands for a card acquired in the current
    // turn.
    bool Playable;
    bool DiceThrown;
    // Written to PlayedCardThisTurn on every copy after any throw, in place of really playing a
    // first card.
    bool PlayedAlready;
    TCardAction Action;
    const char* Text;
};

class PlayRefusalTest : public testing::TestWithParam<TPlayRefusalCase> {};

// Sets up one obstacle at a time, lets the card dialog answer with slot 0, and expects the command
// to refuse after the choice was made. The card must remain unplayed on every copy, also when the
// answer was to discard it.
TEST_P(PlayRefusalTest, ShowsWhyAndSendsNothing) {
    const TPlayRefusalCase& c = GetParam();
    TCardHub hub(3, true);
    hub.Give(c.Player, c.Card, c.Playable);
    if (c.DiceThrown)
        hub.ThrowFive();
    hub.OnEveryCopy([&](TGame& g) { g.Player(c.Player).PlayedCardThisTurn = c.PlayedAlready; }); // shared
    // Answers are queued before the command runs, because the recording user interface hands them
    // out while PlayCard is waiting for the dialog's result.
    hub.Ui(c.Player).CardAnswers.push_back({c.Action, 0});
    hub.Step([&] { EXPECT_FALSE(hub.Cards(c.Player).PlayCard().Accepted()); });
    EXPECT_EQ(hub.Ui(c.Player).Messages, std::vector<std::string>{c.Text});
    EXPECT_TRUE(Sounded(hub.Ui(c.Player), soError));
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub.Game(k).Player(c.Player).Cards[0].Played, 0) << k;
}

// Each row clears the other obstacles so that only the named one can refuse. Invention needs the
// dice thrown and Alchemist needs them not thrown, which is why Alchemist is used for the plain
// refusal outside one's turn: its own check passes and the check of the turn is reached.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayRefusalTest,
    testing::Values(TPlayRefusalCase{"BeforeTheDice", Anna, card::Invention, true, false, false,
                                     TCardAction::Play, "Throw the dice first."},
                    TPlayRefusalCase{"AlchemistAfterTheDice", Anna, card::Alchemist, true, true, false,
                                     TCardAction::Play, "Dice already thrown."},
                    TPlayRefusalCase{"CardOfThisTurn", Anna, card::Invention, false, true, false,
                                     TCardAction::Play, "You cannot play this card yet."},
                    TPlayRefusalCase{"SecondCardOfATurn", Anna, card::Invention, true, true, true,
                                     TCardAction::Play, "You already played a card this turn."},
                    // The card's own check comes first: outside his turn Bert has not thrown.
                    TPlayRefusalCase{"OutsideOnesTurnTheCardCheckFirst", Bert, card::Invention, true, false,
                                     false, TCardAction::Play, "Throw the dice first."},
                    TPlayRefusalCase{"OutsideOnesTurn", Bert, card::Alchemist, true, false, false,
                                     TCardAction::Play, "You can only play cards in your own turn."},
                    TPlayRefusalCase{"DiscardOutsideOnesTurn", Bert, card::Invention, true, false, false,
                                     TCardAction::Discard, "You can only discard cards in your own turn."}),
    [](const auto& info) { return std::string(info.param.Name); });

// Playing is public, in contrast to buying: all programs, the card player's included, log the same
// line with the card's name. The card keeps its slot and goes from Playable 1, Played 0 to 0, 1,
// so the numbers of later slots do not shift.
TEST(CardsTest, APlayedCardIsPublicAndMarkedEverywhere) {
    TCardHub hub;
    hub.Give(Anna, card::Constitution);
    hub.ThrowFive();
    hub.Ui(Anna).CardAnswers.push_back({TCardAction::Play, 0});
    hub.Step([&] { EXPECT_TRUE(hub.Cards(Anna).PlayCard().Accepted()); });
    const TCardRequest& dialog = hub.Ui(Anna).CardRequests.back();
    EXPECT_EQ(dialog.Caption, "Play card");
    EXPECT_EQ(dialog.Prompt, "Select the card you wish to play");
    // The player opened this dialog of his own accord and is not held to a choice. The dialogs of
    // the Spy and of the hand limit set Forced to true instead.
    EXPECT_FALSE(dialog.Forced);
    EXPECT_TRUE(hub.Game(Anna).Player(Anna).PlayedCardThisTurn);
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Anna).Cards[0], Held(card::Constitution, 0, 1)) << k;
        EXPECT_TRUE(Logged(hub.Ui(k), "Anna plays a Constitution-card")) << k;
        EXPECT_TRUE(Sounded(hub.Ui(k), soPlayCard)) << k;
    }
}

// No dice are thrown here, so a discard needs only the player's own turn and not the throw that
// most cards wait for. The card's name is kept from the others, who read just the deck, Politics.
TEST(CardsTest, ADiscardInOnesTurnIsLoggedWithTheDeckForOthers) {
    TCardHub hub(3, true);
    hub.Give(Anna, card::Spy);
    hub.Ui(Anna).CardAnswers.push_back({TCardAction::Discard, 0});
    hub.Step([&] { EXPECT_TRUE(hub.Cards(Anna).PlayCard().Accepted()); });
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Anna).Cards[0].Played, 1) << k;
        EXPECT_TRUE(
            Logged(hub.Ui(k), k == Anna ? "You discarded a Spy-card." : "Anna discarded a Politics-card"))
            << k;
    }
}

// ---- The effect of every card.

struct TEffectCase {
    TCard Card;
    int Points;          // VictoryCards and Score, on every program
    int Knights;         // KnightsPlayed, on every program
    // The bits are tested one by one below, so each row also proves that the other two flags stay
    // off: with 4 only MedicineActive may be true, as 4 & 1 and 4 & 2 are both 0.
    int Flags;           // 1 crane, 2 engineer, 4 medicine, on every program
    // The mode left after the card has been handled. It is EndOfTurn where no click on the board
    // is called for, or a mode of its own where the player must now pick a corner or a road.
    TBoardMode Prompt;   // on the card player's program
    int FreeRoads;       // on the card player's program
    int FreeUpgrades;    // on the card player's program
    // An empty text means that the card player's program has shown neither a question nor a
    // message.
    const char* Shown;   // the dialog caption or the message on the card player's program
    // An empty text skips the check; it does not demand that nothing else was logged.
    const char* LogLine; // besides the play itself, on every program
    // What every copy holds before the play so that the card's precondition is met.
    void (*Setup)(TGame& game) = nullptr;
    bool BeforeDice = false; // played in place of the throw
    int Asked = Nobody;      // another player whose own program the card asks for his choice
};

// A knight of the owner's slot 1 at a corner, inactive, on every copy.
void PlaceInactiveKnight(TGame& g, TPoint corner, int owner) {
    // The piece on the corner and the owner's record have to agree. KnightSlot counts from 1 while
    // the Knights array counts from 0, so slot 1 belongs to Knights[0].
    g.Corners[corner].Piece = cpKnight1;
    g.Corners[corner].Owner = static_cast<std::int8_t>(owner);
    g.Corners[corner].KnightSlot = 1;
    g.Player(owner).Knights[0].Placed = true;
}
void WithBertsKnight(TGame& g) {
    PlaceInactiveKnight(g, {7, 2}, Bert);
}
// Anna's knight at the end of Bert's road.
void WithAnnasKnightOnBertsRoad(TGame& g) {
    AddRoute(g.Routes, {6, 2}, {7, 2}, Bert, false);
    PlaceInactiveKnight(g, {7, 2}, Anna);
}
// Bert has no points in these tests, so 3 points make Anna the one player ahead of him, as the
// Wedding and the Master Trader need.
void WithAnnaAhead(TGame& g) {
    g.Player(Anna).SetScore(3);
}

class CardEffectTest : public testing::TestWithParam<TEffectCase> {};

// Bert, a client, plays every card, so each one travels through the host before it takes effect.
// Public results are compared on all programs; modes, free roads and upgrades belong to the card
// player's program alone and are read only there.
TEST_P(CardEffectTest, IsSharedEverywhereAndItsChoicesAreTheCardPlayersOnly) {
    const TEffectCase& c = GetParam();
    TCardHub hub;
    hub.Give(Bert, c.Card);
    if (c.Setup)
        hub.OnEveryCopy(c.Setup);
    hub[Anna].Turns.EndTurn();
    hub.Run();
    if (!c.BeforeDice)
        hub.ThrowFive();
    // Earlier steps may already have shown something, so the number of questions, messages and
    // card dialogs is noted per program just before the card is played. Comparing it afterwards
    // shows whether the card itself disturbed an onlooker.
    std::vector<std::size_t> asked;
    for (int k = 0; k < hub.Count(); ++k)
        asked.push_back(hub.Ui(k).Questions.size() + hub.Ui(k).Messages.size() +
                        hub.Ui(k).CardRequests.size());
    // Sends the card message directly instead of going through PlayCard, so no dialog for choosing
    // the card gets in the way and no check of the command applies.
    hub.Step([&] { hub.SendCard(Bert, csPlay, c.Card, 0); });

    for (int k = 0; k < hub.Count(); ++k) {
        const TPlayer& bert = hub.Game(k).Player(Bert);
        EXPECT_EQ(bert.VictoryCards, c.Points) << k;
        // Equals the points of the card alone because Bert starts with a score of 0.
        EXPECT_EQ(bert.Score, c.Points) << k;
        EXPECT_EQ(bert.KnightsPlayed, c.Knights) << k;
        EXPECT_EQ(bert.CraneActive, (c.Flags & 1) != 0) << k;
        EXPECT_EQ(bert.EngineerActive, (c.Flags & 2) != 0) << k;
        EXPECT_EQ(bert.MedicineActive, (c.Flags & 4) != 0) << k;
        EXPECT_TRUE(Logged(hub.Ui(k), "Bert plays a " + CardName(c.Card) + "-card")) << k;
        if (*c.LogLine != '\0') {
            EXPECT_TRUE(Logged(hub.Ui(k), c.LogLine)) << k;
        }
        // The card player, and a player whose own choice the card needs, may be prompted and may
        // change mode. Everybody else must still be waiting for his turn and have seen nothing
        // new.
        if (k == Bert || k == c.Asked)
            continue;
        EXPECT_EQ(hub.Game(k).Mode, TBoardMode::NotYourTurn) << k;
        EXPECT_EQ(hub.Ui(k).Questions.size() + hub.Ui(k).Messages.size() + hub.Ui(k).CardRequests.size(),
                  asked[static_cast<std::size_t>(k)])
            << k;
    }
    const TGame& own = hub.Game(Bert);
    EXPECT_EQ(own.Mode, c.Prompt);
    EXPECT_EQ(own.FreeRoadsLeft, c.FreeRoads);
    EXPECT_EQ(own.Player(Bert).FreeKnightUpgrades, c.FreeUpgrades);
    const test::TRecordingUi& ui = hub.Ui(Bert);
    // The last message takes precedence over the last question. Both lists go back to the start of
    // the test, so an empty expectation also requires that passing the turn and throwing the dice
    // showed Bert nothing.
    std::string shown;
    if (ui.Questions.size() > 0)
        shown = ui.Questions.back();
    if (ui.Messages.size() > 0)
        shown = ui.Messages.back();
    EXPECT_EQ(shown, c.Shown);
}

// Short names that keep the rows of the table below readable; End is the mode of a player who has
// thrown and may act freely.
constexpr TBoardMode End = TBoardMode::EndOfTurn;
constexpr TBoardMode Wait = TBoardMode::Wait;

// Rows with a Setup need something on the board or in another hand to work on. Wedding and
// Turncoat ask Anna, but only Turncoat makes Bert wait for her. Mining and Irrigation find no
// building of Bert's on their land and still log a receipt of 0.
INSTANTIATE_TEST_SUITE_P(
    EveryCard, CardEffectTest,
    testing::Values(
        TEffectCase{card::Invention, 0, 0, 0, End, 0, 0, "Gold", ""},
        TEffectCase{card::Monopoly, 0, 0, 0, End, 0, 0, "Monopoly", ""},
        TEffectCase{card::RoadBuilding, 0, 0, 0, End, 2, 0, "", ""},
        TEffectCase{card::Progress, 1, 0, 0, End, 0, 0, "", ""},
        TEffectCase{card::Knight, 0, 1, 0, TBoardMode::Robber, 0, 0, "", ""},
        TEffectCase{card::Bishop, 0, 0, 0, TBoardMode::Bishop, 0, 0, "", ""},
        TEffectCase{card::Diplomat, 0, 0, 0, TBoardMode::Diplomat, 0, 0, "", "",
                    [](TGame& g) { AddRoute(g.Routes, {6, 2}, {7, 2}, Cleo, false); }},
        TEffectCase{card::FieldMarshall, 0, 0, 0, End, 0, 0, "", "", WithBertsKnight},
        TEffectCase{card::Wedding, 0, 0, 0, End, 0, 0, "", "", WithAnnaAhead, false, Anna},
        TEffectCase{card::Intrigue, 0, 0, 0, TBoardMode::Intrigue, 0, 0, "", "", WithAnnasKnightOnBertsRoad},
        TEffectCase{card::Saboteur, 0, 0, 0, TBoardMode::Sabotage, 0, 0, "", "",
                    [](TGame& g) {
                        g.Corners[{6, 2}].Piece = cpCity;
                        g.Corners[{6, 2}].Owner = Cleo;
                    }},
        TEffectCase{card::Spy, 0, 0, 0, End, 0, 0, "", "",
                    [](TGame& g) { g.Player(Anna).AddCard(Held(card::Monopoly, 1, 0), true); }},
        TEffectCase{card::Turncoat, 0, 0, 0, Wait, 0, 0, "", "", WithAnnasKnightOnBertsRoad, false, Anna},
        TEffectCase{card::Constitution, 1, 0, 0, End, 0, 0, "", ""},
        TEffectCase{card::Trader, 0, 0, 0, End, 0, 0, "The Trader", ""},
        TEffectCase{card::TradingPort, 0, 0, 0, End, 0, 0, "Nobody has commodities to trade.", ""},
        TEffectCase{card::MerchantFleet, 0, 0, 0, End, 0, 0, "Merchant fleet", ""},
        TEffectCase{card::MasterTrader, 0, 0, 0, End, 0, 0, "Master Trader", "", WithAnnaAhead},
        TEffectCase{card::CommodityMonopoly, 0, 0, 0, End, 0, 0, "Monopoly", ""},
        TEffectCase{card::RawMaterialsMonopoly, 0, 0, 0, End, 0, 0, "Monopoly", ""},
        // Sent without its command, which throws the chosen dice, the card leaves its player to throw.
        TEffectCase{card::Alchemist, 0, 0, 0, TBoardMode::ThrowDiceOrPlayCard, 0, 0, "", "", nullptr, true},
        TEffectCase{card::ConstructionCrane, 0, 0, 1, End, 0, 0, "", ""},
        TEffectCase{card::Mining, 0, 0, 0, End, 0, 0, "", "Bert receives 0 ore"},
        TEffectCase{card::Irrigation, 0, 0, 0, End, 0, 0, "", "Bert receives 0 grain"},
        TEffectCase{card::PrintingPress, 1, 0, 0, End, 0, 0, "", ""},
        TEffectCase{card::Inventor, 0, 0, 0, TBoardMode::FirstSwap, 0, 0, "", ""},
        TEffectCase{card::Engineer, 0, 0, 2, End, 0, 0, "", ""},
        TEffectCase{card::Medicine, 0, 0, 4, End, 0, 0, "", ""},
        TEffectCase{card::Blacksmith, 0, 0, 0, End, 0, 2, "", "", WithBertsKnight},
        TEffectCase{card::ScienceRoadBuilding, 0, 0, 0, End, 2, 0, "", ""}),
    [](const auto& info) {
        // The deck number keeps two cards of the same name in different decks apart, since test
        // names must be unique. Everything but letters and digits is then removed, so the space in
        // "Master Trader" goes.
        std::string name = CardName(info.param.Card) + std::to_string(info.param.Card.Deck);
        // The cast matters because isalnum is undefined for a negative char, which a plain char
        // can be on some platforms.
        std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
        return name;
    });

// ---- Effects that move resources and cards.

struct TMonopolyCase {
    TCard Card;
    // A single unit marks the kind that is claimed; it is not the amount taken.
    TResourceCounts Chosen;
    TResourceCounts BertsHand, CleosHand;
    TResourceCounts Annas, Berts, Cleos; // afterwards
};

class MonopolyTest : public testing::TestWithParam<TMonopolyCase> {};

// The cap depends on the card. Against 5 wool with Bert and 1 with Cleo, Monopoly takes all 6; the
// raw materials card takes at most 2 from each, 2 + 1 = 3, leaving Bert 3. The commodity card
// takes 1 of Bert's 3 paper and nothing from Cleo, who has none.
TEST_P(MonopolyTest, TakesFromEveryOtherPlayerUpToTheCap) {
    const TMonopolyCase& c = GetParam();
    TCardHub hub;
    hub.Give(Anna, c.Card);
    hub.Hand(Bert, c.BertsHand);
    hub.Hand(Cleo, c.CleosHand);
    hub.ThrowFive();
    // Has to be queued before the card is sent, because the question comes up while the message is
    // being handled.
    hub.Ui(Anna).ResourceAnswers.push_back(c.Chosen);
    hub.Step([&] { hub.SendCard(Anna, csPlay, c.Card, 0); });
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Anna).Resources, c.Annas) << k;
        EXPECT_EQ(hub.Game(k).Player(Bert).Resources, c.Berts) << k;
        EXPECT_EQ(hub.Game(k).Player(Cleo).Resources, c.Cleos) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MonopolyTest,
                         testing::Values(
                             // -  gr br wd wl or pa cl co
                             TMonopolyCase{card::Monopoly,
                                           {0, 0, 0, 0, 1, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 5, 1, 0, 0, 0},
                                           {0, 0, 0, 0, 1, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 6, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 1, 0, 0, 0},
                                           {}},
                             TMonopolyCase{card::RawMaterialsMonopoly,
                                           {0, 0, 0, 0, 1, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 5, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 1, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 3, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 3, 0, 0, 0, 0},
                                           {}},
                             TMonopolyCase{card::CommodityMonopoly,
                                           {0, 0, 0, 0, 0, 0, 1, 0, 0},
                                           {0, 0, 0, 0, 0, 0, 3, 0, 0},
                                           {},
                                           {0, 0, 0, 0, 0, 0, 1, 0, 0},
                                           {0, 0, 0, 0, 0, 0, 2, 0, 0},
                                           {}}));

TEST(CardsTest, WeddingGuestsWithMorePointsGiveWhatTheyCanUpToTwo) {
    TCardHub hub;
    hub.Give(Anna, card::Wedding);
    // Anna has 0 points, so both guests are ahead of her and both must give. The scores are set on
    // every copy because each guest's own program takes part in the card.
    hub.OnEveryCopy([](TGame& g) {
        g.Player(Bert).SetScore(3);
        g.Player(Cleo).SetScore(2);
    });
    // Bert owns only one ore and gives that one; Cleo owns four grain and gives two. Anna
    // therefore ends with two grain and one ore, which covers both the limit of two and the guest
    // who cannot reach it.
    hub.Hand(Bert, {0, 0, 0, 0, 0, 1, 0, 0, 0});
    hub.Hand(Cleo, {0, 4, 0, 0, 0, 0, 0, 0, 0});
    hub.ThrowFive();
    hub.Ui(Bert).ResourceAnswers.push_back({0, 0, 0, 0, 0, 1, 0, 0, 0});
    hub.Ui(Cleo).ResourceAnswers.push_back({0, 2, 0, 0, 0, 0, 0, 0, 0});
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::Wedding, 0); });
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub.Game(k).Player(Anna).Resources, (TResourceCounts{0, 2, 0, 0, 0, 1, 0, 0, 0})) << k;
    // The choice is made on each guest's own program and is asked exactly once. Anna, who played
    // the card, is asked nothing.
    for (int guest : {Bert, Cleo}) {
        EXPECT_EQ(hub.Ui(guest).Questions, std::vector<std::string>{"Wedding present"}) << guest;
        EXPECT_TRUE(Sounded(hub.Ui(guest), soDiscardResources)) << guest;
    }
    EXPECT_TRUE(hub.Ui(Anna).Questions.empty());
}

TEST(CardsTest, TheMasterTraderStealsTwoOfTheChosenRichersResources) {
    TCardHub hub;
    hub.Give(Anna, card::MasterTrader);
    // Two players ahead of Anna make a choice of victim necessary; with only one, the queued
    // answer would not show that the choice is respected.
    hub.OnEveryCopy([](TGame& g) {
        g.Player(Bert).SetScore(1);
        g.Player(Cleo).SetScore(1);
    });
    hub.Hand(Cleo, {0, 0, 0, 0, 0, 5, 0, 0, 0});
    hub.ThrowFive();
    // The card asks twice, first for the victim and then for the resources, and each kind of
    // answer has its own queue. Cleo's five ore become three and Anna holds the other two.
    hub.Ui(Anna).VictimAnswers.push_back(Cleo);
    hub.Ui(Anna).ResourceAnswers.push_back({0, 0, 0, 0, 0, 2, 0, 0, 0});
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::MasterTrader, 0); });
    EXPECT_EQ(hub.Ui(Anna).Questions.back(), "Master Trader");
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Anna).Resources[rkOre], 2) << k;
        EXPECT_EQ(hub.Game(k).Player(Cleo).Resources[rkOre], 3) << k;
    }
}

TEST(CardsTest, TheSpyStealsACardThatItsThiefMayPlayAtOnce) {
    TCardHub hub;
    hub.Give(Anna, card::Spy);
    hub.Give(Bert, card::Knight);
    // Dealt as not playable, so that the mark found later in Anna's hand can only come from the
    // theft.
    hub.Give(Bert, card::Monopoly, false);
    hub.OnEveryCopy([](TGame& g) { g.Player(Bert).Cards[0].Played = 1; });
    hub.ThrowFive();
    // The slot counts in Bert's hand including his spent Knight, so the Monopoly is slot 1. Play
    // here means the dialog's confirming button, which is captioned "Steal".
    hub.Ui(Anna).CardAnswers.push_back({TCardAction::Play, 1});
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::Spy, 0); });
    const TCardRequest& dialog = hub.Ui(Anna).CardRequests.back();
    EXPECT_EQ(dialog.Caption, "Spy");
    EXPECT_EQ(dialog.Prompt, "Select a card to steal from Bert");
    EXPECT_EQ(dialog.PlayCaption, "Steal");
    EXPECT_TRUE(dialog.Forced);
    // Compares addresses: the dialog refers to the victim in the thief's own game and not to a
    // copy of him.
    EXPECT_EQ(dialog.Owner, &hub.Game(Anna).Player(Bert));
    // Slot 1 because the spent Spy still occupies slot 0. Bert could not yet play this card, but
    // Anna may do so at once.
    EXPECT_EQ(hub.Game(Anna).Player(Anna).Cards[1], Held(card::Monopoly, 1, 0));
    for (int k = 0; k < hub.Count(); ++k) {
        // The victim's card is marked as played rather than taken out, so his slot numbers stay
        // the same on every copy.
        EXPECT_EQ(hub.Game(k).Player(Bert).Cards[1].Played, 1) << k;
        EXPECT_EQ(hub.Game(k).Player(Anna).CountCards(true), 1) << k;
        // Thief and victim know which card changed hands; Cleo, who is not involved, reads only
        // the deck's name.
        EXPECT_TRUE(Logged(hub.Ui(k), k == Cleo ? "Anna steals a Development-card from Bert"
                                                : "Anna steals a Monopoly-card from Bert"))
            << k;
    }
}

TEST(CardsTest, TheTraderAndTheInventionSendTheirChoices) {
    TCardHub hub;
    hub.Give(Anna, card::Trader);
    hub.Give(Anna, card::Invention);
    // Without this rule the second card of the turn would be refused. The Trader keeps slot 0
    // after it has been played, so the Invention is still sent as slot 1.
    hub.OnEveryCopy([](TGame& g) { g.GameRules.PlayMoreCards = true; });
    hub.ThrowFive();
    // Taken in the order of the questions: one ore names the Trader's resource, and two grain are
    // what the Invention brings.
    hub.Ui(Anna).ResourceAnswers = {{0, 0, 0, 0, 0, 1, 0, 0, 0}, {0, 2, 0, 0, 0, 0, 0, 0, 0}};
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::Trader, 0); });
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::Invention, 1); });
    for (int k = 0; k < hub.Count(); ++k) {
        const TPlayer& anna = hub.Game(k).Player(Anna);
        EXPECT_TRUE(anna.OwnsTrader) << k;
        EXPECT_EQ(anna.TraderResource, rkOre) << k;
        EXPECT_EQ(anna.Resources[rkGrain], 2) << k;
    }
}

// The chosen kind, cloth, is recorded on Anna's program alone. The other copies deliberately lack
// the flag, so code that runs on another program must not rely on it.
TEST(CardsTest, TheMerchantFleetIsAFlagOfTheCardPlayersProgramOnly) {
    TCardHub hub;
    hub.Give(Anna, card::MerchantFleet);
    hub.ThrowFive();
    hub.Ui(Anna).ResourceAnswers.push_back({0, 0, 0, 0, 0, 0, 0, 1, 0});
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::MerchantFleet, 0); });
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub.Game(k).Player(Anna).MerchantFleet[rkCloth], k == Anna) << k;
}

// The host hears that a Merchant fleet is in play but not its kind, and still takes the exchange
// of a client at its ratio.
TEST(CardsTest, AClientsExchangeAtItsMerchantFleetIsTakenEverywhere) {
    TCardHub hub;
    hub.Step([&] { hub[Anna].Turns.EndTurn(); });
    hub.Give(Bert, card::MerchantFleet);
    hub.ThrowFive();
    // Set after the throw, so that the hand is exactly two wool whatever the dice paid out. At the
    // fleet's ratio this buys one ore and leaves nothing over.
    hub.Hand(Bert, {0, 0, 0, 0, 2, 0, 0, 0, 0});
    hub.Ui(Bert).ResourceAnswers.push_back({0, 0, 0, 0, 1, 0, 0, 0, 0});
    hub.Step([&] { hub.SendCard(Bert, csPlay, card::MerchantFleet, 0); });
    // Built only after the fleet has been played, and from Bert's copy, because that is the one
    // that knows the chosen kind. Made earlier, the list of items could not contain the fleet's
    // ratio.
    TBankExchange bank(hub[Bert].Session, BankItems(hub.Game(Bert), Bert));
    // Confirm takes positions counted from the first raw material and not resource numbers, hence
    // the subtraction on both sides.
    hub.Step([&] { EXPECT_TRUE(bank.Confirm(rkWool - FirstRawMaterial, rkOre - FirstRawMaterial)); });
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub.Game(k).Player(Bert).Resources, (TResourceCounts{0, 0, 0, 0, 0, 1, 0, 0, 0})) << k;
}

// Knights played before Anna plays one more. AnnaHolds is the expected result; Bert is expected to
// keep the title only if he held it and Anna did not win it.
struct TArmyCase {
    const char* Name;
    int AnnasBefore;
    int BertsBefore;
    bool BertHolds;
    bool AnnaHolds; // afterwards
};

class LargestArmyTest : public testing::TestWithParam<TArmyCase> {};

// The new count must exceed both 2 and every rival's count. From 2 to 3 against 0 takes the title
// and from 1 to 2 does not; 3 against 3 is a tie and leaves it with Bert, while 4 against 3 takes
// it from him.
TEST_P(LargestArmyTest, MovesOnlyToMoreKnightsThanAnybodyElseAndThanTwo) {
    const TArmyCase& c = GetParam();
    TCardHub hub;
    hub.Give(Anna, card::Knight);
    hub.OnEveryCopy([&](TGame& g) {
        g.Player(Anna).KnightsPlayed = c.AnnasBefore;
        g.Player(Bert).KnightsPlayed = c.BertsBefore;
        // The setter brings the two points of the title along: in the tie case nothing else gives
        // Bert the 2 points that are expected of him afterwards.
        g.Player(Bert).SetHasLargestArmy(c.BertHolds);
    });
    hub.ThrowFive();
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::Knight, 0); });
    for (int k = 0; k < hub.Count(); ++k) {
        const TPlayer& anna = hub.Game(k).Player(Anna);
        const TPlayer& bert = hub.Game(k).Player(Bert);
        EXPECT_EQ(anna.KnightsPlayed, c.AnnasBefore + 1) << k;
        EXPECT_EQ(anna.HasLargestArmy, c.AnnaHolds) << k;
        EXPECT_EQ(anna.Score, c.AnnaHolds ? 2 : 0) << k;
        EXPECT_EQ(bert.HasLargestArmy, c.BertHolds && !c.AnnaHolds) << k;
        EXPECT_EQ(bert.Score, c.BertHolds && !c.AnnaHolds ? 2 : 0) << k;
        // The sound marks a change of holder, so it must be heard on all programs or on none; a
        // tie stays silent.
        EXPECT_EQ(Sounded(hub.Ui(k), soLargestArmy), c.AnnaHolds) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LargestArmyTest,
                         testing::Values(TArmyCase{"ThirdKnightTakesIt", 2, 0, false, true},
                                         TArmyCase{"SecondKnightDoesNot", 1, 0, false, false},
                                         TArmyCase{"ATieLeavesIt", 2, 3, true, false},
                                         TArmyCase{"MoreKnightsTakeIt", 3, 3, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Anna's buildings touch two mountains, and the expected gain is 4 ore, 2 for each. The only
// plains belong to Bert's city, so Irrigation brings Anna no grain.
TEST(CardsTest, MiningCountsEveryMountainOnceAndIrrigationThePlains) {
    TCardHub hub;
    hub.Give(Anna, card::Mining);
    hub.Give(Anna, card::Irrigation);
    hub.OnEveryCopy([](TGame& g) {
        g.GameRules.PlayMoreCards = true;
        g.Tiles[{2, 2}].Kind = tkMountains;
        g.Tiles[{5, 5}].Kind = tkMountains;
        g.Tiles[{7, 7}].Kind = tkPlains;
        const auto mountain = TileCorners({2, 2});
        // Two settlements on the same mountain check that it is not counted a second time for the
        // second building.
        for (const TPoint corner : {mountain[0], mountain[3]})
            g.Corners[corner] = {.Piece = cpSettlement, .Owner = Anna};
        g.Corners[TileCorners({5, 5})[1]] = {.Piece = cpCity, .Owner = Anna};
        g.Corners[TileCorners({7, 7})[2]] = {.Piece = cpCity, .Owner = Bert};
    });
    hub.ThrowFive();
    // Read after the throw, as the corners now hold buildings that the dice may pay out for; only
    // the gain from the cards is to be measured.
    const TResourceCounts before = hub.Game(Anna).Player(Anna).Resources;
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::Mining, 0); });
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::Irrigation, 1); });
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Anna).Resources[rkOre], before[rkOre] + 4) << k;
        EXPECT_EQ(hub.Game(k).Player(Anna).Resources[rkGrain], before[rkGrain]) << k;
        EXPECT_TRUE(Logged(hub.Ui(k), "Anna receives 4 ore")) << k;
    }
}

TEST(CardsTest, TheFieldMarshallActivatesTheCardPlayersKnightsOnly) {
    TCardHub hub;
    hub.Give(Anna, card::FieldMarshall);
    // Replaces the whole corner, so fields that are not named return to their defaults, and marks
    // the matching knight record as placed. The slot is given counting from 1.
    const auto put = [](TGame& g, TPoint corner, int owner, int slot) {
        g.Corners[corner] = {.Piece = cpKnight2,
                             .Owner = static_cast<std::int8_t>(owner),
                             .KnightSlot = static_cast<std::uint8_t>(slot)};
        g.Player(owner).Knights[static_cast<std::size_t>(slot - 1)].Placed = true;
    };
    constexpr TPoint AnnasKnight{4, 4};
    // This local point hides the function of the same name within the test.
    constexpr TPoint WithBertsKnight{8, 4};
    hub.OnEveryCopy([&](TGame& g) {
        put(g, AnnasKnight, Anna, 3);
        put(g, WithBertsKnight, Bert, 4);
    });
    hub.ThrowFive();
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::FieldMarshall, 0); });
    for (int k = 0; k < hub.Count(); ++k) {
        const TGame& g = hub.Game(k);
        // Activation shows in two places that must agree, the piece on the corner and the knight's
        // record. Slot 3 is Knights[2] and Bert's slot 4 is Knights[3]; the knight also counts as
        // used for this turn.
        EXPECT_EQ(g.Corners[AnnasKnight].Piece, cpKnight2Active) << k;
        EXPECT_TRUE(g.Player(Anna).Knights[2].Active) << k;
        EXPECT_TRUE(g.Player(Anna).Knights[2].UsedThisTurn) << k;
        EXPECT_EQ(g.Corners[WithBertsKnight].Piece, cpKnight2) << k;
        EXPECT_FALSE(g.Player(Bert).Knights[3].Active) << k;
    }
}

TEST(CardsTest, TheAlchemistsDiceAreThrownOnceAndNoOtherThrowFollows) {
    TCardHub hub;
    hub[Anna].Turns.EndTurn();
    hub.Run();
    hub.Give(Bert, card::Alchemist);
    hub.Ui(Bert).CardAnswers.push_back({TCardAction::Play, 0});
    hub.Ui(Bert).DiceAnswers.push_back({5, 6});
    // Called without Step on purpose: the card is on its way but has not been delivered, and that
    // interval is what the next checks are about.
    EXPECT_TRUE(hub.Cards(Bert).PlayCard().Accepted());
    // Before the card has come back from the host the dice are already out of reach.
    EXPECT_EQ(hub.Game(Bert).ButtonMask, 0);
    // A copy of the host's generator foretells the event die without using up a number. It must be
    // taken before Run, since the host's own draw moves the original on.
    TRandom hostGenerator = hub[Anna].Random;
    const int eventDie = hostGenerator.Uniform(6) + 1;
    // This throw falls between sending the card and its return. It must come to nothing, or there
    // would be two entries in Dice instead of one.
    hub[Bert].Turns.ThrowDice();
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Ui(k).Dice.size(), 1u) << k;
        // The chosen dice stand; the event die is the host's.
        EXPECT_EQ(hub.Game(k).LastDice, (TDiceThrow{Bert, 5, 6, eventDie})) << k;
        // The mark has to be cleared after the throw, or chosen dice could carry over into a later
        // one.
        EXPECT_FALSE(hub.Game(k).DiceChosen) << k;
    }
    hub[Bert].Turns.ThrowDice();
    hub.Run();
    EXPECT_EQ(hub.Ui(Anna).Dice.size(), 1u);
}

// A host that referees passes a client's play back before the client's copy shows it: until then
// the copies stay equal, and the client holds back a second card of the same turn itself.
TEST(CardsTest, AClientsPlayChangesItsCopyOnlyWhenTheRefereeingHostPassesItBack) {
    TCardHub hub(3, true);
    hub.HostFirst();
    hub[Anna].Turns.EndTurn();
    hub.Run();
    hub.ThrowFive();
    hub.Give(Bert, card::MerchantFleet);
    hub.Give(Bert, card::MerchantFleet);
    // Two dialog answers are ready, one for each Merchant fleet. The second is used although that
    // play is refused, because the choice comes before the check.
    hub.Ui(Bert).CardAnswers.push_back({TCardAction::Play, 0});
    hub.Ui(Bert).CardAnswers.push_back({TCardAction::Play, 1});
    EXPECT_TRUE(hub.Cards(Bert).PlayCard().Accepted());
    EXPECT_TRUE(hub.CopiesEqual());
    // No Run has taken place since the first play, so Bert's copy does not yet show it. The
    // refusal must therefore come from what his program remembers of the card it sent.
    const TVerdict second = hub.Cards(Bert).PlayCard();
    EXPECT_EQ(second.Message, AlreadyPlayedCard);
    // One waiting message means that the refused second card never left Bert's program.
    ASSERT_EQ(hub.Waiting(Bert, Anna).size(), 1u);
    hub.Run();
    EXPECT_TRUE(hub.CopiesEqual());
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_TRUE(hub.Game(k).Player(Bert).PlayedCardThisTurn) << k;
}

// ---- Cards that arrive without a purchase.

struct TProgressDealCase {
    int Red;
    bool Dealt;
};

class ProgressDealTest : public testing::TestWithParam<TProgressDealCase> {};

// Bert's city level of 1 for paper entitles him to a Science card on a red die of 2 but not of 3.
// The dice are submitted rather than thrown, so that the red die is certain.
TEST_P(ProgressDealTest, TheHostDrawsForTheEventDieAndTheCardArrivesEverywhere) {
    const TProgressDealCase& c = GetParam();
    TCardHub hub(3, true);
    hub.OnEveryCopy([](TGame& g) { g.Player(Bert).SetCityLevel(rkPaper, 1); });
    hub.Deck(dkScience, {6, 1});
    hub.Step([&] { hub[Anna].Turns.SubmitDice(1, c.Red, 1); });
    for (int k = 0; k < hub.Count(); ++k) {
        const TPlayer& bert = hub.Game(k).Player(Bert);
        EXPECT_EQ(bert.CardCount, c.Dealt ? 1 : 0) << k;
        // Without a deal there is no first card to look at, and the unchanged count is all that
        // has to hold.
        if (!c.Dealt)
            continue;
        EXPECT_EQ(bert.Cards[0].Number, card::Inventor.Number) << k;
        EXPECT_TRUE(
            Logged(hub.Ui(k), k == Bert ? "You received a Inventor-card." : "Bert received a Science-card"))
            << k;
        // Only the receiver hears this sound, unlike a purchase, which is heard on all programs.
        EXPECT_EQ(Sounded(hub.Ui(k), soBuyCard), k == Bert) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressDealTest,
                         testing::Values(TProgressDealCase{2, true}, TProgressDealCase{3, false}));

// Bert names the deck and sends CardToBeDrawn in place of a card number; the host puts in the
// number it draws. The front of the list is 4, so the Master Trader arrives, named to Bert and
// only by its deck to the others.
TEST(CardsTest, ASaviourChoosesTheDeckAndTheHostDrawsTheCard) {
    TCardHub hub(3, true);
    hub.Deck(dkTrade, {4, 2});
    hub.Step([&] { hub.SendCard(Bert, csSaviourChoice, {dkTrade, CardToBeDrawn}, 0); });
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Bert).Cards[0].Number, card::MasterTrader.Number) << k;
        EXPECT_TRUE(Logged(hub.Ui(k), k == Bert ? "You got a Master Trader-card." : "Bert got a Trade-card"))
            << k;
        EXPECT_TRUE(Sounded(hub.Ui(k), soBuyCard)) << k;
    }
}

// The request cannot be met, so the host drops the whole message: it writes the reason to its log,
// shows no dialog, and passes on nothing that could alter a hand.
TEST(CardsTest, AnEmptyDeckDealsNoCardAtAll) {
    TCardHub hub(3, true);
    hub.Deck(dkTrade, {});
    hub.Step([&] { hub.SendCard(Bert, csSaviourChoice, {dkTrade, CardToBeDrawn}, 0); });
    EXPECT_TRUE(hub.Ui(Anna).Messages.empty());
    EXPECT_EQ(hub.Ui(Anna).Log.back(), "Message 900 from 127.0.0.2 dropped: The Trade deck holds no cards.");
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub.Game(k).Player(Bert).CardCount, 0) << k;
}

TEST(CardsTest, TheTestAidsAnnounceTheCheatOnceAndDealTheCards) {
    TCardHub hub;
    hub.Game(Anna).TestAids = true; // the host runs with them too
    // Bert asks for one named card and Cleo for one of every kind. Each of them announces himself
    // once, which makes two chat lines in all, however many cards Cleo receives.
    hub.Step([&] { hub.Cards(Bert).ReceiveCard(dkPolitics, card::Spy.Number); });
    hub.Step([&] { hub.Cards(Cleo).ReceiveAllCards(); });
    for (int k = 0; k < hub.Count(); ++k) {
        const std::vector<test::TRecordingUi::TChatLine>& lines = hub.Ui(k).ChatLines;
        ASSERT_EQ(lines.size(), 2u) << k;
        EXPECT_EQ(lines[0].Text, "I am cheating !") << k;
        EXPECT_EQ(lines[1].SenderName, TCardHub::Address(Cleo) + ": ") << k;
        EXPECT_EQ(hub.Game(k).Player(Bert).CardCount, 1) << k;
        EXPECT_EQ(hub.Game(k).Player(Bert).Cards[0].Number, card::Spy.Number) << k;
        const TPlayer& cleo = hub.Game(k).Player(Cleo);
        // An ASSERT, because the loop below reads one slot for each kind and depends on the hand
        // being that long.
        ASSERT_EQ(cleo.CardCount, static_cast<int>(CardKinds.size())) << k;
        for (std::size_t i = 0; i < CardKinds.size(); ++i)
            EXPECT_EQ(CardInSlot(cleo, static_cast<int>(i)), CardKinds[i].Card) << k << " slot " << i;
    }
}

// The same request as above, but the host's TestAids are left off. The host's setting decides, so
// the asking client gets no card even in its own copy.
TEST(CardsTest, AHostWithoutTheTestAidsRefusesACardReceivedFromThem) {
    TCardHub hub;
    hub.Step([&] { hub.Cards(Bert).ReceiveCard(dkPolitics, card::Spy.Number); });
    EXPECT_EQ(hub.Ui(Anna).Log.back(), "Message 900 from 127.0.0.2 dropped: only the host deals cards.");
    for (int k = 0; k < hub.Count(); ++k)
        EXPECT_EQ(hub.Game(k).Player(Bert).CardCount, 0) << k;
}

// ---- The hand limit.

TEST(CardsTest, OverTheHandLimitEveryoneButTheThrowerDiscardsOneCard) {
    TCardHub hub(3, true);
    // With a limit of two, Anna and Bert are each one card over and Cleo is under. Anna throws and
    // is exempt, so Bert alone must be asked.
    hub.OnEveryCopy([](TGame& g) { g.GameRules.MaxCardsInHand = 2; });
    for (int seat : {Anna, Bert})
        for (TCard card : {card::Spy, card::Bishop, card::Saboteur})
            hub.Give(seat, card);
    hub.Give(Cleo, card::Spy);
    // Play is again the confirming button, here captioned "Discard"; slot 1 is the Bishop. It is
    // queued ahead of the throw because the throw is what sets off the check of the hands.
    hub.Ui(Bert).CardAnswers.push_back({TCardAction::Play, 1});
    hub.ThrowFive();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_TRUE(hub.Ui(Anna).CardRequests.empty());
    EXPECT_TRUE(hub.Ui(Cleo).CardRequests.empty());
    ASSERT_EQ(hub.Ui(Bert).CardRequests.size(), 1u);
    const TCardRequest& dialog = hub.Ui(Bert).CardRequests[0];
    EXPECT_EQ(dialog.Caption, "Discard development card");
    EXPECT_EQ(dialog.Prompt, "You have too many developmentcards; select one to discard.");
    EXPECT_EQ(dialog.PlayCaption, "Discard");
    EXPECT_TRUE(dialog.Forced);
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Bert).Cards[1].Played, 1) << k;
        // One discard brings three cards down to the limit of two, while the Bishop stays in its
        // slot, marked as played.
        EXPECT_EQ(hub.Game(k).Player(Bert).CountCards(true), 2) << k;
        EXPECT_TRUE(
            Logged(hub.Ui(k), k == Bert ? "You discarded a Bishop-card." : "Bert discarded a Politics-card"))
            << k;
    }
}

// ---- Messages that name no card in the hand.

struct TSlotCase {
    const char* Name;
    std::uint8_t SubAction;
    TCard Card;
    int Slot;
    // The player to steal from; Nobody for actions that concern only the sender.
    int Other;
    const char* Shown; // on the host
};

class SlotCheckTest : public testing::TestWithParam<TSlotCase> {};

// Bert's hand is a spent Invention in slot 0 and a playable Monopoly in slot 1. The bad message
// goes straight to the host, which must log the reason without showing a message and leave the
// Monopoly and all hand sizes as they were.
TEST_P(SlotCheckTest, IsRefusedByTheHostAndChangesNothing) {
    const TSlotCase& c = GetParam();
    TCardHub hub;
    hub.Give(Bert, card::Invention);
    hub.Give(Bert, card::Monopoly);
    hub.OnEveryCopy([](TGame& g) { g.Player(Bert).Cards[0].Played = 1; });
    hub.Step([&] { hub.SendCard(Bert, c.SubAction, c.Card, c.Slot, c.Other); });
    EXPECT_TRUE(hub.Ui(Anna).Messages.empty());
    EXPECT_EQ(hub.Ui(Anna).Log.back(), "Message 900 from 127.0.0.2 dropped: " + std::string(c.Shown));
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Bert).Cards[1], Held(card::Monopoly, 1, 0)) << k;
        EXPECT_EQ(hub.Game(k).Player(Bert).CardCount, 2) << k;
        EXPECT_EQ(hub.Game(k).Player(Cleo).CardCount, 0) << k;
    }
}

constexpr char NotInBertsHand[] = "Sync Error; there is no such card in the hand of Bert.";

// A card must match in three ways: the slot lies within the hand, it is not yet played, and it
// holds the card that is named. Slot 127 is the last one that a full hand of 128 would use, far
// beyond Bert's two cards.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlotCheckTest,
    testing::Values(TSlotCase{"PlayAPlayedCard", csPlay, card::Invention, 0, Nobody, NotInBertsHand},
                    TSlotCase{"PlayPastTheHand", csPlay, card::Monopoly, 5, Nobody, NotInBertsHand},
                    TSlotCase{"PlayAnotherCard", csPlay, card::Knight, 1, Nobody, NotInBertsHand},
                    TSlotCase{"DiscardPastTheHand", csDiscard, card::Monopoly, 127, Nobody, NotInBertsHand},
                    TSlotCase{"StealFromAnEmptyHand", csSteal, card::Monopoly, 0, Cleo,
                              "Sync Error; there is no such card in the hand of Cleo."},
                    TSlotCase{"StealFromNobody", csSteal, card::Monopoly, 1, Nobody, SyncErrorUnknownPlayer},
                    TSlotCase{"StealFromOneself", csSteal, card::Monopoly, 1, Bert, SyncErrorUnknownPlayer},
                    TSlotCase{"BuyAScienceCard",
                              csBuy,
                              {dkScience, 0},
                              0,
                              Nobody,
                              "Sync Error; no card is drawn from the Science deck."}),
    [](const auto& info) { return std::string(info.param.Name); });

// A thief whose hand is full is refused before anything changes: the victim keeps the card on every
// copy, and a full hand draws no card from the host's deck either.
TEST(CardsTest, AFullHandTakesNoCardAndTheVictimKeepsHis) {
    TCardHub hub;
    hub.Give(Cleo, card::Monopoly);
    // Fills the hand to its absolute limit, which is far above the 16 cards at which the buy
    // command refuses. That is why both attempts below are sent as messages.
    for (int k = 0; k < MaxHandCards; ++k)
        hub.Give(Anna, card::Knight);
    hub.Deck(dkDevelopment, {static_cast<std::uint8_t>(card::Invention.Number)});
    hub.Step([&] { hub.SendCard(Anna, csSteal, card::Monopoly, 0, Cleo); });
    hub.Step([&] { hub.SendCard(Anna, csBuy, {dkDevelopment, CardToBeDrawn}, 0); });
    const std::string full = "Anna cannot hold more than 128 cards.";
    EXPECT_EQ(hub.Ui(Anna).Messages, (std::vector<std::string>{full, full}));
    // The single card must still be there, so the room in the hand has to be checked before the
    // draw.
    EXPECT_EQ(hub.Game(Anna).Decks[dkDevelopment].Count, 1);
    for (int k = 0; k < hub.Count(); ++k) {
        EXPECT_EQ(hub.Game(k).Player(Cleo).Cards[0], Held(card::Monopoly, 1, 0)) << k;
        EXPECT_EQ(hub.Game(k).Player(Anna).CardCount, MaxHandCards) << k;
    }
}

} // namespace
} // namespace kelvo
