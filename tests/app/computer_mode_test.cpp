// Tolvaren as a windowless computer player, run as the built program with no display at all: a
// host with a computer of its own plays a game to the end, a second program joins a host by
// address, and unusable options end the program before anything starts.

#include "model/snapshot.h"
#include "support/recording_ui.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kelvo::app {
namespace {

// Far beyond what a game between two computers takes under the sanitizers.
constexpr int FinishMs = 25000;
const QString PlainMap = QStringLiteral(TV_MAPS_DIR "/plain.map");

std::unique_ptr<QProcess> Start(const QStringList& arguments, const QString& folder = {}) {
    auto process = std::make_unique<QProcess>();
    if (!folder.isEmpty())
        process->setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(TV_GAME_PATH), arguments);
    return process;
}

struct TRun {
    int ExitCode = -1;
    QStringList Lines;
    QString Errors;
};

TRun Finish(QProcess& process) {
    if (!process.waitForFinished(FinishMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "Tolvaren did not finish: " << process.readAllStandardError().toStdString();
        return {};
    }
    return {process.exitCode(),
            QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// The names of "Final scores: \"A\" 10, \"B 2\" 7" in seat order, when the whole line reads so and
// someone has reached the plain map's 10 points.
QStringList FinalNames(const QString& line) {
    static const QRegularExpression entry(QStringLiteral("\\G(?:, )?\"((?:[^\"\\\\]|\\\\.)*)\" (\\d+)"));
    static const QRegularExpression escape(QStringLiteral("\\\\(.)"));
    if (!line.startsWith(QStringLiteral("Final scores: ")))
        return {};
    QStringList names;
    bool winner = false;
    qsizetype end = 14;
    for (auto it = entry.globalMatch(line, 14); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        names << QString(match.captured(1)).replace(escape, QStringLiteral("\\1"));
        winner = winner || match.captured(2).toInt() >= 10;
        end = match.capturedEnd();
    }
    return winner && end == line.size() ? names : QStringList();
}

TEST(ComputerModeTest, AHostWithAComputerOfItsOwnPlaysToTheEndAndTheSameSeedPlaysTheSameGame) {
    const QStringList arguments{"--bot", "--host", PlainMap, "--players", "2",         "--bots",
                                "1",     "--seed", "7",      "--address", "127.0.0.71"};
    const TRun first = Finish(*Start(arguments));
    ASSERT_EQ(first.ExitCode, 0) << first.Errors.toStdString();
    ASSERT_FALSE(first.Lines.isEmpty());
    QStringList names = FinalNames(first.Lines.back());
    names.sort();
    EXPECT_EQ(names, (QStringList{"Computer", "Computer 2"})) << first.Lines.back().toStdString();

    const TRun second = Finish(*Start(arguments));
    EXPECT_EQ(second.ExitCode, 0);
    EXPECT_EQ(second.Lines, first.Lines);
}

// A pace makes every computer of the program wait before each command; the game still runs to its end.
TEST(ComputerModeTest, APacedHostAndItsComputerPlayToTheEnd) {
    const TRun run = Finish(*Start({"--bot", "--host", PlainMap, "--players", "2", "--bots", "1", "--seed", "7",
                                    "--pace", "2", "--address", "127.0.0.81"}));
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    ASSERT_FALSE(run.Lines.isEmpty());
    QStringList names = FinalNames(run.Lines.back());
    names.sort();
    EXPECT_EQ(names, (QStringList{"Computer", "Computer 2"})) << run.Lines.back().toStdString();
}

// Every turn's start replaces the saved game; the last one written is the game's last turn.
TEST(ComputerModeTest, AHostWithASaveFileWritesTheGameAsEachTurnBegins) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("game.save"));
    const TRun run = Finish(*Start({"--bot", "--host", PlainMap, "--players", "2", "--bots", "1", "--seed", "7",
                                    "--save", path, "--address", "127.0.0.83"}));
    ASSERT_EQ(run.ExitCode, 0) << run.Errors.toStdString();
    QString lastTurn;
    for (const QString& line : run.Lines)
        if (line.startsWith(QStringLiteral("Turn ")))
            lastTurn = line;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    TRandom random(1);
    test::TRecordingUi ui;
    TGame game(random, ui);
    ASSERT_TRUE(LoadSnapshot(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       static_cast<std::size_t>(bytes.size())),
                             game)
                    .Accepted());
    EXPECT_EQ(QStringLiteral("Turn %1, %2")
                  .arg(game.TurnNumber)
                  .arg(QString::fromStdString(game.PlayerName(game.ActivePlayer))),
              lastTurn);
    EXPECT_EQ(game.Players.size(), 2u);
}

// A game hosted again from the file it saved as its last turn began goes on from that turn exactly
// as it went on before, to the same end.
TEST(ComputerModeTest, AGameResumedFromItsSavedTurnEndsAsItDid) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("game.save"));
    const TRun played = Finish(*Start({"--bot", "--host", PlainMap, "--players", "3", "--bots", "2", "--seed",
                                       "11", "--save", path, "--address", "127.0.0.84"}));
    ASSERT_EQ(played.ExitCode, 0) << played.Errors.toStdString();
    const TRun resumed =
        Finish(*Start({"--bot", "--resume", path, "--seed", "11", "--address", "127.0.0.84"}));
    ASSERT_EQ(resumed.ExitCode, 0) << resumed.Errors.toStdString();
    ASSERT_TRUE(resumed.Lines.contains("Every player is back.")) << resumed.Lines.join('\n').toStdString();
    // From the saved turn on, both tell the same game.
    const auto fromLastTurn = [](const QStringList& lines) {
        qsizetype last = 0;
        for (qsizetype k = 0; k < lines.size(); ++k)
            if (lines[k].startsWith(QStringLiteral("Turn ")))
                last = k;
        return lines.mid(last);
    };
    EXPECT_EQ(fromLastTurn(resumed.Lines), fromLastTurn(played.Lines));
    EXPECT_FALSE(FinalNames(resumed.Lines.back()).isEmpty()) << resumed.Lines.back().toStdString();

    const TRun nameless = Finish(*Start({"--bot", "--resume", path, "--name", "Ann", "--address", "127.0.0.84"}));
    EXPECT_EQ(nameless.ExitCode, 1);
    EXPECT_TRUE(nameless.Lines.contains("There is no player Ann in this saved game."));
}

// A joined computer whose program is killed in the middle of the game comes back under its name
// and plays on to the same end as the host.
TEST(ComputerModeTest, AJoinedComputerKilledInTheGameTakesItsSeatBackAndSeesTheSameEnd) {
    const auto host = Start({"--bot", "--host", PlainMap, "--players", "3", "--bots", "1", "--seed", "5",
                             "--pace", "15", "--address", "127.0.0.85"});
    const QStringList guest{"--bot", "--join", "127.0.0.85", "--name", "Zed", "--pace", "15",
                            "--address", "127.0.0.89"};
    const auto first = Start(guest);
    // Killed once its game has begun.
    QString seen;
    while (!seen.contains(QStringLiteral("Turn 5,")) && first->waitForReadyRead(FinishMs))
        seen += QString::fromLocal8Bit(first->readAllStandardOutput());
    ASSERT_TRUE(seen.contains(QStringLiteral("Turn 5,"))) << seen.toStdString();
    first->kill();
    first->waitForFinished();
    const TRun back = Finish(*Start(guest));
    const TRun hosted = Finish(*host);
    ASSERT_EQ(hosted.ExitCode, 0) << hosted.Errors.toStdString();
    ASSERT_EQ(back.ExitCode, 0) << back.Errors.toStdString();
    EXPECT_TRUE(hosted.Lines.contains("Zed is back.")) << hosted.Lines.join('\n').toStdString();
    EXPECT_FALSE(FinalNames(hosted.Lines.back()).isEmpty()) << hosted.Lines.back().toStdString();
    EXPECT_EQ(back.Lines.back(), hosted.Lines.back());
}

// With the "log" switch the game is recorded in the working folder; the record replays to every
// digest, and a damaged byte is reported at the entry it hits.
TEST(ComputerModeTest, AGameRecordedWithLogChecksAndADamagedRecordDoesNot) {
    QTemporaryDir folder;
    const TRun played = Finish(*Start({"--bot", "--host", PlainMap, "--players", "2", "--bots", "1", "--seed", "7",
                                       "--address", "127.0.0.87", "log"},
                                      folder.path()));
    ASSERT_EQ(played.ExitCode, 0) << played.Errors.toStdString();
    const QString record = folder.filePath(QStringLiteral("Tolvaren.rec"));
    const TRun checked = Finish(*Start({"--replay", record, "--check"}));
    EXPECT_EQ(checked.ExitCode, 0) << checked.Lines.join('\n').toStdString();
    ASSERT_EQ(checked.Lines.size(), 1);
    EXPECT_TRUE(checked.Lines.front().startsWith(QStringLiteral("The record checks: "))) << checked.Lines.front().toStdString();

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
    file.seek(0);
    file.write(bytes);
    file.close();
    const TRun damaged = Finish(*Start({"--replay", record, "--check"}));
    EXPECT_EQ(damaged.ExitCode, 1);
    ASSERT_EQ(damaged.Lines.size(), 1);
    EXPECT_TRUE(damaged.Lines.front().startsWith(QStringLiteral("Entry "))) << damaged.Lines.front().toStdString();
    EXPECT_TRUE(damaged.Lines.front().contains(QStringLiteral("it is damaged"))) << damaged.Lines.front().toStdString();
}

// The host's name is taken, so the guest who asks for it too plays under it with a number.
TEST(ComputerModeTest, AComputerJoinsAComputerHostByAddressAndBothSeeTheSameEnd) {
    const auto host =
        Start({"--bot", "--host", PlainMap, "--players", "2", "--name", "Zed", "--address", "127.0.0.72"});
    // It looks for the host until the host listens.
    const auto guest = Start({"--bot", "--join", "127.0.0.72", "--name", "Zed", "--address", "127.0.0.73"});
    const TRun hosted = Finish(*host);
    const TRun joined = Finish(*guest);
    ASSERT_EQ(hosted.ExitCode, 0) << hosted.Errors.toStdString();
    ASSERT_EQ(joined.ExitCode, 0) << joined.Errors.toStdString();
    ASSERT_FALSE(hosted.Lines.isEmpty());
    ASSERT_FALSE(joined.Lines.isEmpty());
    QStringList names = FinalNames(hosted.Lines.back());
    names.sort();
    EXPECT_EQ(names, (QStringList{"Zed", "Zed 2"})) << hosted.Lines.back().toStdString();
    EXPECT_EQ(joined.Lines.back(), hosted.Lines.back());
}

// Nobody waits silently: a join to a game that has started (or filled up meanwhile) and a host
// asked for more players than its map takes end at once with the reason.
TEST(ComputerModeTest, AGameThatCannotBePlayedEndsTheProgramWithTheReason) {
    const auto host = Start({"--bot", "--host", PlainMap, "--players", "2", "--bots", "1", "--seed", "3",
                             "--address", "127.0.0.74"});
    QTest::qWait(1500);
    const TRun late = Finish(*Start({"--bot", "--join", "127.0.0.74", "--address", "127.0.0.79"}));
    EXPECT_EQ(late.ExitCode, 1);
    EXPECT_TRUE(late.Lines.contains("The game has already started.") || late.Lines.contains("The game is full"))
        << late.Lines.join('\n').toStdString();
    EXPECT_EQ(Finish(*host).ExitCode, 0);

    const QString isles = QStringLiteral(TV_MAPS_DIR "/isles.map");
    const TRun tooFew =
        Finish(*Start({"--bot", "--host", isles, "--players", "2", "--bots", "1", "--address", "127.0.0.76"}));
    EXPECT_EQ(tooFew.ExitCode, 1);
    EXPECT_EQ(tooFew.Lines, QStringList{isles + " is for 3 - 4 players."});
}

TEST(ComputerModeTest, UnusableOptionsEndTheProgramWithTheReasonAndTheUsage) {
    const struct {
        QStringList Arguments;
        QString Reason;
    } cases[] = {
        {{"--bot"}, "--bot needs one of --join HOST[:PORT], --host MAP and --resume FILE"},
        {{"--bot", "--host", PlainMap, "--players", "2", "--bots", "2"}, "--bots needs a number from 0 to 1"},
        {{"--bot", "--join", "127.0.0.1", "--address", "127.0.0"}, "127.0.0"},
        {{"--bot", "--host", PlainMap, "--players", "2", "--bogus", "5"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TRun run = Finish(*Start(c.Arguments));
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Lines.isEmpty());
        EXPECT_TRUE(run.Errors.contains(c.Reason)) << run.Errors.toStdString();
        EXPECT_TRUE(run.Errors.contains("usage: Tolvaren")) << run.Errors.toStdString();
    }
}

} // namespace
} // namespace kelvo::app
