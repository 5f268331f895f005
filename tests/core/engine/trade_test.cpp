// Trading between the programs of one game: the trade window's buttons for every role, a whole
// session with two deals, players who leave, the messages every program refuses, and the bank.

#include "engine/trade.h"

#include "program_hub.h"
#include "support/resource_counts.h"
#include "support/routed_send.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::TProgramHub;

//                                           -  gr br wd wl or pa cl co
constexpr TResourceCounts TwoWoolForOneOre{0, 0, 0, 0, 2, -1, 0, 0, 0};
// A positive count is what the seat on that row gives, a negative count what it wants. This is
// TwoWoolForOneOre seen from the other side: it gives one ore and wants two wool.
constexpr TResourceCounts OneOreForTwoWool{0, 0, 0, 0, -2, 1, 0, 0, 0};
// Five of each raw material and no commodities, so the expected hands below can be read as 5 plus
// or minus what a deal moves.
constexpr TResourceCounts RichHand = test::RawMaterials(5);

// Seat k plays on program k; program 0 hosts.
struct TTradeHub : TProgramHub {
    // The base class is built before Trades exists, so the hooks it receives hold just the hub
    // pointer and look a trade up when they fire. Trades are added in program order because
    // Trade(k) finds them by index.
    explicit TTradeHub(int programs) : TProgramHub(programs, HooksOf(this)) {
        for (int k = 0; k < programs; ++k)
            Trades.push_back(std::make_unique<TTrade>((*this)[k].Session));
        // The hands are written after the start, so a test begins from RichHand whatever the start
        // of the game gave out.
        StartGame();
        for (int seat = 0; seat < programs; ++seat)
            Hand(seat, RichHand);
    }
    // Static, because it runs while the base class is still being constructed and may not touch
    // members of this struct.
    static TTurnHooks HooksOf(TTradeHub* hub) {
        TTurnHooks hooks;
        // A hook is told the session it fired in but not the program, so TradeOf finds the
        // matching trade. Each program thus updates its own window when a deal or a departure is
        // applied to its own copy.
        hooks.DealApplied = [hub](TGameSession& s, int responder) { hub->TradeOf(s).DealMade(responder); };
        hooks.PlayerLeft = [hub](TGameSession& s, int seat) { hub->TradeOf(s).PlayerLeft(seat); };
        return hooks;
    }
    // Sessions are matched by address, not by content: the copies are meant to be equal, so
    // comparing their state could not tell one program from another.
    TTrade& TradeOf(const TGameSession& session) {
        for (int k = 0; k < Count(); ++k)
            if (&(*this)[k].Session == &session)
                return Trade(k);
        throw std::logic_error("no such program");
    }
    TTrade& Trade(int program) { return *Trades.at(static_cast<std::size_t>(program)); }
    // Needs an open window, since the pointer is dereferenced unchecked. To test whether a window
    // is open, use Trade(program).Window() and compare it with nullptr.
    const TTradeWindow& Window(int program) { return *Trade(program).Window(); }
    // The initiator's row is stored apart from the others. With seat 1 as initiator, Row(k, 1) is
    // TraderRow while Row(k, 0) is the entry at index 0 of Rows.
    const TTradeRow& Row(int program, int seat) {
        const TTradeWindow& window = Window(program);
        return seat == window.Initiator ? window.TraderRow : *window.Rows.at(static_cast<std::size_t>(seat));
    }
    // The same hand on every copy of the game.
    void Hand(int seat, const TResourceCounts& counts) {
        // Writes straight into each copy without a message. Changing one copy alone would make the
        // comparison in the next Step fail.
        for (int k = 0; k < Count(); ++k)
            (*this)[k].Game.Player(seat).Resources = counts;
    }
    // What a program does, then every frame delivered; the copies must still be equal.
    template <typename F> void Step(F&& action) {
        // ASSERT_TRUE needs a function that returns void, and on failure it leaves just this
        // function: the test goes on with its next line.
        action();
        Run();
        ASSERT_TRUE(CopiesEqual());
    }
    // Entry k belongs to program k. As a member of the derived struct it is destroyed before the
    // base class, so the trades go before the sessions they were built on.
    std::vector<std::unique_ptr<TTrade>> Trades;
};

// "caption" when it can be clicked, "(caption)" when it shows disabled, "-" when hidden.
std::string Shown(const TTradeButton& button) {
    // Hidden wins over disabled: an invisible button gives "-" whatever its Enabled flag and
    // caption say.
    if (!button.Visible)
        return "-";
    return button.Enabled ? button.Caption : "(" + button.Caption + ")";
}
std::string Buttons(const TTradeRow& row) {
    return Shown(row.NoWay) + " | " + Shown(row.Cancel) + " | " + Shown(row.Ok);
}

// Program is the screen looked at, Seat the row on it. {1, 0, ...} is therefore seat 0's row as
// the player on program 1 sees it.
struct TRoleCase {
    int Program;
    int Seat;
    const char* Buttons;
};

// EXPECT_EQ lets the remaining rows be checked after a mismatch, and the text in when tells which
// stage of the session failed.
void ExpectButtons(TTradeHub& hub, const std::vector<TRoleCase>& cases, const char* when) {
    for (const TRoleCase& c : cases)
        EXPECT_EQ(Buttons(hub.Row(c.Program, c.Seat)), c.Buttons)
            << when << ": program " << c.Program << ", row of seat " << c.Seat;
}

// Seat 1 opens the session, so the initiator is not the host and its messages have to pass through
// program 0 to reach seat 2.
TEST(TradeWindowTest, EveryRoleSeesItsOwnButtonsThroughTheSession) {
    TTradeHub hub(3);
    hub.Step([&] { hub.Trade(1).StartTrade(); });
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(hub.Trade(k).Window(), nullptr);
        EXPECT_EQ(hub[k].Ui.TradeWindowsOpened, 1);
        EXPECT_EQ(hub[k].Ui.Sounds.back(), soStartTrade);
        // A program may edit just the row of its own seat. On program 2 both checks expect false,
        // since its own row is that of seat 2.
        EXPECT_EQ(hub.Row(k, 0).Editable, k == 0);
        EXPECT_EQ(hub.Row(k, 1).Editable, k == 1);
    }
    // Before the first offer a responder can already drop out, but there is nothing to answer yet,
    // so his other two buttons are disabled. The rows of other seats show no buttons at all on a
    // responder's screen.
    ExpectButtons(hub,
                  {{1, 1, "- | exit | Ok"},
                   {1, 0, "- | - | (Deal!)"},
                   {1, 2, "- | - | (Deal!)"},
                   {0, 1, "- | - | -"},
                   {0, 0, "(Don't have it) | I'm out | (Ok)"},
                   {0, 2, "- | - | -"},
                   {2, 2, "(Don't have it) | I'm out | (Ok)"},
                   {2, 0, "- | - | -"}},
                  "opened");
    EXPECT_EQ(hub.Window(1).Status,
              "Make an offer and click OK, or click exit to leave this trading session.");
    EXPECT_EQ(hub.Window(2).Status, "Wait for the active player to open the biddings...");

    // SetOffer fills in the row on this program; it is ClickOk that sends it to the others.
    hub.Step([&] {
        hub.Trade(1).SetOffer(1, TwoWoolForOneOre);
        hub.Trade(1).ClickOk(1);
    });
    // The initiator's Ok is disabled as soon as the offer is out and stays so until every
    // responder has answered, while the responders' buttons come to life.
    ExpectButtons(hub,
                  {{1, 1, "- | exit | (Ok)"},
                   {1, 0, "- | - | (Deal!)"},
                   {0, 0, "Don't have it | I'm out | Ok"},
                   {2, 2, "Don't have it | I'm out | Ok"}},
                  "offered");
    EXPECT_EQ(hub.Window(1).Status, "Wait for other players to make their counteroffer");
    EXPECT_EQ(hub.Window(0).Status,
              "Make a counter-offer and click Ok, or click \"I'm out\" if you do not wish to trade at all");
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(hub.Row(k, 1).Offer, TwoWoolForOneOre) << "program " << k;

    hub.Step([&] {
        hub.Trade(0).SetOffer(0, OneOreForTwoWool);
        hub.Trade(0).ClickOk(0);
    });
    EXPECT_EQ(hub.Window(0).Status, "Offer send. Wait for active player to respond.");
    // Declining counts as an answer. With seat 0's counter-offer already in, this is the last one
    // missing, so the initiator may act again.
    hub.Step([&] { hub.Trade(2).ClickNoWay(2); });
    EXPECT_EQ(hub.Window(2).Status, "Empty offer send...");
    // Deal! is enabled for seat 0 alone, because seat 2 has answered without offering anything to
    // accept. Seat 0 may still withdraw with "Don't have it", whereas seat 2 has no button left
    // until the next offer.
    ExpectButtons(hub,
                  {{1, 1, "- | exit | Ok"},
                   {1, 0, "- | - | Deal!"},
                   {1, 2, "- | - | (Deal!)"},
                   {0, 0, "Don't have it | (I'm out) | (Ok)"},
                   {2, 2, "(Don't have it) | (I'm out) | (Ok)"}},
                  "answered");
    EXPECT_EQ(hub.Window(1).Status, "Click \"Deal\" to accept an offer.");
    EXPECT_TRUE(hub.Row(0, 2).DontHave) << "every program writes \"I don't have that\" across the row";

    // A second offer opens a new round, in which seat 0 drops out instead of answering. Its NoWay
    // button then turns into "close", and the initiator can no longer make a deal with that row.
    hub.Step([&] { hub.Trade(1).ClickOk(1); });
    hub.Step([&] { hub.Trade(0).ClickCancel(0); });
    EXPECT_EQ(hub.Window(0).Status, "You're out.");
    ExpectButtons(hub, {{0, 0, "close | (I'm out) | (Ok)"}, {1, 0, "- | - | (Deal!)"}}, "out");
    EXPECT_TRUE(hub.Row(2, 0).Out);
}

TEST(TradeSessionTest, OfferCounterOfferOutDontHaveAndTwoDealsThenExit) {
    TTradeHub hub(4);
    // A seat with an empty hand still takes part and must answer like the others, which it does
    // below with ClickNoWay.
    hub.Hand(3, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    hub.Step([&] { hub.Trade(0).StartTrade(); });
    // The initiator offers one ore for one wool, but seat 1 will ask for one ore in return for two
    // wool. The differing numbers show which of the two offers the deal follows.
    hub.Step([&] {
        hub.Trade(0).SetOffer(0, {0, 0, 0, 0, -1, 1, 0, 0, 0});
        hub.Trade(0).ClickOk(0);
    });
    hub.Step([&] {
        hub.Trade(1).SetOffer(1, {0, 0, 0, 0, 2, -1, 0, 0, 0});
        hub.Trade(1).ClickOk(1);
    });
    hub.Step([&] { hub.Trade(2).ClickCancel(2); });
    hub.Step([&] { hub.Trade(3).ClickNoWay(3); });
    EXPECT_EQ(hub[0].Ui.Sounds.back(), soMakeTradeOffer);
    // The row decides what the click means. On the initiator's program ClickOk(0) sends his own
    // offer, while ClickOk(1) presses Deal! on seat 1's row.
    hub.Step([&] { hub.Trade(0).ClickOk(1); });

    for (int k = 0; k < 4; ++k) {
        // The counter-offer is what gets applied: seat 0 goes to 5 + 2 = 7 wool and 5 - 1 = 4 ore,
        // seat 1 to 5 - 2 = 3 wool and 5 + 1 = 6 ore.
        EXPECT_EQ(hub[k].Game.Player(0).Resources, (TResourceCounts{0, 5, 5, 5, 7, 4, 0, 0, 0}));
        EXPECT_EQ(hub[k].Game.Player(1).Resources, (TResourceCounts{0, 5, 5, 5, 3, 6, 0, 0, 0}));
        EXPECT_EQ(hub[k].Ui.Log.back(), "Anna received 2 wool from Bert for 1 ore") << "program " << k;
        // Programs 0 and 1 seat the two traders and play their sound; programs 2 and 3 merely
        // watched.
        EXPECT_EQ(hub[k].Ui.Sounds.back(), k <= 1 ? soYouTraded : soSomeOneElseTraded) << "program " << k;
        EXPECT_EQ(hub.Row(k, 0).Offer, NoResources) << "offers are cleared on program " << k;
        EXPECT_EQ(hub.Row(k, 1).Offer, NoResources) << "offers are cleared on program " << k;
    }
    // A deal does not end the session: the initiator's Ok is enabled again for a new offer.
    ExpectButtons(hub, {{0, 0, "- | exit | Ok"}, {0, 1, "- | - | (Deal!)"}}, "after the first deal");

    hub.Step([&] {
        hub.Trade(0).SetOffer(0, {0, -1, 0, 0, 1, 0, 0, 0, 0});
        hub.Trade(0).ClickOk(0);
    });
    EXPECT_EQ(hub.Row(2, 2).Offer, NoResources) << "an out player is offered nothing";
    hub.Step([&] {
        hub.Trade(1).SetOffer(1, {0, 1, 0, 0, -1, 0, 0, 0, 0});
        hub.Trade(1).ClickOk(1);
    });
    // Seat 3 is the last one still to answer. Seat 2 went out in the first round and is not waited
    // for.
    hub.Step([&] { hub.Trade(3).ClickNoWay(3); });
    ExpectButtons(hub, {{0, 1, "- | - | Deal!"}, {0, 2, "- | - | (Deal!)"}, {0, 3, "- | - | (Deal!)"}},
                  "the out player counts as answered");
    hub.Step([&] { hub.Trade(0).ClickOk(1); });
    // One wool was paid for one grain on top of the first deal: grain 5 + 1 = 6, wool 7 - 1 = 6.
    // It is read on program 2, whose player is out but whose copy must follow every deal.
    EXPECT_EQ(hub[2].Game.Player(0).Resources, (TResourceCounts{0, 6, 5, 5, 6, 4, 0, 0, 0}));

    // For a player who is out this button is "close" and affects his own screen. The initiator's
    // ClickCancel further down ends the session for everybody.
    hub.Step([&] { hub.Trade(2).ClickNoWay(2); });
    EXPECT_EQ(hub.Trade(2).Window(), nullptr) << "\"close\" closes the window of the out player only";
    EXPECT_NE(hub.Trade(1).Window(), nullptr);
    hub.Step([&] { hub.Trade(0).ClickCancel(0); });
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(hub.Trade(k).Window(), nullptr) << "program " << k;
        EXPECT_EQ(hub[k].Game.TradeInitiator, -1);
    }
}

// Turned round, the offer of two wool for one ore would give one ore and want two wool, {-2 wool,
// +1 ore}. Seat 1 holds no ore, so the part it would give drops to 0, while the wanted part is not
// limited by any hand.
TEST(TradeSessionTest, TheDefaultCounterOfferTurnsTheOfferRoundWithinTheHand) {
    TTradeHub hub(2);
    // Set on program 1 alone. The proposed row is a local starting point that the other program
    // does not see, because nobody has clicked Ok on it.
    hub.Trade(1).DefaultTradeOffer = true;
    hub.Hand(1, {0, 0, 0, 0, 1, 0, 0, 0, 0});
    hub.Step([&] { hub.Trade(0).StartTrade(); });
    hub.Step([&] {
        hub.Trade(0).SetOffer(0, TwoWoolForOneOre);
        hub.Trade(0).ClickOk(0);
    });
    EXPECT_EQ(hub.Row(1, 1).Offer, (TResourceCounts{0, 0, 0, 0, -2, 0, 0, 0, 0}));
    EXPECT_EQ(hub.Row(0, 1).Offer, NoResources) << "without the setting a row starts empty";
}

TEST(TradeSessionTest, WhatNobodyCanPayIsRefusedHereAndNothingIsSent) {
    TTradeHub hub(3);
    hub.Hand(1, {0, 0, 0, 0, 0, 1, 0, 0, 0});
    hub.Step([&] { hub.Trade(0).StartTrade(); });
    // Six grain from a hand of five is refused on the initiator's own program. Seat 1's view of
    // the row stays empty, which proves that no offer went out.
    hub.Step([&] {
        hub.Trade(0).SetOffer(0, {0, 6, 0, 0, 0, 0, 0, 0, 0});
        hub.Trade(0).ClickOk(0);
    });
    EXPECT_EQ(hub[0].Ui.Messages, std::vector<std::string>{"You cannot afford that."});
    EXPECT_EQ(hub[0].Ui.Sounds.back(), soCannotAfford);
    EXPECT_EQ(hub.Row(1, 0).Offer, NoResources);

    hub.Step([&] {
        hub.Trade(0).SetOffer(0, {0, 0, 0, 0, 0, -99, 0, 0, 0});
        hub.Trade(0).ClickOk(0);
    });
    EXPECT_EQ(hub.Row(1, 0).Offer[rkOre], -99) << "asking for more than anybody has is sent";

    // Two ore from a hand of one. The responder's refusal has no full stop and the initiator's has
    // one; the strings are compared exactly.
    hub.Step([&] {
        hub.Trade(1).SetOffer(1, {0, 0, 0, 0, 0, 2, 0, 0, 0});
        hub.Trade(1).ClickOk(1);
    });
    EXPECT_EQ(hub[1].Ui.Messages, std::vector<std::string>{"You cannot afford that"});
    // Seat 1 can pay this one ore, so the counter-offer goes out although it wants nine grain.
    // Whether the initiator can pay is checked when he clicks Deal!: 9 is more than 5, and nothing
    // moves.
    hub.Step([&] {
        hub.Trade(1).SetOffer(1, {0, -9, 0, 0, 0, 1, 0, 0, 0});
        hub.Trade(1).ClickOk(1);
    });
    hub.Step([&] { hub.Trade(2).ClickCancel(2); });
    hub.Step([&] { hub.Trade(0).ClickOk(1); });
    EXPECT_EQ(hub[0].Ui.Messages.back(), "You cannot afford that") << "the initiator holds only 5 grain";
    EXPECT_EQ(hub[2].Game.Player(1).Resources[rkOre], 1);
}

TEST(TradeSessionTest, PlayersWhoLeaveAreOutAndAnInitiatorWhoLeavesEndsTheSession) {
    TTradeHub hub(4);
    hub.Step([&] { ReportPlayerLeft(hub[0].Session, 3); });
    hub.CutOff(3);
    hub.Step([&] { hub.Trade(0).StartTrade(); });
    EXPECT_TRUE(hub.Row(1, 3).Out) << "crossed out from the start";
    // Neither side calls SetOffer first. An untouched row can be sent, and an untouched answer
    // still counts as a counter-offer that may be accepted.
    hub.Step([&] { hub.Trade(0).ClickOk(0); });
    hub.Step([&] { hub.Trade(1).ClickOk(1); });
    // Seat 2 has not answered when it leaves. Leaving counts as being out, so the initiator stops
    // waiting, and seat 1's earlier answer can still be accepted.
    hub.Step([&] { ReportPlayerLeft(hub[0].Session, 2); });
    hub.CutOff(2);
    ExpectButtons(hub, {{0, 0, "- | exit | Ok"}, {0, 1, "- | - | Deal!"}, {0, 2, "- | - | (Deal!)"}},
                  "a responder left");

    // Here the initiator leaves, and the programs that stay must both close their window and clear
    // TradeInitiator, or no further session could be opened.
    TTradeHub second(3);
    second.Step([&] { second.Trade(1).StartTrade(); });
    second.Step([&] { ReportPlayerLeft(second[0].Session, 1); });
    for (int k : {0, 2}) {
        EXPECT_EQ(second.Trade(k).Window(), nullptr) << "program " << k;
        EXPECT_EQ(second[k].Game.TradeInitiator, -1);
    }
}

// Why is the bare reason, without a prefix or full stop, because the host and a receiver each wrap
// it in a sentence of their own.
struct TBadMessage {
    int From;
    TTradeSessionMessage Message;
    const char* Why;
};

TEST(TradeSessionTest, MessagesThatDoNotFitTheSessionAreRefusedOnTheHostAndOnEveryReceiver) {
    // A message names the initiator, the responder, the kind and the offer. Seat 2 has opened the
    // session in a game of three, so responder 2 is the initiator himself and 5 is no seat. In the
    // last case the content fits, but program 2 sends an answer that belongs to seat 1.
    const TBadMessage cases[] = {
        {1, {2, 2, trResponse, {}}, "its responder is not another player of the game"},
        {1, {2, Nobody, trResponse, {}}, "its responder is not another player of the game"},
        {1, {2, 5, trResponse, {}}, "its responder is not another player of the game"},
        {1, {1, 1, trResponse, {}}, "its initiator did not open the trade session"},
        {1, {1, Nobody, trOffer, {}}, "its initiator did not open the trade session"},
        {1, {1, Nobody, trClose, {}}, "its initiator did not open the trade session"},
        {1, {1, Nobody, trOpen, {}}, "a trade session is already open"},
        {1, {1, 2, trOpen, {}}, "the initiator's messages name no responder"},
        {1,
         {2, 1, trResponse, {3, 0, 0, 0, 0, 0, 0, 0, 0}},
         "its response is neither a counter-offer, out nor don't-have"},
        {2, {2, 1, trResponse, {}}, "it does not act for seat 2"},
    };
    for (const TBadMessage& c : cases) {
        TTradeHub hub(3);
        hub.Step([&] { hub.Trade(2).StartTrade(); });
        // Sent directly on the session, past TTrade and its buttons, so that the checks on the
        // receiving side are what refuses it.
        hub.Step([&] { test::SendRouted(hub[c.From].Session, c.Message, Transmit); });
        EXPECT_EQ(hub[0].Ui.Log.back(),
                  "Message 225 from " + TProgramHub::Address(c.From) + " dropped: " + c.Why + ".");
        EXPECT_EQ(hub[0].Game.TradeInitiator, 2) << c.Why;

        // A receiver refuses it as well, whoever hands it on.
        if (c.From == 2)
            continue;
        // The case sent by program 2 stops before this point: its message is a proper answer for
        // seat 1 and was refused for its sender alone, so a receiver has no reason to reject it.
        // The others must add exactly one line here.
        const std::size_t before = hub[1].Ui.Log.size();
        hub.Step([&] { test::SendRouted(hub[0].Session, c.Message, Transmit); });
        ASSERT_EQ(hub[1].Ui.Log.size(), before + 1) << c.Why;
        EXPECT_EQ(hub[1].Ui.Log.back(), std::string("Trade message refused: ") + c.Why + ".");
        EXPECT_NE(hub.Trade(1).Window(), nullptr) << c.Why;
    }
}

TEST(TradeCommandsTest, NoTradingAfterBuildingUnlessTheRulesAllowIt) {
    for (const bool allowed : {false, true}) {
        TTradeHub hub(2);
        for (int k = 0; k < 2; ++k) {
            hub[k].Game.GameRules.TradeAfterBuild = allowed;
            hub[k].Game.Player(1).BuiltThisTurn = true; // shared: every copy saw the build
        }
        // The rule guards two ways to trade, a session with players and the bank. Both are tried,
        // so a forbidden build leaves two messages and two error sounds.
        hub.Step([&] { hub.Trade(1).StartTrade(); });
        hub.Trade(1).OpenBank();
        if (allowed) {
            EXPECT_NE(hub.Trade(0).Window(), nullptr);
            EXPECT_EQ(hub[1].Ui.BankDialogs.size(), 1u);
            continue;
        }
        EXPECT_EQ(hub.Trade(0).Window(), nullptr);
        EXPECT_TRUE(hub[1].Ui.BankDialogs.empty());
        EXPECT_EQ(hub[1].Ui.Messages,
                  std::vector<std::string>(2, "You cannot trade anymore after you have build"));
        EXPECT_EQ(std::ranges::count(hub[1].Ui.Sounds, soError), 2);
    }
}

// The answers are used in turn. {3, 3} trades wool for wool, {1, 4} pays with bricks of which Cleo
// holds 3 where 4 are needed, and {3, 4} succeeds. Three failed attempts give two messages, so one
// of them passes silently. {0, 1} stays unused.
TEST(BankCommandTest, TheDialogsRefusalsThenOneExchangeOnEveryProgram) {
    for (const bool hidden : {false, true}) {
        TTradeHub hub(3);
        for (int k = 0; k < 3; ++k)
            hub[k].Game.GameRules.HideTradings = hidden;
        hub.Hand(2, {0, 0, 3, 0, 4, 0, 0, 0, 0});
        // Entries: grain 0, bricks 1, wood 2, wool 3, ore 4.
        hub[2].Ui.BankAnswers = {{-1, 4}, {3, 3}, {1, 4}, {3, 4}, {0, 1}};
        hub.Step([&] { hub.Trade(2).OpenBank(); });
        // The second entry of the first dialog: bricks, at a ratio of 4, with 3 in hand.
        EXPECT_EQ(hub[2].Ui.BankDialogs.at(0).at(1), (TBankItem{rkBricks, 4, 3}));
        EXPECT_EQ(hub[2].Ui.Messages, (std::vector<std::string>{"invalid trade.", "You dont have that."}));
        EXPECT_EQ(hub[2].Ui.BankAnswers.size(), 1u) << "the dialog closes after one exchange";
        EXPECT_EQ(hub[2].Ui.Sounds.back(), soYouTraded);
        for (int k = 0; k < 3; ++k) {
            // Four wool become one ore, and the three bricks from the refused attempt are
            // untouched.
            EXPECT_EQ(hub[k].Game.Player(2).Resources, (TResourceCounts{0, 0, 3, 0, 0, 1, 0, 0, 0}));
            const bool logged =
                !hub[k].Ui.Log.empty() && hub[k].Ui.Log.back() == "Cleo traded 4 wool for 1 ore with bank";
            // With HideTradings the line is missing on every program, Cleo's own included.
            EXPECT_EQ(logged, !hidden) << "program " << k;
        }
    }
}

// The Trader reaches the host before Cleo's exchange at her old ratio: paying more than she needs
// is still a legal trade, and every copy takes it.
TEST(BankCommandTest, AnExchangeAtAHigherRatioThanTheHostsPasses) {
    TTradeHub hub(3);
    hub.Hand(2, {0, 0, 0, 0, 4, 0, 0, 0, 0});
    hub[2].Ui.BankAnswers = {{3, 4}};
    // Called without Step, so the exchange is still on its way when the Trader is set on every
    // copy below. Delivering first would let the host check it at the old ratio.
    hub.Trade(2).OpenBank();
    hub.OnEveryCopy([](TGame& g) {
        g.Player(2).SetOwnsTrader(true);
        g.Player(2).SetTraderResource(rkWool);
    });
    hub.Run();
    ASSERT_TRUE(hub.CopiesEqual());
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(hub[k].Game.Player(2).Resources, (TResourceCounts{0, 0, 0, 0, 0, 1, 0, 0, 0})) << k;
}

// In a transfer a positive count moves from the first seat to the second and a negative one the
// other way. Here the bank would give one ore and take three wool, one short of the ratio of 4.
TEST(BankCommandTest, TheHostDropsABankTradeOfAnotherShape) {
    TTradeHub hub(2);
    hub.Step([&] {
        test::SendRouted(hub[1].Session, TTransferMessage{Nobody, 1, {0, 0, 0, 0, -3, 1, 0, 0, 0}}, Transmit,
                         tfBankExchange);
    });
    EXPECT_EQ(hub[0].Ui.Log.back(), "Message 220 from 127.0.0.2 dropped: the ratio of wool is 4.");
    // The hand is read on the host, and Step has already compared the copies, so the sender has
    // not applied its own exchange ahead of the host either.
    EXPECT_EQ(hub[0].Game.Player(1).Resources, RichHand);
}

} // namespace
} // namespace kelvo
