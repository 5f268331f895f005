// One full redraw of the board late in a game of eight, at the board's own scale and at twice it
// (a large window, or a high-density screen).

#include "app/board_renderer.h"
#include "bench_app.h"
#include "support/late_game.h"
#include "support/recording_ui.h"

#include <benchmark/benchmark.h>

namespace {

void BM_RenderLateGameBoard(benchmark::State& state) {
    kelvo::bench::BenchApp(); // drawing text needs an application
    kelvo::TRandom random{1};
    kelvo::test::TRecordingUi ui;
    kelvo::TGame game{random, ui};
    kelvo::test::BuildLateGame(game, true);
    const kelvo::app::TBoardRenderer renderer(static_cast<qreal>(state.range(0)));
    QImage surface = renderer.NewSurface();
    const kelvo::app::TBoardLook look{.Editor = false, .HighlightYieldingTiles = true};
    renderer.RenderBoard(surface, game, look); // the artwork is drawn once per scale, not per redraw
    for (auto _ : state) {
        renderer.RenderBoard(surface, game, look);
        benchmark::DoNotOptimize(surface.constBits());
    }
}
BENCHMARK(BM_RenderLateGameBoard)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
