// One whole game of four computer players on the plain map, at one table on the in-process hub:
// the time of the game, and per command, a computer's decision with its frames applied on all four
// copies ("us_per_command").

#include "core/bot/computer_table.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace kelvo {
namespace {

using TClock = std::chrono::steady_clock;
constexpr int MaxCommands = 5000;

void BM_FourComputersPlayAGame(benchmark::State& state) {
    double commands = 0;
    double micros = 0;
    for (auto _ : state) {
        test::TComputerTable table("plain.map", 4, 10);
        const TClock::time_point start = TClock::now();
        const int played = table.Play(MaxCommands, [] { return true; });
        const double elapsed = std::chrono::duration<double, std::micro>(TClock::now() - start).count();
        if (!table.Over())
            state.SkipWithError("the game did not end");
        state.SetIterationTime(elapsed / 1e6);
        commands += played;
        micros += elapsed;
    }
    state.counters["commands"] = commands / static_cast<double>(state.iterations());
    state.counters["us_per_command"] = commands > 0 ? micros / commands : 0.0;
}
BENCHMARK(BM_FourComputersPlayAGame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvo
