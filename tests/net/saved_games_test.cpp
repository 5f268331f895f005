// The host's saved games in their folder: one file per game replaced as its turns begin, the last
// few games kept, turns kept apart by the player, and only files that hold a game listed.

#include "net/saved_games.h"

#include "model/snapshot.h"
#include "support/late_game.h"
#include "support/recording_ui.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvo::net {
namespace {

// These tests save one late game repeatedly in a temporary folder and read the outcome back
// through the file names, List() and LoadSnapshot. StartGame or ContinueGame chooses the file that
// later SaveTurn calls write, and KeepTurn sets the last saved turn apart. All the "games" share
// the fixture's single Game object, so they differ only in the time passed in and in TurnNumber,
// which tests set before saving.
class SaveFolderTest : public testing::Test {
protected:
    SaveFolderTest() { test::BuildLateGame(Game, false); }

    QStringList Files() const {
        return QDir(Saves.Folder()).entryList({QStringLiteral("*.tvsave")}, QDir::Files, QDir::Name);
    }
    static QDateTime At(int minute) { return QDateTime(QDate(2026, 12, 16), QTime(20, minute)); }

    QTemporaryDir Base;
    // Needs Base's path, so it is declared after it. Game likewise follows Random and Ui.
    TSaveFolder Saves{Base.filePath(QStringLiteral("saves"))};
    TRandom Random{5};
    test::TRecordingUi Ui;
    TGame Game{Random, Ui};
};

TEST_F(SaveFolderTest, EachGameHasOneFileAndOnlyTheLastFiveGamesStay) {
    for (int game = 0; game < 7; ++game) {
        Saves.StartGame(At(game));
        for (int turn = 1; turn <= 3; ++turn) {
            Game.TurnNumber = 10 * game + turn;
            ASSERT_EQ(Saves.SaveTurn(Game), QString());
        }
    }
    const QStringList files = Files();
    ASSERT_EQ(files.size(), TSaveFolder::KeptGames);
    // Games 0 to 6 were started and five stay, so the oldest left is game 2, from 20:02. The time
    // in the name makes name order the order of age.
    EXPECT_EQ(files.front(), "game-20261216-200200000.tvsave") << "the two oldest games went";

    const std::vector<TSavedGame> listed = Saves.List();
    ASSERT_EQ(listed.size(), 5u);
    std::vector<int> turns;
    for (const TSavedGame& saved : listed)
        turns.push_back(saved.Turn);
    // Sorted so that the test doesn't depend on the order List() returns. Game 2 last saved turn
    // 10 * 2 + 3 = 23.
    std::ranges::sort(turns);
    EXPECT_EQ(turns, (std::vector<int>{23, 33, 43, 53, 63})) << "each game as its last turn began";
    EXPECT_EQ(listed.front().Players.size(), Game.Players.size());
    EXPECT_EQ(listed.front().Description, Game.GameRules.Description);
}

TEST_F(SaveFolderTest, AKeptTurnStaysWhileTheGameGoesOnAndNoLaterGameDropsIt) {
    QString error;
    EXPECT_EQ(Saves.KeepTurn(At(0), error), QString()) << "nothing to keep before a turn began";
    Saves.StartGame(At(0));
    Game.TurnNumber = 12;
    Saves.SaveTurn(Game);
    const QString kept = Saves.KeepTurn(At(1), error);
    ASSERT_EQ(error, QString());
    Game.TurnNumber = 13;
    Saves.SaveTurn(Game);
    // With the first game this makes seven, more than the five kept, so old files are dropped
    // while the kept turn must survive.
    for (int game = 1; game <= 6; ++game) {
        Saves.StartGame(At(game + 1));
        Saves.SaveTurn(Game);
    }
    ASSERT_TRUE(Files().contains(QFileInfo(kept).fileName()));
    TRandom random{1};
    test::TRecordingUi ui;
    // A fresh game, because the fixture's own already stands at turn 13 and 12 must come from the
    // file.
    TGame loaded(random, ui);
    const TFileBytes file = ReadWholeFile(kept);
    ASSERT_TRUE(LoadSnapshot(file.View(), loaded).Accepted());
    EXPECT_EQ(loaded.TurnNumber, 12) << "the game as that turn began";
    const std::vector<TSavedGame> listed = Saves.List();
    EXPECT_EQ(std::ranges::count_if(listed, [](const TSavedGame& saved) { return saved.Kept; }), 1);
}

TEST_F(SaveFolderTest, AResumedGameGoesOnInItsOwnFileAndAnyOtherStartsOne) {
    Saves.StartGame(At(0));
    Saves.SaveTurn(Game);
    // Read before KeepTurn adds a second file, while front() can only be the game's own.
    const QString own = Saves.Folder() + QLatin1Char('/') + Files().front();
    QString error;
    const QString kept = Saves.KeepTurn(At(1), error);

    // The own file is written again, so the count stays at two: that file and the kept turn.
    Saves.ContinueGame(own, At(2));
    Saves.SaveTurn(Game);
    EXPECT_EQ(Files().size(), 2);
    Saves.ContinueGame(kept, At(3));
    Saves.SaveTurn(Game);
    EXPECT_EQ(Files().size(), 3) << "a kept turn stays as it was";
    Saves.ContinueGame(Base.filePath(QStringLiteral("elsewhere.tvsave")), At(4));
    Saves.SaveTurn(Game);
    EXPECT_EQ(Files().size(), 4);
}

TEST_F(SaveFolderTest, FilesThatHoldNoGameAreNotListedAndAnUnwritableFolderIsReported) {
    Saves.StartGame(At(0));
    Saves.SaveTurn(Game);
    QFile damaged(Saves.Folder() + QStringLiteral("/game-damaged.tvsave"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("TVSNAP and nothing of a game");
    damaged.close();
    EXPECT_EQ(Saves.List().size(), 1u);
    EXPECT_FALSE(ReadWholeFile(Base.filePath(QStringLiteral("missing.tvsave"))).Error.isEmpty());

    // A plain file stands where a parent folder is needed, so "file/saves" cannot be created.
    QFile blocker(Base.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TSaveFolder blocked(Base.filePath(QStringLiteral("file/saves")));
    blocked.StartGame(At(1));
    EXPECT_FALSE(blocked.SaveTurn(Game).isEmpty()) << "the reason, for the host's log";
}

} // namespace
} // namespace kelvo::net
