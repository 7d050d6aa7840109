// Fights battles on a profile on disk in a loop, each one settled by the battle controller as in
// the game, until it is killed (by SettingsStoreCrash in engine_store_tests).
// Usage: reliability_settlement_child DATA_DIR FD SEED. Reports on FD in the crash protocol:
// kTerms with the rewards, kReady with the battles the profile holds, then kSaveBegin and kSaveEnd
// around each settlement.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/GameController.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/GameSetup.h"
#include "tests/engine/store/CrashProtocol.h"

using namespace toyfront;
namespace crashtest = engine::crashtest;

namespace {
int gFd = -1;
void Report(crashtest::Kind kind, int iteration, int value = 0) {
    crashtest::Message m{kind, static_cast<std::uint32_t>(iteration), static_cast<std::uint32_t>(value)};
    if (write(gFd, &m, sizeof m) != sizeof m) std::_Exit(71);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 64;
    gFd = std::atoi(argv[2]);
    engine::Log::setLevel(engine::LogLevel::Error);
    std::string error;
    if (!GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) return 65;
    const RewardForLevel& band = GameSetup::content().rewardForLevel.at(0);
    Report(crashtest::kTerms, band.winReward, band.loseReward);
    engine::SettingsStore::OpenOptions options;
    options.lockWait = std::chrono::seconds(30);
    options.looksWhole = PlayerData::LooksWhole;
    auto store = engine::SettingsStore::OpenFile(argv[1], options);
    if (store->isReadOnly()) {
        Report(crashtest::kFailed, 0);
        return 66;
    }
    engine::Settings::Use(store.get());
    engine::Random::InitState(std::strtoull(argv[3], nullptr, 10));
    engine::Runtime rt;
    rt.setFrameSeconds(0.05f);
    PlayerData* pd = GameSetup::Install();
    if (!pd) return 67;
    pd->gameType = GameType::Deafult;
    pd->selectedCountry = 0;
    pd->enemyCountry = 1;
    pd->selectedBattleId = 0;
    engine::SceneManager::LoadScene(BattleScene::kName);
    rt.Step(rt.frameSeconds());
    GameController* gc = GameController::instance;
    if (!gc) return 69;
    // The pause before the result is shown only stretches the time between settlements.
    gc->delayBeforeFinish = 0.1f;
    int battles = pd->countWins + pd->countLose;
    Report(crashtest::kReady, battles);
    // One battle scene, decided again and again: each decision runs the controller's whole
    // settlement, which is what a kill must never split.
    for (;;) {
        gc->isGameEnd = false;
        const std::uint64_t before = store->commits();
        Report(crashtest::kSaveBegin, battles + 1);
        if (engine::Random::Range(0, 2) == 0)
            gc->Win();
        else
            gc->Lose();
        for (int frame = 0; frame < 100 && store->commits() == before; ++frame) rt.Step(rt.frameSeconds());
        if (store->commits() == before) {
            Report(crashtest::kFailed, battles + 1);
            return 70;
        }
        Report(crashtest::kSaveEnd, ++battles);
    }
}
