// The peer workload: the same battle another engine was measured on (bench/README.md), rows of
// identical infantry a team chasing and firing on a floor with boxes. Fights the battle of an
// army file headless on the deterministic clock and prints one line of JSON: units, frames,
// game seconds, wall and processor seconds of the fight, the real-time factor and peak memory.
//
// usage: bench_peer ARMY_FILE [--frame-ms N] [--max-seconds S] [--seed N]
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/peer/PeerLocation.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/profile/BattleLimits.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/GameSetup.h"

namespace {

using namespace toyfront;

// The peer's soldier: 100 armour, no defence factor, 35 damage a shot, 2.1 s reload, the
// default 40 m detection radius, 5 m/s. Unit type 0 of both sides becomes it.
void MakePeerInfantry(GameContent& content, int side) {
    UnitTypeContent& u = content.sides[static_cast<std::size_t>(side)].units.at(0);
    u.info.startParams = {100.f, 0.f, 35.f, 2.1f, 40.f};
    u.kind = BotType::Tank;
    u.attack.type = AttackType::Straight;
    u.attack.isBomb = false;
    u.moveSpeed = 5.f;
}

long PeakRssKb() {
    rusage u{};
    return getrusage(RUSAGE_SELF, &u) == 0 ? u.ru_maxrss : 0;
}

bool Number(const char* text, double min, double max, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= min && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage = "usage: bench_peer ARMY_FILE [--frame-ms N] [--max-seconds S] [--seed N]\n";
    if (argc < 2 || argv[1][0] == '-') {
        std::fputs(usage, stderr);
        return 2;
    }
    SimulationSettings s;
    s.mode = GameType::Sandbox;
    s.side = 0;
    s.enemy = 1;
    s.seed = 1;
    s.frameSeconds = 0.017f;
    s.maxSeconds = 30.0;
    s.benchmarkCeiling = true;
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        double v = 0;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "bench_peer: %s needs a value\n%s", name.c_str(), usage);
            return 2;
        }
        if (name == "--frame-ms" && Number(argv[i + 1], 1, 100, v)) {
            s.frameSeconds = static_cast<float>(v / 1000.0);
        } else if (name == "--max-seconds" && Number(argv[i + 1], 1, BattleLimits::kMaxBattleSeconds, v)) {
            s.maxSeconds = v;
        } else if (name == "--seed" && Number(argv[i + 1], 0, 1e15, v)) {
            s.seed = static_cast<std::uint64_t>(v);
        } else {
            std::fprintf(stderr, "bench_peer: bad option %s %s\n%s", name.c_str(), argv[i + 1], usage);
            return 2;
        }
    }

    engine::Log::setLevel(engine::LogLevel::Error);
    std::string error;
    if (!GameSetup::LoadContent(GameContent::FindDirectory({}), error)) {
        std::fprintf(stderr, "bench_peer: content: %s\n", error.c_str());
        return 1;
    }
    GameContent content = GameSetup::content();
    MakePeerInfantry(content, s.side);
    MakePeerInfantry(content, s.enemy);
    GameSetup::UseContent(content);

    std::vector<PlacedUnit> army;
    if (!BattleSimulator::ReadArmyFile(argv[1], army, error, BattleLimits::Benchmark())) {
        std::fprintf(stderr, "bench_peer: %s\n", error.c_str());
        return 1;
    }
    s.army = std::move(army);

    auto store = engine::SettingsStore::InMemory();
    engine::Settings::Use(store.get());
    // The simulator loads the battle scene after setting its own options; this one it keeps.
    BattleScene::options().location = &PeerLocation::Build;
    SimulationResult r;
    const bool ok = BattleSimulator::Run(s, r, error);
    BattleScene::options().location = nullptr;
    engine::Settings::Use(nullptr);
    if (!ok) {
        std::fprintf(stderr, "bench_peer: %s\n", error.c_str());
        return 1;
    }
    int alive[2] = {0, 0};
    for (std::size_t t = 0; t < r.teams.size() && t < 2; ++t)
        alive[t] = r.teams[t].aliveTanks + r.teams[t].alivePlanes + r.teams[t].aliveArts;
    std::printf(
        "{\"units\": %d, \"frame_ms\": %.0f, \"frames\": %lld, \"game_seconds\": %.3f, \"decided\": %s, "
        "\"alive\": [%d, %d], \"setup_seconds\": %.3f, \"wall_seconds\": %.3f, \"cpu_seconds\": %.3f, "
        "\"realtime_factor\": %.2f, \"realtime_factor_cpu\": %.2f, \"peak_rss_kb\": %ld}\n",
        r.units, s.frameSeconds * 1000.0, r.frames, r.simulatedSeconds, r.winner ? "true" : "false", alive[0],
        alive[1], r.setupSeconds, r.wallSeconds, r.cpuSeconds,
        r.wallSeconds > 0 ? r.simulatedSeconds / r.wallSeconds : 0.0,
        r.cpuSeconds > 0 ? r.simulatedSeconds / r.cpuSeconds : 0.0, PeakRssKb());
    return 0;
}
