#pragma once
// A fresh runtime per case with a settings store in memory, a way to build objects so that the
// values set while building are in place when their components wake (as in a scene), the battle
// camera rig on demand, and a recorder in the HUD slot to see what the director shows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/GameController.h"
#include "game/cameras/BattleCameraRig.h"
#include "game/cameras/CFreeCam.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraMove.h"
#include "game/cameras/CameraOrbit.h"
#include "game/profile/PlayerData.h"

namespace toyfront::test {

struct HudRecorder : BattleLinks::Hud {
    int shown = 0;
    void ShowSelectSoldier() override { ++shown; }
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Settings::Use(store.get());
        runtime = std::make_unique<engine::Runtime>();
        hud = HudRecorder{};
        BattleLinks::hud = &hud;
    }

    void TearDown() override {
        BattleLinks::hud = nullptr;
        runtime.reset();
        engine::Settings::Use(nullptr);
        PlayerData::instance = nullptr;
        GameController::instance = nullptr;
    }

    // An object tree built like a scene object: components wake once fill has run.
    static engine::GameObject* Build(const std::string& name, std::function<void(engine::GameObject&)> fill) {
        engine::Template t(name, std::move(fill));
        return engine::Object::Instantiate(t);
    }

    static engine::Transform* Marker(const std::string& name, const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        return go->transform();
    }

    // The battle camera rig on a "Main Camera" object, with a look target at lookAt.
    void BuildRig(const std::vector<MaxValue>& rects = {MaxValue{}, MaxValue{}, MaxValue{}},
                  const engine::Vector3& angles = engine::Vector3(),
                  const engine::Vector3& lookAt = engine::Vector3()) {
        engine::GameObject* cam = Build("Main Camera", [&](engine::GameObject& root) {
            director = BattleCameraRig::Build(&root, rects, angles);
        });
        orbit = cam->GetComponent<CameraOrbit>();
        move = cam->GetComponent<CameraMove>();
        freeCam = cam->GetComponent<CFreeCam>();
        look = Marker("CameraLook", lookAt);
    }

    // A profile whose side 0 has one mission per entry of locations, fighting on that location.
    PlayerData* BuildProfile(GameType mode, const std::vector<int>& locations, int mission) {
        PlayerData* pd = nullptr;
        Build("PlayerData", [&](engine::GameObject& root) {
            pd = root.AddComponent<PlayerData>();
            pd->countrys.resize(1);
            for (int loc : locations) pd->countrys[0].levelsInfos.push_back(LevelInfo{"m", loc, 0});
        });
        pd->gameType = mode;
        pd->selectedCountry = 0;
        pd->selectedBattleId = mission;
        return pd;
    }

    void RunUntil(double gameSeconds) {
        while (engine::Time::timeAsDouble() < gameSeconds - 1e-6) runtime->Step(runtime->frameSeconds());
    }
    void Frames(int n) { runtime->RunFrames(n); }

    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::InMemory();
    std::unique_ptr<engine::Runtime> runtime;
    HudRecorder hud;
    CameraController* director = nullptr;
    CameraOrbit* orbit = nullptr;
    CameraMove* move = nullptr;
    CFreeCam* freeCam = nullptr;
    engine::Transform* look = nullptr;
};

// Each axis within tol world units (a hundredth unless told).
inline ::testing::AssertionResult Near(const engine::Vector3& expected, const engine::Vector3& actual,
                                       float tol = 0.01f) {
    if (std::fabs(expected.x - actual.x) <= tol && std::fabs(expected.y - actual.y) <= tol &&
        std::fabs(expected.z - actual.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << "), got (" << actual.x
           << ", " << actual.y << ", " << actual.z << ")";
}

}  // namespace toyfront::test

#define EXPECT_VEC_NEAR(...) EXPECT_TRUE(::toyfront::test::Near(__VA_ARGS__))
