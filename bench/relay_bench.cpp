// How long a 54-byte action takes from one client through the host to the seven other programs of
// an eight-player game over loopback TCP, beside a plain loopback round trip of 54 bytes measured in
// the same run. Each reports the median latency as "median_us".

#include "net/game_harness.h"

#include "bench_app.h"

#include "model/map_file.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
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

// Eight programs in a running game; the program at 127.0.0.2 moves the pirate over and over.
test::TGameHarness& Game() {
    static test::TGameHarness* game = [] {
        bench::BenchApp();
        TMap map;
        NewMap(map);
        map.GameRules.MaxPlayers = 8;
        auto* harness = new test::TGameHarness(8, map);
        if (const testing::AssertionResult started =
                harness->StartFromLobby({"Anna", "Bert", "Cleo", "Dirk", "Eva", "Fred", "Gina", "Hugo"});
            !started) {
            std::fprintf(stderr, "The relay bench's game did not start: %s\n", started.message());
            std::abort();
        }
        return harness;
    }();
    return *game;
}

// Each of the seven other programs counts once per action, from the send until it has applied the
// action; "slowest_us" is the median of the last of them.
void BM_RelayThroughTheHost(benchmark::State& state) {
    test::TGameHarness& game = Game();
    constexpr int Sender = 1;
    const auto thief = static_cast<std::int8_t>(game[Sender].Game.LocalPlayer);
    std::vector<double> micros;
    std::vector<double> slowest;
    for (auto _ : state) {
        std::vector<std::size_t> before;
        std::vector<bool> arrived(static_cast<std::size_t>(game.Count()), false);
        arrived[Sender] = true;
        for (int k = 0; k < game.Count(); ++k)
            before.push_back(game[k].Ui.Log.size());
        const TClock::time_point start = TClock::now();
        game[Sender].Session.Send(TRobberMessage{{3, 3}, Nobody, thief, rkNothing});
        SpinUntil([&] {
            for (int k = 0; k < game.Count(); ++k) {
                const auto slot = static_cast<std::size_t>(k);
                if (!arrived[slot] && game[k].Ui.Log.size() > before[slot]) {
                    arrived[slot] = true;
                    micros.push_back(MicrosSince(start));
                }
            }
            return std::ranges::all_of(arrived, [](bool a) { return a; });
        });
        slowest.push_back(MicrosSince(start));
        state.SetIterationTime(slowest.back() / 1e6);
    }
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

} // namespace
} // namespace kelvo
