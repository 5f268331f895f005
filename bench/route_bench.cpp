// Longest-route measure: the game's own against the literal one, on a late game (four players with
// 15 roads and 15 ships each in looping networks) and on one player's 96 pieces packed into a small
// area full of loops, and on many networks of that size grown at random. The range argument is
// EnemyBreaksRoute.

#include "core/rules/route_networks.h"
#include "core/rules/route_reference.h"
#include "rules/routes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace kelvo {
namespace {

using TMeasure = int (*)(const TGame&, int);

void MeasureEveryPlayer(benchmark::State& state, const TGame& game, TMeasure measure) {
    for (auto _ : state)
        for (int p = 0; p < static_cast<int>(game.Players.size()); ++p)
            benchmark::DoNotOptimize(measure(game, p));
}

void LateGame(benchmark::State& state, TMeasure measure) {
    test::TBoardFixture f(4);
    f.Game.GameRules.EnemyBreaksRoute = state.range(0) != 0;
    test::BuildLateGame(f, 1);
    MeasureEveryPlayer(state, f.Game, measure);
}

void BM_LateGame_RouteLength(benchmark::State& state) {
    LateGame(state, &RouteLength);
}
void BM_LateGame_ReferenceRouteLength(benchmark::State& state) {
    LateGame(state, &reference::RouteLength);
}

void BM_Packed_RouteLength(benchmark::State& state) {
    test::TBoardFixture f(1);
    f.Game.GameRules.EnemyBreaksRoute = state.range(0) != 0;
    test::BuildPackedNetwork(f);
    MeasureEveryPlayer(state, f.Game, &RouteLength);
}

// Two hundred such networks grown at random (48 roads and 48 ships each, mostly compact blobs):
// one iteration measures them all.
void BM_Dense_RouteLength(benchmark::State& state) {
    std::vector<std::unique_ptr<test::TBoardFixture>> games;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        games.push_back(std::make_unique<test::TBoardFixture>(2));
        test::BuildDenseNetwork(*games.back(), seed);
    }
    for (auto _ : state)
        for (const auto& f : games)
            benchmark::DoNotOptimize(RouteLength(f->Game, 0));
}

BENCHMARK(BM_LateGame_RouteLength)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LateGame_ReferenceRouteLength)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Packed_RouteLength)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dense_RouteLength)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvo
