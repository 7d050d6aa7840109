// What the player sees of a battle from the default camera, with no input: the clash on screen,
// and the toys keeping their plastic colours under every time of day on every location.
// Set TOYFRONT_SCREEN_DUMP=DIR to keep the frames as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/battle/LocationController.h"
#include "game/cameras/CameraOrbit.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleScenery.h"
#include "game/scenes/BattleScreen.h"
#include "game/scenes/BattleStart.h"
#include "game/scenes/GameSetup.h"

using namespace toyfront;
using engine::Color;
using engine::FrameCapture;

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kFrameSeconds = 0.05f;

std::unique_ptr<engine::RenderWindow>& Surface() {
    static std::unique_ptr<engine::RenderWindow> s;
    return s;
}

void Dump(const FrameCapture& f, const std::string& name) {
    if (const char* dir = std::getenv("TOYFRONT_SCREEN_DUMP"))
        engine::ImageFile::WritePng(std::string(dir) + "/" + name + ".png", f.width, f.height, f.rgba.data());
}

// Pixels whose colour changed when the units were hidden: what the units cover.
bool Changed(const Color& c, const Color& bare) {
    return std::abs(c.r - bare.r) + std::abs(c.g - bare.g) + std::abs(c.b - bare.b) > 0.1f;
}

// A colour with the brightness taken out: r, g, b divided by their sum.
engine::Vector3 Chroma(const Color& c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0.f ? engine::Vector3(c.r, c.g, c.b) / sum : engine::Vector3();
}

// Share of the frame covered by one side: changed pixels whose chroma is near that side's
// plastic and nearer to it than to the other side's.
double SideShare(const FrameCapture& with, const FrameCapture& without, const Color& side,
                 const Color& other) {
    const engine::Vector3 want = Chroma(side), not_ = Chroma(other);
    int n = 0;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x) {
            const Color c = with.GetPixel(x, y);
            if (!Changed(c, without.GetPixel(x, y)) || c.r + c.g + c.b < 0.12f) continue;
            const float d = (Chroma(c) - want).magnitude();
            if (d < 0.06f && d < (Chroma(c) - not_).magnitude()) ++n;
        }
    return static_cast<double>(n) / (with.width * with.height);
}

struct Place {
    const char* name;
    int mission;  // of side 0; its location is the place
};
const Place kPlaces[] = {{"snow_ridge", 0}, {"backyard", 15}, {"living_room", 30}};
const char* const kDayTimes[] = {"day", "evening", "night", "dawn"};

class LooksScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Surface())
            Surface() = engine::RenderWindow::Open({.width = kWidth, .height = kHeight, .headless = true});
    }
    void SetUp() override {
        ASSERT_TRUE(Surface()) << "no off-screen GL surface (SDL offscreen driver, EGL, Mesa); see the log";
        store = engine::SettingsStore::InMemory();
        engine::Settings::Use(store.get());
        engine::Random::InitState(5);
        runtime = std::make_unique<engine::Runtime>();
        runtime->setFrameSeconds(kFrameSeconds);
        std::string error;
        ASSERT_TRUE(BattleStart::Register("", error)) << error;
    }
    void TearDown() override {
        runtime.reset();
        engine::Settings::Use(nullptr);
        BattleScene::options() = BattleScene::Options{};
    }
    // Mission m of side 0 against side 1, both armies placed by themselves, under time of day
    // dayTime (without its fog).
    void Load(int mission, int dayTime) {
        BattleChoice choice;
        choice.autoPlace = true;
        choice.mission = mission;
        std::string error;
        ASSERT_TRUE(BattleStart::Choose(choice, error)) << error;
        // Two full armies, whatever size the mission gives the enemy: the camera must frame the
        // biggest fight a mission can hold.
        if (PlayerData* pd = PlayerData::instance)
            for (Country& side : pd->countrys)
                for (LevelInfo& m : side.levelsInfos) m.enemyPoints = 0;
        engine::SceneManager::LoadScene(BattleScene::kName);
        ASSERT_NE(GameController::instance, nullptr);
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        LocationController* lc = GameController::instance->locationController;
        lc->dayTimeStates = {BattleScenery::DayTimes()[static_cast<std::size_t>(dayTime)]};
        lc->dayTimeStates[0].fogChance = 0.f;
        lc->SetRandomDayTimeState();
        engine::RenderSettings::setFog(false);
    }
    // Runs game time up to t seconds, drawing only the last frame.
    FrameCapture FrameAt(double t) {
        camera->setEnabled(false);
        while (engine::Time::timeAsDouble() + kFrameSeconds < t) runtime->RunFrames(1);
        camera->setEnabled(true);
        runtime->RunFrames(1);
        return Surface()->Capture();
    }
    // Hides every unit, draws one more frame and shows them again.
    FrameCapture WithoutUnits() {
        std::vector<engine::GameObject*> hidden;
        for (Bot* bot : engine::Object::FindObjectsOfType<Bot>(false)) {
            bot->gameObject()->SetActive(false);
            hidden.push_back(bot->gameObject());
        }
        FrameCapture f = FrameAt(engine::Time::timeAsDouble() + kFrameSeconds);
        for (engine::GameObject* go : hidden) go->SetActive(true);
        return f;
    }
    static engine::Light* Sun() { return GameController::instance->locationController->directionalLight; }
    bool OnScreen(const engine::Vector3& world) const {
        const engine::Vector3 s = camera->WorldToScreenPoint(world);
        return s.z > 0.f && s.x >= 0.f && s.x < kWidth && s.y >= 0.f && s.y < kHeight;
    }

    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Camera* camera = nullptr;
};

// After the opening move the player sees the own zone and the enemy's line; the fight then happens
// in view without the player touching the camera, and zooming out shows the whole field.
TEST_F(LooksScreenTest, TheDefaultCameraShowsBothArmiesAndTheClash) {
    const auto& sides = GameSetup::content().sides;
    const Color own = sides[0].colour, enemy = sides[1].colour;
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        TearDown();
        SetUp();
        Load(place.mission, 0);
        GameController* gc = GameController::instance;
        BattleField* field = gc->currentBattleField();
        ASSERT_NE(field, nullptr);

        const FrameCapture placed = FrameAt(BattleScreen::kOpeningMoveSeconds + 0.2);
        Dump(placed, std::string(place.name) + "_placing");
        EXPECT_TRUE(OnScreen(field->spawnZoneGO->transform()->position()))
            << "the own zone after the opening move";
        EXPECT_TRUE(OnScreen(field->startPoints[1]->position()))
            << "the enemy's start line after the opening move";
        const FrameCapture placedBare = WithoutUnits();
        EXPECT_GT(SideShare(placed, placedBare, enemy, own), 0.0005)
            << "the enemy army is visible while placing";

        const FrameCapture fight = FrameAt(16.0);
        ASSERT_TRUE(gc->isStartBattle);
        Dump(fight, std::string(place.name) + "_fight");
        const FrameCapture bare = WithoutUnits();
        const double ownShare = SideShare(fight, bare, own, enemy),
                     enemyShare = SideShare(fight, bare, enemy, own);
        std::printf("%s: side 0 covers %.2f%%, side 1 %.2f%% of the fight frame\n", place.name,
                    100 * ownShare, 100 * enemyShare);
        EXPECT_GT(ownShare, 0.002) << "side 0's colour in the fight frame";
        EXPECT_GT(enemyShare, 0.001) << "side 1's colour in the fight frame";

        // Zoomed out as far as the orbit allows: both start lines and both sandbox halves in view.
        auto* orbit = camera->gameObject()->GetComponent<CameraOrbit>();
        ASSERT_NE(orbit, nullptr);
        orbit->distance = orbit->maxDist;
        runtime->RunFrames(1);
        for (engine::Transform* start : field->startPoints) EXPECT_TRUE(OnScreen(start->position()));
        for (engine::GameObject* zone : field->sandboxSpawnZoneGOs)
            EXPECT_TRUE(OnScreen(zone->transform()->position()));
    }
}

// Under every time of day, on every location, the toys keep their plastic colour: the mean colour
// of side 0's units stays near the side's colour and never sinks towards black.
TEST_F(LooksScreenTest, EveryTimeOfDayKeepsTheToysTheirPlasticColour) {
    const Color plastic = GameSetup::content().sides[0].colour;
    const float plasticLuma = 0.3f * plastic.r + 0.59f * plastic.g + 0.11f * plastic.b;
    for (const Place& place : kPlaces)
        for (int d = 0; d < 4; ++d) {
            SCOPED_TRACE(std::string(place.name) + " " + kDayTimes[d]);
            TearDown();
            SetUp();
            Load(place.mission, d);
            // Close on the own army, which stands still before the start.
            FrameAt(BattleScreen::kOpeningMoveSeconds + 0.1);
            auto* orbit = camera->gameObject()->GetComponent<CameraOrbit>();
            ASSERT_NE(orbit, nullptr);
            orbit->distance = 12.f;
            // Without shadows only the toys themselves change when they are hidden.
            Sun()->setShadows(engine::LightShadows::None);
            const FrameCapture with = FrameAt(BattleScreen::kOpeningMoveSeconds + 0.2);
            Dump(with, std::string(place.name) + "_" + kDayTimes[d]);
            const FrameCapture without = WithoutUnits();
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = 0; y < with.height; ++y)
                for (int x = 0; x < with.width; ++x) {
                    const Color c = with.GetPixel(x, y);
                    if (!Changed(c, without.GetPixel(x, y))) continue;
                    r += c.r, g += c.g, b += c.b, ++n;
                }
            ASSERT_GT(n, kWidth * kHeight / 200) << "the army fills part of the close view";
            const Color mean(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n));
            const float luma = 0.3f * mean.r + 0.59f * mean.g + 0.11f * mean.b;
            const float chroma = (Chroma(mean) - Chroma(plastic)).magnitude();
            std::printf(
                "%s %s: mean unit colour %.2f %.2f %.2f, brightness %.2f of the plastic, hue off by %.3f\n",
                place.name, kDayTimes[d], mean.r, mean.g, mean.b, luma / plasticLuma, chroma);
            EXPECT_GT(luma, 0.55f * plasticLuma) << "the toys darken but never go black";
            EXPECT_LT(luma, 1.8f * plasticLuma) << "nor wash out";
            EXPECT_LT(chroma, 0.07f) << "the plastic keeps its hue";
        }
}

}  // namespace
