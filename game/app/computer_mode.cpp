#include "app/computer_mode.h"

#include "model/snapshot.h"
#include "net/addresses.h"
#include "net/computer_program.h"
#include "net/record_file.h"
#include "net/saved_games.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iostream>
#include <numeric>
#include <span>
#include <memory>
#include <vector>

namespace kelvo::app {
namespace {

// How long a host whose game is over waits for the players of other programs to leave: their
// copies must receive the last message before its connections close.
constexpr int LeaveGraceMs = 10000;
// The own computer players' loopback addresses are 127.0.0.<this + k> beside a host that is not on
// loopback itself.
constexpr int FirstOwnAddress = 1;
constexpr int LastLoopbackPart = 254;

void PrintLine(const std::string& line) {
    std::cout << line << std::endl;
}

// A map named without a folder that is not in the working folder is one of the program's own maps.
std::string MapPath(const std::string& map, const QString& programFolder) {
    const QString given = QString::fromStdString(map);
    if (QFileInfo::exists(given) || given.contains(QLatin1Char('/')))
        return map;
    return (programFolder + QStringLiteral("/maps/") + given).toStdString();
}

// The own computer players join from loopback addresses next to the host's.
std::string OwnAddress(const QHostAddress& host, int number) {
    const quint32 ip = host.toIPv4Address();
    const int first = host.isLoopback() ? static_cast<int>(ip & 0xff) : FirstOwnAddress;
    return "127.0.0." + std::to_string((first + number - 1) % LastLoopbackPart + 1);
}

void SaveGame(const TGame& game, const std::string& path) {
    if (const QString error = net::WriteSavedGame(EncodeSnapshot(game), QString::fromStdString(path));
        !error.isEmpty())
        std::cerr << "Cannot save the game to " << path << ": " << error.toStdString() << '\n';
}

// The windowless program's record, in the working folder, from the moment its game starts.
std::unique_ptr<net::TRecordFile> RecordWhenLogging(const TCommandLine& commandLine, net::TComputerProgram& program) {
    if (!commandLine.LogEnabled)
        return nullptr;
    auto record = std::make_unique<net::TRecordFile>(program.Net, QStringLiteral("Tolvaren.rec"));
    if (!record->Problem().isEmpty())
        std::cerr << "Cannot record the game in Tolvaren.rec: " << record->Problem().toStdString() << '\n';
    const std::function<void()> starts = program.Net.Lobby.GameStarts;
    program.Net.Lobby.GameStarts = [starts, file = record.get()] {
        starts();
        file->Start();
    };
    return record;
}

int Join(const TCommandLine& commandLine, const QHostAddress& address, std::uint64_t seed) {
    const TComputerOptions& options = *commandLine.Computer;
    net::TComputerProgram program(options.Name, address, seed, PrintLine);
    const auto record = RecordWhenLogging(commandLine, program);
    program.SetPace(options.PaceMs);
    QObject::connect(&program, &net::TComputerProgram::Ended, [&](bool gameOver) {
        program.Net.Close();
        PrintLine(gameOver ? net::FinalScores(program.Game) : "The game ended before its end.");
        QCoreApplication::exit(gameOver ? 0 : 1);
    });
    program.Join(options.JoinAddress);
    return QCoreApplication::exec();
}

// The host's pace and wait limit, and its game written to the options' file as every turn begins,
// once the turn's first message is applied.
void ConfigureHost(net::TComputerProgram& host, const TComputerOptions& options) {
    host.SetPace(options.PaceMs);
    host.Net.WaitLimit.SetLimit(options.WaitLimitSeconds);
    if (!options.SaveFile.empty())
        QObject::connect(&host.Net, &net::TNetSession::TurnBegan, &host, [&host, path = options.SaveFile] {
            host.Net.Session.AfterMessage([&host, path] { SaveGame(host.Game, path); });
        });
}

// The host's own computer players join it (by `names`, the k-th as the host's k+1-th numbered
// name with seed + k), and the game is played to its end; then the host waits a little for the
// others to leave.
int PlayHostedGame(net::TComputerProgram& host, const TComputerOptions& options, const QHostAddress& address,
                   std::uint64_t seed, const std::vector<int>& ownNumbers) {
    const std::string listening =
        host.Net.Session.LocalAddress + ":" + std::to_string(host.Net.Transport.ListeningPort());
    const bool resumed = !options.ResumeFile.empty();
    const std::size_t players = resumed ? host.Game.Players.size() : static_cast<std::size_t>(options.Players);
    PrintLine((resumed ? "Resuming " : "Hosting ") + host.Game.GameRules.Description + " at " + listening +
              " for " + std::to_string(players) + " players");

    const QHostAddress loopback(QString::fromLatin1(net::FallbackAddress));
    const std::string joinAt = (address.isNull() ? loopback : address).toString().toStdString() + ":" +
                               std::to_string(host.Net.Transport.ListeningPort());
    std::vector<std::unique_ptr<net::TComputerProgram>> own;
    for (int k : ownNumbers) {
        own.push_back(std::make_unique<net::TComputerProgram>(
            NumberedName(options.Name, k + 1), QHostAddress(QString::fromStdString(OwnAddress(address, k))),
            seed + static_cast<std::uint64_t>(k)));
        net::TComputerProgram& computer = *own.back();
        computer.SetPace(options.PaceMs);
        // Its leaving is what tells the host that its copy has the whole game.
        QObject::connect(&computer, &net::TComputerProgram::Ended, [&computer] { computer.Net.Close(); });
        computer.Join(joinAt);
    }

    int result = 1;
    QTimer grace;
    const auto finish = [&] {
        grace.stop();
        PrintLine(net::FinalScores(host.Game));
        QCoreApplication::exit(result);
    };
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, finish);
    QObject::connect(&host.Net.Transport, &net::TTransport::ClientDisconnected, [&] {
        if (grace.isActive() && host.Net.Transport.ClientCount() == 0)
            finish();
    });
    QObject::connect(&host, &net::TComputerProgram::Ended, [&](bool gameOver) {
        if (!gameOver) {
            QCoreApplication::exit(1);
            return;
        }
        result = 0;
        grace.start(LeaveGraceMs);
        if (host.Net.Transport.ClientCount() == 0)
            finish();
    });
    return QCoreApplication::exec();
}

int Host(const TCommandLine& commandLine, const QHostAddress& address, std::uint64_t seed,
         const QString& programFolder) {
    const TComputerOptions& options = *commandLine.Computer;
    net::TComputerProgram host(options.Name, address, seed, PrintLine);
    ConfigureHost(host, options);
    const auto record = RecordWhenLogging(commandLine, host);
    if (!host.Host(MapPath(options.HostMap, programFolder), DefaultListenPort, options.Players))
        return 1;
    std::vector<int> ownNumbers(static_cast<std::size_t>(options.Bots));
    std::iota(ownNumbers.begin(), ownNumbers.end(), 1);
    return PlayHostedGame(host, options, address, seed, ownNumbers);
}

// The saved game's players named as this host numbers its own computers are its own again; the
// others come back by name from their programs.
int Resume(const TCommandLine& commandLine, const QHostAddress& address, std::uint64_t seed) {
    const TComputerOptions& options = *commandLine.Computer;
    const net::TFileBytes saved = net::ReadWholeFile(QString::fromStdString(options.ResumeFile));
    if (!saved.Error.isEmpty()) {
        std::cerr << "Cannot read " << options.ResumeFile << ": " << saved.Error.toStdString() << '\n';
        return 1;
    }
    net::TComputerProgram host(options.Name, address, seed, PrintLine);
    ConfigureHost(host, options);
    const auto record = RecordWhenLogging(commandLine, host);
    if (!host.Resume(saved.View(), DefaultListenPort))
        return 1;
    if (record)
        record->Start();
    std::vector<int> ownNumbers;
    for (int k = 1; k < SeatCount; ++k)
        if (std::ranges::any_of(host.Game.Players, [&](const TPlayer& player) {
                return player.GetPlayerName() == NumberedName(options.Name, k + 1);
            }))
            ownNumbers.push_back(k);
    return PlayHostedGame(host, options, address, seed, ownNumbers);
}

} // namespace

int RunComputerMode(const TCommandLine& commandLine, const QString& programFolder) {
    const net::TPinnedAddress pinned = net::PinnedAddress(
        commandLine.Address ? std::optional(QString::fromStdString(*commandLine.Address)) : std::nullopt, {});
    if (!pinned.Error.isEmpty()) {
        std::cerr << pinned.Error.toStdString() << '\n' << CommandLineUsage << '\n';
        return 2;
    }
    const TComputerOptions& options = *commandLine.Computer;
    const std::uint64_t seed =
        options.Seed.value_or(static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()));
    if (!options.ResumeFile.empty())
        return Resume(commandLine, pinned.Address, seed);
    return options.JoinAddress.empty() ? Host(commandLine, pinned.Address, seed, programFolder)
                                       : Join(commandLine, pinned.Address, seed);
}

int RunRecordCheck(const TCommandLine& commandLine) {
    const net::TFileBytes record = net::ReadWholeFile(QString::fromStdString(commandLine.ReplayFile));
    if (!record.Error.isEmpty()) {
        std::cerr << "Cannot read " << commandLine.ReplayFile << ": " << record.Error.toStdString() << '\n';
        return 1;
    }
    const net::TRecordCheck check = net::CheckRecord(record.View());
    PrintLine(check.Line);
    return check.Matches ? 0 : 1;
}

} // namespace kelvo::app
