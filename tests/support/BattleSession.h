#pragma once
// What every battle-scene test starts from: the shipped content loaded once per process, a
// settings store in memory, the profile store, a battle loaded by its choice (mode, side, enemy,
// mission; checked as the game checks it) and the clock run by frames or game seconds.
//
// A fixture derives from it (or holds one) and calls the steps in the order its runtime needs:
// UseStore() before the runtime exists, Install() once it does, then Load().
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleChoice.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/GameSetup.h"

namespace toyfront::test {

class BattleSession {
public:
    // The content is read once per test process: every battle test shares it.
    static void LoadContentOnce() {
        if (GameSetup::hasContent()) return;
        std::string error;
        ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    }

    // Puts the store in memory in use (before the runtime is made: components read it on Awake).
    void UseStore() { engine::Settings::Use(store.get()); }
    void ReleaseStore() { engine::Settings::Use(nullptr); }

    // The profile store in the runtime that will run the battle.
    PlayerData* Install(engine::Runtime& runtime) {
        rt = &runtime;
        pd = GameSetup::Install();
        EXPECT_NE(pd, nullptr) << "the profile store could not be created";
        return pd;
    }

    // Loads the battle scene (or a test's own scene built around it) for the choice. No frame has
    // run yet when this returns: the first frame runs every Start.
    void Load(const BattleChoice& choice, const char* scene = BattleScene::kName) {
        gc = nullptr;
        bc = nullptr;
        ASSERT_NE(pd, nullptr) << "Install() first";
        std::string error;
        ASSERT_TRUE(choice.Validate(GameSetup::content(), "", error)) << error;
        choice.WriteTo(*pd);
        engine::SceneManager::LoadScene(scene);
        gc = GameController::instance;
        ASSERT_NE(gc, nullptr);
        bc = gc->botController;
    }

    void RunFrames(int n) { rt->RunFrames(n); }
    // Runs whole frames until gameSeconds more game time has passed.
    void RunSeconds(float gameSeconds) {
        const double end = engine::Time::timeAsDouble() + gameSeconds - 1e-6;
        while (engine::Time::timeAsDouble() < end) rt->Step(rt->frameSeconds());
    }

    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
    engine::Runtime* rt = nullptr;
    PlayerData* pd = nullptr;
    GameController* gc = nullptr;
    BotController* bc = nullptr;
};

}  // namespace toyfront::test
