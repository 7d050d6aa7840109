// Fights battles on a profile on disk in a loop, each one settled by the battle controller as in
// the game, until it is killed. Usage: reliability_settlement_child DATA_DIR FD SEED. Writes 'R'
// to FD once the profile is loaded and the battle set up and 'S' after each settled battle.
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

using namespace toyfront;

int main(int argc, char** argv) {
    if (argc != 4) return 64;
    const int fd = std::atoi(argv[2]);
    engine::Log::setLevel(engine::LogLevel::Error);
    std::string error;
    if (!GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) return 65;
    engine::SettingsStore::OpenOptions options;
    options.lockWait = std::chrono::seconds(30);
    options.looksWhole = PlayerData::LooksWhole;
    auto store = engine::SettingsStore::OpenFile(argv[1], options);
    if (store->isReadOnly()) return 66;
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
    if (write(fd, "R", 1) != 1) return 68;
    // One battle scene, decided again and again: each decision runs the controller's whole
    // settlement, which is what a kill must never split.
    for (;;) {
        gc->isGameEnd = false;
        const std::uint64_t before = store->commits();
        if (engine::Random::Range(0, 2) == 0)
            gc->Win();
        else
            gc->Lose();
        for (int frame = 0; frame < 100 && store->commits() == before; ++frame) rt.Step(rt.frameSeconds());
        if (store->commits() == before) return 70;
        if (write(fd, "S", 1) != 1) return 71;
    }
}
