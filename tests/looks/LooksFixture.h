#pragma once
// A battle scene built the way a window builds it (locations, toys with their looks, effects),
// for looking at units up close: campaign mission 0, side 0 against side 1, in daylight without
// fog. Units are copied from their templates where a test wants them; nothing fights unless told.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bot.h"
#include "game/battle/GameController.h"
#include "game/battle/LocationController.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleScenery.h"
#include "game/scenes/BattleStart.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/UnitTemplates.h"

namespace toyfront::looks {

class LooksFixture : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::SettingsStore::InMemory();
        engine::Settings::Use(store.get());
        engine::Random::InitState(11);
        runtime = std::make_unique<engine::Runtime>();
        runtime->setFrameSeconds(1.f / 60.f);
        std::string error;
        ASSERT_TRUE(BattleStart::Register("", error)) << error;
        ASSERT_TRUE(BattleStart::Choose(BattleChoice{}, error)) << error;
        engine::SceneManager::LoadScene(BattleScene::kName);
        gc = GameController::instance;
        ASSERT_NE(gc, nullptr);
        LocationController* lc = gc->locationController;
        lc->dayTimeStates = {BattleScenery::DayTimes()[0]};
        lc->dayTimeStates[0].fogChance = 0.f;
        lc->SetRandomDayTimeState();
        engine::RenderSettings::setFog(false);
        runtime->RunFrames(1);
        const engine::Vector3 own = gc->currentBattleField()->startPoints[0]->position();
        spot = engine::Vector3(own.x, own.y, own.z);
    }

    void TearDown() override {
        runtime.reset();
        engine::Settings::Use(nullptr);
        BattleScene::options() = BattleScene::Options{};
    }

    // A copy of unit type `type` of `side`, standing at `at` facing `yaw` degrees, on team `team`.
    Bot* Spawn(int side, int type, const engine::Vector3& at, float yaw = 0.f, int team = 0) {
        const auto* t = engine::Resources::Find<engine::Template>(UnitTemplates::UnitPath(side, type));
        if (!t) return nullptr;
        engine::GameObject* go = engine::Object::Instantiate(*t, at, engine::Quaternion::Euler(0.f, yaw, 0.f));
        Bot* bot = go->GetComponent<Bot>();
        if (bot) bot->teamId = team;
        return bot;
    }

    void Seconds(float s) { runtime->RunFrames(static_cast<int>(s * 60.f + 0.5f)); }

    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Runtime> runtime;
    GameController* gc = nullptr;
    engine::Vector3 spot;  // team 0's start point
};

}  // namespace toyfront::looks
