// Seeking in the replay of a 60-second battle of 2 x 200 units: each seek loads the recorded
// battle in a fresh runtime and fights it again, without drawing, from its start to the wanted
// second (0 s: only the load). Reports wall milliseconds per seek; the goal is under 500 ms for
// any moment of the battle.
#include <benchmark/benchmark.h>

#include <algorithm>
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

void BM_SeekInA60SecondBattleOf2x200(benchmark::State& state) {
    static std::string error;
    static ReplayFile file;
    static const bool recorded = [] {
        engine::Log::setLevel(engine::LogLevel::Error);
        return Record(file, error);
    }();
    if (!recorded) {
        state.SkipWithError(error.c_str());
        return;
    }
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
BENCHMARK(BM_SeekInA60SecondBattleOf2x200)
    ->Arg(0)
    ->Arg(15)
    ->Arg(30)
    ->Arg(45)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
