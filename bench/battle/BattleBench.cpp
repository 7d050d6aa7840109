// Sandbox battles of about 2 x 100, 2 x 1,000 and 2 x 4,000 units, and a campaign battle of two
// 1,000-point armies, simulated on the deterministic clock. Reports game seconds per wall second
// (realtime_factor), wall milliseconds per game second and peak memory per unit. The large
// battles are cut after a fixed window of game time so that their cost per game second compares.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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
    state.counters["ms_per_game_second"] =
        r.simulatedSeconds > 0 ? 1000.0 * r.wallSeconds / r.simulatedSeconds : 0;
    state.counters["setup_seconds"] = r.setupSeconds;
    state.counters["peak_rss_kb_per_unit"] = r.units > 0 ? static_cast<double>(PeakRssKb()) / r.units : 0;
}

// Mean points of a side's unit types is 78: these budgets give about 100, 1,000 and 4,000 units.
void BM_Sandbox(benchmark::State& state) {
    SimulationSettings s;
    s.mode = GameType::Sandbox;
    s.seed = 1;
    s.points = static_cast<int>(state.range(0));
    s.maxSeconds = 60.0;
    s.benchmarkCeiling = true;
    Run(state, s);
}
BENCHMARK(BM_Sandbox)
    ->Arg(7800)
    ->Arg(78000)
    ->Arg(312000)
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

}  // namespace

BENCHMARK_MAIN();
