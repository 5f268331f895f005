// Trading over real loopback TCP between three programs started from the lobby: a whole trade
// session with two deals, then an exchange with the bank. After every message all copies of the
// game must be equal.

#include "game_harness.h"

#include "model/map_file.h"
#include "support/resource_counts.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelvo::test {
namespace {

// Three programs run in one process, and each action is made on the trade object of the program
// that plays the acting seat. CopiesEqual follows each action before its effects are read, often
// from all three programs. The hands carry over from one deal to the next, so the expected counts
// of later steps build on the earlier ones.
constexpr TResourceCounts StartHand = RawMaterials(4);

class TradeGameTest : public testing::Test {
protected:
    void SetUp() override {
        TMap map;
        NewMap(map);
        Net = std::make_unique<TGameHarness>(3, map);
        ASSERT_TRUE(Net->StartFromLobby({"Anna", "Bert", "Cleo"}));
        // The hands are set directly in every program, without a message, so all copies must get
        // the same change or they would differ from the start.
        for (int k = 0; k < 3; ++k)
            for (TPlayer& player : (*Net)[k].Game.Players)
                player.Resources = StartHand;
    }

    // A seat number is not a program number, so the program is found by its LocalPlayer.
    TNetProgram& Seat(int seat) {
        for (int k = 0; k < 3; ++k)
            if ((*Net)[k].Game.LocalPlayer == seat)
                return (*Net)[k];
        throw std::logic_error("no program plays that seat");
    }
    TTrade& Trade(int seat) { return Seat(seat).Net.Trade; }
    // The initiator's row is held apart from the others, which are indexed by seat. The trade
    // window must be open, as the pointer is not tested.
    const TTradeRow& Row(int program, int seat) {
        const TTradeWindow& window = *(*Net)[program].Net.Trade.Window();
        return seat == window.Initiator ? window.TraderRow : *window.Rows.at(static_cast<std::size_t>(seat));
    }

    std::unique_ptr<TGameHarness> Net;
};

TEST_F(TradeGameTest, ASessionWithTwoDealsAndABankExchangeKeepEveryCopyEqual) {
    const int initiator = (*Net)[0].Game.ActivePlayer;
    const int first = (initiator + 1) % 3;
    const int second = (initiator + 2) % 3;
    TTrade& trade = Trade(initiator);

    trade.StartTrade();
    ASSERT_TRUE(Net->CopiesEqual());
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE((*Net)[k].Net.Trade.Window(), nullptr) << "program " << k;
        EXPECT_EQ((*Net)[k].Game.TradeInitiator, initiator);
    }

    // Positive counts are given and negative ones wanted: two wool for one ore. The partner's
    // offer below has the signs reversed.
    trade.SetOffer(initiator, {0, 0, 0, 0, 2, -1, 0, 0, 0});
    trade.ClickOk(initiator);
    ASSERT_TRUE(Net->CopiesEqual());
    Trade(first).SetOffer(first, {0, 0, 0, 0, -2, 1, 0, 0, 0});
    Trade(first).ClickOk(first);
    ASSERT_TRUE(Net->CopiesEqual());
    Trade(second).ClickNoWay(second);
    ASSERT_TRUE(Net->CopiesEqual());
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(Row(k, second).DontHave) << "program " << k;
    // The initiator accepts by clicking the partner's row, which completes the deal: 4 - 2 = 2
    // wool and 4 + 1 = 5 ore.
    trade.ClickOk(first);
    ASSERT_TRUE(Net->CopiesEqual());
    const std::string dealt = Seat(initiator).Game.Player(initiator).GetPlayerName() +
                              " received 1 ore from " + Seat(first).Game.Player(first).GetPlayerName() +
                              " for 2 wool";
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ((*Net)[k].Ui.Log.back(), dealt) << "program " << k;
        EXPECT_EQ((*Net)[k].Game.Player(initiator).Resources, (TResourceCounts{0, 4, 4, 4, 2, 5, 0, 0, 0}));
    }

    trade.SetOffer(initiator, {0, -1, 0, 0, 0, 1, 0, 0, 0});
    trade.ClickOk(initiator);
    ASSERT_TRUE(Net->CopiesEqual());
    // A partner who cancels only drops out and the session goes on, whereas the initiator's cancel
    // further down closes the window in every program.
    Trade(second).ClickCancel(second);
    ASSERT_TRUE(Net->CopiesEqual());
    Trade(first).SetOffer(first, {0, 1, 0, 0, 0, -1, 0, 0, 0});
    Trade(first).ClickOk(first);
    ASSERT_TRUE(Net->CopiesEqual());
    EXPECT_TRUE(Row(0, second).Out);
    trade.ClickOk(first);
    ASSERT_TRUE(Net->CopiesEqual());
    // Over both deals this seat's ore goes 4 - 1 + 1 = 4, its wool 4 + 2 = 6, and the resource it
    // gave last 4 - 1 = 3.
    EXPECT_EQ((*Net)[1].Game.Player(first).Resources, (TResourceCounts{0, 3, 4, 4, 6, 4, 0, 0, 0}));

    trade.ClickCancel(initiator);
    ASSERT_TRUE(Net->CopiesEqual());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ((*Net)[k].Net.Trade.Window(), nullptr) << "program " << k;
        EXPECT_EQ((*Net)[k].Game.TradeInitiator, -1);
    }

    // Wool for ore at 4:1, chosen in the dialog's lists of grain, bricks, wood, wool and ore.
    Seat(second).Ui.BankAnswers = {{3, 4}};
    Trade(second).OpenBank();
    ASSERT_TRUE(Net->CopiesEqual());
    const std::string banked =
        Seat(second).Game.Player(second).GetPlayerName() + " traded 4 wool for 1 ore with bank";
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ((*Net)[k].Ui.Log.back(), banked) << "program " << k;
        // This seat made no deal, so it still had the four wool that the bank takes.
        EXPECT_EQ((*Net)[k].Game.Player(second).Resources, (TResourceCounts{0, 4, 4, 4, 0, 5, 0, 0, 0}));
    }
}

} // namespace
} // namespace kelvo::test
