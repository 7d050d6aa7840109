// Save() of changed keys on a real file (WAL, synchronous=FULL, so each save ends in fsync).
// The file lives under the system temp dir; set TMPDIR to measure another disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {
namespace fs = std::filesystem;
using engine::SettingsStore;

struct BenchDir {
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "toyfront-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    fs::path path;
};

// A third each of ints, floats and 40-byte strings, all carrying round.
void ChangeKeys(SettingsStore& store, int count, int round) {
    for (int i = 0; i < count; ++i) {
        std::string key = "settings.key." + std::to_string(i);
        switch (i % 3) {
            case 0:
                store.SetInt(key, round);
                break;
            case 1:
                store.SetFloat(key, static_cast<float>(round) * 0.25f);
                break;
            default:
                store.SetString(key, "value " + std::to_string(round) + std::string(32, 'x'));
                break;
        }
    }
}

void BM_SaveChangedKeys(benchmark::State& state) {
    engine::Log::setLevel(engine::LogLevel::Warning);
    BenchDir dir;
    auto store = SettingsStore::OpenFile(dir.path);
    if (!store->isPersistent()) {
        state.SkipWithError("could not open a store file");
        return;
    }
    const int count = static_cast<int>(state.range(0));
    int round = 0;
    ChangeKeys(*store, count, ++round);
    store->Save();
    for (auto _ : state) {
        state.PauseTiming();
        ChangeKeys(*store, count, ++round);
        state.ResumeTiming();
        if (!store->Save()) {
            state.SkipWithError("Save failed");
            break;
        }
    }
    state.counters["keys"] = count;
}
BENCHMARK(BM_SaveChangedKeys)->Arg(500)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up cost: open, quick_check and load of a store holding this many keys.
void BM_OpenFile(benchmark::State& state) {
    engine::Log::setLevel(engine::LogLevel::Warning);
    BenchDir dir;
    const int count = static_cast<int>(state.range(0));
    {
        auto store = SettingsStore::OpenFile(dir.path);
        ChangeKeys(*store, count, 1);
        store->Save();
    }
    for (auto _ : state) {
        auto store = SettingsStore::OpenFile(dir.path);
        benchmark::DoNotOptimize(store->Keys().size());
    }
}
BENCHMARK(BM_OpenFile)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
