// Seeking in the replay of a 60-second battle of 2 x 200 units; the goal is under 500 ms for any
// moment of the battle.
//
// BM_FirstOpen: what the viewer does once when a replay opens (in the background, while the
// first window already plays): it loads the battle and fights it once to the end, parking a copy
// of itself every 100 steps. Reports the wall time, the copies and the memory they hold.
// BM_SeekAfterOpen/S: a seek after that: the copy parked nearest before S seconds is woken and
// fights on to S (at most 2 s of battle). Reports wall milliseconds from the wake to the woken
// copy's word that it is there (the window it then opens is not part of this).
// BM_SeekByFightingFromTheStart/S: the same seek without copies: a fresh runtime loads the battle
// and fights it from its start (0 s: only the load).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleField.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/profile/BattleLimits.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleChoice.h"
#include "game/scenes/BattleRecorder.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleStart.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/ReplayFile.h"
#include "game/scenes/ReplayRunner.h"
#include "game/scenes/ReplaySnapshots.h"

namespace {

using namespace toyfront;
using engine::Vector3;

constexpr long long kBattleSteps = 3000;  // 60 s of 20 ms steps

// The placements of one full team in rows across its zone, from the edge nearest the enemy.
void QueueFullTeam(int team) {
    GameController* gc = GameController::instance;
    BattleField* field = gc->currentBattleField();
    engine::GameObject* zone = field->sandboxSpawnZoneGOs[static_cast<std::size_t>(team)];
    Vector3 centre = zone->transform()->position(), size(40.f, 0.f, 40.f);
    if (auto* box = zone->GetComponent<engine::BoxCollider>()) {
        centre = zone->transform()->TransformPoint(box->center());
        size = Vector3::Scale(box->size(), zone->transform()->lossyScale());
    }
    const float towards = field->startPoints[static_cast<std::size_t>(team)]->forward().z < 0.f ? -1.f : 1.f;
    constexpr float kSpacing = 2.5f;
    const int columns = std::max(1, static_cast<int>(size.x / kSpacing));
    const float left = centre.x - kSpacing * static_cast<float>(columns) * 0.5f;
    const float front = centre.z + towards * size.z * 0.5f;
    for (int k = 0; k < BattleLimits::kMaxUnitsPerTeam; ++k) {
        const int row = k / columns, column = k % columns;
        BattleRecorder::Place(Vector3(left + (static_cast<float>(column) + 0.5f) * kSpacing, 0.f,
                                      front - towards * (static_cast<float>(row) + 0.5f) * kSpacing),
                              k % 3);
    }
}

// Fights the battle once, as the game does, and keeps its record.
bool Record(ReplayFile& out, std::string& error) {
    if (!GameSetup::hasContent() && !GameSetup::LoadContent(GameContent::FindDirectory({}), error))
        return false;
    auto store = engine::SettingsStore::InMemory();
    engine::Settings::Use(store.get());
    engine::Random::InitState(3);
    {
        engine::Runtime rt;
        rt.setFrameSeconds(0.02f);
        if (!ReplayRunner::PrepareRuntime(error)) return false;
        const BattleChoice choice{.mode = GameType::Sandbox, .side = 0, .enemy = 2, .mission = 0};
        if (!BattleStart::Choose(choice, error)) return false;
        BattleRecorder::Current().writeFiles = false;
        engine::SceneManager::LoadScene(BattleScene::kName);
        rt.Step(0.02f);
        for (int team = 0; team < 2; ++team) {
            QueueFullTeam(team);
            rt.Step(0.02f);
            BattleRecorder::SandboxStep();
            rt.Step(0.02f);
        }
        while (BattleRecorder::Current().step() < kBattleSteps) rt.Step(0.02f);
        out = BattleRecorder::Current().record();
        if (out.endStep == 0) out.endStep = kBattleSteps;
        rt.NotifyApplicationQuit();
    }
    engine::Settings::Use(nullptr);
    return true;
}

// The battle, recorded once for every benchmark.
const ReplayFile* Recorded(std::string& error) {
    static std::string recordError;
    static ReplayFile file;
    static const bool recorded = [] {
        engine::Log::setLevel(engine::LogLevel::Error);
        return Record(file, recordError);
    }();
    error = recordError;
    return recorded ? &file : nullptr;
}

constexpr long long kKeepEverySteps = 100;  // as the viewer keeps them: every 2 s

// The viewer's keeper after its one fight through the battle: the copies, parked.
struct Kept {
    std::unique_ptr<ReplaySnapshots> copies;
    double openSeconds = 0.0;
    std::size_t keeperRss = 0, totalPss = 0;
};

std::size_t RssBytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    while (in >> key) {
        if (key == "Rss:") {
            std::size_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
        std::string rest;
        std::getline(in, rest);
    }
    return 0;
}

// Opens the replay as the viewer does. Returns in a woken copy too: then with woken set.
bool Open(const ReplayFile& file, Kept& kept, std::optional<ReplaySnapshots::Wake>& woken,
          ReplayRunner& runner, engine::Runtime& rt, std::string& error) {
    const auto started = std::chrono::steady_clock::now();
    if (!runner.Load(file, error)) return false;
    kept.copies = std::make_unique<ReplaySnapshots>();
    for (long long step = 0; step <= kBattleSteps; ++step) {
        if (step > 0) runner.StepTo(rt, step, false);
        if (step % kKeepEverySteps != 0) continue;
        woken = kept.copies->Park(step);
        if (woken) return true;
    }
    kept.openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    kept.keeperRss = RssBytes(::getpid());
    kept.totalPss = ReplaySnapshots::ProportionalBytes(::getpid()) + kept.copies->ParkedBytes();
    return true;
}

// The keeper, opened once for every seek benchmark; a woken copy fights to its target, says so
// and ends here.
Kept* Keeper(std::string& error) {
    static std::string openError;
    static Kept kept;
    static const bool opened = [] {
        const ReplayFile* file = Recorded(openError);
        if (!file) return false;
        std::optional<ReplaySnapshots::Wake> woken;
        auto runner = std::make_unique<ReplayRunner>();
        auto rt = std::make_unique<engine::Runtime>();
        if (!Open(*file, kept, woken, *runner, *rt, openError)) return false;
        if (woken) {
            runner->StepTo(*rt, woken->target, false);
            auto arrived = ReplaySnapshots::Message::Of(ReplaySnapshots::Message::Kind::Arrived);
            arrived.arrivedStep = runner->step();
            kept.copies->Send(arrived);
            ::_exit(0);
        }
        rt->NotifyApplicationQuit();
        return true;
    }();
    error = openError;
    return opened ? &kept : nullptr;
}

void BM_FirstOpen(benchmark::State& state) {
    std::string error;
    const ReplayFile* file = Recorded(error);
    if (!file) {
        state.SkipWithError(error.c_str());
        return;
    }
    Kept kept;
    for (auto _ : state) {
        kept = Kept{};
        std::optional<ReplaySnapshots::Wake> woken;
        ReplayRunner runner;
        engine::Runtime rt;
        if (!Open(*file, kept, woken, runner, rt, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        if (woken) ::_exit(0);  // never woken here
        rt.NotifyApplicationQuit();
        state.PauseTiming();
        kept.copies.reset();  // ends the copies before the next open
        state.ResumeTiming();
    }
    constexpr double kMb = 1024.0 * 1024.0;
    const double extra = kept.totalPss > kept.keeperRss ? double(kept.totalPss - kept.keeperRss) : 0.0;
    state.counters["copies"] = static_cast<double>(kBattleSteps / kKeepEverySteps + 1);
    state.counters["keeper_rss_MB"] = double(kept.keeperRss) / kMb;
    state.counters["all_pss_MB"] = double(kept.totalPss) / kMb;
    state.counters["copies_MB"] = extra / kMb;
    state.counters["bytes_per_unit_second"] = extra / (2.0 * BattleLimits::kMaxUnitsPerTeam * 60.0);
}
BENCHMARK(BM_FirstOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SeekAfterOpen(benchmark::State& state) {
    std::string error;
    Kept* kept = Keeper(error);
    if (!kept) {
        state.SkipWithError(error.c_str());
        return;
    }
    const long long target = state.range(0);
    long long fought = 0;
    for (auto _ : state) {
        ReplaySnapshots::Wake wake;
        wake.target = target;
        ReplaySnapshots::Message m;
        if (!kept->copies->WakeNearest(wake) || !kept->copies->Receive(m, 60000) ||
            m.kind != ReplaySnapshots::Message::Kind::Arrived || m.arrivedStep != target) {
            state.SkipWithError("the woken copy did not land on the target");
            break;
        }
        fought = target - kept->copies->NearestAtOrBefore(target);
    }
    state.counters["seek_seconds"] = static_cast<double>(target) * 0.02;
    state.counters["steps_fought"] = static_cast<double>(fought);
}
// The step to land on: 0, 15, 30, 45 and 60 s, and the worst case, a step before a copy (59.98 s).
BENCHMARK(BM_SeekAfterOpen)
    ->Arg(0)
    ->Arg(750)
    ->Arg(1500)
    ->Arg(2250)
    ->Arg(3000)
    ->Arg(2999)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_SeekByFightingFromTheStart(benchmark::State& state) {
    std::string error;
    const ReplayFile* recorded = Recorded(error);
    if (!recorded) {
        state.SkipWithError(error.c_str());
        return;
    }
    const ReplayFile& file = *recorded;
    const long long target = state.range(0) * 50;
    int units = 0;
    for (auto _ : state) {
        ReplayRunner runner;
        engine::Runtime rt;
        std::string loadError;
        if (!runner.Load(file, loadError)) {
            state.SkipWithError(loadError.c_str());
            break;
        }
        runner.StepTo(rt, target, false);
        if (GameController* gc = GameController::instance; gc && gc->botController && units == 0)
            for (const TeamInfo& t : gc->botController->teamsInfos) units += t.botsCount();
        rt.NotifyApplicationQuit();
    }
    state.counters["units_alive_at_target"] = units;
    state.counters["seek_seconds"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SeekByFightingFromTheStart)
    ->Arg(0)
    ->Arg(15)
    ->Arg(30)
    ->Arg(45)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
