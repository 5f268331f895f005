// Three whole programs over loopback, each showing the game on its own game table: they play the
// set-up rounds, and after every step the three boards look alike and the games are equal. Then
// the host leaves, and the others' tables close cleanly, one of them while a dialog is open.

#include "app/board_canvas.h"
#include "app/board_window.h"
#include "app/game_over_window.h"
#include "app/game_rules_dialog.h"
#include "app/main_menu.h"
#include "app/player_panel.h"
#include "app/special_dialogs.h"
#include "app/statistics_window.h"
#include "app/trade_window.h"
#include "engine/digest.h"
#include "model/map_file.h"
#include "rules/build_checks.h"
#include "rules/resource_requests.h"
#include "rules/robber.h"
#include "rules/routes.h"
#include "support/island_map.h"
#include "support/player_program.h"
#include "support/qt_app.h"
#include "support/recording_ui.h"
#include "support/screenshot.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace kelvo::app {
namespace {

using test::WaitFor;


// The numbered island with the whole sea in sight and a harbour on it.
TMap IslandInSight() {
    TMap map = sample::NumberedIsland();
    for (TPoint tile : PlayableTiles())
        map.Tiles[tile].Visible = true;
    map.Tiles[{4, 1}].Harbor = hkThreeToOne;
    return map;
}

// Runs three programs in one process on one event loop, so nothing one program sends arrives until
// the test lets the loop run; that is why nearly every step ends in WaitFor or Alike. A test calls
// StartGame first, then asks Active() whose turn it is. The helpers use ASSERT macros, which leave
// only the helper itself, so callers wrap them in ASSERT_NO_FATAL_FAILURE to stop the test as
// well.
class BoardGameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Folder.isValid());
        TMap map = IslandInSight();
        MapPath = Folder.filePath(QStringLiteral("island.map")).toStdString();
        ASSERT_TRUE(SaveMap(map, MapPath).Accepted());
        Port = FreePort();
    }

    const bool AppReady = (test::QtApp(), true);
    // Declared before the programs because their constructors take it. Members are destroyed in
    // reverse order, so the directory is removed only after the programs are gone.
    QTemporaryDir Folder;
    std::string MapPath;
    quint16 Port = 0;
    TPlayerProgram Anna{Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1")};
    TPlayerProgram Bert{Folder, QStringLiteral("bert"), QStringLiteral("127.0.0.2")};
    TPlayerProgram Cleo{Folder, QStringLiteral("cleo"), QStringLiteral("127.0.0.3")};
    // Points at the members above. Anna, the host, comes first.
    std::vector<TPlayerProgram*> Programs{&Anna, &Bert, &Cleo};

    // Settings are written before any program starts. Anna hosts and takes row 1, Bert and Cleo
    // join one after the other and take rows 3 and 5, and the host's Continue button then opens
    // the three tables.
    void StartGame() {
        // Only the host's settings name the port, the map and the score file; the others get the
        // address through JoinAt. The score file is read again by the test in which the host
        // leaves during a dialog.
        Anna.WriteSettings("[options]\nport=" + std::to_string(Port) +
                           "\n[Options]\nScoreLogFileName=scores.txt\n" + "[LastUsed]\nMap=" + MapPath +
                           "\nPlayerName=Anna\n");
        Bert.WriteSettings("[LastUsed]\nPlayerName=Bert\n");
        Cleo.WriteSettings("[LastUsed]\nPlayerName=Cleo\n");
        for (TPlayerProgram* program : Programs)
            program->Start();
        Anna.Program->Host();
        Anna.ClickRow(1);
        const QString address = QStringLiteral("127.0.0.1:%1").arg(Port);
        for (auto [program, row] : {std::pair{&Bert, 3}, {&Cleo, 5}}) {
            program->Program->JoinAt(address);
            ASSERT_TRUE(
                WaitFor([&] { return program->Program->LobbyWindow()->lbStatus->text() == "pick a color"; }));
            program->ClickRow(row);
            // Watches the host's list, not the joiner's own: the click has to travel to the host
            // first, and it is the host that continues to the game.
            ASSERT_TRUE(WaitFor(
                [&] { return Anna.Program->LobbyWindow()->lstPlayers->item(row)->text().contains("] "); }));
        }
        QTest::mouseClick(Anna.Program->LobbyWindow()->btContinue, Qt::LeftButton);
        // The tables open at different moments, and the tests use BoardWindow() without checking
        // it for null, so all three must exist before this returns.
        ASSERT_TRUE(WaitFor([&] {
            return std::all_of(Programs.begin(), Programs.end(),
                               [](TPlayerProgram* p) { return p->Program->BoardWindow() != nullptr; });
        }));
    }

    // The program whose player's turn has begun on its own table.
    TGameProgram& Active() {
        // Set from inside the polling lambda. A program counts only when its own game names its
        // local player as active and its table also shows a prompt for the turn, so a table that
        // lags behind its game is waited for.
        TGameProgram* active = nullptr;
        WaitFor([&] {
            for (TPlayerProgram* program : Programs) {
                const TGame& game = program->Program->Game();
                const QString prompt = program->Program->BoardWindow()->CommandText();
                if (game.IsSeat(game.LocalPlayer) && game.ActivePlayer == game.LocalPlayer &&
                    !prompt.isEmpty() && prompt != "Not your turn")
                    active = program->Program.get();
            }
            return active != nullptr;
        });
        if (!active)
            ADD_FAILURE() << "nobody's turn";
        // A reference must be returned even when nobody was found. The failure is already recorded
        // by then, and Anna's program only lets the caller carry on to its own checks.
        return active ? *active : *Anna.Program;
    }

    // Every program has applied what was sent: equal games, and boards and panels that show them alike.
    testing::AssertionResult Alike() {
        // Polled until it holds. The digests are compared with the host's before the drawn
        // surfaces, so the pictures are looked at only once the games agree.
        const auto same = [&] {
            TGameProgram& host = *Anna.Program;
            for (TPlayerProgram* program : Programs) {
                // A client's own action is applied everywhere once the host has passed it back.
                if (program->Program->Net().Session.AwaitingHost() ||
                    GameDigest(program->Program->Game()) != GameDigest(host.Game()))
                    return false;
                if (program->Program->BoardWindow()->PaintBox1->Surface() !=
                    host.BoardWindow()->PaintBox1->Surface())
                    return false;
            }
            return true;
        };
        if (!WaitFor(same))
            return testing::AssertionFailure() << "the programs do not show the same game";
        // Checked once, after the wait, against each program's own game, whose digest equals the
        // host's by now.
        for (TPlayerProgram* program : Programs)
            for (const TfraPlayer* panel : program->Program->BoardWindow()->PlayerPanels()) {
                const TPlayer& player = program->Program->Game().Player(panel->Seat);
                if (panel->lbScore->text() != QStringLiteral("Score: %1").arg(player.Score))
                    return testing::AssertionFailure() << "a panel shows another score";
            }
        return testing::AssertionSuccess();
    }

    void Build(TGameProgram& actor, TCornerPiece piece, TPoint a, TPoint b = {0, 0}) {
        actor.Net().Session.Send(
            TBuildMessage{static_cast<std::int8_t>(actor.Game().LocalPlayer), piece, boBuild, a, b});
        ASSERT_TRUE(Alike());
    }

    // A click of the player's mouse on the board, at a board pixel.
    static void ClickBoard(TfrmBoard& board, TPoint pixel, Qt::MouseButton button = Qt::LeftButton) {
        // WidgetPoint turns board pixels into the canvas's own coordinates, so tests can aim with
        // CornerPixel and TileCentre whatever size the window has.
        const QPointF at = board.PaintBox1->WidgetPoint(QPointF(pixel.X, pixel.Y));
        QTest::mouseClick(board.PaintBox1, button, Qt::NoModifier, at.toPoint());
    }
    // The middle of a side in whole board pixels, halves cut off: corners at (28, 0) and (56, 17)
    // give (42, 8), which is close enough to the side for a click.
    static TPoint Middle(TPoint a, TPoint b) {
        const TPoint pa = CornerPixel(a), pb = CornerPixel(b);
        return {(pa.X + pb.X) / 2, (pa.Y + pb.Y) / 2};
    }

    // The active player places a settlement and a road with the mouse, which ends the turn.
    void PlaceSetUpPieces() {
        TGameProgram& actor = Active();
        TfrmBoard& board = *actor.BoardWindow();
        const TGame& game = actor.Game();
        const int p = game.LocalPlayer;
        ASSERT_EQ(board.CommandText(), "Build settlement");
        // Takes the first corner the rules accept, column by column, so no coordinates are fixed
        // here and later turns pass over corners that are no longer allowed. Finding one ends both
        // loops.
        std::optional<TPoint> corner;
        for (int x = 0; x < PlayableCornerColumns && !corner; ++x)
            for (int y = 0; y < PlayableCornerRows && !corner; ++y)
                if (ValidateSettlement(game, p, {x, y}, NoResources).Accepted())
                    corner = TPoint{x, y};
        ASSERT_TRUE(corner);
        ClickBoard(board, CornerPixel(*corner));
        // The click is applied everywhere only after the host has passed it back. Reading the next
        // prompt before that would race with the messages.
        ASSERT_TRUE(Alike());
        ASSERT_EQ(board.CommandText(), "Build road");
        std::optional<TSide> road;
        // A neighbour may lie outside the playable grid, so that is asked before the rules are.
        for (TPoint b : CornerNeighbours(*corner))
            if (!road && IsPlayableCorner(b) && ValidateRoad(game, p, *corner, b, NoResources).Accepted())
                road = TSide{*corner, b};
        ASSERT_TRUE(road);
        ClickBoard(board, Middle(road->Corner1, road->Corner2));
        ASSERT_TRUE(Alike());
        // FindRoute gives the owner of the road. The turn has moved on by now, but p still holds
        // the seat that built.
        EXPECT_EQ(FindRoute(game.Routes, road->Corner1, road->Corner2), p);
    }
};

TEST_F(BoardGameTest, ThreeProgramsPlayTheSetUpRoundsOnTablesThatShowTheSameGame) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    for (TPlayerProgram* program : Programs) {
        TfrmBoard& board = *program->Program->BoardWindow();
        const TGame& game = program->Program->Game();
        EXPECT_EQ(board.windowTitle(),
                  QStringLiteral("Tolvaren - %1")
                      .arg(QString::fromStdString(game.Player(game.LocalPlayer).PlayerName)));
        EXPECT_EQ(board.PlayerPanels().size(), 3u);
        const auto* rules = board.findChild<TfrmGameRules*>();
        ASSERT_TRUE(rules && rules->isVisible()) << "the rules are shown as the game opens";
        EXPECT_TRUE(rules->isModal());
    }
    ASSERT_TRUE(Alike());
    // Three players with two set-up turns each. Every turn adds one settlement, which leads to the
    // score of 2 and the heading of turn 3 checked below.
    for (int turn = 0; turn < 6; ++turn)
        ASSERT_NO_FATAL_FAILURE(PlaceSetUpPieces());
    // Keeps the table whose turn it is. The rest of the test works on this window, also after its
    // turn has ended.
    TfrmBoard& first = *Active().BoardWindow();
    EXPECT_EQ(first.CommandText(), "Throw dice");
    ASSERT_TRUE(Alike());
    for (TPlayerProgram* program : Programs) {
        TfrmBoard& board = *program->Program->BoardWindow();
        EXPECT_TRUE(WaitFor([&] { return board.lbActivePlayer->text().startsWith("Turn 3, "); }));
        EXPECT_FALSE(board.Memo2->toPlainText().contains("dropped"));
        for (const TfraPlayer* panel : board.PlayerPanels())
            EXPECT_EQ(panel->lbScore->text(), "Score: 2");
    }
    test::SaveScreenshot(first, QStringLiteral("board_game_after_set_up"));

    // The first normal turn with the buttons: the dice, then the end of the turn.
    const int firstPlayer = Active().Game().LocalPlayer;
    QTest::mouseClick(first.btThrowDice, Qt::LeftButton);
    // The throw is random, so either prompt is a correct outcome: most sums lead straight to the
    // building phase, the other prompt asks for the robber first.
    ASSERT_TRUE(WaitFor([&] {
        return first.CommandText() == "Click <end of turn> when finished" ||
               first.CommandText() == "Place robber";
    }));
    if (first.CommandText() == "Place robber") {
        // A tile that asks nothing and robs at most one player, so that no dialog opens. (After
        // the set-up there need not be a tile that robs nobody.)
        const TGame& game = Active().Game();
        // Kept in a variable because quiet is an iterator into it; one into a temporary would
        // dangle.
        const auto tiles = PlayableTiles();
        const auto quiet = std::ranges::find_if(tiles, [&](TPoint tile) {
            const TRobberPlaceVerdict place = ValidateRobberPlace(game, tile);
            return place.Verdict.Accepted() && place.Question.empty() &&
                   VictimCandidates(game, game.LocalPlayer, tile).size() <= 1;
        });
        ASSERT_NE(quiet, tiles.end());
        ClickBoard(first, TileCentre(*quiet));
    }
    // Both branches meet here. Without the robber the prompt is already there and the wait ends at
    // once.
    ASSERT_TRUE(WaitFor([&] { return first.CommandText() == "Click <end of turn> when finished"; }));
    EXPECT_TRUE(first.btEndTurn->isEnabled());
    EXPECT_FALSE(first.btThrowDice->isEnabled());
    // Pointing at a side shows its two corners and the menu offers what may be built there.
    const int local = Active().Game().LocalPlayer;
    // Searches the routes by owner. The result is used without a check for the end because the
    // set-up rounds gave each player roads.
    const TRoutePiece& own = *std::ranges::find(Active().Game().Routes, local, &TRoutePiece::Owner);
    first.MoveHover(Middle(own.Corner1, own.Corner2));
    EXPECT_EQ(first.PaintBox1->HoverCorners()[0] == NoPoint, false);
    EXPECT_EQ(first.PaintBox1->HoverCorners()[1] == NoPoint, false);
    EXPECT_TRUE(first.PrepareBuildMenu()) << "the build menu opens at building time";
    // popup() returns at once, where exec() would block until the menu closes, so the test can
    // take the picture and hide the menu itself.
    first.ppmBuildOptions->popup(first.mapToGlobal(QPoint(100, 100)));
    test::SaveScreenshot(*first.ppmBuildOptions, QStringLiteral("board_build_menu"));
    first.ppmBuildOptions->hide();
    test::SaveScreenshot(first, QStringLiteral("board_hover_on_a_side"));
    QTest::mouseClick(first.btEndTurn, Qt::LeftButton);
    // The end of the turn has to reach the host before its active player changes; Alike then waits
    // for the other tables, and only after that is the refused menu a fair check.
    EXPECT_TRUE(WaitFor([&] { return Anna.Program->Game().ActivePlayer != firstPlayer; }));
    ASSERT_TRUE(Alike());
    EXPECT_FALSE(first.PrepareBuildMenu()) << "no menu outside one's turn";
}

TEST_F(BoardGameTest, TheHostLeavingEndsADialogThatDemandsAChoice) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    TMessageBoxAnswerer answerer;
    bool dialogWasOpen = false;
    std::optional<TResourceCounts> chosen;
    // Starts the dialog from within the event loop that WaitFor runs below. ChooseResources does
    // not return while its dialog is open, so the timer that closes the host's table is set first
    // and fires inside the dialog's own loop.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(50, [&] {
            const auto* dialog = Bert.Program->BoardWindow()->findChild<TfrmResources*>();
            dialogWasOpen = dialog && dialog->isVisible();
            Anna.Program->BoardWindow()->close();
        });
        chosen = Bert.Program->Game().Ui.ChooseResources(GoldRequest(3));
    });
    // chosen gets a value only when ChooseResources has returned, so this shows that the call
    // ended although nobody answered the dialog. It also keeps the captured locals alive until
    // then.
    ASSERT_TRUE(WaitFor([&] { return Bert.Program->BoardWindow() == nullptr && chosen.has_value(); }));
    EXPECT_TRUE(dialogWasOpen);
    EXPECT_TRUE(Bert.Program->MainMenu()->isVisible());
}

TEST_F(BoardGameTest, TheHostLeavingClosesTheOtherTablesAlsoWhileADialogIsOpen) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    TMessageBoxAnswerer answerer;
    // All programs share this event loop: the host leaves while Bert's dialog runs it.
    bool dialogWasOpen = false;
    bool statisticsReturned = false;
    // The inner timer is set before ShowStatistics, which keeps control until its dialog closes.
    // After 50 ms it notes whether the dialog is up and closes the host's table from inside that
    // dialog's loop.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(50, [&] {
            const auto* dialog = Bert.Program->BoardWindow()->findChild<TfrmStatistics*>();
            dialogWasOpen = dialog && dialog->isVisible();
            Anna.Program->BoardWindow()->close();
        });
        Bert.Program->BoardWindow()->ShowStatistics();
        statisticsReturned = true;
    });
    // Waits for the return of ShowStatistics as well as for the tables, since the pending lambda
    // still writes to locals of this test.
    ASSERT_TRUE(WaitFor([&] {
        return Bert.Program->BoardWindow() == nullptr && Cleo.Program->BoardWindow() == nullptr &&
               statisticsReturned;
    }));
    EXPECT_TRUE(dialogWasOpen);
    EXPECT_TRUE(Bert.Program->MainMenu()->isVisible());
    EXPECT_TRUE(Cleo.Program->MainMenu()->isVisible());
    // One box each for Bert and Cleo; the host, who left by choice, gets none.
    EXPECT_EQ(
        std::count(answerer.Shown.begin(), answerer.Shown.end(), QStringLiteral("Server connection lost.")),
        2);
    QFile scores(Anna.Folder + QStringLiteral("/scores.txt"));
    ASSERT_TRUE(scores.open(QIODevice::ReadOnly)) << "the host's closed game is in its score file";
    EXPECT_TRUE(scores.readAll().contains("  Game aborted!\n"));
}

// Once the game is over, players leave as they like: a departure and the host's closing are lines
// in the log, and the game-over window stays until its player closes it.
TEST_F(BoardGameTest, AfterTheEndLeavingIsQuietAndTheGameOverWindowStays) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    TMessageBoxAnswerer answerer;
    TGameProgram& host = *Anna.Program;
    // Ends the game by message instead of playing it out. Active player and turn number are the
    // current ones, so only the state of the turn is new.
    host.Net().Session.Send(TTurnMessage{tsGameOver, static_cast<std::int8_t>(host.Game().ActivePlayer),
                                         static_cast<std::uint8_t>(host.Game().TurnNumber)});
    // Looks the window up afresh at each call and gives null both when there is no board and when
    // the board has no such window yet.
    const auto gameOver = [](TPlayerProgram& p) {
        return p.Program->BoardWindow() ? p.Program->BoardWindow()->findChild<TfrmGameOver*>() : nullptr;
    };
    for (TPlayerProgram* program : Programs)
        ASSERT_TRUE(WaitFor([&] { return gameOver(*program) && gameOver(*program)->isVisible(); }));

    Cleo.Program->BoardWindow()->close();
    ASSERT_TRUE(WaitFor([&] { return Cleo.Program->BoardWindow() == nullptr; })) << "no question after the end";
    TfrmBoard& bert = *Bert.Program->BoardWindow();
    ASSERT_TRUE(WaitFor([&] { return bert.Memo2->toPlainText().contains("Cleo has left the building"); }));
    host.BoardWindow()->close();
    ASSERT_TRUE(WaitFor([&] { return bert.Memo2->toPlainText().contains("Server connection lost."); }));
    // That no message box appears cannot be waited for as an event, so the loop runs a little
    // longer to give a late one time to show.
    QTest::qWait(100);
    // The streamed text is evaluated only when the check fails, that is when Shown has an entry,
    // so front() is not called on an empty list.
    EXPECT_TRUE(answerer.Shown.empty()) << answerer.Shown.front().toStdString();
    ASSERT_EQ(Bert.Program->BoardWindow(), &bert) << "the board stays";
    TfrmGameOver* window = gameOver(Bert);
    ASSERT_TRUE(window && window->isVisible());
    // QRect::right() is the last column inside the rectangle, so a panel 200 wide has columns 0 to
    // 199 and a label may reach 199 at most.
    for (const QLabel* label : window->Panel1->findChildren<QLabel*>())
        EXPECT_LE(label->geometry().right(), window->Panel1->width() - 1)
            << label->text().toStdString() << " is cut off";
    test::SaveScreenshot(*window, QStringLiteral("game_over_after_host_left"));

    QTest::mouseClick(window->btClose, Qt::LeftButton);
    EXPECT_EQ(Bert.Program->BoardWindow(), &bert) << "closing the game-over window leaves the board";
    // Closes without a question because the game is over. During a running game the same call asks
    // first.
    bert.close();
    ASSERT_TRUE(WaitFor([&] { return Bert.Program->BoardWindow() == nullptr; }));
    EXPECT_TRUE(Bert.Program->MainMenu()->isVisible());
}

// A trade that opens closes the rules and the dice statistics, which would stand in its way.
TEST_F(BoardGameTest, ATradeClosesTheRulesAndTheStatisticsWindows) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    TfrmBoard& bert = *Bert.Program->BoardWindow();
    // Takes a pointer to any window type and treats a missing window like a hidden one.
    const auto shown = [&](auto* window) { return window != nullptr && window->isVisible(); };
    ASSERT_TRUE(shown(bert.findChild<TfrmGameRules*>())) << "the rules are shown as the game opens";
    TGameProgram& host = *Anna.Program;
    // Sends a trade message from the host's seat with no partner and an empty last field; opening
    // and closing differ only in the action.
    const auto session = [&](std::uint8_t subAction) {
        host.Net().Session.Send(
            TTradeSessionMessage{static_cast<std::int8_t>(host.Game().LocalPlayer), Nobody, subAction, {}});
    };
    bool statisticsReturned = false;
    // These start with the values that would fail the checks below, so a timer that never ran
    // cannot pass for success.
    bool tradeShown = false;
    bool rulesShown = true;
    bool closed = false;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(50, [&] {
            session(trOpen);
            // The message needs time to reach Bert's table. The windows are looked at before the
            // trade closes again, as trClose may take the trade window away.
            QTimer::singleShot(300, [&] {
                tradeShown = shown(bert.findChild<TfrmTrade*>());
                rulesShown = shown(bert.findChild<TfrmGameRules*>());
                session(trClose);
                closed = true;
            });
        });
        // Does not return while the statistics are open, so statisticsReturned turning true shows
        // that the window was closed for the player.
        bert.ShowStatistics();
        statisticsReturned = true;
    });
    ASSERT_TRUE(WaitFor([&] { return closed; }));
    EXPECT_TRUE(statisticsReturned);
    EXPECT_TRUE(tradeShown);
    EXPECT_FALSE(rulesShown);
}

// Leaving in mid-game is asked first; whoever says no stays at the table.
TEST_F(BoardGameTest, LeavingARunningGameIsAskedFirst) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    TfrmBoard& bert = *Bert.Program->BoardWindow();
    QString asked;
    // Set before close(), which does not return until the question is answered, so the timer fires
    // in the loop of the message box. If another window is the active modal one, the cast gives
    // null, asked stays empty and the check of the text fails.
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->text() == "Stay")
                    button->click();
        }
    });
    bert.close();
    // No wait is needed: the question was answered inside close(), so the table's fate is settled
    // here.
    EXPECT_EQ(asked, "Do you want to leave this game?");
    EXPECT_EQ(Bert.Program->BoardWindow(), &bert);
    EXPECT_TRUE(bert.isVisible());
}

} // namespace
} // namespace kelvo::app
