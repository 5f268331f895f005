// The game model's hot spots: dealing a board (81 greedy scans of the tile grid) and map images
// and files.

#include "support/island_map.h"
#include "model/map_file.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace kelvo {
namespace {

namespace fs = std::filesystem;

// Copying the 5 KB map is part of each iteration; it is small beside the deal itself.
void BM_DealBoard(benchmark::State& state) {
    const TMap island = sample::IslandMap();
    // One generator serves the whole run, so successive iterations deal from successive states of
    // it, while the fixed seed makes that sequence the same on every run.
    TRandom random(1);
    for (auto _ : state) {
        TMap map = island;
        DealBoard(map, random);
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_DealBoard);

void BM_CopyMap(benchmark::State& state) {
    const TMap island = sample::IslandMap();
    for (auto _ : state) {
        TMap map = island;
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_CopyMap);

void BM_EncodeMap(benchmark::State& state) {
    const TMap island = sample::IslandMap();
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeMap(island));
    // The image size times the iterations lets the library report bytes per second beside the time
    // per call.
    state.SetBytesProcessed(state.iterations() * MapFileSize);
}
BENCHMARK(BM_EncodeMap);

// The magic is set before encoding because the image is built from the map as it stands at that
// moment.
TMapImage SignedImage() {
    TMap island = sample::IslandMap();
    island.GameRules.Magic = {'K', 'e', 'l', 'v', 'o', '3'};
    return EncodeMap(island);
}

void BM_DecodeMap(benchmark::State& state) {
    const TMapImage image = SignedImage();
    TMap map;
    for (auto _ : state) {
        const TFileResult result = DecodeMap(image, map);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * MapFileSize);
}
BENCHMARK(BM_DecodeMap);

// Owns a scratch folder for as long as the object lives. mkdtemp replaces the six X's inside the
// string it is given, so it needs a writable buffer, and Path is taken only after it has
// succeeded. If it fails, the constructor throws and the destructor never runs, so nothing is
// removed.
class TTempDir {
public:
    TTempDir() {
        std::string pattern = (fs::temp_directory_path() / "tv_bench_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw fs::filesystem_error("cannot make a scratch folder",
                                       std::error_code(errno, std::generic_category()));
        Path = pattern;
    }
    ~TTempDir() { fs::remove_all(Path); }
    fs::path Path;
};

void BM_SaveMap(benchmark::State& state) {
    const TTempDir dir;
    const std::string file = (dir.Path / "island.map").string();
    TMap island = sample::IslandMap();
    for (auto _ : state)
        if (!SaveMap(island, file).Accepted()) {
            // SkipWithError only marks the run as failed; the loop has to be left by hand.
            state.SkipWithError("SaveMap failed");
            break;
        }
}
BENCHMARK(BM_SaveMap);

void BM_LoadMap(benchmark::State& state) {
    const TTempDir dir;
    const std::string file = (dir.Path / "island.map").string();
    TMap map = sample::IslandMap();
    // The file is written once before timing starts, so the loop measures loading alone.
    if (!SaveMap(map, file).Accepted()) {
        state.SkipWithError("SaveMap failed");
        return;
    }
    for (auto _ : state)
        if (!LoadMap(map, file).Accepted()) {
            state.SkipWithError("LoadMap failed");
            break;
        }
}
BENCHMARK(BM_LoadMap);

} // namespace
} // namespace kelvo
