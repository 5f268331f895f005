// The soak: N seeded games of four computer players over loopback in one process, on the shipped
// maps (between them both rule sets); game k plays with seed S + k, which also picks its
// map. After every command, once its messages have all been applied, every copy of the game must
// equal the host's. Each game is reported, then the totals; the exit status is 1 when any game
// drifted apart, stopped making progress or threw. With --chaos, the program of a random player
// other than the host is closed now and then, at a random command, and a new program of that
// player's name and address takes the seat again. With --jitter the programs act by themselves as
// they would at a table, every frame a program receives waits a random while before it is handed
// on (each connection in order, the connections drifting against each other), and a person at one
// program trades at the bank and answers trade offers at random moments; every copy must equal the
// host's whenever nothing is in flight, and no client may find its copy differing from the host's.
// With --record DIR the host records each game in DIR/game-SEED.rec, for `Tolvaren --replay`.
//
//   tv_soak N [--seed S] [--chaos | --jitter] [--record DIR]

#include "engine/digest.h"
#include "net/computer_program.h"
#include "net/record_file.h"
#include "support/clicking_person.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <charconv>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kelvo::soak {
namespace {

using net::TComputerProgram;

constexpr int Players = 4;
constexpr std::array<const char*, Players> Names{"Anna", "Bert", "Cleo", "Dirk"};
// large.map is for five or six.
constexpr std::array<const char*, 3> Maps{"plain.map", "isles.map", "veldrane.map"};
// A game that stops applying messages for this long has hung.
constexpr qint64 HangMs = 30000;
// Far more commands than any game takes; a game that reaches it goes round in circles.
constexpr int MaxCommands = 6000;
// Wakes a wait that has nothing to handle, so that the watchdog can look at the clock.
constexpr int HeartbeatMs = 100;
// Chaos: commands between one player's leaving and the next.
constexpr int FewestCommandsBetweenDrops = 20;
constexpr int MoreCommandsBetweenDrops = 120;
// Jitter: a received frame waits up to this long before it is handed on.
constexpr int MostJitterMs = 12;
// Jitter: the person's program, and the longest pause between two of the person's clicks.
constexpr std::size_t PersonsProgram = 2;
constexpr int MostMsBetweenClicks = 60;
// Jitter: far more frames than any game takes; a game that reaches it goes round in circles.
constexpr int MostFramesApplied = 400000;

enum class TOutcome { Finished, Desync, Hang, Crash };
enum class TMode { Plain, Chaos, Jitter };

struct TGameReport {
    TOutcome Outcome = TOutcome::Crash;
    int Turns = 0;
    int Commands = 0;
    std::string Text;
    int Returns = 0; // players who left and came back
};

class TTable {
public:
    TTable(std::uint64_t seed, TMode mode, QString recordFile)
        : Seed(seed), Mode(mode), ChaosRandom(seed), RecordFile(std::move(recordFile)) {
        for (std::size_t k = 0; k < Players; ++k) {
            Delays.push_back(std::make_unique<TRandom>(Seed * Players + k + 1000));
            Programs.push_back(MakeProgram(k));
        }
        NextDrop = DropsAfter();
    }

    TGameReport Play(const std::string& mapPath) {
        TComputerProgram& host = *Programs.front();
        if (!RecordFile.isEmpty()) {
            Record = std::make_unique<net::TRecordFile>(host.Net, RecordFile);
            host.Net.Lobby.GameStarts = [this, starts = host.Net.Lobby.GameStarts] {
                starts();
                Record->Start();
            };
        }
        if (!host.Host(mapPath, 0, Players))
            return {TOutcome::Crash, 0, 0, "the host cannot open the game on " + mapPath};
        const std::string joinAt = "127.0.0.1:" + std::to_string(host.Net.Transport.ListeningPort());
        for (std::size_t k = 1; k < Programs.size(); ++k)
            Programs[k]->Join(joinAt);
        if (!WaitFor(
                [&] { return std::ranges::all_of(Programs, [](const auto& p) { return p->Playing(); }); }))
            return {TOutcome::Hang, 0, 0, "the lobby never started the game"};
        if (Mode == TMode::Jitter)
            return PlayByThemselves();

        while (!Over()) {
            bool acted = false;
            for (std::size_t k = 0; k < Programs.size(); ++k)
                while (Programs[k]->Computer.Act()) {
                    acted = true;
                    if (++Commands > MaxCommands)
                        return Stop(TOutcome::Hang,
                                    "still playing after " + std::to_string(MaxCommands) + " commands");
                    if (!WaitFor([&] { return Quiet(); }))
                        return Stop(TOutcome::Hang,
                                    "messages stopped arriving after command " + std::to_string(Commands));
                    if (const int differs = Differing(); differs > 0)
                        return Stop(TOutcome::Desync,
                                    Names[static_cast<std::size_t>(differs)] +
                                        std::string(" differs from the host after command ") +
                                        std::to_string(Commands));
                    if (!Fault.empty())
                        return Stop(TOutcome::Crash, Fault);
                    if (Mode == TMode::Chaos && Commands >= NextDrop && !Over()) {
                        if (const std::string failure = DropAndBringBack(joinAt); !failure.empty())
                            return Stop(TOutcome::Hang, failure);
                        NextDrop = Commands + DropsAfter();
                    }
                }
            if (!acted && !Over())
                return Stop(TOutcome::Hang,
                            "nobody moves at \"" + std::string(BoardModeRow(host.Game.Mode).Caption) + "\"");
        }
        return Finish();
    }

private:
    // Jitter: the computers act whenever their programs see something to do, the person clicks at
    // random moments, and the copies are compared whenever nothing is in flight.
    TGameReport PlayByThemselves() {
        TRandom clicks(Seed * Players + 2000);
        TComputerProgram& personal = *Programs[PersonsProgram];
        test::TClickingPerson person(personal.Net.Session, personal.Net.Trade, clicks);
        QTimer clock;
        clock.setSingleShot(true);
        QObject::connect(&clock, &QTimer::timeout, [&] {
            person.Click();
            clock.start(clicks.Uniform(MostMsBetweenClicks + 1));
        });
        clock.start(clicks.Uniform(MostMsBetweenClicks + 1));
        int differs = 0;
        const bool stopped = WaitFor([&] {
            if (Quiet() && std::ranges::none_of(Programs, [](const auto& p) {
                    return p->Net.Session.AwaitingHost();
                }))
                differs = Differing();
            return Over() || differs > 0 || !Fault.empty() || !Drift.empty() || Applied() > MostFramesApplied;
        });
        clock.stop();
        Commands = Applied();
        if (!stopped)
            return Stop(TOutcome::Hang,
                        "no message applied for " + std::to_string(HangMs / 1000) + " s; " + Waiting());
        if (differs > 0)
            return Stop(TOutcome::Desync, Names[static_cast<std::size_t>(differs)] +
                                              std::string(" differs from the host with nothing in flight"));
        if (!Drift.empty())
            return Stop(TOutcome::Desync, Drift);
        if (!Fault.empty())
            return Stop(TOutcome::Crash, Fault);
        if (!Over())
            return Stop(TOutcome::Hang, "still playing after " + std::to_string(MostFramesApplied) + " frames");
        return Finish();
    }

    // Each program's prompt, and whether its own action is still on its way to the host and back.
    std::string Waiting() const {
        std::string line;
        for (std::size_t k = 0; k < Programs.size(); ++k) {
            const TComputerProgram& program = *Programs[k];
            line += std::string(k == 0 ? "" : ", ") + Names[k] + " at \"" +
                    std::string(BoardModeRow(program.Game.Mode).Caption) + "\"" +
                    (program.Net.Session.AwaitingHost() ? " awaiting the host" : "") +
                    (program.Net.Trade.Window() != nullptr ? " in a trade" : "");
        }
        return line;
    }

    TGameReport Finish() {
        const TGame& host = Programs.front()->Game;
        const auto winner =
            std::ranges::find_if(host.Players, [](const TPlayer& player) { return player.IsWinner; });
        return Stop(TOutcome::Finished, winner == host.Players.end() ? "finished without a winner"
                                                                     : winner->GetPlayerName() + " won");
    }

    TGameReport Stop(TOutcome outcome, const std::string& text) {
        const TGame& game = Programs.front()->Game;
        return {outcome, game.TurnNumber, Commands, text + "; scores " + net::Scores(game), Returns};
    }

    // Program k of the table: its name, its address and its seed are the same whenever it starts.
    std::unique_ptr<TComputerProgram> MakeProgram(std::size_t k) {
        auto program = std::make_unique<TComputerProgram>(
            Names[k], QHostAddress("127.0.0." + QString::number(k + 1)), Seed * Players + k,
            [this, k](const std::string& line) {
                // A message that cannot be applied, or a handler that throws, ends in this box, or in
                // the host's log line when a client sent it.
                if (line.find("Sync Error") != std::string::npos && Fault.empty())
                    Fault = line;
                // The host's digest found this copy apart; the game it sends would hide that.
                if (line.find("differs from the host's") != std::string::npos && Drift.empty())
                    Drift = std::string(Names[k]) + ": " + line;
            });
        program->ActsByItself = Mode == TMode::Jitter;
        if (Mode == TMode::Jitter)
            program->Net.Transport.DelayHandingOn(
                [delays = Delays[k].get()] { return delays->Uniform(MostJitterMs + 1); });
        return program;
    }

    int DropsAfter() {
        return FewestCommandsBetweenDrops +
               static_cast<int>(ChaosRandom() % (MoreCommandsBetweenDrops - FewestCommandsBetweenDrops));
    }

    // A random player other than the host loses its program; a new one takes the seat again by
    // name. The reason when the host never sees it leave or it never comes back equal.
    std::string DropAndBringBack(const std::string& joinAt) {
        const std::size_t k = 1 + static_cast<std::size_t>(ChaosRandom() % (Programs.size() - 1));
        const TGame& host = Programs.front()->Game;
        const int seat = Programs[k]->Game.LocalPlayer;
        // Closed, it stays at the table, unconnected, until the host has seen it leave.
        Programs[k]->Net.Close();
        if (!WaitFor([&] { return !host.Player(seat).Connected; }))
            return std::string("the host never saw ") + Names[k] + " leave";
        Programs[k].reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Programs[k] = MakeProgram(k);
        Programs[k]->Join(joinAt);
        TComputerProgram& back = *Programs[k];
        // The host ends the turn of a player who has left, and that may end the game: a player
        // then finds no seat to come back to, and is told so.
        const auto turnedAway = [&] { return GameIsOver(host) && back.Net.Lobby.View().Result != TLobbyResult::None; };
        if (!WaitFor([&] {
                return turnedAway() ||
                       (host.Player(seat).Connected && back.Game.LocalPlayer == seat && Quiet() &&
                        !back.Net.Session.AwaitingHost() && GameDigest(back.Game) == GameDigest(host));
            }))
            return std::string(Names[k]) + " did not come back after command " + std::to_string(Commands);
        if (!turnedAway())
            ++Returns;
        return {};
    }

    // Every program at the table has seen the end; one turned away after it has none to see.
    bool Over() const {
        return std::ranges::all_of(Programs, [](const auto& p) { return p->Computer.GameOver() || !p->Playing(); });
    }

    // Messages applied by every program so far: the watchdog's measure of progress.
    int Applied() const {
        const net::TTransport& host = Programs.front()->Net.Transport;
        int frames = 0;
        for (std::size_t k = 1; k < Programs.size(); ++k) {
            const net::TTransport& client = Programs[k]->Net.Transport;
            frames += host.FramesHandled(client.LocalAddressText()) +
                      client.FramesHandled(client.HostAddressText());
        }
        return frames;
    }

    bool Quiet() const {
        const net::TTransport& host = Programs.front()->Net.Transport;
        return std::all_of(Programs.begin() + 1, Programs.end(), [&](const auto& client) {
            return !client->Net.Transport.IsConnectedToHost() ||
                   net::ConnectionQuiet(host, client->Net.Transport);
        });
    }

    // The first connected program whose copy is not the host's, 0 when all are equal.
    int Differing() const {
        const std::uint64_t host = GameDigest(Programs.front()->Game);
        for (std::size_t k = 1; k < Programs.size(); ++k)
            if (Programs[k]->Net.Transport.IsConnectedToHost() && GameDigest(Programs[k]->Game) != host)
                return static_cast<int>(k);
        return 0;
    }

    // Handles events until `done`; false once no message has been applied for HangMs.
    template <typename TDone> bool WaitFor(TDone done) {
        QElapsedTimer idle;
        idle.start();
        int seen = Applied();
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (const int now = Applied(); now != seen) {
                seen = now;
                idle.restart();
            } else if (idle.elapsed() > HangMs) {
                return false;
            }
        }
        return true;
    }

    std::uint64_t Seed;
    TMode Mode;
    std::mt19937_64 ChaosRandom;
    std::vector<std::unique_ptr<TRandom>> Delays; // each program's, by program
    std::string Drift;
    int NextDrop = 0;
    int Returns = 0;
    std::vector<std::unique_ptr<TComputerProgram>> Programs;
    QString RecordFile;
    std::unique_ptr<net::TRecordFile> Record; // goes before the host it records
    int Commands = 0;
    std::string Fault;
};

std::string Describe(TOutcome outcome) {
    switch (outcome) {
    case TOutcome::Finished:
        return "finished";
    case TOutcome::Desync:
        return "DESYNC";
    case TOutcome::Hang:
        return "HANG";
    case TOutcome::Crash:
        break;
    }
    return "CRASH";
}

template <typename T> bool ReadNumber(const char* text, T& value) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
    return error == std::errc() && end == view.data() + view.size();
}

int Usage() {
    std::cerr << "usage: tv_soak N [--seed S] [--chaos | --jitter] [--record DIR]\n";
    return 2;
}

} // namespace
} // namespace kelvo::soak

int main(int argc, char* argv[]) {
    using namespace kelvo::soak;
    QCoreApplication application(argc, argv);
    int games = 0;
    std::uint64_t seed = 1;
    TMode mode = TMode::Plain;
    QString recordFolder;
    if (argc < 2 || !ReadNumber(argv[1], games) || games < 1)
        return Usage();
    for (int k = 2; k < argc; ++k) {
        const std::string_view option(argv[k]);
        // Players who leave and come back are counted between commands; the jitter has no such moments.
        if ((option == "--chaos" || option == "--jitter") && mode == TMode::Plain)
            mode = option == "--chaos" ? TMode::Chaos : TMode::Jitter;
        else if (option == "--record" && k + 1 < argc)
            recordFolder = QString::fromLocal8Bit(argv[++k]);
        else if (option != "--seed" || ++k >= argc || !ReadNumber(argv[k], seed))
            return Usage();
    }
    const bool chaos = mode == TMode::Chaos;

    QTimer heartbeat;
    heartbeat.start(HeartbeatMs);
    std::vector<int> turns;
    int desyncs = 0;
    int hangs = 0;
    int crashes = 0;
    int returns = 0;
    for (int game = 0; game < games; ++game) {
        const std::uint64_t gameSeed = seed + static_cast<std::uint64_t>(game);
        // The seed alone picks the map too, so that one game can be played again on its own.
        const std::string map = Maps[gameSeed % Maps.size()];
        TGameReport report;
        try {
            TTable table(gameSeed, mode,
                         recordFolder.isEmpty() ? QString() : recordFolder + QStringLiteral("/game-%1.rec").arg(gameSeed));
            report = table.Play(std::string(TV_MAPS_DIR) + "/" + map);
        } catch (const std::exception& error) {
            report = {TOutcome::Crash, 0, 0, error.what()};
        }
        // The closed connections' sockets go before the next table opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::cout << "game " << game + 1 << " on " << map << ", seed " << gameSeed << ": "
                  << Describe(report.Outcome) << " in turn " << report.Turns << " after " << report.Commands
                  << (mode == TMode::Jitter ? " frames" : " commands") << (chaos ? ", " + std::to_string(report.Returns) + " players back" : "")
                  << ": " << report.Text << std::endl;
        returns += report.Returns;
        desyncs += report.Outcome == TOutcome::Desync;
        hangs += report.Outcome == TOutcome::Hang;
        crashes += report.Outcome == TOutcome::Crash;
        if (report.Outcome == TOutcome::Finished)
            turns.push_back(report.Turns);
    }

    const int finished = static_cast<int>(turns.size());
    std::ranges::sort(turns);
    std::cout << "games finished: " << finished << " of " << games << '\n'
              << "turns per game (median): "
              << (turns.empty() ? std::string("none") : std::to_string(turns[turns.size() / 2])) << '\n'
              << "desyncs: " << desyncs << ", hangs: " << hangs << ", crashes: " << crashes << '\n'
              << "soak: " << games << " games, " << finished << " finished, " << desyncs << " desyncs, "
              << hangs << " hangs" << (chaos ? ", " + std::to_string(returns) + " players back" : "")
              << std::endl;
    return desyncs + hangs + crashes == 0 ? 0 : 1;
}
