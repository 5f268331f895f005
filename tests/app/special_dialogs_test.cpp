// The dialogs that ask the player for one decision, as a player uses them: real widgets offscreen,
// clicked through their buttons, and the port's calls that run them.

#include "app/chat_link.h"
#include "app/grond_stof_panel.h"
#include "app/play_card_dialog.h"
#include "app/qt_game_ui.h"
#include "app/special_dialogs.h"
#include "rules/resource_requests.h"
#include "support/qt_app.h"
#include "support/recording_sounds.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <tuple>

namespace kelvo::app {
namespace {

using test::SaveScreenshot;

// Acts once on the first modal window of type W to come up: the dialogs under test and their
// message boxes run loops of their own. The watch ends with the scope, so it never acts on a later
// window.
template <typename W, typename F> std::unique_ptr<QTimer> OnModal(F act) {
    // A modal dialog holds up the test inside its own event loop, so the action has to come from a
    // timer that this loop serves. The caller must keep the returned pointer in a named variable,
    // because dropping it destroys the timer at once and nothing answers the window.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    // The lambda keeps a copy of act and a raw pointer to the timer. That pointer stays valid
    // because the timer is the sender, so the connection ends with it. Whatever act captures by
    // reference has to outlive the timer.
    QObject::connect(timer.get(), &QTimer::timeout, [act, watch = timer.get()] {
        // A modal window of another type fails the cast and leaves the watch running, so the next
        // tick looks again.
        if (auto* window = qobject_cast<W*>(QApplication::activeModalWidget())) {
            // Stopping comes before acting, since act may open a window with a loop of its own, in
            // which a running timer would fire again and act twice.
            watch->stop();
            act(*window);
        }
    });
    timer->start();
    return timer;
}

// Clicks the button and answers the message box it opens; returns the box's text.
QString ClickAnswering(QAbstractButton* button, QMessageBox::StandardButton answer = QMessageBox::Ok) {
    QString shown;
    // The watch has to run before the click, because click() does not return until the box is
    // answered. If no box opens, shown stays empty and the comparison in the caller fails.
    auto answerer = OnModal<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        // button() gives null for a button the box does not have, so callers must name one that it
        // offers.
        box.button(answer)->click();
    });
    button->click();
    return shown;
}

// ---- The resource picker, as the dialogs bind it.

TEST(ResourcePickerTest, TheTotalAndTheBoundsHoldEveryClick) {
    test::QtApp();
    TGrondStofPanel panel;
    panel.SetKinds(static_cast<int>(TResourceKinds::Raw));
    panel.MaxTotal = 15;
    // The slots are indexed by resource kind: the 12 belongs to rkBricks and rkGrain has 0. The
    // 99s lie far above MaxTotal, so for those kinds the total is the limit that is reached first.
    panel.UpperBound = {0, 0, 12, 99, 99, 99, 99, 99, 99};
    // One click more than the bound of 12, so the thirteenth has to be dropped.
    for (int click = 0; click < 13; ++click)
        panel.Buttons[rkBricks]->click();
    panel.Buttons[rkGrain]->click();
    EXPECT_EQ(panel.Data()[rkBricks], 12) << "bounded per kind";
    EXPECT_EQ(panel.Data()[rkGrain], 0) << "a bound of 0 takes no click";
    // Twelve bricks are already chosen, so three of these five clicks fill the total to 15 and the
    // last two are dropped, although the ore's own bound is 99.
    for (int click = 0; click < 5; ++click)
        panel.Buttons[rkOre]->click();
    EXPECT_EQ(panel.Data()[rkOre], 3) << "the total stops at 15, past the default of 10";
    EXPECT_FALSE(panel.Buttons[rkPaper]->isEnabled()) << "raw materials only";
    EXPECT_TRUE(panel.Buttons[rkWool]->isEnabled());
}

// ---- Choosing resources.

QString Status(const TfrmResources& dialog) {
    return dialog.lbStatus->text();
}

TEST(ResourcesDialogTest, OkIsRefusedUntilExactlyTheCountIsChosen) {
    test::QtApp();
    // With 0 the inner loop does not run and OK is accepted at once; 1 and 15 go through the
    // refusals first.
    for (int count : {0, 1, 15}) {
        SCOPED_TRACE(count);
        TfrmResources dialog({"Robber", "Discard", "Discard resources", "%d more resoures to discard.",
                              TResourceKinds::All, count, std::nullopt});
        dialog.show();
        // OK is tried at each step short of the count. For 15 the status runs from 15 down to 1 in
        // this loop, and each try must bring up the message and leave the dialog open.
        for (int chosen = 0; chosen < count; ++chosen) {
            EXPECT_EQ(Status(dialog), QStringLiteral("%1 more resoures to discard.").arg(count - chosen));
            EXPECT_EQ(ClickAnswering(dialog.btOk), "You're not finished yet.");
            EXPECT_TRUE(dialog.isVisible());
            // The clicks go round the kinds from 1 to LastCommodity and skip slot 0: chosen 0
            // presses button 1, and chosen equal to LastCommodity starts again at button 1.
            dialog.GrondStofPanel->Buttons[static_cast<std::size_t>(chosen % LastCommodity + 1)]->click();
        }
        EXPECT_EQ(Status(dialog), "0 more resoures to discard.");
        // One click too many, made on purpose: the number chosen must stay at the count, and the
        // OK below must still be accepted.
        dialog.GrondStofPanel->Buttons[rkGrain]->click();
        EXPECT_EQ(dialog.Chosen(), count) << "no piece beyond the count";
        if (count == 15)
            SaveScreenshot(dialog, QStringLiteral("resources_discard"));
        dialog.btOk->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The selection is read after the dialog has closed; closing hides it but leaves its
        // counts in place.
        EXPECT_EQ(std::accumulate(dialog.Selection().begin(), dialog.Selection().end(), 0), count);
    }
}

TEST(ResourcesDialogTest, EscapeAndTheWindowCloseDoNotEndIt) {
    test::QtApp();
    TfrmResources dialog(GoldRequest(2));
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // close() returns false when the widget refuses the close event. Nothing has been chosen at
    // this point, so leaving here would hand the caller an unfinished selection.
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST(ResourcesDialogTest, TheRequestSetsTextsKindsAndBounds) {
    test::QtApp();
    // Kinds and bounds are set to disagree on purpose. Slots 1 to 5, the raw materials, have a
    // bound of 4 but are not of the requested kind, while paper is of the kind but has a bound of
    // 0. Cloth, slot 7, passes both with a bound of 1.
    TResourceRequest request{"Trading port",
                             "Pay",
                             "<b>Ann</b> offers you one wool; you MUST pay one commodity in return",
                             "%d to go",
                             TResourceKinds::Commodities,
                             1,
                             TResourceCounts{0, 4, 4, 4, 4, 4, 0, 1, 0}};
    TfrmResources dialog(request);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Trading port");
    EXPECT_EQ(dialog.GrondStofPanel->CaptionLabel->text(), "Pay");
    EXPECT_EQ(dialog.lbPrompt->text(), QString::fromStdString(request.Prompt));
    // Plain text makes the tags around the name show as typed characters instead of being read as
    // markup; the bold look comes from the label's font.
    EXPECT_EQ(dialog.lbPrompt->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dialog.lbPrompt->font().bold());
    EXPECT_EQ(Status(dialog), "1 to go");
    // Grain is refused for its kind in spite of its bound of 4, and paper for its bound in spite
    // of its kind. Each click therefore tests one of the two limits by itself.
    dialog.GrondStofPanel->Buttons[rkGrain]->click();
    dialog.GrondStofPanel->Buttons[rkPaper]->click();
    EXPECT_EQ(dialog.Chosen(), 0) << "raw materials are not offered, and no paper is held";
    dialog.GrondStofPanel->Buttons[rkCloth]->click();
    SaveScreenshot(dialog, QStringLiteral("resources_trading_port"));
    dialog.btOk->click();
    EXPECT_EQ(dialog.Selection(), (TResourceCounts{0, 0, 0, 0, 0, 0, 0, 1, 0}));

    TfrmResources monopoly(MonopolyRequest(false));
    EXPECT_TRUE(Status(monopoly).isEmpty()) << "no format, no status";
}

// ---- Picking a victim.

TEST(PickVictimDialogTest, OneButtonPerCandidateAndTheClickIsTheChoice) {
    test::QtApp();
    struct TCase {
        // Each pair is a player's number and the name for the button. The number is what the
        // dialog hands back, whatever place the button has.
        std::vector<std::pair<int, QString>> Candidates;
        int Height;
        int Click;
    };
    // The height is 32 for each candidate plus 32 for the margins: three give 3 * 32 + 32 = 128,
    // one gives 64. The single candidate has number 0, which must come back as a real choice.
    for (const TCase& c : {TCase{{{2, "Ann"}, {5, "R&D"}, {7, "Kim"}}, 128, 1}, TCase{{{0, "Ann"}}, 64, 0}}) {
        SCOPED_TRACE(c.Height);
        TfrmPickVictim dialog(c.Candidates);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Pick a victim");
        EXPECT_EQ(dialog.height(), c.Height);
        for (std::size_t i = 0; i < c.Candidates.size(); ++i) {
            auto* button = dialog.findChild<QPushButton*>(QStringLiteral("bt%1").arg(i));
            ASSERT_NE(button, nullptr);
            // The tops lie 32 apart from 16 on, so the third button starts at 16 + 64 = 80 and
            // ends at 105, inside the height of 128.
            EXPECT_EQ(button->geometry(), QRect(16, 16 + 32 * static_cast<int>(i), 145, 25));
        }
        if (c.Candidates.size() == 3) {
            EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("bt1"))->text(), "R&&D")
                << "a name's ampersand is shown, not made a shortcut";
            SaveScreenshot(dialog, QStringLiteral("pick_victim"));
        }
        // Escape must not close the dialog, since the caller would then go on without a victim.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        dialog.findChild<QPushButton*>(QStringLiteral("bt%1").arg(c.Click))->click();
        EXPECT_FALSE(dialog.isVisible());
        // In the first case the click on bt1 must give 5, the number paired with "R&D", and not
        // the index 1.
        EXPECT_EQ(dialog.Chosen, c.Candidates[static_cast<std::size_t>(c.Click)].first);
    }
}

// ---- Playing a card.

struct PlayCardDialogTest : testing::Test {
    // The hand covers each state of a card. Slot 0 has its last field set and counts as played,
    // slot 1 is a playable Alchemist, slot 2 has its third field at 0 and is the new Master
    // Trader, and slot 3 is a playable Spy. The list leaves out slot 0, so rows 0, 1 and 2 stand
    // for slots 1, 2 and 3.
    PlayCardDialogTest() {
        test::QtApp();
        for (THandCard card : {THandCard{dkScience, 1, 1, 1}, THandCard{dkScience, 1, 1, 0},
                               THandCard{dkTrade, 4, 0, 0}, THandCard{dkPolitics, 7, 1, 0}})
            Owner.AddCard(card, false);
    }
    // The request carries a pointer to Owner, so the fixture's player has to stay alive as long as
    // a dialog built from it. A forced request differs in its texts as well as in its flag; the
    // last field turns the Veldrane rules on.
    TCardRequest Request(bool forced, bool active = true) const {
        return {forced ? "Discard development card" : "Play card",
                forced ? "You have too many developmentcards; select one to discard."
                       : "Select the card you wish to play",
                forced ? "Discard" : "Play card",
                &Owner,
                forced,
                active,
                true};
    }
    static QStringList Rows(const TfrmPlayCard& dialog) {
        QStringList rows;
        for (int row = 0; row < dialog.lstCards->count(); ++row)
            rows << dialog.lstCards->item(row)->text();
        return rows;
    }
    TPlayer Owner;
};

TEST_F(PlayCardDialogTest, TheHandIsListedInSlotOrderWithItsNewCardsMarked) {
    TfrmPlayCard dialog(Request(false));
    dialog.show();
    EXPECT_TRUE(dialog.HasCards());
    EXPECT_EQ(Rows(dialog), (QStringList{"Alchemist", "Master Trader (new)", "Spy"}))
        << "the played card is gone";
    // The first row is selected from the start, which is why a description and a picture are there
    // before any click.
    EXPECT_EQ(dialog.lstCards->currentRow(), 0);
    EXPECT_EQ(dialog.lbDescription->text().toStdString(), CardDescriptions().At(dkScience, 1).Description);
    EXPECT_FALSE(dialog.imgCard->pixmap().isNull());
    SaveScreenshot(dialog, QStringLiteral("play_card"));
    dialog.lstCards->setCurrentRow(2);
    dialog.btPlayCard->click();
    // Row 2 is answered with slot 3, because the played card in slot 0 has no row. The caller
    // needs the place in the hand, not the place in the list.
    EXPECT_EQ(dialog.Choice, (TCardChoice{TCardAction::Play, 3}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PlayCardDialogTest, ANewCardCannotBePlayed) {
    TfrmPlayCard dialog(Request(false));
    dialog.show();
    dialog.lstCards->setCurrentRow(1);
    SaveScreenshot(dialog, QStringLiteral("play_card_new"));
    EXPECT_FALSE(dialog.btPlayCard->isEnabled());
    // Being new bars a card from being played but not from being discarded.
    EXPECT_TRUE(dialog.btDiscard->isEnabled());
    QString shown;
    // ClickAnswering needs a button to press, and here the message comes from a double click on
    // the list, so the test sets up its own watch. It must be running before the events are sent.
    auto answerer = OnModal<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    QListWidget* list = dialog.lstCards;
    // visualItemRect gives viewport coordinates, and the viewport is also the widget that receives
    // the mouse events of an item view, so the point can be used as it is.
    const QPoint row = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
    // What the window system sends for the second press of a double click.
    QMouseEvent twice(QEvent::MouseButtonDblClick, row, list->viewport()->mapToGlobal(row), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once and returns after the handler is done, so the box has been opened
    // and answered by the time shown is compared. This path goes round the disabled button and has
    // to refuse the card by itself.
    QApplication::sendEvent(list->viewport(), &twice);
    EXPECT_EQ(shown, "You cannot play this card yet.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Choice.Action, TCardAction::Cancel);
}

TEST_F(PlayCardDialogTest, OutsideOwnTurnNothingIsPlayedOrDiscardedByButton) {
    // The hand has playable cards in it, so the disabled buttons come from the inactive turn
    // alone.
    TfrmPlayCard dialog(Request(false, false));
    EXPECT_FALSE(dialog.btPlayCard->isEnabled());
    EXPECT_FALSE(dialog.btDiscard->isEnabled());
    EXPECT_TRUE(dialog.btCancel->isEnabled());
}

TEST_F(PlayCardDialogTest, DiscardingAsksFirst) {
    TfrmPlayCard dialog(Request(false));
    dialog.show();
    dialog.lstCards->setCurrentRow(1);
    // Cancel has to leave the dialog open with the card kept. The same button is then pressed
    // again and answered with Yes, which ends the dialog with slot 2, the card of row 1.
    EXPECT_EQ(ClickAnswering(dialog.btDiscard, QMessageBox::Cancel),
              "Are you sure you want to discard this card?");
    EXPECT_TRUE(dialog.isVisible());
    ClickAnswering(dialog.btDiscard, QMessageBox::Yes);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Choice, (TCardChoice{TCardAction::Discard, 2}));
}

TEST_F(PlayCardDialogTest, WithoutVeldraneRulesThereIsNoDiscard) {
    TCardRequest request = Request(false);
    request.VeldraneRules = false;
    TfrmPlayCard dialog(request);
    // The dialog must be shown first: isVisible() is false for any child of a hidden window, so
    // without this line the check would pass whatever the rules are.
    dialog.show();
    EXPECT_FALSE(dialog.btDiscard->isVisible());
}

TEST_F(PlayCardDialogTest, AForcedDialogEndsOnlyWithACardGivenUp) {
    // The turn is inactive here as well, yet the main button must work, since a forced discard
    // does not depend on whose turn it is.
    TfrmPlayCard dialog(Request(true, false));
    dialog.show();
    EXPECT_EQ(dialog.btPlayCard->text(), "Discard");
    EXPECT_FALSE(dialog.btCancel->isEnabled());
    EXPECT_FALSE(dialog.btDiscard->isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    SaveScreenshot(dialog, QStringLiteral("play_card_forced"));
    dialog.lstCards->setCurrentRow(1);
    EXPECT_TRUE(dialog.btPlayCard->isEnabled()) << "a new card can be given up too";
    dialog.btPlayCard->click();
    // The action is Play even though the button reads "Discard". The caller tells the two apart by
    // having asked with a forced request.
    EXPECT_EQ(dialog.Choice, (TCardChoice{TCardAction::Play, 2}));
}

// ---- The Alchemist's dice.

TEST(SetDiceDialogTest, EachDieStepsThroughOneToSixAndWraps) {
    test::QtApp();
    TfrmSetDice dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Alchemist");
    EXPECT_EQ(dialog.Dice, (std::array<int, 2>{1, 1}));
    // Taken before the first click, to have the picture of 1 and 1 for the comparison after the
    // steps.
    const QImage start = dialog.imgDice->pixmap().toImage();
    struct TStep {
        QPushButton* Button;
        int Clicks;
        std::array<int, 2> Dice;
    };
    // The steps build on each other in one dialog. The first die goes 1, 6, 1 and at last 3; the
    // second goes from 1 up to 6, wraps to 1, then goes down over 6 and 5 to 4. Changing the order
    // of the rows would change the dice each one expects.
    for (const TStep& step : {TStep{dialog.btLess[0], 1, {6, 1}}, TStep{dialog.btMore[0], 1, {1, 1}},
                              TStep{dialog.btMore[1], 5, {1, 6}}, TStep{dialog.btMore[1], 1, {1, 1}},
                              TStep{dialog.btLess[1], 3, {1, 4}}, TStep{dialog.btMore[0], 2, {3, 4}}}) {
        for (int click = 0; click < step.Clicks; ++click)
            step.Button->click();
        EXPECT_EQ(dialog.Dice, step.Dice);
    }
    EXPECT_NE(dialog.imgDice->pixmap().toImage(), start) << "the picture follows the dice";
    SaveScreenshot(dialog, QStringLiteral("set_dice"));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.btOk->click();
    EXPECT_FALSE(dialog.isVisible());
    // The dice are read again after closing, which is when a caller would take them.
    EXPECT_EQ(dialog.Dice, (std::array<int, 2>{3, 4}));
}

// ---- Progress deck, road or ship, the barbarians.

TEST(SelectDevCardDialogTest, EachPictureButtonChoosesItsDeck) {
    test::QtApp();
    for (const auto& [name, hint, deck] :
         {std::tuple{"btScience", "Science", dkScience}, std::tuple{"btTrade", "Trade", dkTrade},
          std::tuple{"btPolitics", "Politics", dkPolitics}}) {
        // A click ends the dialog, so each deck gets a new one.
        TfrmSelectDevCard dialog;
        dialog.show();
        if (deck == dkScience)
            SaveScreenshot(dialog, QStringLiteral("select_dev_card"));
        // The buttons are looked up by object name, which makes these names part of what the
        // dialog must keep.
        auto* button = dialog.findChild<QToolButton*>(QLatin1String(name));
        EXPECT_EQ(button->toolTip(), QLatin1String(hint));
        EXPECT_FALSE(button->icon().isNull());
        button->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Chosen, deck);
    }
}

TEST(YouMeanShipDialogTest, TheButtonsChooseRoadOrShip) {
    test::QtApp();
    for (bool ship : {false, true}) {
        TfrmYouMeanShip dialog;
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Build road or ship?");
        if (!ship)
            SaveScreenshot(dialog, QStringLiteral("road_or_ship"));
        // Escape is pressed before a choice is made, so a dialog that took it for an answer would
        // already be gone at the next check.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        (ship ? dialog.btShip : dialog.btRoad)->click();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Ship, ship);
    }
}

TEST(BarbariansAttackDialogTest, EachOutcomeHasItsTextAndPicture) {
    test::QtApp();
    const TArtwork artwork(1);
    const QImage defeated = artwork.Single(TPicture::BarbariansDefeated);
    const QImage won = artwork.Single(TPicture::BarbariansWin);
    // If the two pictures were equal, the comparison in the loop could not tell a right picture
    // from a wrong one.
    ASSERT_NE(defeated, won);
    struct TCase {
        TBarbarianReport Report;
        QString Saviours;
        QString Action;
        // A reference to one of the two images above, which therefore have to outlive the table of
        // cases.
        const QImage& Picture;
    };
    // The picture follows the battle and not the player's own loss: Unharmed still shows the
    // barbarians' win. The name text matters for the last two outcomes, and the others pass it
    // empty. The tags around Ann must come through unchanged.
    for (const TCase& c : {
             TCase{TBarbarianReport::LoseCity, "", "You have to change a city of yours into a settlement.",
                   won},
             TCase{TBarbarianReport::Unharmed, "", "They did not harm you.", won},
             TCase{TBarbarianReport::NoCity, "", "They found no city to plunder.", defeated},
             TCase{TBarbarianReport::OwnSaviour, "",
                   "You are the saviour of Kelvo, and receive one Victory Point!", defeated},
             TCase{TBarbarianReport::OtherSaviour, "<b>Ann</b>",
                   "<b>Ann</b> is the saviour of Kelvo, and receives one Victory Point", defeated},
             TCase{TBarbarianReport::SeveralSaviours, "Ann and Kim",
                   "Ann and Kim are the saviours of Kelvo, and receive one developmentcard each.", defeated},
         }) {
        SCOPED_TRACE(c.Action.toStdString());
        TfrmBarbariansAttack dialog(c.Report, c.Saviours);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Barbarians attack");
        EXPECT_EQ(dialog.lbAction->text(), c.Action);
        EXPECT_EQ(dialog.lbAction->textFormat(), Qt::PlainText);
        EXPECT_EQ(dialog.imgBarbarians->size(), QSize(144, 128));
        // Comparing images depends on their format, and the way through a pixmap can change it, so
        // the label's picture is converted to the format of the artwork first.
        EXPECT_EQ(dialog.imgBarbarians->pixmap().toImage().convertToFormat(won.format()), c.Picture);
        if (c.Report == TBarbarianReport::LoseCity || c.Report == TBarbarianReport::OtherSaviour)
            SaveScreenshot(dialog, c.Report == TBarbarianReport::LoseCity
                                       ? QStringLiteral("barbarians_won")
                                       : QStringLiteral("barbarians_lost"));
        dialog.btOk->click();
        EXPECT_FALSE(dialog.isVisible());
    }
}

// ---- The port: the game's questions come back as the player answered them.

struct QtGameUiChoicesTest : testing::Test {
    QtGameUiChoicesTest() {
        test::QtApp();
        // The port asks for names through this function, so a seat number is turned into a button
        // text without a game: seat 4 is Kim and any other seat is Ann.
        Ui.PlayerName = [](int seat) { return std::string(seat == 4 ? "Kim" : "Ann"); };
    }
    // The order of the members matters: Sounds is built on BackEnd, and Ui on Sounds and Chat.
    // Destruction runs the other way, so Ui goes before the objects it was given.
    test::TRecordingBackEnd BackEnd;
    TSoundPlayer Sounds{BackEnd};
    TChatLink Chat{QStringLiteral("org.tolvaren.parlor.unused"), QString()};
    TQtGameUi Ui{Sounds, Chat};
};

TEST_F(QtGameUiChoicesTest, TheDialogsAnswersReachTheGame) {
    {
        // Each question has its own block, so that its watch is gone before the next one is asked.
        // The call on Ui returns after the action has closed the dialog.
        auto player = OnModal<TfrmPickVictim>([](TfrmPickVictim& dialog) {
            EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("bt1"))->text(), "Kim");
            dialog.findChild<QPushButton*>(QStringLiteral("bt1"))->click();
        });
        // Seats 1 and 4 become bt0 and bt1, so the click on bt1 has to come back as seat 4.
        EXPECT_EQ(Ui.ChooseVictim({1, 4}), 4);
    }
    {
        auto player = OnModal<TfrmResources>([](TfrmResources& dialog) {
            dialog.GrondStofPanel->Buttons[rkWool]->click();
            dialog.GrondStofPanel->Buttons[rkOre]->click();
            dialog.btOk->click();
        });
        EXPECT_EQ(Ui.ChooseResources(GoldRequest(2)), (TResourceCounts{0, 0, 0, 0, 1, 1, 0, 0, 0}));
    }
    {
        auto player = OnModal<TfrmSetDice>([](TfrmSetDice& dialog) {
            // One step down from the starting 1 wraps the second die to 6, while the first die
            // stays at 1.
            dialog.btLess[1]->click();
            dialog.btOk->click();
        });
        EXPECT_EQ(Ui.ChooseDice(), (std::array<int, 2>{1, 6}));
    }
    {
        auto player = OnModal<TfrmYouMeanShip>([](TfrmYouMeanShip& dialog) { dialog.btShip->click(); });
        EXPECT_TRUE(Ui.AskShip());
    }
    {
        auto player = OnModal<TfrmSelectDevCard>([](TfrmSelectDevCard& dialog) { dialog.btTrade->click(); });
        EXPECT_EQ(Ui.ChooseProgressDeck(), dkTrade);
    }
}

TEST_F(QtGameUiChoicesTest, WithNoCardToListThePlayerIsToldAndNothingIsChosen) {
    TPlayer owner;
    // The single card has its last field set and so counts as played: the hand is not empty, but
    // it has nothing to list.
    owner.AddCard({dkDevelopment, 1, 1, 1}, false);
    QString shown;
    // The watch looks for a message box. If the card dialog came up instead, nothing would answer
    // it.
    auto player = OnModal<QMessageBox>([&](QMessageBox& box) {
        shown = box.text();
        box.accept();
    });
    EXPECT_EQ(Ui.ChooseCard(
                  {"Play card", "Select the card you wish to play", "Play card", &owner, false, true, false}),
              TCardChoice{});
    EXPECT_EQ(shown, "You have no cards to play");
}

} // namespace
} // namespace kelvo::app
