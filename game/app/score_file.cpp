/*
 * Turns one closed game into a block of text and adds it to the end of a log. WriteScoreFile looks
 * the file name up in the settings on each call and, when there is one, joins the lines from
 * ScoreLines with line feeds and writes them in a single call. Its result is a message for the
 * caller, so an empty string also covers a log that is switched off.
 */
#include "app/score_file.h"

#include "app/program_settings.h"
#include "app/wire_text.h"

#include <QFile>
#include <QLocale>

#include <algorithm>

namespace kelvo::app {

QStringList ScoreLines(const TGame& game, const QDateTime& when) {
    QStringList lines;
    lines << QStringLiteral("======== Score recorded on %1  ==========")
                 .arg(QLocale::c().toString(when, QStringLiteral("dd-MMM-yyyy hh:mm")));
    // Seats count from 0, so seat 0 is printed as "Player 1".
    for (const TPlayer& player : game.Players)
        lines << QStringLiteral("  Player %1: %2  VP:%3, score:%4")
                     .arg(player.Seat + 1)
                     .arg(FromWire(player.GetPlayerName()).leftJustified(32))
                     .arg(player.Score)
                     .arg(player.FinalScore);
    if (std::none_of(game.Players.begin(), game.Players.end(), [](const TPlayer& p) { return p.IsWinner; }))
        lines << QStringLiteral("  Game aborted!");
    lines << QString();
    return lines;
}

// Appended rather than read and written back whole: a file that cannot be read is not lost, and
// two programs closing at once each add their block.
QString WriteScoreFile(const TSettingsFile& settings, const QString& programFolder, const TGame& game,
                       const QDateTime& when) {
    const QString name = QString::fromStdString(ReadScoreFileName(settings));
    if (name.isEmpty())
        return {};
    QFile file(name.startsWith(QLatin1Char('/')) ? name : programFolder + QLatin1Char('/') + name);
    QByteArray text;
    for (const QString& line : ScoreLines(game, when))
        text += line.toUtf8() + '\n';
    // The write is tried only after a successful open, and a short count is reported like an
    // error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text) ||
        file.write(text) != text.size())
        return QStringLiteral("The score could not be saved in %1: %2")
            .arg(file.fileName(), file.errorString());
    return {};
}

} // namespace kelvo::app
