#pragma once
// The games a host saves. A game is written whole as every turn begins, so that one stopped for any
// reason can be resumed from the start of its last turn: each game in a file of its own, the last
// few games kept. A player may also keep a turn's game in a file that is never replaced.

#include "model/game.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvo::net {

inline constexpr char SavedGameSuffix[] = ".tvsave";

// Writes the game, whole or not at all: a file being replaced keeps what it held. The reason when
// it cannot, empty when written.
QString WriteSavedGame(std::span<const std::uint8_t> snapshot, const QString& path);

// A saved game or a game's record, read whole.
struct TFileBytes {
    QByteArray Bytes;
    QString Error; // why the file cannot be read, empty when it was
    std::span<const std::uint8_t> View() const {
        return {reinterpret_cast<const std::uint8_t*>(Bytes.constData()), static_cast<std::size_t>(Bytes.size())};
    }
};
TFileBytes ReadWholeFile(const QString& path);

// What the list of saved games shows of one.
struct TSavedGame {
    QString Path;
    QDateTime Saved;
    bool Kept = false; // kept by the player, not replaced as the game went on
    std::string Description; // the map's
    int Turn = 0;
    std::vector<std::string> Players;
};

class TSaveFolder {
public:
    // Left to us: five games are kept, enough to pick up any of a week's evenings.
    static constexpr int KeptGames = 5;

    explicit TSaveFolder(QString folder);

    // A new game gets its own file, named by when it began; the oldest games beyond the kept go.
    void StartGame(const QDateTime& now);
    // A resumed game goes on in the file it was resumed from when that is one of this folder's
    // games, so that the list does not show it twice; else it starts a file of its own.
    void ContinueGame(const QString& resumedFrom, const QDateTime& now);
    // The game as its turn begins, into this game's file. The reason when it cannot, else empty.
    QString SaveTurn(const TGame& game);
    // The game as this turn began, into a file of its own that no later game replaces. Its path, or
    // empty when nothing is saved yet; `error` says why it could not be written.
    QString KeepTurn(const QDateTime& now, QString& error) const;

    // The games in the folder that load, newest first.
    std::vector<TSavedGame> List() const;
    const QString& Folder() const { return Path; }

private:
    void DropOldGames() const;

    QString Path;
    QString GameFile;
    std::vector<std::uint8_t> TurnStart;
};

} // namespace kelvo::net
