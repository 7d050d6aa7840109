// Sandbox battles of about 2 x 100, 2 x 1,000 and 2 x 4,000 units at 50 and 17 ms frames, and
// campaign battles of two 1,000-point armies, simulated on the deterministic clock. Reports game
// seconds per wall second (realtime_factor, the fight alone; realtime_factor_with_setup, scene
// load and placement included), wall milliseconds per game second and peak memory per unit.
// The large battles are cut after a fixed window of game time so that their cost per game
// second compares; they need the benchmark ceiling (BattleLimits::Benchmark).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/GameSetup.h"

namespace {

using namespace toyfront;

long PeakRssKb() {
    rusage u{};
    return getrusage(RUSAGE_SELF, &u) == 0 ? u.ru_maxrss : 0;
}

void Run(benchmark::State& state, SimulationSettings s) {
    static bool loaded = [] {
        engine::Log::setLevel(engine::LogLevel::Error);
        std::string error;
        return GameSetup::LoadContent(GameContent::FindDirectory({}), error);
    }();
    if (!loaded) {
        state.SkipWithError("content did not load");
        return;
    }
    SimulationResult r;
    for (auto _ : state) {
        auto store = engine::SettingsStore::InMemory();
        engine::Settings::Use(store.get());
        std::string error;
        if (!BattleSimulator::Run(s, r, error)) state.SkipWithError(error.c_str());
        engine::Settings::Use(nullptr);
        state.SetIterationTime(r.wallSeconds);
    }
    state.counters["units"] = r.units;
    state.counters["game_seconds"] = r.simulatedSeconds;
    state.counters["realtime_factor"] = r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0;
    state.counters["realtime_factor_cpu"] = r.cpuSeconds > 0 ? r.simulatedSeconds / r.cpuSeconds : 0;
    state.counters["ms_per_game_second"] =
        r.simulatedSeconds > 0 ? 1000.0 * r.wallSeconds / r.simulatedSeconds : 0;
    state.counters["setup_seconds"] = r.setupSeconds;
    state.counters["realtime_factor_with_setup"] =
        r.wallSeconds + r.setupSeconds > 0 ? r.simulatedSeconds / (r.wallSeconds + r.setupSeconds) : 0;
    state.counters["us_per_unit_frame"] =
        r.frames > 0 && r.units > 0 ? 1e6 * r.wallSeconds / static_cast<double>(r.frames) / r.units : 0;
    state.counters["peak_rss_kb_per_unit"] = r.units > 0 ? static_cast<double>(PeakRssKb()) / r.units : 0;
}

// Budgets of 7,800, 78,000 and 312,000 points place about 214, 2,205 and 8,710 units (seed 1):
// the "2 x 100", "2 x 1,000" and "2 x 4,000" battles. The second argument is the frame in
// milliseconds.
void BM_Sandbox(benchmark::State& state) {
    SimulationSettings s;
    s.mode = GameType::Sandbox;
    s.seed = 1;
    s.points = static_cast<int>(state.range(0));
    s.frameSeconds = static_cast<float>(state.range(1)) / 1000.f;
    s.maxSeconds = 60.0;
    s.benchmarkCeiling = true;
    Run(state, s);
}
BENCHMARK(BM_Sandbox)
    ->ArgNames({"points", "frame_ms"})
    ->Args({7800, 50})
    ->Args({78000, 50})
    ->Args({78000, 17})
    ->Args({312000, 50})
    ->Args({312000, 17})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

void BM_Campaign(benchmark::State& state) {
    SimulationSettings s;
    s.mode = GameType::Deafult;
    s.seed = static_cast<std::uint64_t>(state.range(0));
    s.mission = 30;
    Run(state, s);
}
BENCHMARK(BM_Campaign)->DenseRange(1, 5)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Twenty campaign battles in one process, as the balance runs fight them: the first battle on a
// location builds its navigation mesh, later ones reuse it. The time is the whole series, set-up
// included. The argument is the frame in milliseconds.
void BM_CampaignSeries(benchmark::State& state) {
    static bool loaded = [] {
        engine::Log::setLevel(engine::LogLevel::Error);
        std::string error;
        return GameSetup::LoadContent(GameContent::FindDirectory({}), error);
    }();
    if (!loaded) {
        state.SkipWithError("content did not load");
        return;
    }
    double game = 0, wall = 0, setup = 0, cpu = 0, whole = 0;
    for (auto _ : state) {
        game = wall = setup = cpu = 0;
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < 20; ++i) {
            SimulationSettings s;
            s.mode = GameType::Deafult;
            s.seed = static_cast<std::uint64_t>(100 + i);
            s.mission = (i * 7) % 60;
            s.side = i % 3;
            s.enemy = (s.side + 1) % 3;
            s.frameSeconds = static_cast<float>(state.range(0)) / 1000.f;
            auto store = engine::SettingsStore::InMemory();
            engine::Settings::Use(store.get());
            SimulationResult r;
            std::string error;
            if (!BattleSimulator::Run(s, r, error)) state.SkipWithError(error.c_str());
            engine::Settings::Use(nullptr);
            game += r.simulatedSeconds;
            wall += r.wallSeconds;
            setup += r.setupSeconds;
            cpu += r.cpuSeconds;
        }
        whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        state.SetIterationTime(wall + setup);
    }
    state.counters["game_seconds"] = game;
    state.counters["setup_seconds"] = setup;
    state.counters["realtime_factor_with_setup"] = wall + setup > 0 ? game / (wall + setup) : 0;
    state.counters["realtime_factor"] = wall > 0 ? game / wall : 0;
    state.counters["realtime_factor_cpu"] = cpu > 0 ? game / cpu : 0;
    // Everything between the first battle's start and the last one's end: the profiles, the
    // result bookkeeping and the teardown of each battle's runtime as well.
    state.counters["realtime_factor_whole_series"] = whole > 0 ? game / whole : 0;
}
BENCHMARK(BM_CampaignSeries)
    ->ArgName("frame_ms")
    ->Arg(20)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
