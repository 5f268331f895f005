// A game that survives, through the windows: a player whose program closed rejoins by name; a
// hosted game is saved as its turns begin and on "Save game", and after the host's program is
// closed "Host a network game" offers it to resume with the same players. A game's record is
// stepped through on the board.

#include "app/resume_dialog.h"
#include "engine/digest.h"
#include "support/player_program.h"
#include "support/qt_app.h"
#include "support/screenshot.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace kelvo::app {
namespace {

// The test framework builds a new fixture for each test, so every test has a folder and a port of
// its own. Within a test the folder outlasts a program that is closed and started again, which is
// how the second start finds the saved games.
class SurvivingGameWindows : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so this one makes the application
    // exist before the rest. The comma expression runs QtApp() for its effect and then gives true.
    const bool AppReady = (test::QtApp(), true);
    QTemporaryDir Folder;
    quint16 Port = FreePort();
};

// Sorted by name, so that callers can rely on positions in the list. A folder that does not exist
// yet gives an empty list.
QStringList SavedFiles(const TPlayerProgram& program) {
    return QDir(program.Folder + QStringLiteral("/saves")).entryList({QStringLiteral("*.tvsave")}, QDir::Files, QDir::Name);
}

TEST_F(SurvivingGameWindows, AGameSavedByTheHostIsResumedFromTheMainMenuWithItsComputers) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    anna.WriteHostSettings(Port, "Anna", TV_MAPS_DIR "/plain.map");
    TGameProgram& first = anna.Start();
    first.Host();
    ASSERT_NE(first.LobbyWindow(), nullptr) << "nothing saved yet: the lobby opens at once";
    anna.ClickRow(1);
    TfrmJoin& lobby = *first.LobbyWindow();
    QTest::mouseClick(lobby.btAddComputer, Qt::LeftButton);
    QTest::mouseClick(lobby.btAddComputer, Qt::LeftButton);
    // Three rows are Anna and the two computers. Continuing earlier could start the game with a
    // seat still open.
    ASSERT_TRUE(WaitFor([&] { return anna.SeatedRows() == 3; }));
    QTest::mouseClick(lobby.btContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return first.BoardWindow() != nullptr; }));
    // A reference into the first program, not to be used once that program has been reset.
    const TGame& played = first.Game();
    // On Anna's own turn the game waits for her, so the turn number and the files stand still
    // while they are checked.
    ASSERT_TRUE(WaitFor([&] { return played.ActivePlayer == played.LocalPlayer; }));
    // Copied, because it is compared with the resumed game after the first program is gone.
    const int savedTurn = played.TurnNumber;
    ASSERT_EQ(SavedFiles(anna).size(), 1) << "the game's own file, written as each turn began";

    ASSERT_TRUE(first.BoardWindow()->mnuSaveGame->isVisible());
    first.BoardWindow()->mnuSaveGame->trigger();
    ASSERT_EQ(SavedFiles(anna).size(), 2);
    // The list is sorted by name, and the game's own file comes before the one whose name starts
    // with "saved-", so index 1 is the file that the menu action added.
    EXPECT_TRUE(SavedFiles(anna)[1].startsWith("saved-"));
    EXPECT_TRUE(first.BoardWindow()->Memo2->toPlainText().contains("The game as this turn began is saved in"));
    {
        // The answerer is kept to this block, so that it is gone before the second program opens
        // its dialog for resuming.
        TMessageBoxAnswerer answerer;
        first.BoardWindow()->close();
        ASSERT_TRUE(WaitFor([&] { return first.MainMenu()->isVisible(); }));
    }
    // The first program has to be gone before the next start, which then knows the game from the
    // files in the folder alone.
    anna.Program.reset();

    TGameProgram& again = anna.Start();
    QStringList rows;
    QString offeredPlayer;
    QTimer answer;
    // Host() does not return while the resume dialog is open, so the answer comes from a timer set
    // up before the call. It notes what the dialog shows, for checks after Host() has returned.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* choice = qobject_cast<TfrmResume*>(QApplication::activeModalWidget());
        if (choice == nullptr)
            return;
        // Stopped before the dialog is used, so that a later tick cannot fill rows a second time.
        answer.stop();
        for (int row = 0; row < choice->lstGames->count(); ++row)
            rows << choice->lstGames->item(row)->text();
        offeredPlayer = choice->cmbPlayer->currentText();
        test::SaveScreenshot(*choice, QStringLiteral("resume_dialog"));
        // The game's own file, not the turn kept apart.
        for (int row = 0; row < choice->lstGames->count(); ++row)
            if (!choice->lstGames->item(row)->text().contains("Save game"))
                choice->lstGames->setCurrentRow(row);
        choice->btResume->click();
    });
    answer.start(20);
    again.Host();
    // This has to come before rows[0] is read. It also fails if the dialog did not come up, since
    // rows would then be empty.
    ASSERT_EQ(rows.size(), 2);
    for (const QString& row : rows)
        EXPECT_TRUE(row.startsWith(QStringLiteral("Kelvo, turn %1: ").arg(savedTurn))) << row.toStdString();
    EXPECT_TRUE(rows[0].contains("Anna") && rows[0].contains("Computer 1") && rows[0].contains("Computer 2"));
    EXPECT_TRUE(rows[0].contains("kept with \"Save game\"")) << "the newest first";
    EXPECT_EQ(offeredPlayer, "Anna") << "the last name used is offered first";

    ASSERT_NE(again.BoardWindow(), nullptr);
    const TGame& resumed = again.Game();
    EXPECT_EQ(resumed.TurnNumber, savedTurn);
    // Read straight after Host() has returned, without waiting: the players come back a little
    // later, and the command text then changes.
    EXPECT_TRUE(again.BoardWindow()->Memo2->toPlainText().contains("The game waits for its players to come back."));
    EXPECT_EQ(again.BoardWindow()->CommandText(), "Wait for the players to come back.");
    test::SaveScreenshot(*again.BoardWindow(), QStringLiteral("board_waiting_for_players"));
    ASSERT_TRUE(WaitFor([&] { return again.BoardWindow()->Memo2->toPlainText().contains("Every player is back."); }));
    ASSERT_TRUE(WaitFor([&] { return again.BoardWindow()->CommandText() == "Build settlement"; }))
        << "Anna's saved turn begins again";
    test::SaveScreenshot(*again.BoardWindow(), QStringLiteral("board_resumed"));
    // Still two files: going on with the game must not start a third one.
    EXPECT_EQ(SavedFiles(anna).size(), 2) << "the resumed game goes on in its own file";
    TMessageBoxAnswerer answerer;
    again.BoardWindow()->close();
}

// A windowless game of two computers, recorded with "log", on the board of a windowed program:
// the buttons step it turn by turn, back as well, to its end, and the board only shows it.
TEST_F(SurvivingGameWindows, ARecordIsSteppedThroughOnTheBoard) {
    QProcess played;
    // The played game writes its record into its working directory, so the record lands in the
    // fixture's folder, where it is opened below.
    played.setWorkingDirectory(Folder.path());
    played.start(QStringLiteral(TV_GAME_PATH), {"--bot", "--host", TV_MAPS_DIR "/plain.map", "--players", "2",
                                                "--bots", "1", "--seed", "7", "--address", "127.0.0.88", "log"});
    // The limit is a minute, for a whole game played to its end. The exit code is worth reading
    // only once the process has finished.
    ASSERT_TRUE(played.waitForFinished(60000));
    ASSERT_EQ(played.exitCode(), 0) << played.readAllStandardError().toStdString();

    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    TGameProgram& program = anna.Start();
    {
        TMessageBoxAnswerer answerer;
        program.OpenReplay(Folder.filePath(QStringLiteral("missing.rec")));
        // Checked before front() is called, which needs at least one message. A record that cannot
        // be read must also leave the program without a board.
        ASSERT_EQ(answerer.Shown.size(), 1u);
        EXPECT_TRUE(answerer.Shown.front().startsWith("Cannot read ")) << answerer.Shown.front().toStdString();
        EXPECT_EQ(program.BoardWindow(), nullptr);
    }
    program.OpenReplay(Folder.filePath(QStringLiteral("Tolvaren.rec")));
    ASSERT_NE(program.BoardWindow(), nullptr);
    TfrmReplay& steps = *program.ReplayWindow();
    const TGame& shown = program.Game();
    EXPECT_TRUE(steps.lbPosition->text().startsWith("The game's start (0 of "));
    EXPECT_FALSE(steps.btPrevious->isEnabled());
    for (int k = 0; k < 6; ++k)
        steps.btNext->click();
    // The expected turn is taken from the game on the board, so the label and the board have to
    // agree whichever turn the sixth step reaches.
    EXPECT_TRUE(steps.lbPosition->text().startsWith(QStringLiteral("Turn %1, ").arg(shown.TurnNumber)))
        << steps.lbPosition->text().toStdString();
    EXPECT_EQ(program.BoardWindow()->lbActivePlayer->text(), QStringLiteral("Turn %1, %2").arg(shown.TurnNumber).arg(
                                                                 QString::fromStdString(shown.Player(shown.ActivePlayer).GetPlayerName())));
    // The digest stands for the whole state of the game in one number. Going from step 6 to 7 and
    // back must give the same number, so a step back has to restore everything it covers, not just
    // the turn.
    const std::uint64_t sixth = GameDigest(shown);
    steps.btNext->click();
    steps.btPrevious->click();
    EXPECT_EQ(GameDigest(shown), sixth) << "back is the same game";
    EXPECT_FALSE(program.BoardWindow()->btEndTurn->isEnabled()) << "nothing is played on a record";

    steps.btEnd->click();
    EXPECT_TRUE(steps.lbPosition->text().startsWith("The record's end")) << steps.lbPosition->text().toStdString();
    EXPECT_FALSE(steps.btNext->isEnabled());
    // Some player has reached the score that ends the game, so the last step shows the finished
    // game and not a position before it.
    EXPECT_TRUE(std::ranges::any_of(shown.Players, [&](const TPlayer& player) {
        return player.Score >= shown.GameRules.MaxScore;
    })) << "the game as it ended";
    QImage both = program.BoardWindow()->grab().toImage();
    QPainter painter(&both);
    // The steps are a window of their own and so are missing from the picture of the board. They
    // are drawn in 8 pixels from the left and 48 above the bottom edge.
    painter.drawPixmap(QPoint(8, both.height() - steps.height() - 48), steps.grab());
    // The painter has to let go of the image before it is saved.
    painter.end();
    test::SavePicture(both, QStringLiteral("board_replay"));

    program.BoardWindow()->close();
    EXPECT_TRUE(WaitFor([&] { return program.MainMenu()->isVisible(); }));
}

// Bert's program closes in the middle of the game and starts again: its lobby offers "Rejoin", and
// Bert plays on with the game as it stands. Then the host's program closes; started again, it
// resumes the game from its menu, and Bert and the computer take their seats again.
TEST_F(SurvivingGameWindows, APlayerRejoinsByNameAndAResumedGameWaitsForTheSamePlayers) {
    TPlayerProgram anna(Folder, QStringLiteral("anna"), QStringLiteral("127.0.0.1"));
    anna.WriteHostSettings(Port, "Anna", TV_MAPS_DIR "/plain.map");
    TPlayerProgram bert(Folder, QStringLiteral("bert"), QStringLiteral("127.0.0.2"));
    // The name comes from the settings, which is why the lobby can offer "Bert" again after the
    // restart without anyone typing it.
    bert.WriteSettings("[LastUsed]\nPlayerName=Bert\n");
    const QString address = QStringLiteral("127.0.0.1:%1").arg(Port);
    // Stays for the whole test and answers boxes as they come up. said() puts their texts into the
    // failure messages, where they may show why a wait ran out.
    TMessageBoxAnswerer boxes;
    const auto said = [&] { return QStringList(boxes.Shown.begin(), boxes.Shown.end()).join(QStringLiteral(" | ")).toStdString(); };
    TGameProgram& host = anna.Start();
    host.Host();
    anna.ClickRow(0);
    bert.Start().JoinAt(address);
    ASSERT_TRUE(WaitFor([&] { return bert.Program->LobbyWindow()->lbStatus->text() == "pick a color"; }));
    bert.ClickRow(1);
    QTest::mouseClick(host.LobbyWindow()->btAddComputer, Qt::LeftButton);
    // Anna and Bert took rows 0 and 1, so the computer is expected in seat 2. The wait lasts until
    // this seat has an address and the button can be pressed.
    ASSERT_TRUE(WaitFor([&] { return host.LobbyWindow()->btContinue->isEnabled() && host.Net().Session.Seats[2].Address != ""; }));
    QTest::mouseClick(host.LobbyWindow()->btContinue, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return host.BoardWindow() != nullptr && bert.Program->BoardWindow() != nullptr; }));
    // When Anna or Bert is to move, nobody plays on by themselves, so the game keeps still while
    // programs are closed and states compared.
    const auto waitingForAPerson = [&](const TGame& game) {
        return WaitFor([&] { return game.Player(game.ActivePlayer).GetPlayerName() != "Computer 1"; });
    };
    ASSERT_TRUE(waitingForAPerson(host.Game())) << said();
    // Copied before Bert's program is destroyed, to check later that he gets the same seat back.
    const int bertSeat = bert.Program->Game().LocalPlayer;

    bert.Program.reset();
    ASSERT_TRUE(WaitFor([&] { return !host.Game().Player(bertSeat).Connected; }));
    host.BoardWindow()->RepaintPlayers();
    test::SaveScreenshot(*host.BoardWindow(), QStringLiteral("board_connection_lost"));
    test::SaveScreen(QStringLiteral("screen_connection_lost"), {host.BoardWindow()});

    // Used for both returns, after Bert's own restart and after the host's. A failed ASSERT leaves
    // the lambda alone and not the test, so the calls are wrapped in ASSERT_NO_FATAL_FAILURE.
    const auto rejoin = [&](TGameProgram& program, const QString& picture) {
        program.JoinAt(address);
        ASSERT_TRUE(WaitFor([&] { return program.LobbyWindow() && program.LobbyWindow()->btRejoin->isVisible(); }))
            << (program.LobbyWindow() ? program.LobbyWindow()->lbStatus->text().toStdString() : "no lobby") << " / " << said();
        EXPECT_TRUE(program.LobbyWindow()->lbStatus->text().startsWith("The game has already started."));
        EXPECT_EQ(program.LobbyWindow()->edtPlayerName->text(), "Bert");
        test::SaveScreen(picture, {program.LobbyWindow()});
        QTest::mouseClick(program.LobbyWindow()->btRejoin, Qt::LeftButton);
        // A board by itself is not enough: the local player must also be a valid seat before the
        // test goes on to read it.
        ASSERT_TRUE(WaitFor([&] { return program.BoardWindow() != nullptr && program.Game().IsSeat(program.Game().LocalPlayer); }));
    };
    TGameProgram& back = bert.Start();
    ASSERT_NO_FATAL_FAILURE(rejoin(back, QStringLiteral("screen_rejoin_lobby")));
    test::SaveScreen(QStringLiteral("screen_rejoined"), {host.BoardWindow(), back.BoardWindow()});
    // Being connected is not yet being up to date, so the wait also asks for equal digests on both
    // sides.
    ASSERT_TRUE(WaitFor([&] { return host.Game().Player(bertSeat).Connected && GameDigest(back.Game()) == GameDigest(host.Game()); }));
    EXPECT_TRUE(host.BoardWindow()->Memo2->toPlainText().contains("Bert is back."));
    EXPECT_EQ(back.Game().LocalPlayer, bertSeat);
    test::SaveScreenshot(*back.BoardWindow(), QStringLiteral("board_rejoined"));

    const int savedTurn = host.Game().TurnNumber;
    {
        TMessageBoxAnswerer answerer;
        host.BoardWindow()->close();
        // When the host leaves, Bert's program goes back to its main menu but keeps running, and
        // the same program joins again further down.
        ASSERT_TRUE(WaitFor([&] { return back.BoardWindow() == nullptr && back.MainMenu()->isVisible(); }));
    }
    anna.Program.reset();

    TGameProgram& again = anna.Start();
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* choice = qobject_cast<TfrmResume*>(QApplication::activeModalWidget())) {
            answer.stop();
            test::SaveScreen(QStringLiteral("screen_resume_dialog"));
            // No row is picked here, so the game that the dialog has selected by itself is the one
            // resumed.
            choice->btResume->click();
        }
    });
    answer.start(20);
    again.Host();
    ASSERT_NE(again.BoardWindow(), nullptr);
    EXPECT_EQ(again.Game().TurnNumber, savedTurn);
    // Bert has to join before the wait below, since the resumed game reports every player back
    // once he has his seat again.
    ASSERT_NO_FATAL_FAILURE(rejoin(back, QStringLiteral("screen_resumed_rejoin_lobby")));
    ASSERT_TRUE(WaitFor([&] { return again.BoardWindow()->Memo2->toPlainText().contains("Every player is back."); }));
    ASSERT_TRUE(WaitFor([&] { return GameDigest(back.Game()) == GameDigest(again.Game()); }));
    EXPECT_EQ(back.Game().LocalPlayer, bertSeat) << "the same seat, with its hand";
    ASSERT_TRUE(waitingForAPerson(again.Game()));
    test::SaveScreenshot(*again.BoardWindow(), QStringLiteral("board_resumed_with_bert"));
    test::SaveScreen(QStringLiteral("screen_resumed"), {again.BoardWindow(), back.BoardWindow()});
    TMessageBoxAnswerer answerer;
    again.BoardWindow()->close();
}

} // namespace
} // namespace kelvo::app
