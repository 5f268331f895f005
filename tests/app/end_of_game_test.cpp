// The end of a game: the dice statistics, the game-over list with the winner first and its sound,
// and the score file that every closed game adds to.

#include "app/board_window.h"
#include "app/game_over_window.h"
#include "app/score_file.h"
#include "app/statistics_window.h"
#include "support/board_fixture.h"
#include "support/qt_app.h"
#include "support/recording_sounds.h"
#include "support/screenshot.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace kelvo::app {
namespace {

// Plays no real game: the tests set dice counts, scores and the winner flag directly in a
// three-seat TGame, then check what the end-of-game code makes of them. The statistics tests probe
// single pixels of a histogram drawn at a fixed size, so StatisticsSize and InColumn have to match
// the layout of DiceStatisticsPicture. The game-over test follows the order of the seats into the
// rows of the window and on to the sound played for the local player. The last two tests check the
// score text on its own and then its way into a file in a temporary folder.
constexpr QSize StatisticsSize{457, 289};

class EndOfGameTest : public testing::Test {
protected:
    // Members are initialised in the order of their declaration, so the comma expression brings up
    // the Qt application before the board fixture is built. Game refers into F and therefore has
    // to stay below it.
    const bool AppReady = (test::QtApp(), true);
    test::TBoardFixture F{3};
    TGame& Game = F.Game;

    QColor Colour(int seat) const {
        const TColor c = PlayerColors[static_cast<std::size_t>(Game.Player(seat).ColorIndex)];
        return {c.Red, c.Green, c.Blue};
    }
    // The middle of the column of a sum, `up` pixels above its foot.
    static QPoint InColumn(int sum, int up) {
        // With a width of 457 a bar is (457 - 10) / 24 = 18 pixels wide and the columns are 36
        // apart, so the middle of the eights is at x = 7 * 36 + 9 = 261. The foot of the bars is
        // at y = 289 - 30 + 16 = 275.
        const int width = (StatisticsSize.width() - 10) / 24;
        return {(sum - 1) * 2 * width + width / 2, StatisticsSize.height() - 30 + 16 - up};
    }
};

TEST_F(EndOfGameTest, StatisticsWithoutAThrowAreEmpty) {
    // Without any throw there is no tallest column to scale by; the result is a null image, and
    // the window leaves its label without a pixmap.
    EXPECT_TRUE(DiceStatisticsPicture(Game.Players, StatisticsSize, 1).isNull());
    TfrmStatistics window(Game);
    EXPECT_EQ(window.windowTitle(), "Dice statistics");
    EXPECT_TRUE(window.Image1->pixmap().isNull());
}

TEST_F(EndOfGameTest, TheColumnsStackThePlayersThrowsInSeatOrder) {
    Game.Player(0).DiceCounts[8] = 2;
    Game.Player(2).DiceCounts[8] = 3;
    Game.Player(1).DiceCounts[5] = 1;
    const QImage picture = DiceStatisticsPicture(Game.Players, StatisticsSize, 1);
    // Five eights share 259 pixels, which gives 51 for a throw. Seat 0 fills the lowest 102 pixels
    // and seat 2 the next 153, so the probes at 51 and 204 fall well inside their bars.
    const int perThrow = (StatisticsSize.height() - 30) / 5; // the eights' column is the tallest
    EXPECT_EQ(picture.pixelColor(InColumn(8, perThrow)), Colour(0));
    EXPECT_EQ(picture.pixelColor(InColumn(8, 4 * perThrow)), Colour(2));
    EXPECT_EQ(picture.pixelColor(InColumn(5, perThrow / 2)), Colour(1));
    EXPECT_EQ(picture.pixelColor(InColumn(6, 4)), QColor(Qt::white)) << "nobody threw a six";
}

TEST_F(EndOfGameTest, TheHistogramKeepsItsBarsBeyondOneThrowPerPixel) {
    // While a throw gets at least one pixel, the height is a multiple of whole pixels: 259 / 10 =
    // 25, times 3 is 75. Beyond that the bar is scaled in proportion: 150 * 259 / 300 is rounded
    // down to 129.
    EXPECT_EQ(BarHeight(3, 10, 259), 75) << "whole pixels per throw";
    EXPECT_EQ(BarHeight(300, 300, 259), 259);
    EXPECT_EQ(BarHeight(150, 300, 259), 129);
    // The 600 sevens outnumber the 259 pixels, so whole pixels per throw would leave no bar at
    // all. Scaled, each of the two players gets 129 pixels, and the probes at 60 and 200 hit one
    // bar each.
    Game.Player(0).DiceCounts[7] = 300;
    Game.Player(1).DiceCounts[7] = 300;
    const QImage picture = DiceStatisticsPicture(Game.Players, StatisticsSize, 1);
    EXPECT_EQ(picture.pixelColor(InColumn(7, 60)), Colour(0));
    EXPECT_EQ(picture.pixelColor(InColumn(7, 200)), Colour(1));
    test::SavePicture(picture, QStringLiteral("dice_statistics"));
}

TEST_F(EndOfGameTest, TheWinnerComesFirstAlthoughAnotherScoredHigherAndHearsSo) {
    Game.Player(0).FinalScore = 4;
    Game.Player(1).FinalScore = 9;
    Game.Player(2).FinalScore = 6;
    Game.Player(2).IsWinner = true;
    Game.Player(2).Score = 12;
    // The winner flag goes before the final score: seat 2 leads with 6, then 9 and 4 follow in
    // falling order.
    EXPECT_EQ(GameOverOrder(Game), (std::vector<int>{2, 1, 0}));
    TfrmGameOver window(Game, QPixmap());
    ASSERT_EQ(window.Rows.size(), 3u);
    EXPECT_EQ(window.Rows[0][0]->text(), "Cleo");
    EXPECT_EQ(window.Rows[0][1]->text(), "12");
    EXPECT_EQ(window.Rows[1][2]->text(), "9");
    // Plain text keeps a player name that looks like markup from being rendered as such.
    EXPECT_EQ(window.Rows[0][0]->textFormat(), Qt::PlainText);

    for (int local : {2, 0}) {
        Game.LocalPlayer = local;
        test::TNamedSounds sounds;
        TBoardOptions options;
        TfrmBoard board(Game, options, sounds.Player, false);
        // The board lives on the stack, so Qt must not delete it when it closes.
        board.setAttribute(Qt::WA_DeleteOnClose, false);
        board.ShowGameOver();
        EXPECT_EQ(sounds.Played(), std::vector<std::string>{local == 2 ? "soWinner" : "soLoser"});
        auto* shown = board.findChild<TfrmGameOver*>();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible()) << "shown without waiting";
        if (local == 2)
            test::SaveScreenshot(*shown, QStringLiteral("game_over"));
    }
}

TEST_F(EndOfGameTest, TheScoreLinesOfAGame) {
    Game.Player(0).PlayerName = "A name far longer than thirty-two letters";
    Game.Player(1).Score = 7;
    Game.Player(1).FinalScore = -3;
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
    // Short names are padded so that the columns line up, while a longer name is kept whole and
    // pushes the rest of its line to the right. The abort line stands in for a missing winner, and
    // the empty last entry separates this game from the next.
    EXPECT_EQ(
        ScoreLines(Game, when),
        (QStringList{"======== Score recorded on 05-Mar-2024 14:07  ==========",
                     "  Player 1: A name far longer than thirty-two letters  VP:0, score:0",
                     "  Player 2: Bert                              VP:7, score:-3",
                     "  Player 3: Cleo                              VP:0, score:0", "  Game aborted!", ""}));
    Game.Player(2).IsWinner = true;
    EXPECT_FALSE(ScoreLines(Game, when).contains("  Game aborted!"));
}

TEST_F(EndOfGameTest, TheScoreFileIsAppendedToAndAFailureIsReported) {
    QTemporaryDir folder;
    const std::string ini = folder.filePath(QStringLiteral("Tolvaren.ini")).toStdString();
    // The blanks around the file name are deliberate: the name has to be trimmed and then looked
    // up in the folder passed to WriteScoreFile.
    std::ofstream(ini) << "[Options]\nScoreLogFileName=  scores.txt \n";
    TSettingsFile settings(ini);
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
    QFile file(folder.filePath(QStringLiteral("scores.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("an older line\n");
    file.close();

    EXPECT_EQ(WriteScoreFile(settings, folder.path(), Game, when), QString());
    Game.Player(0).IsWinner = true;
    EXPECT_EQ(WriteScoreFile(settings, folder.path(), Game, when), QString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    // One older line, six for the aborted game, five for the won game, which has no abort line,
    // and the empty piece that split leaves after the last line break: 13 in all. The second
    // header is therefore at index 7, and it equals the first because both games use the same
    // time.
    EXPECT_EQ(lines.size(), 1 + 6 + 5 + 1);
    EXPECT_EQ(lines[0], "an older line");
    EXPECT_EQ(lines[5], "  Game aborted!");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], lines[1]);
    EXPECT_FALSE(lines.mid(7).contains("  Game aborted!"));

    settings.WriteString("Options", "ScoreLogFileName",
                         folder.filePath(QStringLiteral("no/such/folder.txt")).toStdString());
    EXPECT_TRUE(
        WriteScoreFile(settings, folder.path(), Game, when).startsWith("The score could not be saved in "));
    settings.WriteString("Options", "ScoreLogFileName", " ");
    EXPECT_EQ(WriteScoreFile(settings, folder.path(), Game, when), QString())
        << "no file named, none written";
    // The two files are the settings and scores.txt; neither the failed write nor the blank name
    // left another one behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 2);
}

} // namespace
} // namespace kelvo::app
