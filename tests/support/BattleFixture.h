#pragma once
// A battle scene in a fresh runtime with the shipped content, a settings store in memory and
// recorders in place of the subsystems the battle calls (HUD, menus, cameras, placement, rate
// prompt), so tests can see those calls. Built on BattleSession, which every battle-scene test
// shares.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/GameSetup.h"
#include "tests/support/BattleSession.h"

namespace toyfront::test {

// Records what the battle asked of the later subsystems.
struct Recorder : BattleLinks::Hud, BattleLinks::Menus, BattleLinks::Cameras, BattleLinks::RatePrompt {
    std::vector<std::string> calls;
    int picked = -1;
    int points = 1000;
    void ShowSelectSoldier() override { calls.push_back("ShowSelectSoldier"); }
    void HideSelectSoldier() override { calls.push_back("HideSelectSoldier"); }
    void UpdateInfo() override { calls.push_back("UpdateInfo"); }
    int selectedElementId() const override { return picked; }
    int cost() const override { return points; }
    void setCost(int v) override { points = v; }
    void ShowWinMenu() override { calls.push_back("ShowWinMenu"); }
    void ShowLoseMenu() override { calls.push_back("ShowLoseMenu"); }
    void SetRewardText(int r) override { calls.push_back("SetRewardText " + std::to_string(r)); }
    void SetWinSideText(const std::string& t, bool show) override {
        calls.push_back("SetWinSideText '" + t + "' " + (show ? "shown" : "hidden"));
    }
    void HideGameMenu() override { calls.push_back("HideGameMenu"); }
    void FollowDecidingUnit(engine::Transform*, float fov, float seconds) override {
        calls.push_back("FollowDecidingUnit " + std::to_string(static_cast<int>(fov)) + " " +
                        std::to_string(seconds));
    }
    void ShowRatePrompt() override { calls.push_back("ShowRatePrompt"); }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

class BattleTest : public ::testing::Test, protected BattleSession {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }

    void SetUp() override {
        UseStore();
        engine::Random::InitState(12345);
        runtime = std::make_unique<engine::Runtime>();
        ASSERT_NE(Install(*runtime), nullptr);
    }

    void TearDown() override {
        Unlink();
        runtime.reset();
        ReleaseStore();
        BattleScene::options() = BattleScene::Options{};
    }

    // A fresh runtime, store and recorder: one row of a table of whole battles.
    void Restart() {
        TearDown();
        store = engine::SettingsStore::InMemory();
        rec = Recorder{};
        SetUp();
    }

    int TypeNamed(int side, const std::string& name) const {
        const auto& units = GameSetup::content().sides[static_cast<std::size_t>(side)].units;
        for (std::size_t i = 0; i < units.size(); ++i)
            if (units[i].info.name == name) return static_cast<int>(i);
        ADD_FAILURE() << "no unit type " << name << " in side " << side;
        return 0;
    }

    void Link() {
        BattleLinks::hud = &rec;
        BattleLinks::menus = &rec;
        BattleLinks::cameras = &rec;
        BattleLinks::ratePrompt = &rec;
    }
    static void Unlink() {
        BattleLinks::hud = nullptr;
        BattleLinks::menus = nullptr;
        BattleLinks::cameras = nullptr;
        BattleLinks::ratePrompt = nullptr;
        BattleLinks::placement = nullptr;
        BattleLinks::sound = nullptr;
    }

    // Loads the battle scene in the given mode and runs its first frame (every Start).
    void Load(GameType mode, int side = 0, int enemy = 1, int mission = 0) {
        ASSERT_NO_FATAL_FAILURE(
            BattleSession::Load({.mode = mode, .side = side, .enemy = enemy, .mission = mission}));
        runtime->Step(runtime->frameSeconds());
    }

    // A unit of `type` of `side` for team `team`, standing at `at` (world), upgrades applied.
    Bot* Spawn(int team, int side, int type, const engine::Vector3& at, bool withUpgrades = false) {
        Bot* b = bc->SpawnBot(bc->teamsInfos[static_cast<std::size_t>(team)], side, false, team, type);
        b->transform()->setPosition(at);
        if (b->agent) b->agent->Warp(at);
        if (withUpgrades) b->AddUpgrades(std::vector<int>(5, 0));
        return b;
    }

    // The first unit type of the side with the kind (and attack shape when given).
    int TypeOf(int side, BotType kind) const {
        const auto& units = GameSetup::content().sides[static_cast<std::size_t>(side)].units;
        for (std::size_t i = 0; i < units.size(); ++i)
            if (units[i].kind == kind) return static_cast<int>(i);
        return -1;
    }
    int TypeWithAttack(int side, BotType kind, AttackType attack) const {
        const auto& units = GameSetup::content().sides[static_cast<std::size_t>(side)].units;
        for (std::size_t i = 0; i < units.size(); ++i)
            if (units[i].kind == kind && units[i].attack.type == attack) return static_cast<int>(i);
        return -1;
    }

    std::unique_ptr<engine::Runtime> runtime;
    Recorder rec;
};

}  // namespace toyfront::test
