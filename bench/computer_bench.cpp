// The computer players at one table on the in-process hub, on the plain map:
// - one whole game of four computers: the time of the game, and the time one computer takes to
//   decide and give its command (median and worst, its frames not yet delivered to the others);
// - their strength: how often one computer beats three players making random legal moves (on the
//   plain map and in a Veldrane game), and in how many turns games between computers reach the
//   winning score.

#include "core/bot/computer_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace kelvo {
namespace {

using TClock = std::chrono::steady_clock;
constexpr int Players = 4;
constexpr int WinningScore = 10;
constexpr int MaxCommands = 5000;
// Seeded games per strength measure.
constexpr int StrengthGames = 40;

double Micros(TClock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

void BM_FourComputersPlayAGame(benchmark::State& state) {
    double commands = 0;
    std::vector<double> decisions;
    for (auto _ : state) {
        test::TComputerTable table("plain.map", Players, WinningScore);
        const TClock::time_point start = TClock::now();
        const int played = table.Play(
            MaxCommands, [] { return true; },
            [&](int k) {
                const TClock::time_point before = TClock::now();
                const bool acted = table.Computer(k).Act();
                if (acted)
                    decisions.push_back(Micros(TClock::now() - before));
                return acted;
            });
        state.SetIterationTime(Micros(TClock::now() - start) / 1e6);
        if (!table.Over())
            state.SkipWithError("the game did not end");
        commands += played;
    }
    state.counters["commands"] = commands / static_cast<double>(state.iterations());
    state.counters["decision_us_median"] = Median(decisions);
    state.counters["decision_us_worst"] = decisions.empty() ? 0.0 : std::ranges::max(decisions);
}
BENCHMARK(BM_FourComputersPlayAGame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ComputerAgainstRandomMovers(benchmark::State& state, const char* map, int winningScore) {
    int won = 0;
    int games = 0;
    for (auto _ : state)
        for (int game = 0; game < StrengthGames; ++game) {
            test::TComputerTable table(map, Players, winningScore, 1 + game * Players);
            // The computer sits at every seat in turn.
            const int computer = game % Players;
            for (int k = 0; k < Players; ++k)
                if (k != computer)
                    table.MoveAtRandom(k);
            table.Play(MaxCommands, [] { return true; });
            won += table.Over() && table.Winner() == computer;
            ++games;
        }
    state.counters["games"] = games;
    state.counters["computer_won_pct"] = 100.0 * won / std::max(1, games);
}
BENCHMARK_CAPTURE(BM_ComputerAgainstRandomMovers, plain, "plain.map", WinningScore)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ComputerAgainstRandomMovers, veldrane, "veldrane.map", 13)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_ComputersReachTheWinningScore(benchmark::State& state) {
    std::vector<double> turns;
    int unfinished = 0;
    for (auto _ : state)
        for (int game = 0; game < StrengthGames; ++game) {
            test::TComputerTable table("plain.map", Players, WinningScore, 1 + game * Players);
            table.Play(MaxCommands, [] { return true; });
            if (table.Over())
                turns.push_back(table[0].Game.TurnNumber);
            else
                ++unfinished;
        }
    state.counters["turns_median"] = Median(turns);
    state.counters["unfinished"] = unfinished;
}
BENCHMARK(BM_ComputersReachTheWinningScore)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvo
