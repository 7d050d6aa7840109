// The battle drawn off-screen the way a window shows it: campaign mission 0, side 0 against side 1,
// both armies placed by themselves and the battle started when the camera's opening move ends.
// Set TOYFRONT_SCREEN_DUMP=DIR to keep the frames as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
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

// A pixel's colour with the brightness taken out, so a lit and a shaded face of one plastic
// match: r, g, b divided by their sum.
engine::Vector3 Chroma(const Color& c) {
    const float sum = c.r + c.g + c.b;
    return sum > 0.f ? engine::Vector3(c.r, c.g, c.b) / sum : engine::Vector3();
}

// Unit pixels of one team inside rect: those that change when the units are hidden and whose
// chroma is near the team colour and nearer to it than to the other team's.
int TeamPixels(const FrameCapture& withUnits, const FrameCapture& without, const Color& team,
               const Color& other, int x0, int y0, int x1, int y1) {
    const engine::Vector3 want = Chroma(team), not_ = Chroma(other);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = withUnits.GetPixel(x, y), bare = without.GetPixel(x, y);
            if (std::abs(c.r - bare.r) + std::abs(c.g - bare.g) + std::abs(c.b - bare.b) < 0.1f) continue;
            if (c.r + c.g + c.b < 0.12f) continue;
            const float d = (Chroma(c) - want).magnitude();
            if (d < 0.05f && d < (Chroma(c) - not_).magnitude()) ++n;
        }
    return n;
}

double DifferentPixels(const FrameCapture& a, const FrameCapture& b) {
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0;
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k])));
        if (d > 24) ++n;
    }
    return static_cast<double>(n) / static_cast<double>(a.rgba.size() / 4);
}

void Dump(const FrameCapture& f, const char* name) {
    if (const char* dir = std::getenv("TOYFRONT_SCREEN_DUMP"))
        engine::ImageFile::WritePng(std::string(dir) + "/" + name + ".png", f.width, f.height, f.rgba.data());
}

class BattleScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Surface())
            Surface() = engine::RenderWindow::Open({.width = kWidth, .height = kHeight, .headless = true});
    }

    void SetUp() override {
        ASSERT_TRUE(Surface()) << "no off-screen GL surface (SDL offscreen driver, EGL, Mesa); see the log";
        store = engine::SettingsStore::InMemory();
        engine::Settings::Use(store.get());
        engine::Random::InitState(3);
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

    void Load(const BattleChoice& choice) {
        std::string error;
        ASSERT_TRUE(BattleStart::Choose(choice, error)) << error;
        engine::SceneManager::LoadScene(BattleScene::kName);
        ASSERT_NE(GameController::instance, nullptr);
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // Daylight without fog, so that the team colours read true.
        LocationController* lc = GameController::instance->locationController;
        lc->dayTimeStates = {BattleScenery::DayTimes()[0]};
        lc->dayTimeStates[0].fogChance = 0.f;
        lc->SetRandomDayTimeState();
        engine::RenderSettings::setFog(false);
    }

    // After the opening move: the view from behind team 0 over the whole field, with the orbit
    // camera stopped.
    void OverviewCamera() {
        if (auto* orbit = camera->gameObject()->GetComponent<CameraOrbit>()) orbit->setEnabled(false);
        BattleField* field = GameController::instance->currentBattleField();
        const engine::Vector3 own = field->startPoints[0]->position(),
                              enemy = field->startPoints[1]->position();
        const float x = (own.x + enemy.x) * 0.5f;
        camera->transform()->setPosition(engine::Vector3(x, 42.f, own.z - 55.f));
        camera->transform()->LookAt(engine::Vector3(x, 0.f, own.z * 0.15f));
    }

    // Runs game time up to t seconds, drawing only the last frame (the others with the camera off,
    // which keeps the software renderer from drawing frames nobody looks at).
    FrameCapture FrameAt(double t) {
        camera->setEnabled(false);
        while (engine::Time::timeAsDouble() + kFrameSeconds < t) runtime->RunFrames(1);
        camera->setEnabled(true);
        runtime->RunFrames(1);
        return Surface()->Capture();
    }

    // The screen rectangle of the battlefield's two sandbox zones and the ground between them.
    void FieldRect(int& x0, int& y0, int& x1, int& y1) {
        x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
        BattleField* field = GameController::instance->currentBattleField();
        ASSERT_NE(field, nullptr);
        for (engine::GameObject* zone : field->sandboxSpawnZoneGOs) {
            const engine::Bounds b =
                zone->GetComponent<engine::MeshRenderer>()
                    ? zone->GetComponent<engine::MeshRenderer>()->bounds()
                    : engine::Bounds(zone->transform()->position(), engine::Vector3::zero());
            for (int i = 0; i < 4; ++i) {
                const engine::Vector3 corner(i & 1 ? b.max().x : b.min().x, 0.f,
                                             i & 2 ? b.max().z : b.min().z);
                const engine::Vector3 s = camera->WorldToScreenPoint(corner);
                if (s.z <= 0.f) continue;
                x0 = std::min(x0, static_cast<int>(s.x));
                y0 = std::min(y0, static_cast<int>(s.y));
                x1 = std::max(x1, static_cast<int>(s.x));
                y1 = std::max(y1, static_cast<int>(s.y));
            }
        }
        x0 = std::clamp(x0, 0, kWidth), x1 = std::clamp(x1, 0, kWidth);
        y0 = std::clamp(y0, 0, kHeight), y1 = std::clamp(y1, 0, kHeight);
    }

    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Camera* camera = nullptr;
};

TEST_F(BattleScreenTest, AtTenSecondsBothArmiesAreOnScreenAndTheFightHasChangedThePicture) {
    BattleChoice choice;
    choice.autoPlace = true;
    Load(choice);
    GameController* gc = GameController::instance;
    const auto& sides = GameSetup::content().sides;
    const Color own = sides[0].colour, enemy = sides[1].colour;
    BotController* bc = gc->botController;
    ASSERT_FALSE(bc->teamsInfos[0].botsTanks.empty()) << "team 0 placed by itself";
    ASSERT_FALSE(bc->teamsInfos[1].botsTanks.empty()) << "the computer army";

    FrameAt(BattleScreen::kOpeningMoveSeconds + 0.1);
    OverviewCamera();
    const FrameCapture before = FrameAt(BattleScreen::kOpeningMoveSeconds + 0.3);
    EXPECT_FALSE(gc->isStartBattle) << "still placing when the opening move has just ended";
    Dump(before, "before_start");
    const FrameCapture fight = FrameAt(10.0);
    ASSERT_TRUE(gc->isStartBattle) << "started by itself after the opening move";
    Dump(fight, "fight_10s");

    int x0, y0, x1, y1;
    FieldRect(x0, y0, x1, y1);
    ASSERT_GT((x1 - x0) * (y1 - y0), kWidth * kHeight / 10) << "the field fills a good part of the view";
    // The same view with every unit hidden: what changes is the units.
    for (Bot* bot : engine::Object::FindObjectsOfType<Bot>(true)) bot->gameObject()->SetActive(false);
    const FrameCapture empty = FrameAt(engine::Time::timeAsDouble() + kFrameSeconds);
    Dump(empty, "units_hidden");
    EXPECT_GT(TeamPixels(fight, empty, own, enemy, x0, y0, x1, y1), 25) << "side 0's colour inside the field";
    EXPECT_GT(TeamPixels(fight, empty, enemy, own, x0, y0, x1, y1), 25) << "side 1's colour inside the field";
    EXPECT_GT(DifferentPixels(before, fight), 0.005) << "units moved, fired and fell between the two frames";
}

}  // namespace
