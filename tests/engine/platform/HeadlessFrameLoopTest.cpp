// The headless loop: how many frames it runs, at which frame time, that quit ends it early and
// that the quit hooks run exactly once at the end; the screenshot hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessFrameLoop.h"
#include "engine/platform/Screen.h"

using namespace engine;

namespace {

struct Counter : Behaviour {
    int updates = 0;
    int quitHooks = 0;
    // Compared with the count after it has been raised, so 5 quits during the fifth Update. The
    // default of -1 never matches, because the count starts at 1.
    int quitAtUpdate = -1;  // calls Application::Quit in that Update
    void Update() override {
        if (++updates == quitAtUpdate) Application::Quit();
    }
    void OnApplicationQuit() override { ++quitHooks; }
};

}  // namespace

class HeadlessFrameLoopTest : public ::testing::Test {
public:
    HeadlessFrameLoopTest() {
        // The counter belongs to rt, which exists by now because members are built before the
        // constructor body runs.
        counter = GameObject::Create("counter")->AddComponent<Counter>();
        // Counts the runtime's own quitting event, separately from the OnApplicationQuit hook that
        // Counter counts.
        rt.applicationQuitting += [this] { ++quitEvents; };
    }
    Runtime rt;
    Counter* counter = nullptr;
    int quitEvents = 0;
    HeadlessFrameLoop loop;
};

TEST_F(HeadlessFrameLoopTest, RunsTheFramesAskedForAtTheFixedFrameTime) {
    struct Row {
        int frames;
        float frameSeconds;
        const char* why;
    } rows[] = {
        {120, 1.f / 60, "two seconds at 60 Hz"},
        {1, 1.f / 60, "the default of a headless app run"},
        {0, 1.f / 60, "no frame at all, hooks still run"},
        {10, 0.05f, "another frame time"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Must come before the counter is created, so that the object lands in this runtime and
        // not in the fixture's rt. The loop object is shared by the rows, so framesRun has to
        // start again with each Run.
        Runtime fresh;
        Counter* c = GameObject::Create("c")->AddComponent<Counter>();
        FrameLoopConfig cfg;
        cfg.headless = true;
        cfg.frames = r.frames;
        cfg.frameSeconds = r.frameSeconds;
        EXPECT_EQ(loop.Run(fresh, cfg), 0);
        EXPECT_EQ(loop.framesRun(), r.frames);
        EXPECT_EQ(c->updates, r.frames);
        EXPECT_EQ(Time::frameCount(), r.frames);
        // The expected time is frames times frame time, for example 10 * 0.05 = 0.5 s. The product
        // is taken in double from the same float the loop receives.
        EXPECT_NEAR(Time::unscaledTimeAsDouble(), r.frames * static_cast<double>(r.frameSeconds), 1e-6);
        EXPECT_EQ(c->quitHooks, 1);
    }
}

TEST_F(HeadlessFrameLoopTest, QuitEndsTheRunAfterThatFrameAndHooksRunOnce) {
    // The quit comes in the middle of frame 5. That frame is still finished and counted, so
    // framesRun is 5 and not 4, and the other 95 frames are dropped.
    counter->quitAtUpdate = 5;
    FrameLoopConfig cfg;
    cfg.frames = 100;
    EXPECT_EQ(loop.Run(rt, cfg), 0);
    EXPECT_EQ(loop.framesRun(), 5);
    EXPECT_EQ(counter->updates, 5);
    EXPECT_EQ(counter->quitHooks, 1);
    EXPECT_EQ(quitEvents, 1);
}

TEST_F(HeadlessFrameLoopTest, WithoutAFrameCountOnlyQuitEndsIt) {
    counter->quitAtUpdate = 300;
    FrameLoopConfig cfg;
    // A negative count means no limit, unlike 0, which runs no frame. Without the quit at update
    // 300 this run would not end.
    cfg.frames = -1;
    EXPECT_EQ(loop.Run(rt, cfg), 0);
    EXPECT_EQ(loop.framesRun(), 300);
    EXPECT_EQ(quitEvents, 1);
}

TEST_F(HeadlessFrameLoopTest, ScreenComesFromTheConfigAndInputIsReadyBeforeTheFirstFrame) {
    FrameLoopConfig cfg;
    cfg.frames = 2;
    cfg.width = 640;
    cfg.height = 360;
    cfg.fullscreen = true;
    std::vector<bool> spaceDown;
    // Called after each frame with the number of frames run so far. The key is fed in the first
    // call, yet GetKeyDown right after it is still false: the press becomes visible with the next
    // frame, so the second call sees true.
    loop.setFrameCallback([&](int framesRun) {
        if (framesRun == 1) Input::FeedKey(KeyCode::Space, true);  // between frames 1 and 2
        spaceDown.push_back(Input::GetKeyDown(KeyCode::Space));
    });
    EXPECT_EQ(loop.Run(rt, cfg), 0);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_EQ(Screen::height(), 360);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::dpi(), HeadlessFrameLoop::kDpi);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 640, 360));
    EXPECT_NE(rt.FindSystem<InputSystem>(), nullptr);
    EXPECT_FALSE(Input::mousePresent()) << "no pointer device headless";
    EXPECT_EQ(spaceDown, (std::vector<bool>{false, true}));
}

TEST_F(HeadlessFrameLoopTest, BadFrameTimeFallsBackToTheFixedStep) {
    FrameLoopConfig cfg;
    cfg.frames = 6;
    cfg.frameSeconds = -1.f;
    EXPECT_EQ(loop.Run(rt, cfg), 0);
    // The negative frame time is replaced by 0.02 s, so six frames add up to 0.12 s.
    EXPECT_NEAR(Time::unscaledTime(), 6 * 0.02f, 1e-5f) << "six frames of the game's 20 ms step";
}

TEST_F(HeadlessFrameLoopTest, ScreenshotNeedsAWriter) {
    FrameLoopConfig cfg;
    cfg.frames = 3;
    cfg.screenshotPath = "out.png";
    // All three frames run even so; the missing writer shows only in the exit code of 1.
    EXPECT_EQ(loop.Run(rt, cfg), 1) << "asked for a picture nobody can draw";
    EXPECT_EQ(counter->quitHooks, 1) << "the hooks still run";

    std::vector<std::pair<std::string, int>> writes;
    HeadlessFrameLoop drawing;
    drawing.setScreenshotWriter([&](const std::string& path) {
        // Storing the frame count with the path shows when the picture was taken: 3 means after
        // the last of the three frames.
        writes.emplace_back(path, static_cast<int>(Time::frameCount()));
        return true;
    });
    // A new runtime starts the frame count at 0 again, so the writer sees 3 and not a total that
    // includes the run above.
    Runtime fresh;
    EXPECT_EQ(drawing.Run(fresh, cfg), 0);
    EXPECT_EQ(writes, (std::vector<std::pair<std::string, int>>{{"out.png", 3}}))
        << "once, after the last frame";

    HeadlessFrameLoop failing;
    // A writer that reports failure gives the same exit code as having no writer at all.
    failing.setScreenshotWriter([](const std::string&) { return false; });
    Runtime third;
    EXPECT_EQ(failing.Run(third, cfg), 1);
}
