// The sky over every location under every time of day, seen from the battle camera's place after
// the opening move, raised to the horizon: the sky shows above the far edge of the landscape and
// runs from a pale horizon to a deeper zenith in the colours of its time of day, never a blank
// white band. Set TOYFRONT_SCREEN_DUMP=DIR to keep the frames as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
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
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleField.h"
#include "game/battle/GameController.h"
#include "game/battle/LocationController.h"
#include "game/cameras/CameraOrbit.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleScenery.h"
#include "game/scenes/BattleScreen.h"
#include "game/scenes/BattleStart.h"
#include "tests/support/OffscreenSurface.h"

using namespace toyfront;
using engine::Color;
using engine::FrameCapture;

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kFrameSeconds = 0.05f;

struct Place {
    const char* name;
    int mission;  // of side 0; its location is the place
};
const Place kPlaces[] = {{"snow_ridge", 0}, {"backyard", 15}, {"living_room", 30}};
const char* const kDayTimes[] = {"day", "evening", "night", "dawn"};

float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

float Distance(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// What the sky shows in one frame: the pixels it covers (found by drawing the frame again under
// skies of other colours) and its colour near the top and the bottom of that area.
struct SkyLook {
    double share = 0;    // of the frame
    Color top, horizon;  // mean colour of the highest and the lowest fifth of its rows
    Color lowest;        // the same of the lowest fifth, haze over the sky included
    double white = 0;    // share of its pixels that are near white
    double burnt = 0;    // share of the whole frame that is burnt-out white
};

class SkyScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::OffscreenSurface::Open(kWidth, kHeight); }
    static void TearDownTestSuite() { test::OffscreenSurface::Close(); }
    void SetUp() override {
        ASSERT_TRUE(test::OffscreenSurface::Get()) << test::OffscreenSurface::kMissing;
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

    // Mission m of side 0 under time of day d (fog as that time brings it when foggy), the
    // camera where the opening move leaves it, turned towards the enemy and raised to the horizon.
    void Load(int mission, int dayTime, bool fog) {
        BattleChoice choice;
        choice.mission = mission;
        std::string error;
        ASSERT_TRUE(BattleStart::Choose(choice, error)) << error;
        engine::SceneManager::LoadScene(BattleScene::kName);
        ASSERT_NE(GameController::instance, nullptr);
        camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        LocationController* lc = GameController::instance->locationController;
        lc->dayTimeStates = {BattleScenery::DayTimes()[static_cast<std::size_t>(dayTime)]};
        lc->dayTimeStates[0].fogChance = fog ? 1.f : 0.f;
        lc->SetRandomDayTimeState();
        engine::RenderSettings::setFog(fog);
        camera->setEnabled(false);
        while (engine::Time::timeAsDouble() < BattleScreen::kOpeningMoveSeconds + 0.2) runtime->RunFrames(1);
        camera->setEnabled(true);
        if (auto* orbit = camera->gameObject()->GetComponent<CameraOrbit>()) orbit->setEnabled(false);
        BattleField* field = GameController::instance->currentBattleField();
        ASSERT_NE(field, nullptr);
        const engine::Vector3 eye = camera->transform()->position();
        engine::Vector3 ahead = field->startPoints[1]->position() - eye;
        ahead.y = 0.f;
        // A tenth of the way up: the horizon in the lower half of the frame.
        camera->transform()->LookAt(eye + ahead.normalized() * 10.f + engine::Vector3(0.f, 1.8f, 0.f));
    }

    FrameCapture Frame() {
        runtime->RunFrames(1);
        return test::OffscreenSurface::Get()->Capture();
    }

    SkyLook Sky(const std::string& dumpName) {
        const FrameCapture shown = Frame();
        if (const char* dir = std::getenv("TOYFRONT_SCREEN_DUMP"))
            engine::ImageFile::WritePng(std::string(dir) + "/sky-" + dumpName + ".png", shown.width,
                                        shown.height, shown.rgba.data());
        // The same frame under two marker skies: where it changes, the sky shows.
        const auto sky = engine::RenderSettings::skybox();
        const Color marker(1.f, 0.f, 1.f), marker2(0.f, 1.f, 0.f);
        engine::RenderSettings::setSkybox(engine::Material::CreateSky(marker, marker, marker));
        const FrameCapture marked = Frame();
        engine::RenderSettings::setSkybox(engine::Material::CreateSky(marker2, marker2, marker2));
        const FrameCapture marked2 = Frame();
        engine::RenderSettings::setSkybox(sky);
        // Wholly sky: the marker shows unblended with any edge or haze.
        auto isSky = [&](int x, int y) {
            return Distance(marked.GetPixel(x, y), marker) < 0.03f &&
                   Distance(shown.GetPixel(x, y), marker) > 0.1f;
        };
        // Mostly sky, haze over it included.
        auto isHazySky = [&](int x, int y) {
            return Distance(marked.GetPixel(x, y), marked2.GetPixel(x, y)) > 0.3f;
        };
        SkyLook out;
        int count = 0;
        // Row ranges of either kind of sky pixel; rows count from the bottom of the frame.
        int first = -1, last = -1, hazyFirst = -1, hazyLast = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color c = shown.GetPixel(x, y);
                out.burnt += c.r > 0.97f && c.g > 0.97f && c.b > 0.97f;
                if (isHazySky(x, y)) {
                    if (hazyFirst < 0) hazyFirst = y;
                    hazyLast = y;
                }
                if (!isSky(x, y)) continue;
                ++count;
                if (first < 0) first = y;
                last = y;
                out.white += c.r > 0.93f && c.g > 0.93f && c.b > 0.93f;
            }
        out.burnt /= kWidth * kHeight;
        out.share = static_cast<double>(count) / (kWidth * kHeight);
        if (count == 0) return out;
        out.white /= count;
        auto mean = [&](int y0, int y1, const auto& inSky) {
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = y0; y <= y1; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (inSky(x, y)) {
                        const Color c = shown.GetPixel(x, y);
                        r += c.r, g += c.g, b += c.b, ++n;
                    }
            return n ? Color(static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n))
                     : Color();
        };
        const int band = std::max(1, (last - first + 1) / 5);
        out.top = mean(last - band + 1, last, isSky);
        out.horizon = mean(first, first + band - 1, isSky);
        out.lowest = mean(hazyFirst, hazyFirst + std::max(1, (hazyLast - hazyFirst + 1) / 5) - 1, isHazySky);
        return out;
    }

    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Camera* camera = nullptr;
};

TEST_F(SkyScreenTest, EveryLocationHasASkyFromHorizonToZenithInItsTimeOfDay) {
    for (const Place& place : kPlaces)
        for (int d = 0; d < 4; ++d)
            for (bool fog : {false, true}) {
                const std::string name = std::string(place.name) + "-" + kDayTimes[d] + (fog ? "-fog" : "");
                SCOPED_TRACE(name);
                TearDown();
                SetUp();
                Load(place.mission, d, fog);
                const SkyLook s = Sky(name);
                std::printf(
                    "%s: sky %.0f%% of the frame, top %.2f %.2f %.2f, horizon %.2f %.2f %.2f (brightness "
                    "with haze %.2f); white: %.1f%% of the sky, burnt out: %.1f%% of the frame\n",
                    name.c_str(), 100 * s.share, s.top.r, s.top.g, s.top.b, s.horizon.r, s.horizon.g,
                    s.horizon.b, static_cast<double>(Luma(s.lowest)), 100 * s.white, 100 * s.burnt);
                EXPECT_GT(s.share, 0.1) << "the sky shows above the far edge of the landscape";
                EXPECT_LT(s.white, 0.02) << "the sky is never a blank white";
                EXPECT_LT(s.burnt, 0.01) << "no landscape burns out into a white band";
                EXPECT_GT(Distance(s.top, s.horizon), 0.06f) << "the sky changes from horizon to zenith";
                switch (d) {
                    case 0:
                        EXPECT_GT(s.top.b, s.top.r + 0.3f) << "a blue day sky overhead";
                        break;
                    case 1:
                        EXPECT_GT(s.horizon.r, s.horizon.b + 0.1f) << "a warm sunset low down";
                        break;
                    case 2:
                        EXPECT_LT(Luma(s.top), 0.1f) << "a dark night sky overhead";
                        EXPECT_LT(Luma(s.lowest), 0.3f) << "and no glowing band low down";
                        break;
                    default:
                        EXPECT_GT(Luma(s.horizon), 0.5f) << "a pale misty dawn";
                        break;
                }
            }
}

}  // namespace
