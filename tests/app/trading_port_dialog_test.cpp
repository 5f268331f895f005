// The Trading port window as its player uses it: real widgets offscreen over the programs of one
// game joined in-process, an offer made through the picker and the list and paid for meanwhile.

#include "app/grond_stof_panel.h"
#include "app/trading_port_dialog.h"
#include "core/engine/card_hub.h"
#include "support/qt_app.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo::app {
namespace {

using test::Anna;
using test::Bert;
using test::Cleo;

//                                          -  gr br wd wl or pa cl co
constexpr TResourceCounts OneCloth{0, 0, 0, 0, 0, 0, 0, 1, 0};

QStringList Names(const QListWidget* list) {
    QStringList names;
    for (int row = 0; row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

TEST(TradingPortDialogTest, MakesAnOfferWaitsForTheAnswerAndCloses) {
    test::QtApp();
    test::TCardHub hub;
    hub.Give(Anna, card::TradingPort);
    hub.ThrowFive();
    hub.Hand(Anna, {0, 0, 0, 0, 2, 0, 0, 0, 0});
    hub.Hand(Bert, OneCloth);
    hub.Hand(Cleo, {0, 0, 0, 0, 0, 0, 1, 0, 0});
    // The card has to be played before the dialog is made, as the dialog is built over the port
    // that Anna's cards then hold.
    hub.Step([&] { hub.SendCard(Anna, csPlay, card::TradingPort, 0); });
    TTradingPort& port = hub.Cards(Anna).Port;
    TfrmTradingPort dialog(port);
    EXPECT_EQ(dialog.windowTitle(), "Trading port");
    EXPECT_EQ(Names(dialog.lstPlayers), (QStringList{"Bert", "Cleo"}));
    EXPECT_EQ(dialog.lstPlayers->currentRow(), 0);
    // The test never shows the dialog, so isVisible would say nothing here; isHidden tells whether
    // the label itself is switched off.
    EXPECT_TRUE(dialog.lbWait->isHidden());

    // A player is already selected in the list, so the empty picker alone causes this refusal.
    QTest::mouseClick(dialog.btTrade, Qt::LeftButton);
    EXPECT_EQ(hub.Ui(Anna).Messages, std::vector<std::string>{"Select ONE raw material"});

    // Bert is held before the offer goes out; otherwise the run would bring his answer at once and
    // the waiting state could not be checked.
    hub.Hold(Bert);
    QTest::mouseClick(dialog.Picker->Buttons[rkWool], Qt::LeftButton);
    QTest::mouseClick(dialog.btTrade, Qt::LeftButton);
    hub.Run();
    EXPECT_FALSE(dialog.lbWait->isHidden());
    EXPECT_EQ(dialog.lbWait->text(), "Wait for Bert to respond...");
    EXPECT_FALSE(dialog.btTrade->isEnabled());
    EXPECT_EQ(Names(dialog.lstPlayers), QStringList{"Cleo"});

    // The answer is queued before Bert is released, so that it is ready when his program asks for
    // it.
    hub.Ui(Bert).ResourceAnswers.push_back(OneCloth);
    hub.Release(Bert);
    hub.Run();
    EXPECT_TRUE(dialog.lbWait->isHidden());
    EXPECT_TRUE(dialog.btTrade->isEnabled());
    // The picker's limit follows the exchange: Anna had 2 wool, gave 1 and received 1 cloth.
    EXPECT_EQ(dialog.Picker->UpperBound, (TResourceCounts{0, 0, 0, 0, 1, 0, 0, 1, 0}));

    // Closing asks a yes-or-no question, whose answer must be in place before the click.
    hub.Ui(Anna).YesNoAnswers = {true};
    QTest::mouseClick(dialog.btClose, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(port.IsOpen());
}

} // namespace
} // namespace kelvo::app
