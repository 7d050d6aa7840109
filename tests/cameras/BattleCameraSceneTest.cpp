// The camera rig in the battle scene, driven by the battle controller: the campaign opening move
// to the player's start point and the sandbox's walk from one spawn point to the next.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/GameController.h"
#include "game/cameras/BattleCameraRig.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/CameraMove.h"
#include "game/cameras/CameraOrbit.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/GameSetup.h"
#include "tests/cameras/CameraFixture.h"
#include "tests/support/BattleSession.h"

namespace toyfront::test {
namespace {

using engine::Vector3;

// Around the start camera placement (0, 40, -100): the whole test field, both start points in.
const MaxValue kTestField{80.f, 80.f, 200.f, 20.f};
constexpr const char* kScene = "CameraBattleScene";

class BattleCameraSceneTest : public ::testing::Test, protected BattleSession {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }

    void SetUp() override {
        UseStore();
        engine::Random::InitState(777);
        runtime = std::make_unique<engine::Runtime>();
        ASSERT_NE(nullptr, Install(*runtime));
        // The battle scene with the camera rig on its main camera (built after the battle
        // controller, whose Awake calls the director before the rig's own components wake).
        engine::SceneManager::RegisterScene(kScene, 90, [] {
            BattleScene::Build();
            // One rectangle per location: the battle is fought on the test field whatever
            // landscape the mission names.
            BattleCameraRig::Build(engine::GameObject::Find("Main Camera"),
                                   {kTestField, kTestField, kTestField, kTestField});
        });
        BattleLinks::hud = &hud;
    }

    void TearDown() override {
        BattleLinks::hud = nullptr;
        runtime.reset();
        ReleaseStore();
    }

    void Load(GameType mode) {
        // Mission 15 names the backyard (location 2): the opening zoom peaks at 40 there, unlike
        // location 1's 30.
        ASSERT_NO_FATAL_FAILURE(
            BattleSession::Load({.mode = mode, .side = 0, .enemy = 1, .mission = 15}, kScene));
        field = gc->currentBattleField();
        ASSERT_NE(nullptr, field);
        engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera");
        ASSERT_NE(nullptr, cam);
        director = cam->GetComponent<CameraController>();
        ASSERT_NE(nullptr, director);
        move = cam->GetComponent<CameraMove>();
        orbit = cam->GetComponent<CameraOrbit>();
    }

    void RunUntil(double gameSeconds) {
        while (engine::Time::timeAsDouble() < gameSeconds - 1e-6) runtime->Step(runtime->frameSeconds());
    }

    std::unique_ptr<engine::Runtime> runtime;
    BattleField* field = nullptr;
    CameraController* director = nullptr;
    CameraMove* move = nullptr;
    CameraOrbit* orbit = nullptr;
    HudRecorder hud;
};

TEST_F(BattleCameraSceneTest, CampaignOpensWithTheGlideToThePlayersStartPoint) {
    Load(GameType::Deafult);
    engine::Transform* look = field->objectToLookCameraTransform;
    EXPECT_EQ(director, BattleLinks::cameras);
    EXPECT_EQ(field->startCameraPositionTransform, director->firstObsevPositionTransform.get());
    EXPECT_EQ(look, orbit->target.get());
    EXPECT_EQ(look, move->target.get());
    EXPECT_VEC_NEAR(field->startCameraPositionTransform->position(), move->startPosition);
    EXPECT_FLOAT_EQ(20.f, orbit->distance);
    const Vector3 lookStart = look->position();

    RunUntil(1.9);
    EXPECT_VEC_NEAR(lookStart, look->position()) << "the two-second wait";
    EXPECT_FALSE(move->isCanMove);
    RunUntil(5.0);
    EXPECT_GT(orbit->distance, 35.f) << "pulled back half way through the glide";
    RunUntil(8.1);
    EXPECT_VEC_NEAR(field->startPoints[0]->position(), look->position(), 1e-3f);
    EXPECT_TRUE(move->isCanMove);
    EXPECT_EQ(1, hud.shown);
    EXPECT_NEAR(20.f, orbit->distance, 1e-3f);
    // The camera looks at the start point from 20 units.
    const Vector3 aim = look->position() + Vector3(0.f, orbit->heightKoef, 0.f);
    EXPECT_NEAR(20.f, Vector3::Distance(aim, director->transform()->position()), 1e-3f);

    // And the player can pan now, with the keys.
    engine::Input::FeedKey(engine::KeyCode::A, true);
    RunUntil(8.6);
    engine::Input::FeedKey(engine::KeyCode::A, false);
    RunUntil(9.0);
    EXPECT_LT(look->position().x, field->startPoints[0]->position().x - 0.5f);
}

TEST_F(BattleCameraSceneTest, SandboxVisitsOneSpawnPointAfterTheOther) {
    Load(GameType::Sandbox);
    engine::Transform* look = field->objectToLookCameraTransform;
    EXPECT_VEC_NEAR(field->startPoints[0]->position(), look->position(), 1e-3f)
        << "over the first spawn point";
    EXPECT_TRUE(move->isCanMove);
    EXPECT_EQ(1, hud.shown) << "the battle controller opens the first list itself";
    runtime->RunFrames(30);

    gc->GoToNextSandboxPoint();
    EXPECT_FALSE(move->isCanMove);
    const double t0 = engine::Time::timeAsDouble();
    RunUntil(t0 + 0.2);
    EXPECT_GT(Vector3::Distance(field->startPoints[0]->position(), look->position()), 0.1f) << "no wait";
    RunUntil(t0 + 6.1);
    EXPECT_VEC_NEAR(field->startPoints[1]->position(), look->position(), 1e-3f);
    EXPECT_TRUE(move->isCanMove);
    EXPECT_EQ(2, hud.shown) << "the director opens the list for the second team";
}

}  // namespace
}  // namespace toyfront::test
