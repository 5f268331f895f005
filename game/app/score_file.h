#pragma once
// The score file: one block of lines appended for every game that closes, when the settings name
// a file.

#include "app/settings_file.h"
#include "model/game.h"

#include <QDateTime>
#include <QStringList>

namespace kelvo::app {

// The block of one closed game: when, every player in seat order, "Game aborted!" when nobody won,
// and an empty line.
QStringList ScoreLines(const TGame& game, const QDateTime& when);

// Appends the game's block to the file named by "Options"/"ScoreLogFileName", a name not starting
// with "/" taken from the program's folder. The reason when it cannot be written, else empty.
QString WriteScoreFile(const TSettingsFile& settings, const QString& programFolder, const TGame& game,
                       const QDateTime& when);

} // namespace kelvo::app
