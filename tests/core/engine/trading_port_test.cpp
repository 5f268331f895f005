// The Trading port card over several programs: the window's choices and refusals, an offer that is
// paid for, an asked player without commodities, and closing while players remain.

#include "card_hub.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::Anna;
using test::Bert;
using test::Cleo;
using test::TCardHub;

//                                          -  gr br wd wl or pa cl co
constexpr TResourceCounts OneWool{0, 0, 0, 0, 1, 0, 0, 0, 0};
// These one-card counts serve as a hand, as the answer a player gives when asked, and as the
// expected result.
constexpr TResourceCounts OneCloth{0, 0, 0, 0, 0, 0, 0, 1, 0};
constexpr TResourceCounts OnePaper{0, 0, 0, 0, 0, 0, 1, 0, 0};

// Counts notifications, so a test can tell that the window was told to redraw without knowing what
// changed.
struct TChanges : TTradingPortObserver {
    int Count = 0;
    void TradingPortChanged() override { ++Count; }
};

// Searches the whole log, because other lines may follow the one looked for.
bool Logged(const test::TRecordingUi& ui, const std::string& line) {
    return std::ranges::find(ui.Log, line) != ui.Log.end();
}

// Anna plays the card after her throw; Bert holds cloth, Cleo paper, Anna two wool.
struct TPortHub : TCardHub {
    // The order matters. The hands are written after the throw, so nothing it brings can disturb
    // them, and before the card is played, because the window picks its opponents from what they
    // hold then. Subscribing last keeps the opening out of the count.
    explicit TPortHub(bool hideTradings = false) {
        OnEveryCopy([&](TGame& g) { g.GameRules.HideTradings = hideTradings; });
        Give(Anna, card::TradingPort);
        ThrowFive();
        Hand(Anna, {0, 0, 0, 0, 2, 0, 0, 0, 0});
        Hand(Bert, OneCloth);
        Hand(Cleo, OnePaper);
        Step([&] { SendCard(Anna, csPlay, card::TradingPort, 0); });
        Port().Subscribe(&Changes);
    }
    // The window belongs to the player of the card, so the tests drive the port on Anna's program.
    TTradingPort& Port() { return Cards(Anna).Port; }
    TChanges Changes;
};

TEST(TradingPortTest, OpensWithTheOpponentsWhoHoldACommodity) {
    TPortHub hub;
    EXPECT_EQ(hub.Ui(Anna).TradingPortsOpened, 1);
    EXPECT_TRUE(hub.Port().IsOpen());
    EXPECT_EQ(hub.Port().Players(), (std::vector<int>{Bert, Cleo}));
    EXPECT_EQ(hub.Port().Selected(), Bert);
    EXPECT_FALSE(hub.Port().Waiting());
    // The limit for the offer equals Anna's raw materials, two wool. The first opponent in the
    // list is selected from the outset.
    EXPECT_EQ(hub.Port().Bound(), (TResourceCounts{0, 0, 0, 0, 2, 0, 0, 0, 0}));
    for (int k : {Bert, Cleo})
        EXPECT_EQ(hub.Ui(k).TradingPortsOpened, 0) << k;
}

// Uses the plain hub and sets no hands, so there are no commodities. The card can still be played,
// but a message replaces the window.
TEST(TradingPortTest, WithoutCommoditiesAnywhereItStaysShut) {
    TCardHub hub;
    hub.Give(Anna, card::TradingPort);
    hub.ThrowFive();
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::TradingPort, 0); });
    EXPECT_EQ(hub.Ui(Anna).Messages, std::vector<std::string>{"Nobody has commodities to trade."});
    EXPECT_EQ(hub.Ui(Anna).TradingPortsOpened, 0);
    EXPECT_FALSE(hub.Cards(Anna).Port.IsOpen());
}

TEST(TradingPortTest, AnOfferNeedsOneRawMaterialAndAnOpponent) {
    struct TCase {
        TResourceCounts Offer;
        int Selected;
        const char* Text;
    };
    // No card, two cards and a commodity each fail the test for one raw material. The last case
    // offers a proper wool but selects Anna, who is not among her own opponents.
    const TCase cases[] = {
        {NoResources, Bert, "Select ONE raw material"},
        {{0, 0, 0, 0, 2, 0, 0, 0, 0}, Bert, "Select ONE raw material"},
        {OnePaper, Bert, "Select ONE raw material"},
        {OneWool, Anna, "Select an opponent first"},
    };
    // One hub serves all cases, since a refusal must leave the port as it was. The messages are
    // cleared each time so that one exact text can be expected.
    TPortHub hub;
    for (const TCase& c : cases) {
        hub.Port().SetOffer(c.Offer);
        hub.Port().Select(c.Selected);
        hub.Ui(Anna).Messages.clear();
        hub.Step([&] { EXPECT_FALSE(hub.Port().Trade().Accepted()); });
        EXPECT_EQ(hub.Ui(Anna).Messages, std::vector<std::string>{c.Text}) << c.Text;
        EXPECT_FALSE(hub.Port().Waiting());
        EXPECT_EQ(hub.Port().Players().size(), 2u);
    }
}

// The parameter is the HideTradings rule.
class TradingPortPaymentTest : public testing::TestWithParam<bool> {};

TEST_P(TradingPortPaymentTest, MovesTheRawMaterialAndTheCommodityAndEndsTheWait) {
    const bool hidden = GetParam();
    TPortHub hub(hidden);
    // Queued before the offer, so the answer is ready when Bert's program asks for it.
    hub.Ui(Bert).ResourceAnswers.push_back(OneCloth);
    hub.Port().SetOffer(OneWool);
    hub.Port().Select(Bert);
    // Holding Bert's program stops the exchange between the offer and its answer. Without this,
    // Step would deliver both and the waiting state could not be observed.
    hub.Hold(Bert);
    hub.Step([&] { EXPECT_TRUE(hub.Port().Trade().Accepted()); });
    // One offer per opponent: Bert is off the list before he answers.
    EXPECT_TRUE(hub.Port().Waiting());
    EXPECT_EQ(hub.Port().WaitingText(), "Wait for Bert to respond...");
    EXPECT_EQ(hub.Port().Players(), std::vector<int>{Cleo});
    EXPECT_EQ(hub.Port().Selected(), Cleo);
    EXPECT_EQ(hub.Port().Offer(), NoResources);
    // Taken while waiting, so the later comparison shows that the end of the wait itself notifies
    // the observer.
    const int changes = hub.Changes.Count;

    hub.Release(Bert);
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    EXPECT_FALSE(hub.Port().Waiting());
    EXPECT_GT(hub.Changes.Count, changes);
    EXPECT_EQ(hub.Ui(Bert).Questions, std::vector<std::string>{"Trading port"});
    for (int k = 0; k < hub.Count(); ++k) {
        // Anna goes from two wool to 2 - 1 = 1 and gains the cloth; Bert's single cloth is
        // replaced by the wool.
        EXPECT_EQ(hub.Game(k).Player(Anna).Resources, (TResourceCounts{0, 0, 0, 0, 1, 0, 0, 1, 0})) << k;
        EXPECT_EQ(hub.Game(k).Player(Bert).Resources, OneWool) << k;
        EXPECT_TRUE(Logged(hub.Ui(k), "Trading port: Anna offers one wool to Bert...")) << k;
        // Of the two lines, the offer is logged everywhere. The payment is withheld from Cleo
        // alone when tradings are hidden, since the two parties still see what was paid.
        EXPECT_EQ(Logged(hub.Ui(k), "Bert pays 1 cloth"), !hidden || k != Cleo) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(HideTradings, TradingPortPaymentTest, testing::Bool());

// The answer and a resource transfer follow one rule: a party that is short by the time the message
// is applied hands over only what it holds, and the other is credited with only that.
TEST(TradingPortTest, APaymentMovesOnlyWhatEachSideStillHoldsAsATransferDoes) {
    // Within this struct Anna and Bert are hands, not seats; in the loop below the plain names
    // mean the seats again.
    struct TCase {
        const char* Name;
        TResourceCounts Anna; // as the answer is applied
        TResourceCounts Bert;
        TResourceCounts AnnaAfter;
        TResourceCounts BertAfter;
    };
    // The two directions are settled separately. When the wool is spent Bert still hands over his
    // cloth and gets nothing back, and when the cloth is gone Anna still hands over her wool.
    const TCase cases[] = {
        {"BothHoldTheirs", OneWool, OneCloth, OneCloth, OneWool},
        {"TheWoolIsSpent", NoResources, OneCloth, OneCloth, NoResources},
        {"TheClothIsGone", OneWool, NoResources, NoResources, OneWool},
        {"BothAreShort", NoResources, NoResources, NoResources, NoResources},
    };
    //                               -  gr br wd wl or pa cl co
    constexpr TResourceCounts WoolForCloth{0, 0, 0, 0, 1, 0, 0, -1, 0};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPortHub hub;
        hub.Hand(Anna, c.Anna);
        hub.Hand(Bert, c.Bert);
        // Bert's program sends the payment directly, without an offer before it, so the hands are
        // exactly those of the case when it is applied. Positive wool goes from Anna to Bert,
        // negative cloth from Bert to Anna.
        hub.Step([&] { hub[Bert].Session.Send(TTradingPortMessage{Anna, Bert, tpAskedPays, WoolForCloth}); });
        for (int k = 0; k < hub.Count(); ++k) {
            EXPECT_EQ(hub.Game(k).Player(Anna).Resources, c.AnnaAfter) << k;
            EXPECT_EQ(hub.Game(k).Player(Bert).Resources, c.BertAfter) << k;
        }
        // The first message has changed the hands, so they are set again before the same counts
        // travel as an ordinary transfer. Looking at Cleo's copy is enough, because Step has
        // compared them all.
        hub.Hand(Anna, c.Anna);
        hub.Hand(Bert, c.Bert);
        hub.Step([&] {
            hub[Anna].Session.Send(TTransferMessage{Anna, Bert, WoolForCloth}, tfPresentOrTheft);
        });
        EXPECT_EQ(hub.Game(Cleo).Player(Anna).Resources, c.AnnaAfter);
        EXPECT_EQ(hub.Game(Cleo).Player(Bert).Resources, c.BertAfter);
    }
}

TEST(TradingPortTest, AnAskedPlayerWithoutCommoditiesIsASynchronisationError) {
    TPortHub hub;
    hub.Port().SetOffer(OneWool);
    hub.Port().Select(Cleo);
    // Emptied after the window has built its list, so Cleo can still be selected although she has
    // nothing left to pay with.
    hub.Hand(Cleo, NoResources);
    hub.Step([&] { hub.Port().Trade(); });
    // The wait must end even though no payment comes, or Anna would be stuck in it. Cleo is not
    // asked, as she has nothing to choose from.
    EXPECT_FALSE(hub.Port().Waiting());
    EXPECT_TRUE(hub.Ui(Cleo).Questions.empty());
    for (int k = 0; k < hub.Count(); ++k) {
        ASSERT_EQ(hub.Ui(k).Messages.size(), 1u) << k;
        // Compares the text up to the first line break and leaves the rest of the message open.
        EXPECT_EQ(hub.Ui(k).Messages[0].substr(0, hub.Ui(k).Messages[0].find('\n')),
                  "Synchronisation error: victim had no commodities to pay.")
            << k;
        EXPECT_TRUE(Logged(hub.Ui(k), "Error: Cleo had no commodities to pay.")) << k;
        // The wool is not taken when the offer is made but when a payment is applied, so Anna
        // still has both.
        EXPECT_EQ(hub.Game(k).Player(Anna).Resources[rkWool], 2) << k;
    }
}

// The host takes from the asked player only the answer his program sends; a payment of another
// shape, or an answer sent for him, moves nothing anywhere.
TEST(TradingPortTest, TheHostDropsAnAnswerOfAnotherShape) {
    struct TCase {
        std::uint8_t SubAction;
        TResourceCounts V;
        const char* Why;
    };
    // Shared by the seven payments below. They differ from one wool for one cloth by a second card
    // of a kind, a missing side, a second kind on either side, or a cloth count with the wrong
    // sign.
    constexpr char Payment[] = "a Trading-port payment is one raw material for one commodity";
    //            -  gr br wd wl or pa cl co
    const TCase cases[] = {
        {tpAskedPays, {0, 0, 0, 0, 1, 0, 0, -2, 0}, Payment},
        {tpAskedPays, {0, 0, 0, 0, 2, 0, 0, -1, 0}, Payment},
        {tpAskedPays, {0, 0, 0, 0, 1, 0, 0, 0, 0}, Payment},
        {tpAskedPays, {0, 0, 0, 0, 0, 0, 0, -1, 0}, Payment},
        {tpAskedPays, {0, 1, 0, 0, 1, 0, 0, -1, 0}, Payment},
        {tpAskedPays, {0, 0, 0, 0, 1, 0, -1, -1, 0}, Payment},
        {tpAskedPays, {0, 0, 0, 0, 1, 0, 0, 1, 0}, Payment},
        {tpNoCommodity,
         {0, 0, 0, 0, 1, 0, 0, 0, 0},
         "a Trading-port answer without a commodity moves nothing"},
        {tpOffer, {0, 0, 0, 0, 1, 0, 0, 0, 0}, "it does not act for seat 1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        TPortHub hub;
        // Taken before sending, so the check does not depend on the hands the hub happens to set
        // up.
        const TResourceCounts anna = hub.Game(Anna).Player(Anna).Resources;
        const TResourceCounts bert = hub.Game(Anna).Player(Bert).Resources;
        // All cases come from Bert's program. The offer is therefore refused for its sender: in an
        // offer it is Anna who acts, not seat 1.
        hub.Step([&] { hub[Bert].Session.Send(TTradingPortMessage{Anna, Bert, c.SubAction, c.V}); });
        EXPECT_EQ(hub.Ui(Anna).Log.back(), "Message 290 from 127.0.0.2 dropped: " + std::string(c.Why) + ".");
        for (int k = 0; k < hub.Count(); ++k) {
            EXPECT_EQ(hub.Game(k).Player(Anna).Resources, anna) << k;
            EXPECT_EQ(hub.Game(k).Player(Bert).Resources, bert) << k;
        }
    }
}

TEST(TradingPortTest, ClosingAsksWhilePlayersRemain) {
    TPortHub hub;
    // The first answer is no, which keeps the window open and makes Close return false; the second
    // is yes. Both opponents are still in the list, so each attempt asks.
    hub.Ui(Anna).YesNoAnswers = {false, true};
    EXPECT_FALSE(hub.Port().Close());
    EXPECT_TRUE(hub.Port().IsOpen());
    EXPECT_TRUE(hub.Port().Close());
    EXPECT_FALSE(hub.Port().IsOpen());
    EXPECT_EQ(hub.Ui(Anna).Questions, (std::vector<std::string>{"Are you sure?", "Are you sure?"}));
}

TEST(TradingPortTest, ClosesAtOnceOnceEveryoneWasAsked) {
    TPortHub hub;
    hub.Ui(Bert).ResourceAnswers.push_back(OneCloth);
    hub.Ui(Cleo).ResourceAnswers.push_back(OnePaper);
    // Anna's two wool are just enough for one offer to each opponent. Each offer takes its
    // opponent off the list, and Step delivers the answer, so the port is no longer waiting when
    // the next one is made.
    for (int asked : {Bert, Cleo}) {
        hub.Port().SetOffer(OneWool);
        hub.Port().Select(asked);
        hub.Step([&] { EXPECT_TRUE(hub.Port().Trade().Accepted()); });
    }
    EXPECT_TRUE(hub.Port().Players().empty());
    // No yes-or-no answer is queued, because with an empty list Close must succeed without asking.
    EXPECT_TRUE(hub.Port().Close());
    EXPECT_TRUE(hub.Ui(Anna).Questions.empty());
}

} // namespace
} // namespace kelvo
