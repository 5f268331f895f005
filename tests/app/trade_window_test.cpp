// The Trading window and the Bank dialog as players use them: real widgets offscreen, over the
// programs of one game joined in-process, clicked through their pickers and buttons.

#include "app/bank_dialog.h"
#include "app/grond_stof_panel.h"
#include "app/trade_window.h"
#include "core/engine/program_hub.h"
#include "support/qt_app.h"
#include "support/resource_counts.h"
#include "support/screenshot.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace kelvo::app {
namespace {

using test::SaveScreenshot;
using test::TProgramHub;

// Seat k plays on program k; every program shows its trade window once it has one.
struct TTradeTable : TProgramHub {
    // The base starts before Trades exists, so the hook keeps only the table's address; it may not
    // fire until the loop has made one trade per program.
    explicit TTradeTable(int programs) : TProgramHub(programs, HooksOf(this)) {
        test::QtApp();
        for (int k = 0; k < programs; ++k)
            Trades.push_back(std::make_unique<TTrade>((*this)[k].Session));
        StartGame();
        // Each program holds its own copy of every player, so the same holdings go into all of
        // them; with three programs that is nine assignments.
        for (int k = 0; k < programs; ++k)
            for (int seat = 0; seat < programs; ++seat)
                (*this)[k].Game.Player(seat).Resources = test::RawMaterials(3);
    }
    static TTurnHooks HooksOf(TTradeTable* table) {
        TTurnHooks hooks;
        hooks.DealApplied = [table](TGameSession& s, int responder) { table->TradeOf(s).DealMade(responder); };
        return hooks;
    }
    // Finds the program by the address of its session, not by value, and returns the trade at the
    // same index, so Trades must stay in program order.
    TTrade& TradeOf(const TGameSession& session) {
        for (int k = 0; k < Count(); ++k)
            if (&(*this)[k].Session == &session)
                return *Trades[static_cast<std::size_t>(k)];
        throw std::logic_error("no such program");
    }
    // Call it after StartTrade: Run first carries the started trade to the other programs, so that
    // each has a trade window to show.
    void OpenWindows() {
        Run();
        for (int k = 0; k < Count(); ++k) {
            Windows.push_back(std::make_unique<TfrmTrade>(*Trades[static_cast<std::size_t>(k)]));
            Windows.back()->show();
        }
    }
    // The initiator's panel has a fixed name on every program, the others carry their seat. With
    // seat 1 trading, Row(0, 1) is TradePanel_Trader and Row(0, 0) is TradePanel_0. The initiator
    // is read from program 0, so this works only while that program still has its trade window.
    TfraTrade& Row(int program, int seat) {
        const auto& window = *Windows.at(static_cast<std::size_t>(program));
        auto* row = window.findChild<TfraTrade*>(seat == Trades[0]->Window()->Initiator
                                                     ? QStringLiteral("TradePanel_Trader")
                                                     : QStringLiteral("TradePanel_%1").arg(seat));
        if (row == nullptr)
            throw std::logic_error("no such row");
        return *row;
    }
    // Runs the hub after the click, so that what the button sends has reached every program before
    // the next check. Picker clicks do without it, as they change the offer on their own program.
    void Click(QAbstractButton* button) {
        QTest::mouseClick(button, Qt::LeftButton);
        Run();
    }
    std::vector<std::unique_ptr<TTrade>> Trades;
    // Declared after Trades and therefore destroyed first, as each window is built over the trade
    // at its index.
    std::vector<std::unique_ptr<TfrmTrade>> Windows;
};

// isHidden tells the button's own state; isVisible would also be false whenever the window around
// it is not shown.
bool Same(const QPushButton* button, const TTradeButton& state) {
    return button->text().toStdString() == state.Caption && button->isHidden() == !state.Visible &&
           button->isEnabled() == state.Enabled;
}

// Every row's buttons on every program are the ones its trade window holds.
void ExpectWindowsShowTheirTrades(TTradeTable& table, const char* when) {
    // Every program must still have its trade window here, since Window() is dereferenced without
    // a check.
    for (int k = 0; k < table.Count(); ++k) {
        const TTradeWindow& window = *table.Trades[static_cast<std::size_t>(k)]->Window();
        for (int seat = 0; seat < table.Count(); ++seat) {
            // The initiator's state is kept apart in TraderRow; only the other seats are looked up
            // in Rows.
            const TTradeRow& state =
                seat == window.Initiator ? window.TraderRow : *window.Rows[static_cast<std::size_t>(seat)];
            const TfraTrade& row = table.Row(k, seat);
            EXPECT_TRUE(Same(row.btNoWay, state.NoWay) && Same(row.btCancel, state.Cancel) &&
                        Same(row.btOk, state.Ok))
                << when << ": program " << k << ", seat " << seat;
            EXPECT_EQ(row.Left->Data(), state.Offer) << when << ": program " << k << ", seat " << seat;
        }
        EXPECT_EQ(table.Windows[static_cast<std::size_t>(k)]->StatusBar->text().trimmed().toStdString(),
                  window.Status);
    }
}

QToolButton* KindButton(TGrondStofPanel* picker, int kind) {
    return picker->Buttons[static_cast<std::size_t>(kind)];
}

TEST(TradeWindowTest, RowsFollowTheSessionAndTheirClicksDriveIt) {
    TTradeTable table(3);
    table.Trades[1]->StartTrade();
    table.OpenWindows();
    ExpectWindowsShowTheirTrades(table, "opened");
    EXPECT_EQ(table.Windows[0]->windowTitle(), "Trading");
    EXPECT_EQ(table.Row(1, 1).Left->CaptionLabel->text(), "Wants");
    EXPECT_EQ(table.Row(1, 0).Left->CaptionLabel->text(), "Offers");
    EXPECT_FALSE(KindButton(table.Row(0, 1).Right, rkWool)->isEnabled())
        << "only the row's own program edits it";

    // Two wool offered for one ore, by clicks on the initiator's pickers.
    TfraTrade& top = table.Row(1, 1);
    QTest::mouseClick(KindButton(top.Right, rkWool), Qt::LeftButton);
    QTest::mouseClick(KindButton(top.Right, rkWool), Qt::LeftButton);
    QTest::mouseClick(KindButton(top.Left, rkOre), Qt::LeftButton);
    QTest::mouseClick(KindButton(top.Left, rkGrain), Qt::LeftButton);
    // The right button takes back what the left one added, so grain ends at 0 in the offer below.
    QTest::mouseClick(KindButton(top.Left, rkGrain), Qt::RightButton);
    // Signs are seen from the initiator: two clicks on the right picker give +2 wool to hand over,
    // one on the left gives -1 ore to receive.
    EXPECT_EQ(table.Trades[1]->Window()->TraderRow.Offer, (TResourceCounts{0, 0, 0, 0, 2, -1, 0, 0, 0}));
    table.Click(top.btOk);
    ExpectWindowsShowTheirTrades(table, "offered");

    // Anna answers on her own program with one ore for one wool, not the two wool that were
    // offered.
    TfraTrade& anna = table.Row(0, 0);
    QTest::mouseClick(KindButton(anna.Left, rkOre), Qt::LeftButton);
    QTest::mouseClick(KindButton(anna.Right, rkWool), Qt::LeftButton);
    table.Click(anna.btOk);
    table.Click(table.Row(2, 2).btNoWay);
    ExpectWindowsShowTheirTrades(table, "answered");
    SaveScreenshot(*table.Windows[1], QStringLiteral("trade_window_initiator"));

    table.Click(table.Row(1, 0).btOk);
    // The deal follows Anna's answer: from 3 of each, her wool goes to 4 and her ore to 2. It is
    // read on program 2, which took no part, to show that the onlooker's copy changed as well.
    EXPECT_EQ(table[2].Game.Player(0).Resources, (TResourceCounts{0, 3, 3, 3, 4, 2, 0, 0, 0}));
    ExpectWindowsShowTheirTrades(table, "dealt");

    // The initiator offers again after the deal and Anna steps out of the trading. Her program
    // keeps its trade window, so the rows can still be compared afterwards.
    table.Click(top.btOk);
    table.Click(table.Row(0, 0).btCancel);
    ExpectWindowsShowTheirTrades(table, "out");
    SaveScreenshot(*table.Windows[0], QStringLiteral("trade_window_out"));
    SaveScreenshot(*table.Windows[2], QStringLiteral("trade_window_onlooker"));

    table.Click(table.Row(1, 1).btCancel);
    for (const auto& window : table.Windows)
        EXPECT_FALSE(window->isVisible()) << "exit closes the window everywhere";
}

// After a deal both traders read that it was made: the initiator may offer again or leave, the
// responder may close the window at once.
TEST(TradeWindowTest, AfterADealBothTradersAreToldAndTheResponderMayClose) {
    TTradeTable table(3);
    table.Trades[1]->StartTrade();
    table.OpenWindows();
    TfraTrade& top = table.Row(1, 1);
    QTest::mouseClick(KindButton(top.Right, rkWool), Qt::LeftButton);
    QTest::mouseClick(KindButton(top.Left, rkOre), Qt::LeftButton);
    table.Click(top.btOk);
    // The counter-offer's banner is read whole.
    QLabel* banner = table.Windows[0]->StatusBar;
    // Lays the text out word-wrapped in the label's own area. A greater height means lines cut
    // off, a greater width a word too long to break.
    const QRect needed = banner->fontMetrics().boundingRect(banner->contentsRect(), Qt::TextWordWrap,
                                                            banner->text());
    EXPECT_LE(needed.height(), banner->contentsRect().height()) << banner->text().toStdString();
    EXPECT_LE(needed.width(), banner->contentsRect().width());

    TfraTrade& anna = table.Row(0, 0);
    QTest::mouseClick(KindButton(anna.Left, rkOre), Qt::LeftButton);
    QTest::mouseClick(KindButton(anna.Right, rkWool), Qt::LeftButton);
    table.Click(anna.btOk);
    table.Click(table.Row(2, 2).btNoWay);
    table.Click(table.Row(1, 0).btOk);
    ExpectWindowsShowTheirTrades(table, "dealt");
    // Reads the trade's own text; the call just above has already matched it with what each status
    // bar shows.
    const auto status = [&](int program) { return table.Trades[static_cast<std::size_t>(program)]->Window()->Status; };
    EXPECT_EQ(status(1), "Deal made with Anna. Make a new offer and click OK, or click exit to leave this trading "
                         "session.");
    EXPECT_EQ(status(0), "Deal made with Bert. Click close, or wait for a new offer.");
    EXPECT_EQ(status(2), "Bert made a deal with Anna.");
    EXPECT_TRUE(top.btOk->isEnabled());
    EXPECT_TRUE(top.btCancel->isEnabled());
    // After a deal the responder's refusal button serves as the close button, and only its caption
    // tells the two uses apart.
    EXPECT_EQ(anna.btNoWay->text(), "close");
    EXPECT_TRUE(anna.btNoWay->isEnabled());
    SaveScreenshot(*table.Windows[0], QStringLiteral("trade_window_after_deal_responder"));
    SaveScreenshot(*table.Windows[1], QStringLiteral("trade_window_after_deal_initiator"));

    table.Click(anna.btNoWay);
    EXPECT_FALSE(table.Windows[0]->isVisible());
    EXPECT_TRUE(table.Windows[1]->isVisible()) << "the others trade on";
    // With this trade window gone, neither Row nor ExpectWindowsShowTheirTrades may be called any
    // more; the rows used after the deal were fetched earlier for that reason.
    EXPECT_EQ(table.Trades[0]->Window(), nullptr);
}

// An initiator who leaves without taking a counter-offer refused it: its player is told.
TEST(TradeWindowTest, ACounterOfferLeftStandingAtTheCloseIsReportedAsNotTaken) {
    TTradeTable table(2);
    table.Trades[1]->StartTrade();
    table.OpenWindows();
    TfraTrade& top = table.Row(1, 1);
    QTest::mouseClick(KindButton(top.Right, rkWool), Qt::LeftButton);
    table.Click(top.btOk);
    TfraTrade& anna = table.Row(0, 0);
    QTest::mouseClick(KindButton(anna.Left, rkOre), Qt::LeftButton);
    table.Click(anna.btOk);
    // No deal is clicked between Anna's answer and this exit, so her counter-offer is still open
    // when the trade ends.
    table.Click(top.btCancel);
    EXPECT_FALSE(table.Windows[0]->isVisible());
    // The table still owns the closed window, so the note can be found among its children.
    const auto* note = table.Windows[0]->findChild<QMessageBox*>(QStringLiteral("OfferNotTaken"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "Bert did not take your offer.");
    EXPECT_EQ(table.Windows[1]->findChild<QMessageBox*>(QStringLiteral("OfferNotTaken")), nullptr);
}

// The white hatching leaves a line across the entry's first card, `left` pixels in, white.
bool Hatched(QListWidget* list, int row, int left) {
    // The grabbed image and visualItemRect both count from the viewport's corner, so the item's
    // position can be used directly as a pixel position, provided the device pixel ratio is 1.
    const QImage image = list->viewport()->grab().toImage();
    const QRect entry = list->visualItemRect(list->item(row));
    return image.pixelColor(entry.left() + left, entry.top() + 10) == Qt::white;
}

TEST(BankDialogTest, ShortHoldingsAreHatchedAndEachRefusalKeepsTheDialogOpen) {
    test::QtApp();
    TProgramHub hub(2);
    hub.StartGame();
    // Player 0 gets 3 bricks and 4 wool on both programs, one kind just below the bank's price of
    // four and one exactly at it.
    for (int k = 0; k < 2; ++k)
        hub[k].Game.Player(0).Resources = {0, 0, 3, 0, 4, 0, 0, 0, 0};
    TBankExchange bank(hub[0].Session, BankItems(hub[0].Game, 0));
    TfrmBank dialog(bank);
    dialog.show();
    // Stops the test here if entries are missing, because the checks below reach into the list by
    // row.
    ASSERT_EQ(dialog.lstPay->count(), 5);
    EXPECT_EQ(dialog.windowTitle(), "Bank");
    EXPECT_TRUE(Hatched(dialog.lstPay, 1, 10)) << "3 bricks at 4:1";
    EXPECT_FALSE(Hatched(dialog.lstPay, 3, 10)) << "4 wool at 4:1";
    // The same kind that is hatched in the paying list stays clear in the receiving one: being
    // short of bricks does not matter when they are what one gets.
    EXPECT_FALSE(Hatched(dialog.lstReceive, 1, 18));
    SaveScreenshot(dialog, QStringLiteral("bank_dialog"));

    dialog.btOk->click();
    EXPECT_TRUE(hub[0].Ui.Messages.empty()) << "nothing chosen, nothing happens";
    const auto choose = [&](int pay, int receive) {
        dialog.lstPay->item(pay)->setSelected(true);
        dialog.lstReceive->item(receive)->setSelected(true);
        dialog.btOk->click();
    };
    // Wool for wool is refused as a trade, then bricks for ore because 3 are held and 4 are
    // needed. The messages are compared in that order.
    choose(3, 3);
    choose(1, 4);
    EXPECT_EQ(hub[0].Ui.Messages, (std::vector<std::string>{"invalid trade.", "You dont have that."}));
    EXPECT_TRUE(dialog.isVisible());
    // Four wool for one ore leaves wool at 4 - 4 = 0 and ore at 0 + 1 = 1. The hub must run before
    // the other program's copy shows it.
    choose(3, 4);
    hub.Run();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(hub[1].Game.Player(0).Resources, (TResourceCounts{0, 0, 3, 0, 0, 1, 0, 0, 0}));
}

} // namespace
} // namespace kelvo::app
