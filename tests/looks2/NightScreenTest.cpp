// Night reads as night: on every location the night frame is far darker than the day frame from
// the same camera, while the toys keep most of their brightness (their own fill light) and the
// lamps throw light onto the ground.
#include <gtest/gtest.h>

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
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/window/RenderWindow.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/Bot.h"
#include "game/battle/GameController.h"
#include "game/battle/LocationController.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/BattleScenery.h"
#include "game/scenes/BattleScreen.h"
#include "game/scenes/BattleStart.h"

using namespace toyfront;
using engine::Color;
using engine::FrameCapture;

namespace {

// Each picture is taken by LookAt, which builds a fresh battle, runs it past the opening move and
// captures it twice, with and without the units. The difference between the captures tells toy
// pixels from ground pixels, and the test compares the resulting averages between day and night.
constexpr int kWidth = 480, kHeight = 270;
constexpr float kFrameSeconds = 0.05f;
// Indices into BattleScenery::DayTimes(), used by LookAt to pick the one state it leaves in the
// controller.
constexpr int kDay = 0, kNight = 2;

// A function-local static keeps one window for the whole process, while the runtimes that draw
// into it come and go. It stays null if opening fails, which the test asserts on first.
std::unique_ptr<engine::RenderWindow>& Surface() {
    static std::unique_ptr<engine::RenderWindow> s;
    return s;
}

// The weights add up to 1, so white gives 1 and the averages in Look stay on the same scale as the
// colour channels.
float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// LookAt first uses these fields as running sums and divides them by their pixel counts at the
// end.
struct Look {
    double frame = 0;   // mean brightness of the whole frame
    double toys = 0;    // mean brightness of the pixels the units cover
    double ground = 0;  // mean brightness of the rest
};

class NightScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Surface())
            Surface() = engine::RenderWindow::Open({.width = kWidth, .height = kHeight, .headless = true});
    }
    void TearDown() override {
        // The runtime goes first, while the settings store its battle ran with is still in place;
        // only then is the global pointer to the store cleared.
        runtime.reset();
        engine::Settings::Use(nullptr);
        // The options are static and outlive the fixture, so they are put back to their defaults
        // for whatever runs next.
        BattleScene::options() = BattleScene::Options{};
    }

    // Mission `mission` of side 0 under time of day `dayTime`, seen from the default camera when
    // the opening move has ended: the own army in the foreground, the field behind it.
    Look LookAt(int mission, int dayTime, const std::string& dumpName) {
        Look out;
        runtime.reset();
        store = engine::SettingsStore::InMemory();
        engine::Settings::Use(store.get());
        // The same seed before every battle gives the day and night runs the same random sequence,
        // so that they differ by the light and not by chance.
        engine::Random::InitState(5);
        runtime = std::make_unique<engine::Runtime>();
        // A fixed step makes the number of frames up to the capture independent of how fast the
        // machine draws.
        runtime->setFrameSeconds(kFrameSeconds);
        std::string error;
        EXPECT_TRUE(BattleStart::Register("", error)) << error;
        BattleChoice choice;
        choice.autoPlace = true;
        choice.mission = mission;
        EXPECT_TRUE(BattleStart::Choose(choice, error)) << error;
        engine::SceneManager::LoadScene(BattleScene::kName);
        engine::Camera* camera = engine::Camera::main();
        if (!GameController::instance || !camera) {
            ADD_FAILURE() << "no battle scene";
            return out;
        }
        LocationController* lc = GameController::instance->locationController;
        // With a single state in the list, the random choice two lines down can only land on the
        // wanted time of day.
        lc->dayTimeStates = {BattleScenery::DayTimes()[static_cast<std::size_t>(dayTime)]};
        lc->dayTimeStates[0].fogChance = 0.f;
        lc->SetRandomDayTimeState();
        // Fog would shift the brightness of the whole picture, so it is switched off here as well
        // as having its chance set to 0.
        engine::RenderSettings::setFog(false);
        // The camera is off while the opening move plays, as those frames are not measured. It
        // comes back on for one frame before the capture, which needs a freshly drawn picture.
        camera->setEnabled(false);
        while (engine::Time::timeAsDouble() < BattleScreen::kOpeningMoveSeconds + 0.2) runtime->RunFrames(1);
        camera->setEnabled(true);
        runtime->RunFrames(1);
        const FrameCapture with = Surface()->Capture();
        if (const char* dir = std::getenv("TOYFRONT_SCREEN_DUMP"))
            engine::ImageFile::WritePng(std::string(dir) + "/" + dumpName + ".png", with.width, with.height,
                                        with.rgba.data());
        std::vector<engine::GameObject*> hidden;
        // Hiding every active unit and drawing one more frame gives the bare field from the same
        // camera.
        for (Bot* bot : engine::Object::FindObjectsOfType<Bot>(false)) {
            bot->gameObject()->SetActive(false);
            hidden.push_back(bot->gameObject());
        }
        runtime->RunFrames(1);
        const FrameCapture without = Surface()->Capture();
        int toys = 0, ground = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const Color c = with.GetPixel(x, y), bare = without.GetPixel(x, y);
                const float l = Luma(c);
                out.frame += l;
                // A pixel counts as toy when hiding the units changes its three channels by more
                // than 0.1 in total. A grey going from 0.50 to 0.45 differs by 0.15 and counts;
                // smaller changes between the two frames stay with the ground.
                if (std::abs(c.r - bare.r) + std::abs(c.g - bare.g) + std::abs(c.b - bare.b) > 0.1f) {
                    out.toys += l;
                    ++toys;
                } else {
                    out.ground += l;
                    ++ground;
                }
            }
        out.frame /= kWidth * kHeight;
        // With no pixels of a kind the mean stays 0 instead of dividing by zero.
        if (toys > 0) out.toys /= toys;
        if (ground > 0) out.ground /= ground;
        // 480 by 270 is 129600 pixels, so more than 259 must belong to units; with fewer, the toy
        // average would mean little.
        EXPECT_GT(toys, kWidth * kHeight / 500) << "the army is in view";
        return out;
    }

    // Settings is given only a raw pointer, so the fixture owns the store. Declared before the
    // runtime, it is also destroyed after it.
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::Runtime> runtime;
};

TEST_F(NightScreenTest, NightIsFarDarkerThanDayWhileTheToysStayReadable) {
    ASSERT_TRUE(Surface()) << "no off-screen GL surface (SDL offscreen driver, EGL, Mesa); see the log";
    struct Place {
        const char* name;
        int mission;
    };
    // One mission for each of the three locations, so a location whose night is too bright is
    // named by the trace.
    for (const Place& p : {Place{"snow_ridge", 0}, Place{"backyard", 15}, Place{"living_room", 30}}) {
        SCOPED_TRACE(p.name);
        const Look day = LookAt(p.mission, kDay, std::string(p.name) + "_day");
        const Look night = LookAt(p.mission, kNight, std::string(p.name) + "_night");
        std::printf("%s: frame %.3f -> %.3f (%.0f%%), field %.3f -> %.3f, toys %.3f -> %.3f\n", p.name,
                    day.frame, night.frame, 100 * night.frame / day.frame, day.ground, night.ground, day.toys,
                    night.toys);
        EXPECT_LT(night.frame, 0.6 * day.frame) << "the night frame is measurably darker";
        EXPECT_LT(night.ground, 0.6 * day.ground) << "the field sinks into the night";
        // This compares contrast, not brightness: toys at 0.5 on a field of 0.4 by day give 1.25,
        // so the night ratio must exceed 1.5. Toys may therefore darken, as long as the field
        // darkens clearly more.
        EXPECT_GT(night.toys / night.ground, 1.2 * day.toys / day.ground)
            << "the toys stand out of the dark field more than by day";
    }
}

}  // namespace
