// The SDL window back-end on the offscreen driver: how SDL events become engine input and hooks,
// and the headless frame loop with the renderer on it. Like the screen tests, these fail (not
// skip) when the offscreen driver is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventPump_impl.h"
#include "engine/platform/SdlFrameLoop.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/window/RenderWindow.h"

namespace engine {
namespace {

// Keeps the pause values in order of arrival, so a repeated call shows up as well as a missing
// one.
struct HookRecorder : Behaviour {
    std::vector<bool> pauses;
    int quits = 0;
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationQuit() override { ++quits; }
};

// The window is shared by the whole suite, while each test gets its own Runtime and pump. Events
// go through the pump's Handle, one frame applies them, and the tests then read the result from
// Input, Screen or the recorder.
class SdlPumpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // If opening gives null, nothing fails here; the assertion in SetUp reports it for each
        // test.
        if (!window()) window() = SdlWindow::Open({.width = 320, .height = 240, .headless = true});
    }
    static void TearDownTestSuite() { window().reset(); }
    static std::unique_ptr<SdlWindow>& window() {
        static std::unique_ptr<SdlWindow> w;
        return w;
    }
    void SetUp() override {
        ASSERT_TRUE(window())
            << "no SDL offscreen surface: the offscreen driver needs libegl1, libegl-mesa0 and "
               "libgl1-mesa-dri (see the log above)";
        rt = std::make_unique<Runtime>();
        // The pump has to see later changes to hooks: the resize test assigns hooks.resized after
        // this line and expects it to be called.
        pump = std::make_unique<SdlEventPump>(*rt, *window(), hooks);
        recorder = GameObject::Create("Recorder")->AddComponent<HookRecorder>();
        // SDL's queue is shared by the process. Emptying it removes events left from opening the
        // window or from an earlier test, which Pump would otherwise take in.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The pump was built on the Runtime, so it goes first. GoogleTest also runs TearDown after
        // a failed SetUp, when both pointers may be null and reset does nothing.
        pump.reset();
        rt.reset();
    }
    SDL_Event WindowEvent(Uint8 kind) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The id must be that of the open window, since the pump ignores events for other windows.
        e.window.windowID = window()->id();
        e.window.event = kind;
        return e;
    }
    // Events are handled, then a frame applies them to the input model.
    void Deliver(std::initializer_list<SDL_Event> events) {
        // All events of one call are handled before the single frame, so they land in the same
        // frame.
        for (const SDL_Event& e : events) pump->Handle(e);
        rt->RunFrames(1);
    }

    SdlFrameLoop::GraphicsHooks hooks;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<SdlEventPump> pump;
    HookRecorder* recorder = nullptr;
};

SDL_Event Motion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

SDL_Event Button(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from the top left, not as pixels. The
// default device differs from SDL_MOUSE_TOUCHID, so the finger counts as a real touch.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// SDL counts y from the top and the engine from the bottom, so in a window 240 high y = 20 becomes
// 220 and y = 230 becomes 10, while x is unchanged.
TEST_F(SdlPumpTest, ThePointerComesInDrawablePixelsFromTheBottomLeft) {
    Deliver({Motion(10, 20)});
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 220, 0));
    Deliver({Button(true, 300, 230)});
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 10, 0));
    EXPECT_EQ(pump->ToPixels(0, 0), Vector2(0, 240));
}

TEST_F(SdlPumpTest, EachPhysicalTouchCountsOnce) {
    // SDL's copies (a mouse made from a touch, a touch made from the mouse) are dropped.
    Deliver(
        {Button(true, 5, 5, SDL_TOUCH_MOUSEID), Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);

    rt->GetSystem<InputSystem>().setSimulateMouseWithTouches(false);
    Deliver({Finger(SDL_FINGERDOWN, 1234, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 99, 0.1f, 0.9f)});
    ASSERT_EQ(Input::touchCount(), 2);
    // Engine finger numbers follow the order of arrival, not the SDL ids: 1234 becomes 0 and 99
    // becomes 1. The position (0.5, 0.25) maps to 0.5 * 320 = 160 and 240 - 0.25 * 240 = 180.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(160, 180));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // The first finger lifts; a new one takes the free number.
    Deliver({Finger(SDL_FINGERUP, 1234, 0.5f, 0.25f)});
    Deliver({Finger(SDL_FINGERDOWN, 555, 0.2f, 0.2f)});
    bool zeroIsNew = false;
    // Searches by number so as not to assume an order in touches(). Finger 555 at (0.2, 0.2)
    // should be at (64, 240 - 48 = 192) under the freed number 0.
    for (const Touch& t : rt->GetSystem<InputSystem>().touches())
        if (t.fingerId == 0) zeroIsNew = t.position == Vector2(64, 192);
    EXPECT_TRUE(zeroIsNew);
    // Motion of a finger that is not down is not a touch.
    Deliver({Finger(SDL_FINGERMOTION, 4321, 0.3f, 0.3f)});
    // Still two: fingers 99 and 555.
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(SdlPumpTest, KeysMapToTheEngineKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode engine;
    } cases[] = {{SDLK_a, KeyCode::A},
                 {SDLK_7, KeyCode::Alpha7},
                 {SDLK_F5, KeyCode::F5},
                 {SDLK_LEFT, KeyCode::LeftArrow},
                 {SDLK_KP_ENTER, KeyCode::KeypadEnter},
                 {SDLK_AC_BACK, KeyCode::Escape},
                 {SDLK_RETURN, KeyCode::Return},
                 {SDLK_LSHIFT, KeyCode::LeftShift},
                 {SDLK_CAPSLOCK, KeyCode::None}};
    // SDLK_AC_BACK, the back button on Android, shares Escape, and a key without an engine code
    // gives None instead of failing.
    for (const auto& c : cases) EXPECT_EQ(SdlEventPump::MapKey(c.sdl), c.engine) << c.sdl;
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Only the key symbol is filled in, so the mapping must work from it and not from the
    // scancode.
    e.key.keysym.sym = SDLK_w;
    Deliver({e});
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
}

// Losing focus and entering the background both mean a pause, yet together they must raise the
// hook once. Regaining focus alone ends it, with no matching foreground event.
TEST_F(SdlPumpTest, FocusAndBackgroundRaiseThePauseHooksOnce) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_d;
    Deliver({key});
    // Makes sure the key is held first; otherwise its absence after the focus loss would prove
    // nothing.
    ASSERT_TRUE(Input::GetKey(KeyCode::D));
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    Deliver({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), background});
    EXPECT_EQ(recorder->pauses, std::vector<bool>{true});
    EXPECT_FALSE(Input::GetKey(KeyCode::D));  // its release is never seen once focus is gone
    Deliver({WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
    // Another window's events are not ours.
    SDL_Event other = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    other.window.windowID = window()->id() + 100;
    Deliver({other});
    EXPECT_EQ(recorder->pauses.size(), 2u);
}

TEST_F(SdlPumpTest, ClosingTheWindowStopsThePump) {
    // An open window lets the pump go on, so the false below comes from the quit event and not
    // from an earlier state.
    EXPECT_TRUE(pump->Pump());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(pump->Pump());
    EXPECT_TRUE(pump->closed());
}

TEST_F(SdlPumpTest, ResizingUpdatesTheScreen) {
    int resized = 0;
    hooks.resized = [&](SdlWindow&) { ++resized; };
    // Puts in wrong metrics first, so 320 x 240 can only come from handling the event. The event
    // itself carries no size, which means the pump has to ask the window.
    Screen::SetMetrics(1, 1, 96, false);
    Deliver({WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)});
    EXPECT_EQ(Screen::width(), 320);
    EXPECT_EQ(Screen::height(), 240);
    EXPECT_EQ(resized, 1);
}

TEST(SdlFrameLoop, HeadlessRunsRenderFixedFramesAndWriteTheScreenshot) {
    Runtime rt;
    auto* recorder = GameObject::Create("Recorder")->AddComponent<HookRecorder>();
    GameObject* cam = GameObject::Create("Camera");
    cam->setTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    // A solid clear with nothing else in the scene makes the first pixel enough to check the whole
    // path to the PNG.
    camera->setClearFlags(CameraClearFlags::SolidColor);
    camera->setBackgroundColor(Color(1, 0.5f, 0));
    SdlFrameLoop loop;
    loop.setGraphicsHooks(RenderWindow::LoopHooks());
    FrameLoopConfig cfg;
    cfg.headless = true;
    cfg.frames = 3;
    cfg.width = 200;
    cfg.height = 100;
    cfg.screenshotPath = ::testing::TempDir() + "loop.png";
    ASSERT_EQ(loop.Run(rt, cfg), 0);
    EXPECT_EQ(loop.framesRun(), 3);
    // The quit hook runs during Run, and exactly once.
    EXPECT_EQ(recorder->quits, 1);
    ImageFile::Image img;
    std::string error;
    ASSERT_TRUE(ImageFile::ReadPng(cfg.screenshotPath, img, error)) << error;
    EXPECT_EQ(img.width, 200);
    EXPECT_EQ(img.height, 100);
    EXPECT_EQ(img.rgba[0], 255);
    // Green is 0.5 * 255 = 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(img.rgba[1], 128, 1);
    std::remove(cfg.screenshotPath.c_str());
}

TEST(SdlFrameLoop, WithoutARendererTheFramesStillRunButTheScreenshotFails) {
    Runtime rt;
    SdlFrameLoop loop;
    SdlFrameLoop::GraphicsHooks hooks;
    // Returning false tells the loop that no renderer came up. Both frames must still run, but the
    // result is 1 because the requested screenshot can't be made.
    hooks.opened = [](SdlWindow&) { return false; };
    loop.setGraphicsHooks(hooks);
    FrameLoopConfig cfg;
    cfg.headless = true;
    cfg.frames = 2;
    cfg.screenshotPath = ::testing::TempDir() + "never.png";
    EXPECT_EQ(loop.Run(rt, cfg), 1);
    EXPECT_EQ(loop.framesRun(), 2);
    // Mode "rb" does not create a file, so null here shows that none was written.
    EXPECT_EQ(std::fopen(cfg.screenshotPath.c_str(), "rb"), nullptr);
}

}  // namespace
}  // namespace engine
