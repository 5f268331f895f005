// How long a 54-byte action takes from one client through the host, which checks it, to the seven
// other programs of an eight-player game over loopback TCP, beside a plain loopback round trip of 54
// bytes measured in the same run: once with every program on one event loop, and once as on a LAN,
// every program on a thread of its own with its own event loop. Each reports the median latency as
// "median_us".

#include "net/game_harness.h"

#include "bench_app.h"

#include "engine/digest.h"
#include "model/map_file.h"
#include "protocol/frame.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kelvo {
namespace {

using TClock = std::chrono::steady_clock;
constexpr int ActionLength = 54;

template <typename TDone> void SpinUntil(TDone done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ReportMedian(benchmark::State& state, std::vector<double>& micros) {
    std::ranges::sort(micros);
    state.counters["median_us"] = micros.empty() ? 0.0 : micros[micros.size() / 2];
}

double MicrosSince(TClock::time_point start) {
    return std::chrono::duration<double, std::micro>(TClock::now() - start).count();
}

const std::vector<std::string> EightNames{"Anna", "Bert", "Cleo", "Dirk", "Eva", "Fred", "Gina", "Hugo"};

// The action measured: a present of nothing to the next seat. It costs only its sender, so the
// host's referee takes it every time, and it changes no copy however often it is sent.
TTransferMessage Present(const TGame& game) {
    const int seat = game.LocalPlayer;
    return {SeatField(seat), SeatField((seat + 1) % static_cast<int>(game.Players.size())), {}};
}

[[noreturn]] void GiveUp(const std::string& why) {
    std::fprintf(stderr, "The relay bench's game did not start: %s\n", why.c_str());
    std::abort();
}

// Eight programs in a running game on one event loop; the program at 127.0.0.2 sends its present
// over and over.
test::TGameHarness& Game() {
    static test::TGameHarness* game = [] {
        bench::BenchApp();
        TMap map;
        NewMap(map);
        map.GameRules.MaxPlayers = 8;
        auto* harness = new test::TGameHarness(8, map);
        if (const testing::AssertionResult started = harness->StartFromLobby(EightNames); !started)
            GiveUp(started.message());
        return harness;
    }();
    return *game;
}

// Calls `applied` as the program applies a present.
void OnPresent(TGameSession& session, std::function<void()> applied) {
    session.FrameApplied = [applied = std::move(applied)](std::span<const std::uint8_t> frame, bool,
                                                          std::uint64_t) {
        if (ReadFrameType(frame) == static_cast<int>(TMessageType::mtTransfer))
            applied();
    };
}

// Each of the seven other programs counts once per action, from the send until it has applied the
// action; "slowest_us" is the median of the last of them.
void BM_RelayThroughTheHost(benchmark::State& state) {
    test::TGameHarness& game = Game();
    constexpr int Sender = 1;
    std::vector<std::atomic<int>> applied(static_cast<std::size_t>(game.Count()));
    for (int k = 0; k < game.Count(); ++k)
        OnPresent(game[k].Session, [&count = applied[static_cast<std::size_t>(k)]] { ++count; });
    std::vector<double> micros;
    std::vector<double> slowest;
    for (auto _ : state) {
        std::vector<int> before;
        std::vector<bool> arrived(static_cast<std::size_t>(game.Count()), false);
        arrived[Sender] = true;
        for (const std::atomic<int>& count : applied)
            before.push_back(count);
        const TClock::time_point start = TClock::now();
        game[Sender].Session.Send(Present(game[Sender].Game), tfPresentOrTheft);
        SpinUntil([&] {
            for (std::size_t k = 0; k < arrived.size(); ++k) {
                if (!arrived[k] && applied[k] > before[k]) {
                    arrived[k] = true;
                    micros.push_back(MicrosSince(start));
                }
            }
            return std::ranges::all_of(arrived, [](bool a) { return a; });
        });
        slowest.push_back(MicrosSince(start));
        state.SetIterationTime(slowest.back() / 1e6);
    }
    for (int k = 0; k < game.Count(); ++k)
        game[k].Session.FrameApplied = nullptr;
    ReportMedian(state, micros);
    std::ranges::sort(slowest);
    state.counters["slowest_us"] = slowest.empty() ? 0.0 : slowest[slowest.size() / 2];
}
BENCHMARK(BM_RelayThroughTheHost)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

// The yardstick: 54 bytes to a loopback echo and back, on the same event loop.
void BM_LoopbackRoundTrip(benchmark::State& state) {
    bench::BenchApp();
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    std::unique_ptr<QTcpSocket> echo;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        echo.reset(server.nextPendingConnection());
        QObject::connect(echo.get(), &QTcpSocket::readyRead, [&] { echo->write(echo->readAll()); });
    });
    QTcpSocket client;
    client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    SpinUntil([&] { return echo != nullptr; });
    echo->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray action(ActionLength, '\x01');
    std::vector<double> micros;
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        client.write(action);
        qint64 received = 0;
        SpinUntil([&] {
            received += client.readAll().size();
            return received >= ActionLength;
        });
        micros.push_back(MicrosSince(start));
        state.SetIterationTime(micros.back() / 1e6);
    }
    ReportMedian(state, micros);
}
BENCHMARK(BM_LoopbackRoundTrip)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

// ---- As on a LAN: every program on a thread of its own, with its own event loop.

// A thread with its event loop; what is called on it runs there, and the caller waits for it.
class TLoopThread {
public:
    TLoopThread() {
        Thread.start();
        Anchor.moveToThread(&Thread);
    }
    ~TLoopThread() {
        Thread.quit();
        Thread.wait();
    }
    void Call(const std::function<void()>& step) {
        QMetaObject::invokeMethod(&Anchor, step, Qt::BlockingQueuedConnection);
    }
    // Without waiting.
    void Post(std::function<void()> step) { QMetaObject::invokeMethod(&Anchor, std::move(step), Qt::QueuedConnection); }

private:
    QThread Thread;
    QObject Anchor;
};

// A program made, played and ended on its own thread.
class TThreadedProgram {
public:
    TThreadedProgram(const std::string& address, std::uint64_t seed) {
        Loop.Call([&] { Program = std::make_unique<test::TNetProgram>(address, seed, false); });
    }
    ~TThreadedProgram() {
        Loop.Call([&] { Program.reset(); });
    }
    // `step` runs with the program on its thread.
    template <typename TStep> auto Call(TStep step) {
        using TResult = decltype(step(*Program));
        if constexpr (std::is_void_v<TResult>) {
            Loop.Call([&] { step(*Program); });
        } else {
            TResult result{};
            Loop.Call([&] { result = step(*Program); });
            return result;
        }
    }
    template <typename TStep> void Post(TStep step) {
        Loop.Post([this, step] { step(*Program); });
    }

private:
    TLoopThread Loop;
    std::unique_ptr<test::TNetProgram> Program;
};

// Asks until `done` or the time has passed.
template <typename TDone> bool Await(TDone done, std::chrono::seconds patience = std::chrono::seconds(10)) {
    const TClock::time_point until = TClock::now() + patience;
    while (!done()) {
        if (TClock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Eight programs in a running game, each on its own thread, seated through the lobby over loopback.
struct TThreadedGame {
    static constexpr int Programs = 8;
    std::vector<std::unique_ptr<TThreadedProgram>> Program;
    std::array<std::atomic<std::int64_t>, Programs> AppliedAt{};
    static constexpr std::size_t Sender = 1;
    // Presents applied by the programs other than the sender, and the count at which to wake the clock.
    std::atomic<int> AppliedByReceivers = 0;
    std::atomic<int> WakeAt = 0;
    QTemporaryDir Folder;

    TThreadedGame() {
        bench::BenchApp();
        TMap map;
        NewMap(map);
        map.GameRules.MaxPlayers = Programs;
        const std::string path = Folder.filePath(QStringLiteral("island.map")).toStdString();
        if (!SaveMap(map, path).Accepted())
            GiveUp("the map cannot be saved");
        for (int k = 0; k < Programs; ++k)
            Program.push_back(std::make_unique<TThreadedProgram>("127.0.0." + std::to_string(k + 1),
                                                                 500 + static_cast<std::uint64_t>(k)));
        const quint16 port = Program[0]->Call([&](test::TNetProgram& host) {
            host.Lobby.ListenPort = 0;
            host.Lobby.OpenHost(path, EightNames[0]);
            host.Lobby.RowClicked(0);
            return host.Transport.ListeningPort();
        });
        for (int k = 1; k < Programs; ++k) {
            TThreadedProgram& client = *Program[static_cast<std::size_t>(k)];
            const std::string& name = EightNames[static_cast<std::size_t>(k)];
            client.Call([&](test::TNetProgram& p) { p.Lobby.OpenJoin("127.0.0.1:" + std::to_string(port), name); });
            if (!Await([&] { return client.Call([](test::TNetProgram& p) { return p.Lobby.View().Status == "pick a color"; }); }))
                GiveUp(name + " did not hear from the host");
            // A click while the seat table is still changing may go unanswered: a person clicks again.
            bool seated = false;
            for (int click = 0; click < 3 && !seated; ++click) {
                client.Call([&](test::TNetProgram& p) { p.Lobby.RowClicked(k); });
                seated = Await([&] { return client.Call([&](test::TNetProgram& p) { return p.Session.LocalName == name; }); },
                               std::chrono::seconds(3));
            }
            if (!seated)
                GiveUp(name + " got no seat");
        }
        const auto seated = [](test::TNetProgram& host) {
            return std::ranges::count_if(host.Session.Seats, [](const TSeat& seat) { return !seat.Address.empty(); });
        };
        if (!Await([&] { return Program[0]->Call(seated) == Programs; }))
            GiveUp("the host did not seat everybody");
        Program[0]->Call([](test::TNetProgram& host) { host.Lobby.Continue(); });
        if (!Await([&] { return Equal(); }))
            GiveUp("the copies of the game differ");
        for (std::size_t k = 0; k < Programs; ++k)
            if (k != Sender)
                Program[k]->Call([&](test::TNetProgram& p) {
                    OnPresent(p.Session, [this, k] {
                        AppliedAt[k] = TClock::now().time_since_epoch().count();
                        // Each needless wake would take a core from the programs still to apply it.
                        if (++AppliedByReceivers == WakeAt)
                            AppliedByReceivers.notify_all();
                    });
                });
    }

    // Every program has left the lobby and holds the host's copy.
    bool Equal() {
        const auto digest = [](test::TNetProgram& p) {
            return p.Lobby.View().Result == TLobbyResult::Ok ? GameDigest(p.Game) : 0;
        };
        const std::uint64_t host = Program[0]->Call(digest);
        return host != 0 && std::ranges::all_of(Program, [&](const auto& p) { return p->Call(digest) == host; });
    }
};

// From the send on the sender's thread until the last of the seven others has applied the action,
// each on its own thread: "median_us". The host checks it as it checks every client's action.
void BM_RelayThroughTheHostAcrossThreads(benchmark::State& state) {
    const auto game = std::make_unique<TThreadedGame>();
    std::vector<double> micros;
    for (auto _ : state) {
        const int awaited = game->AppliedByReceivers + TThreadedGame::Programs - 1;
        game->WakeAt = awaited;
        std::atomic<std::int64_t> sentAt = 0;
        game->Program[TThreadedGame::Sender]->Post([&sentAt](test::TNetProgram& p) {
            sentAt = TClock::now().time_since_epoch().count();
            p.Session.Send(Present(p.Game), tfPresentOrTheft);
        });
        // Asleep, as a separate machine's clock would be, rather than taking a core from the programs.
        for (int seen = game->AppliedByReceivers; seen < awaited; seen = game->AppliedByReceivers)
            game->AppliedByReceivers.wait(seen);
        std::int64_t last = 0;
        for (std::size_t k = 0; k < TThreadedGame::Programs; ++k)
            if (k != TThreadedGame::Sender)
                last = std::max<std::int64_t>(last, game->AppliedAt[k]);
        micros.push_back(std::chrono::duration<double, std::micro>(TClock::duration(last - sentAt)).count());
        state.SetIterationTime(micros.back() / 1e6);
    }
    ReportMedian(state, micros);
}
BENCHMARK(BM_RelayThroughTheHostAcrossThreads)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

// The yardstick as on a LAN: 54 bytes to a loopback echo on a thread of its own and back.
void BM_LoopbackRoundTripAcrossThreads(benchmark::State& state) {
    bench::BenchApp();
    TLoopThread echoThread;
    std::unique_ptr<QTcpServer> server;
    std::unique_ptr<QTcpSocket> echo;
    quint16 port = 0;
    echoThread.Call([&] {
        server = std::make_unique<QTcpServer>();
        server->listen(QHostAddress::LocalHost);
        port = server->serverPort();
        QObject::connect(server.get(), &QTcpServer::newConnection, [&] {
            echo.reset(server->nextPendingConnection());
            echo->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            QObject::connect(echo.get(), &QTcpSocket::readyRead, [&] { echo->write(echo->readAll()); });
        });
    });
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, port);
    client.waitForConnected();
    client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray action(ActionLength, '\x01');
    std::vector<double> micros;
    for (auto _ : state) {
        const TClock::time_point start = TClock::now();
        client.write(action);
        client.flush();
        qint64 received = 0;
        while (received < ActionLength) {
            client.waitForReadyRead(1000);
            received += client.readAll().size();
        }
        micros.push_back(MicrosSince(start));
        state.SetIterationTime(micros.back() / 1e6);
    }
    ReportMedian(state, micros);
    echoThread.Call([&] {
        echo.reset();
        server.reset();
    });
}
BENCHMARK(BM_LoopbackRoundTripAcrossThreads)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvo
