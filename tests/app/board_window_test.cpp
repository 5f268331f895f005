// The game table's window: the prompt with its colours, buttons and flashing, the logs, names as
// plain text, the options menu, the board scaled to the window and the highlight rings.

#include "app/board_canvas.h"
#include "app/board_highlight.h"
#include "app/board_window.h"
#include "app/game_rules_dialog.h"
#include "app/player_panel.h"
#include "app/qt_sound_back_end.h"
#include "core/engine/card_hub.h"
#include "engine/board_commands.h"
#include "engine/trade.h"
#include "support/board_fixture.h"
#include "support/board_window_fixture.h"
#include "support/late_game.h"
#include "support/qt_app.h"
#include "support/recording_sounds.h"
#include "support/screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace kelvo::app {
namespace {

constexpr QColor Red(255, 0, 0), Lime(0, 255, 0), Aqua(0, 255, 255);
constexpr int AllButtons = cbDice | cbBuyCard | cbPlayCard | cbTrade | cbEndTurn;

class BoardWindowTest : public test::TBoardWindowFixture {
protected:
    QColor PromptColour() const { return Board->lbCommand->palette().color(QPalette::Window); }
    // Reads the buttons back into a mask that can be compared with the one given to SetButtons.
    // Two buttons share cbTrade: the bit is set when either is enabled and clear only when both
    // are disabled.
    int Enabled() const {
        int mask = 0;
        for (auto [button, bit] : {std::pair{Board->btThrowDice, cbDice},
                                   {Board->btBuyCard, cbBuyCard},
                                   {Board->btPlayCard, cbPlayCard},
                                   {Board->btBank, cbTrade},
                                   {Board->btTrade, cbTrade},
                                   {Board->btEndTurn, cbEndTurn}})
            mask |= button->isEnabled() ? bit : 0;
        return mask;
    }
};

struct TPromptCase {
    TBoardMode Mode;
    const char* Prompt;
    QColor Colour;
};

TEST_F(BoardWindowTest, EachPromptHasItsColour) {
    Open();
    // Red goes with another player's turn, aqua with waiting for others, and lime with the prompts
    // that ask the local player to do something.
    const std::vector<TPromptCase> cases{
        {TBoardMode::NotYourTurn, "Not your turn", Red},
        {TBoardMode::Wait, "Wait for other players to finish cleaning up.", Aqua},
        {TBoardMode::EndOfTurn, "Click <end of turn> when finished", Lime},
        {TBoardMode::ThrowDice, "Throw dice", Lime},
        {TBoardMode::Robber, "Place robber", Lime},
    };
    for (const TPromptCase& c : cases) {
        Board->SetCommand(c.Mode);
        EXPECT_EQ(Board->lbCommand->text(), c.Prompt);
        EXPECT_EQ(PromptColour(), c.Colour) << c.Prompt;
        // The tool tip is read as rich text, where "<end of turn>" would vanish as an unknown tag
        // unless escaped. Passing it through a document gives the text the player actually sees.
        QTextDocument hint;
        hint.setHtml(Board->lbCommand->toolTip());
        EXPECT_EQ(hint.toPlainText(), c.Prompt) << "the hint shows the prompt as written";
    }
    EXPECT_TRUE(Board->btChat->isEnabled());
}

TEST_F(BoardWindowTest, EachBitEnablesItsButtons) {
    Open();
    // The order matters: the fourth mask drops cbDice after two that had it, so bits must be
    // cleared as well as set.
    for (int mask : std::initializer_list<int>{0, cbPlayCard, cbDice, cbDice | cbPlayCard,
                                               cbPlayCard | cbBuyCard | cbTrade | cbEndTurn, AllButtons}) {
        Board->SetButtons(mask);
        EXPECT_EQ(Enabled(), mask);
    }
    EXPECT_TRUE(Board->btChat->isEnabled());
}

TEST_F(BoardWindowTest, NoCardsAreBoughtInAVeldraneGame) {
    F.Game.GameRules.VeldraneRules = true;
    Open();
    // The mask asks for buying, and the rules of the game overrule it; the end-of-turn button
    // shows that the other bits still count.
    Board->SetButtons(cbPlayCard | cbBuyCard | cbTrade | cbEndTurn);
    EXPECT_FALSE(Board->btBuyCard->isEnabled());
    EXPECT_TRUE(Board->btEndTurn->isEnabled());
}

TEST_F(BoardWindowTest, TheLocalTurnFlashesSevenTimesThenRestoresEvenWhenThePromptChanges) {
    Options.FlashOnYourTurn = true;
    Open();
    F.Game.ActivePlayer = F.Game.LocalPlayer;
    Board->ShowTurn(3, QStringLiteral("Anna"));
    // This prompt arrives while the turn is already flashing, so it does not begin the shorter
    // count of five swaps that a new prompt gets on its own.
    Board->SetCommand(TBoardMode::ThrowDice);
    EXPECT_TRUE(Board->timFlashCommand->isActive());
    EXPECT_EQ(Board->timFlashCommand->interval(), 100);
    std::vector<QColor> seen;
    // The timer's handler is called by hand, so no real time has to pass. Each tick shows the
    // opposite of the colour now on the label: from lime it goes red, lime, red. The new prompt
    // before the fourth tick paints lime again, so that tick gives red a second time, followed by
    // lime, red, lime.
    for (int tick = 0; tick < 7; ++tick) {
        if (tick == 3)
            Board->SetCommand(TBoardMode::Robber);
        Board->timFlashCommandTimer();
        seen.push_back(PromptColour());
        EXPECT_TRUE(Board->timFlashCommand->isActive());
    }
    EXPECT_EQ(seen, (std::vector<QColor>{Red, Lime, Red, Red, Lime, Red, Lime}))
        << "a new prompt repaints lime but does not restart the count";
    // The prompt now changes to a red one, so the eighth tick must take its colour from the
    // current prompt and not from the lime with which the flashing began.
    Board->SetCommand(TBoardMode::NotYourTurn);
    Board->timFlashCommandTimer();
    EXPECT_EQ(PromptColour(), Red) << "restored from the prompt";
    EXPECT_FALSE(Board->timFlashCommand->isActive());
}

TEST_F(BoardWindowTest, APromptFlashesOnlyWhenNewAndAskingAndWanted) {
    Open();
    // With the option off, even a new prompt that asks for something stays still. It also becomes
    // the current prompt, which the repeat below relies on.
    Board->SetCommand(TBoardMode::SetupRoute);
    EXPECT_FALSE(Board->timFlashCommand->isActive()) << "the player did not ask for it";
    Options.FlashOnYourTurn = true;
    Board->SetCommand(TBoardMode::SetupRoute);
    EXPECT_FALSE(Board->timFlashCommand->isActive()) << "the same prompt again";
    // These prompts are new and the option is on, but they ask nothing of the player, so the timer
    // stays off.
    for (const TBoardMode quiet : {TBoardMode::NotYourTurn, TBoardMode::Wait}) {
        Board->SetCommand(quiet);
        EXPECT_FALSE(Board->timFlashCommand->isActive()) << quiet;
    }
    Board->SetCommand(TBoardMode::Robber);
    int ticks = 0;
    // From lime the five swaps give red, lime, red, lime, red; the sixth call puts lime back and
    // stops the timer. The bound of 20 turns a timer that never stops into a failed expectation
    // instead of an endless loop.
    while (Board->timFlashCommand->isActive() && ticks < 20) {
        Board->timFlashCommandTimer();
        ++ticks;
    }
    EXPECT_EQ(ticks, 6) << "five swaps, then the colour of the prompt";
    EXPECT_EQ(PromptColour(), Lime);

    F.Game.ActivePlayer = 1; // another player's turn does not flash
    Board->ShowTurn(4, QStringLiteral("Bert"));
    EXPECT_FALSE(Board->timFlashCommand->isActive());
    EXPECT_EQ(Board->lbActivePlayer->text(), "Turn 4, Bert");
}

TEST_F(BoardWindowTest, TheLogsShowTheirNewestLineAsPlainText) {
    Open().show();
    // Sixty lines are more than the log can show at once. Without an overflow the scroll bar would
    // have a range of 0, and the check that it stands at its end would hold without proving
    // anything.
    for (int line = 0; line < 60; ++line)
        Board->AddLogLine(QStringLiteral("line %1").arg(line));
    QScrollBar* scroll = Board->Memo2->verticalScrollBar();
    EXPECT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), scroll->maximum());
    // Both the sender and the text carry markup, because each comes from another player and must
    // appear literally.
    Board->AddChatLine(QStringLiteral("<b>Eve</b>: "), QStringLiteral("<i>hi</i> & bye"));
    EXPECT_TRUE(Board->Memo1->toPlainText().endsWith("<b>Eve</b>: <i>hi</i> & bye"));
    Board->ppmChat->actions().front()->trigger();
    EXPECT_TRUE(Board->Memo1->toPlainText().isEmpty());
}

TEST_F(BoardWindowTest, NamesFromTheNetworkAreShownAsTyped) {
    // Besides the tags, the name holds "[*]", which Qt takes in a window title as the place for
    // its modified mark and removes unless it is escaped.
    F.Game.Player(0).PlayerName = "<b>An[*]na</b>";
    Open().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Board.get()));
    // The title is read from the native window handle, since windowTitle() would return the string
    // as it was set, before Qt deals with the placeholder. The handle exists only once the window
    // has been created.
    EXPECT_EQ(Board->windowHandle()->title(), "Tolvaren - <b>An[*]na</b>");
    const TfraPlayer* panel = Board->PlayerPanels().front();
    EXPECT_EQ(panel->lbPlayerName->text(), "1. <b>An[*]na</b>");
    // With the default automatic format a label would guess from the tags that the name is rich
    // text.
    EXPECT_EQ(panel->lbPlayerName->textFormat(), Qt::PlainText);
    Board->ShowTurn(3, QStringLiteral("<i>Bert</i>"));
    EXPECT_EQ(Board->lbActivePlayer->textFormat(), Qt::PlainText);
}

TEST_F(BoardWindowTest, TheOptionsMenuShowsAndChangesTheOptions) {
    // The options are set before opening, so the first marks must come from them. For highlights 1
    // is short and 2 is long; for sound 0 is none, 1 the beep and 2 the custom sounds.
    Options.AutoDice = true;
    Options.HilightEnemyBuildings = 2;
    Options.SoundMode = 1;
    Open();
    EXPECT_TRUE(Board->mnuAutoDice->isChecked());
    EXPECT_TRUE(Board->mnuHilightLong->isChecked());
    EXPECT_TRUE(Board->mnuBeep->isChecked());
    EXPECT_FALSE(Board->mnuFlashOnYourTurn->isChecked());

    Board->mnuFlashOnYourTurn->trigger();
    Board->mnuAutoDice->trigger();
    Board->mnuHilightShort->trigger();
    Board->mnuNoSound->trigger();
    EXPECT_TRUE(Options.FlashOnYourTurn);
    EXPECT_FALSE(Options.AutoDice);
    EXPECT_EQ(Options.HilightEnemyBuildings, 1);
    EXPECT_EQ(Options.SoundMode, 0);
    // The sound player keeps its own mode, so a change in the menu has to reach it as well as the
    // options.
    EXPECT_EQ(Sounds.Player.SoundMode, 0);

    // "Custom" needs a sound device.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            EXPECT_EQ(box->text(), "No soundcard present");
            box->accept();
        }
    });
    Board->mnuCustomSound->trigger();
    // Without a device the mode stays at the 0 chosen just before; with one it becomes 2.
    const int expected = WaveOutputCount() == 0 ? 0 : 2;
    EXPECT_EQ(Options.SoundMode, expected);
    EXPECT_EQ(Board->mnuCustomSound->isChecked(), expected == 2);
}

TEST_F(BoardWindowTest, TestAidsAppearOnlyInTestMode) {
    for (bool testMode : {false, true}) {
        Open(testMode);
        // The window is never shown here, so isVisible() would be false for the field in both
        // modes. isVisibleTo() asks whether it would appear along with the window; the menu
        // actions carry their own visible flag.
        EXPECT_EQ(Board->edtDice->isVisibleTo(Board.get()), testMode);
        EXPECT_EQ(Board->mnuScherm->isVisible(), testMode);
        EXPECT_EQ(Board->mnuReceiveGold->isVisible(), testMode);
        EXPECT_EQ(Board->mnuReceiveCard->menuAction()->isVisible(), testMode);
    }
}

// The test aid as a player uses it on a table of a game in play: each item of a deck's menu is named
// after a card and gives the player that card, every card of every deck has its item, and "All"
// gives the same cards at once.
TEST(ReceiveCardMenuTest, EachItemGivesTheCardItNamesAndAllGivesEveryOne) {
    test::QtApp();
    std::vector<std::pair<int, int>> everyCard;
    std::vector<std::string> names;
    // The expected cards and names are gathered side by side, by deck and then by number, and card
    // numbers start at 1. The comparisons at the end are of whole lists, so the menu and the hand
    // must follow the same order.
    for (int deck = dkDevelopment; deck <= dkScience; ++deck)
        for (int number = 1; number <= CardDescriptions().CardKindCount(deck); ++number) {
            everyCard.emplace_back(deck, number);
            names.emplace_back(CardDescriptions().At(deck, number).Name);
        }
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "All" : "item by item");
        // Each run has a hub of its own, so the cards of the first run are not in the hand that
        // the second run reads from its first slot.
        test::TCardHub hub;
        TTrade trade(hub[test::Anna].Session);
        TBoardCommands commands(hub[test::Anna].Session, hub[test::Anna].Turns, hub[test::Anna].Actions,
                                hub[test::Anna].Knights, hub[test::Anna].Barbarians, trade,
                                *hub.Chats[test::Anna], hub.Cards(test::Anna));
        TBoardOptions options;
        test::TNamedSounds sounds;
        TfrmBoard board(hub.Game(test::Anna), options, sounds.Player, true);
        // This board lives on the stack and must not be deleted by Qt when it closes.
        board.setAttribute(Qt::WA_DeleteOnClose, false);
        board.OpenGame();
        board.SetCommands(commands);

        std::vector<std::string> items;
        std::vector<std::pair<int, int>> received;
        for (QAction* deck : board.mnuReceiveCard->actions()) {
            // An entry without a submenu can only be the "All" item; it is passed over here so
            // that it does not mix its cards into the item-by-item run.
            if (deck->menu() == nullptr) {
                EXPECT_EQ(deck, board.mnuReceiveAllCards);
                continue;
            }
            for (QAction* item : deck->menu()->actions()) {
                items.push_back(item->text().toStdString());
                if (!all) {
                    item->trigger();
                    // The hub has to run before the hand is read, because the card reaches the
                    // game through the session and not directly from the click.
                    hub.Run();
                    const TPlayer& anna = hub.Game(test::Anna).Player(test::Anna);
                    ASSERT_GT(anna.CardCount, 0) << items.back();
                    // A received card goes to the end of the hand, so the newest is at CardCount -
                    // 1. The assertion above keeps that index from becoming negative.
                    const THandCard& newest = anna.Cards[static_cast<std::size_t>(anna.CardCount - 1)];
                    received.emplace_back(newest.Deck, newest.Number);
                }
            }
        }
        if (all) {
            board.mnuReceiveAllCards->trigger();
            hub.Run();
            const TPlayer& anna = hub.Game(test::Anna).Player(test::Anna);
            for (int slot = 0; slot < anna.CardCount; ++slot)
                received.emplace_back(anna.Cards[static_cast<std::size_t>(slot)].Deck,
                                      anna.Cards[static_cast<std::size_t>(slot)].Number);
        }
        EXPECT_EQ(items, names);
        EXPECT_EQ(received, everyCard);
        // Handing out cards must leave the players' copies of the game in agreement, not just fill
        // Anna's own hand.
        EXPECT_TRUE(hub.CopiesEqual());
    }
}

TEST_F(BoardWindowTest, TheBoardScalesWithTheWindowAndMapsPointsBack) {
    F.Road({1, 0}, {2, 0}, 2);
    Open().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Board.get()));
    TBoardCanvas& canvas = *Board->PaintBox1;
    EXPECT_NEAR(canvas.Scale(), 1.0, 0.01) << "the window opens with the board at its own scale";
    Board->resize(Board->width() * 2, Board->height() * 2);
    QTest::qWait(0);
    const qreal scale = canvas.Scale();
    // The bound is below 2 because a window of twice the size need not give the board exactly
    // twice the room.
    EXPECT_GT(scale, 1.7);
    // The surface is measured in device pixels: at a scale of 2 on a screen with ratio 1.5 it is
    // three times the board's size in each direction.
    EXPECT_EQ(canvas.Surface().size(),
              (QSizeF(BoardArea.size()) * scale * canvas.devicePixelRatioF()).toSize())
        << "drawn anew at the new scale rather than stretched";
    // Half a pixel is added to aim at the middle of each board pixel, so small rounding errors do
    // not tip the way back into a neighbour. The points include one with negative coordinates,
    // where rounding towards zero would give a wrong pixel.
    for (TPoint p : {TPoint{0, 0}, TPoint{41, 8}, TPoint{-12, -12}, TPoint{543, 487}, TPoint{300, 250}})
        EXPECT_EQ(canvas.BoardPixel(canvas.WidgetPoint(QPointF(p.X + 0.5, p.Y + 0.5))), p);
    QSignalSpy clicks(&canvas, &TBoardCanvas::Clicked);
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, canvas.WidgetPoint({41.5, 8.5}).toPoint());
    ASSERT_EQ(clicks.size(), 1);
    const TPoint clicked = clicks.front().front().value<TPoint>();
    // A mouse event carries whole widget pixels, so the click may land slightly beside the point
    // aimed at; one board pixel of difference in total is accepted.
    EXPECT_LE(std::abs(clicked.X - 41) + std::abs(clicked.Y - 8), 1);
    test::SaveScreenshot(*Board, QStringLiteral("board_window_large"));
}

TEST_F(BoardWindowTest, TheDicePictureAndTheBarbarianTrackOfAVeldraneGame) {
    // Opens a table under the given rules, throws the same dice and returns how many white
    // stretches the middle row of the picture has. The last table opened stays in Board, so the
    // order of the two calls below decides which one the barbarian checks use.
    const auto diceShown = [&](bool veldrane) {
        F.Game.GameRules.VeldraneRules = veldrane;
        Open();
        EXPECT_EQ(Board->imgBarbarians->isVisibleTo(Board.get()), veldrane);
        Board->ShowDice(3, 5, 2);
        const QImage dice = Board->Image1->pixmap().toImage();
        int white = 0; // columns of white die faces along the middle row
        // A stretch is counted where a white pixel follows one that is not white, so x starts at 1
        // to have a left neighbour. The row grey, white, white, black, white counts 2; marks on a
        // face can split it, which is why the totals are only compared with each other.
        for (int x = 1; x < dice.width(); ++x)
            white += dice.pixelColor(x, dice.height() / 2) == QColor(Qt::white) &&
                     dice.pixelColor(x - 1, dice.height() / 2) != QColor(Qt::white);
        return white;
    };
    const int plainFaces = diceShown(false);
    const int veldraneFaces = diceShown(true);
    EXPECT_GT(veldraneFaces, plainFaces) << "the event die joins the white and the red die";
    F.Game.BarbarianDistance = 3;
    // Showing the dice also brings the barbarian track up to date, whereas the change to 0 below
    // is shown through ShowBarbarians alone.
    Board->ShowDice(6, 6, 4);
    EXPECT_EQ(Board->imgBarbarians->toolTip(), "3 steps away...");
    const QImage three = Board->imgBarbarians->pixmap().toImage();
    F.Game.BarbarianDistance = 0;
    Board->ShowBarbarians();
    EXPECT_EQ(Board->imgBarbarians->toolTip(), "Barbarians attacked this turn!");
    EXPECT_NE(Board->imgBarbarians->pixmap().toImage(), three) << "the ship has moved";
}

TEST_F(BoardWindowTest, AVeldraneGameOfEightOnTheTable) {
    test::BuildLateGame(F.Game, true);
    Options.HilightYieldingTiles = true;
    F.Game.BarbarianDistance = 3;
    F.Game.Player(0).Resources = {0, 2, 1, 3, 0, 1, 1, 0, 2};
    F.Game.Player(3).Resources[rkOre] = 5;
    // The scores run from 3 to 6 and then repeat, so seat 5 has 4. The check further down uses the
    // panel's own Seat, which makes it independent of the order of the panels.
    for (int seat = 0; seat < 8; ++seat)
        F.Game.Player(seat).SetScore(3 + seat % 4);
    Open().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Board.get()));
    Board->ShowTurn(9, QStringLiteral("Anna"));
    Board->SetCommand(TBoardMode::EndOfTurn);
    Board->ShowDice(3, 5, 2);
    for (const char* line : {"Bert builds road.", "Cleo builds settlement.", "Anna received 1 ore from bank"})
        Board->AddLogLine(QLatin1String(line));
    Board->AddChatLine(QStringLiteral("Dirk: "), QStringLiteral("nice move"));
    const QImage picture = Board->grab().toImage();
    EXPECT_FALSE(test::SavePicture(picture, QStringLiteral("board_window_veldrane")).isEmpty());

    // What was set shows: every panel with its score, the prompt, both logs, and every player's
    // colour somewhere on the table.
    const std::vector<TfraPlayer*> panels = Board->PlayerPanels();
    ASSERT_EQ(panels.size(), 8u);
    for (const TfraPlayer* panel : panels)
        EXPECT_EQ(panel->lbScore->text(), QStringLiteral("Score: %1").arg(3 + panel->Seat % 4));
    EXPECT_EQ(Board->CommandText(), "Click <end of turn> when finished");
    EXPECT_TRUE(Board->Memo2->toPlainText().endsWith("Anna received 1 ore from bank"));
    EXPECT_TRUE(Board->Memo1->toPlainText().endsWith("Dirk: nice move"));
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y) | 0xff000000u);
    for (int seat = 0; seat < 8; ++seat) {
        const TColor c = PlayerColors[static_cast<std::size_t>(F.Game.Player(seat).ColorIndex)];
        EXPECT_TRUE(colours.contains(qRgb(c.Red, c.Green, c.Blue))) << "seat " << seat;
    }
}

// The host's countdown for a player who keeps everyone waiting shows whole inside the window, above
// the logs, and goes once nobody is waited for.
TEST_F(BoardWindowTest, TheHostsCountdownShowsAboveTheLogsUntilNobodyIsWaitedFor) {
    test::BuildLateGame(F.Game, true);
    Open().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Board.get()));
    Board->ShowTurn(9, QStringLiteral("Anna"));
    Board->SetCommand(TBoardMode::NotYourTurn);
    Board->ShowDice(3, 4, 2);
    Board->AddLogLine(QStringLiteral("Anna throws 3 and 4."));
    EXPECT_FALSE(Board->lbWaiting->isVisible());
    Board->ShowWaiting(QStringLiteral("Waiting for Hugo: 25 seconds."));
    QTest::qWait(0);
    EXPECT_TRUE(Board->lbWaiting->isVisible());
    EXPECT_EQ(Board->lbWaiting->text(), "Waiting for Hugo: 25 seconds.");
    // The label's position is relative to its parent, so it is mapped into the window before
    // asking whether the window contains it.
    const QRect shown(Board->lbWaiting->mapTo(Board.get(), QPoint()), Board->lbWaiting->size());
    EXPECT_TRUE(Board->rect().contains(shown)) << "inside the window";
    // A label narrower than its size hint would cut the line off, even when the label itself lies
    // inside the window.
    EXPECT_GE(shown.width(), Board->lbWaiting->sizeHint().width()) << "the whole line fits";
    EXPECT_GE(shown.height(), Board->lbWaiting->sizeHint().height());
    EXPECT_FALSE(test::SaveScreenshot(*Board, QStringLiteral("board_window_waiting")).isEmpty());
    // An empty text is the signal that nobody is waited for, and it hides the line.
    Board->ShowWaiting(QString());
    EXPECT_FALSE(Board->lbWaiting->isVisible());
}

TEST(HighlightRingTest, BlinksTenStepsShortOrTwentyLongAndEndsHidden) {
    test::QtApp();
    for (int mode : {1, 2}) {
        QObject owner;
        int setting = mode;
        // The ring deletes itself, so it is held by a QPointer, which becomes null at that moment
        // instead of dangling.
        QPointer<THighlightRing> ring = new THighlightRing(
            {10, 20}, [&] { return setting; }, &owner);
        EXPECT_EQ(ring->StepsLeft(), 10 * mode);
        std::vector<bool> shown;
        while (ring && ring->StepsLeft() > 0) {
            ring->Step();
            shown.push_back(ring->Visible());
            // After the third step the setting goes from 1 to 2 or from 2 to 1. The ring must
            // still make the 10 or 20 steps it began with.
            if (shown.size() == 3)
                setting = 3 - mode; // the player switches between short and long
        }
        ASSERT_EQ(shown.size(), static_cast<std::size_t>(10 * mode)) << "the count was read at the start";
        // The first step shows the ring and the next hides it. The count is even, so the last
        // step, at index 9 or 19, leaves it hidden.
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i], i % 2 == 0);
        // No event loop runs in this test, so the ring's deferred deletion has to be carried out
        // by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(ring.isNull()) << "a finished ring removes itself";
    }
}

// Before each step the ring waits as long as the option says at that moment: 50 ms in Short, 80 ms in
// Long (20 m² ms, but never less than the 50 ms a step takes to draw); switched off meanwhile, it
// runs out at the short pace rather than at once.
TEST(HighlightRingTest, EachStepWaitsAsLongAsTheOptionSaysThen) {
    test::QtApp();
    QObject owner;
    int setting = 2;
    QPointer<THighlightRing> ring = new THighlightRing(
        {10, 20}, [&] { return setting; }, &owner);
    std::vector<int> waits{ring->NextInterval()};
    // The setting changes before the step, and the wait is read after it: 2 gives 80, 1 gives 20
    // raised to 50, and 0 gives 50 as well. Five steps are far fewer than the 20 of a long ring,
    // so it is still alive at the end.
    for (int next : {2, 1, 1, 0, 2}) {
        setting = next;
        ring->Step();
        ASSERT_TRUE(ring);
        waits.push_back(ring->NextInterval());
    }
    EXPECT_EQ(waits, (std::vector<int>{80, 80, 50, 50, 50, 80}));
}

TEST_F(BoardWindowTest, ARingStartsOnlyWhenHighlightsAreOnAndIsDrawnOverTheBoard) {
    Open().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Board.get()));
    Board->HighlightAction({200, 200});
    EXPECT_TRUE(Board->PaintBox1->Rings().empty());
    Options.HilightEnemyBuildings = 1;
    Board->HighlightAction({200, 200});
    ASSERT_EQ(Board->PaintBox1->Rings().size(), 1u);
    // The point lies 26 board pixels to the right of the centre, on the line of the ring. It is
    // turned into widget and then device pixels, because the grabbed image is in device pixels.
    const QPoint onRing =
        (Board->PaintBox1->WidgetPoint({226, 200}) * Board->PaintBox1->devicePixelRatioF()).toPoint();
    // A new ring is hidden until its first step, so this picture still shows the bare board.
    const QColor before = Board->PaintBox1->grab().toImage().pixelColor(onRing);
    // Stepping by hand avoids waiting for the ring's timer; the canvas hands out its rings as
    // const, hence the cast.
    const_cast<THighlightRing*>(Board->PaintBox1->Rings().front())->Step();
    EXPECT_EQ(Board->PaintBox1->grab().toImage().pixelColor(onRing), QColor(Qt::white));
    EXPECT_NE(before, QColor(Qt::white));
}

} // namespace
} // namespace kelvo::app

namespace kelvo::app {
namespace {

TEST_F(BoardWindowTest, TheRulesInForceAreShownBesideTheBoardAndCannotBeChanged) {
    F.Game.GameRules.MaxScore = 13;
    TfrmBoard& board = Open();
    board.show();
    // The dialog is not modal, so trigger() returns at once and the view can be examined without a
    // queued callback.
    board.mnuGameRules->trigger();
    auto* view = board.findChild<TfrmGameRules*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isModal()) << "the board is not held up";
    // Disabling the panel disables the controls inside it, while the Cancel button still has to
    // work to close the view.
    EXPECT_FALSE(view->Panel->isEnabled());
    EXPECT_EQ(view->findChild<QSpinBox*>(QStringLiteral("edtScore"))->value(), 13);
    view->btCancel->click();
    EXPECT_FALSE(view->isVisible());
}

} // namespace
} // namespace kelvo::app
