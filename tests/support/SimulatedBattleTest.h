#pragma once
// What tests of headless battles start from: the shipped content loaded once per test suite, and
// a battle fought by the simulator on a profile store in memory (a failed run fails the test with
// the simulator's error).
#include <gtest/gtest.h>

#include <string>

#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/GameSetup.h"

namespace toyfront::test {

class SimulatedBattleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    }

    static SimulationResult Fight(const SimulationSettings& s) {
        auto store = engine::SettingsStore::InMemory();
        engine::Settings::Use(store.get());
        SimulationResult r;
        std::string error;
        EXPECT_TRUE(BattleSimulator::Run(s, r, error)) << error;
        engine::Settings::Use(nullptr);
        return r;
    }
};

}  // namespace toyfront::test
