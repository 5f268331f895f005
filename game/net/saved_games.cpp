/*
 * Keeps a host's games as snapshot files in one folder and lists those that still load. StartGame
 * or ContinueGame chooses the game's file, and SaveTurn then overwrites it turn after turn.
 * SaveTurn also holds the encoded turn in memory, and KeepTurn writes those same bytes to a
 * separate file, so a kept turn is the game as the turn began, not as it stands when the player
 * asks.
 */
#include "net/saved_games.h"

#include "bot/computer_player.h"
#include "model/snapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <utility>

namespace kelvo::net {

namespace {

// A game's file while it is played, replaced as every turn begins; and a turn kept by the player.
constexpr char GamePrefix[] = "game-";
constexpr char KeptPrefix[] = "saved-";
// Fixed-width fields from the year down to the millisecond make name order the order of time,
// which DropOldGames relies on.
constexpr char StampFormat[] = "yyyyMMdd-hhmmsszzz";

QString FileName(const char* prefix, const QDateTime& when) {
    return QLatin1String(prefix) + when.toString(QLatin1String(StampFormat)) + QLatin1String(SavedGameSuffix);
}

} // namespace

QString WriteSavedGame(std::span<const std::uint8_t> snapshot, const QString& path) {
    QSaveFile file(path);
    const auto size = static_cast<qint64>(snapshot.size());
    // The bytes go to a temporary file that replaces the old one at commit; returning before that
    // discards it.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(snapshot.data()), size) != size || !file.commit())
        return file.errorString();
    return {};
}

TFileBytes ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    return {file.readAll(), {}};
}

TSaveFolder::TSaveFolder(QString folder) : Path(std::move(folder)) {}

void TSaveFolder::StartGame(const QDateTime& now) {
    QDir().mkpath(Path);
    GameFile = Path + QLatin1Char('/') + FileName(GamePrefix, now);
    // Until the first SaveTurn there is nothing to keep, so KeepTurn cannot write a turn of the
    // previous game.
    TurnStart.clear();
    DropOldGames();
}

void TSaveFolder::ContinueGame(const QString& resumedFrom, const QDateTime& now) {
    const QFileInfo resumed(resumedFrom);
    // A turn the player kept fails the prefix test even in this folder, so resuming from it starts
    // a new file and leaves it unchanged.
    if (resumed.absolutePath() != QFileInfo(Path).absoluteFilePath() ||
        !resumed.fileName().startsWith(QLatin1String(GamePrefix))) {
        StartGame(now);
        return;
    }
    GameFile = resumed.absoluteFilePath();
    TurnStart.clear();
}

QString TSaveFolder::SaveTurn(const TGame& game) {
    // Held even when there is no file or the write fails, so the turn can still be kept.
    TurnStart = EncodeSnapshot(game);
    return GameFile.isEmpty() ? QString() : WriteSavedGame(TurnStart, GameFile);
}

// The path comes back even when writing failed, so `error` has to be looked at too; both are empty
// when no turn has been saved.
QString TSaveFolder::KeepTurn(const QDateTime& now, QString& error) const {
    error.clear();
    if (TurnStart.empty())
        return {};
    QDir().mkpath(Path);
    const QString kept = Path + QLatin1Char('/') + FileName(KeptPrefix, now);
    error = WriteSavedGame(TurnStart, kept);
    return kept;
}

// The game about to be written counts among the kept: the folder holds at most KeptGames of them.
void TSaveFolder::DropOldGames() const {
    QStringList games = QDir(Path).entryList({QLatin1String(GamePrefix) + QLatin1Char('*') + SavedGameSuffix},
                                             QDir::Files, QDir::Name);
    // Names sort oldest first. With 7 files and KeptGames at 5, k runs from 0 to 2, leaving 4 and
    // room for the new game; with 4 files nothing goes.
    for (qsizetype k = 0; k + KeptGames - 1 < games.size(); ++k)
        QFile::remove(Path + QLatin1Char('/') + games[k]);
}

std::vector<TSavedGame> TSaveFolder::List() const {
    TRandom random(0);
    bot::TComputerPlayer silent(nullptr);
    // One game is loaded over for each file, so an entry copies what it shows before the next
    // load.
    TGame game(random, silent);
    std::vector<TSavedGame> saved;
    const QFileInfoList files =
        QDir(Path).entryInfoList({QLatin1Char('*') + QLatin1String(SavedGameSuffix)}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        const TFileBytes file = ReadWholeFile(info.filePath());
        if (!file.Error.isEmpty() || !LoadSnapshot(file.View(), game).Accepted())
            continue;
        TSavedGame& entry = saved.emplace_back();
        entry.Path = info.filePath();
        entry.Saved = info.lastModified();
        entry.Kept = info.fileName().startsWith(QLatin1String(KeptPrefix));
        entry.Description = game.GameRules.Description;
        entry.Turn = game.TurnNumber;
        for (const TPlayer& player : game.Players)
            entry.Players.push_back(player.GetPlayerName());
    }
    // The time is that of the file's last write, not the stamp in its name; files with equal times
    // stay in name order.
    std::ranges::stable_sort(saved, [](const TSavedGame& a, const TSavedGame& b) { return a.Saved > b.Saved; });
    return saved;
}

} // namespace kelvo::net
