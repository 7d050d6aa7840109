#include "engine/platform/SdlFrameLoop.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/FixedStepPacer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/HeadlessFrameLoop.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEventPump_impl.h"
#include "engine/platform/SdlWindow.h"

namespace engine {

namespace {

// Steps a window frame may catch up after a stall (100 ms of game at the 20 ms step): beyond
// that the game slows down rather than leap.
constexpr int kMaxCatchUpSteps = 5;

SdlWindow::Options WindowOptions(const FrameLoopConfig& cfg) {
    SdlWindow::Options o;
    o.width = cfg.width;
    o.height = cfg.height;
    o.headless = cfg.headless;
    o.fullscreen = cfg.fullscreen && !cfg.headless;
    return o;
}

}  // namespace

int SdlFrameLoop::Run(Runtime& rt, const FrameLoopConfig& cfg) {
    _framesRun = 0;
    return cfg.headless ? RunHeadless(rt, cfg) : RunWindowed(rt, cfg);
}

int SdlFrameLoop::RunHeadless(Runtime& rt, const FrameLoopConfig& cfg) {
    HeadlessFrameLoop inner;
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(WindowOptions(cfg));
    bool drawing = false;
    if (!window) {
        Log::Warning("headless: no offscreen surface; frames run without drawing");
    } else if (_hooks.opened && !_hooks.opened(*window)) {
        Log::Warning("headless: the renderer did not start; frames run without drawing");
    } else {
        drawing = true;
        if (_hooks.screenshot) inner.setScreenshotWriter(_hooks.screenshot);
    }
    const int status = inner.Run(rt, cfg);
    _framesRun = inner.framesRun();
    if (drawing && _hooks.closing) _hooks.closing();
    return status;
}

int SdlFrameLoop::RunWindowed(Runtime& rt, const FrameLoopConfig& cfg) {
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(WindowOptions(cfg));
    if (!window) {
        Log::Error("window: cannot open a window (try --headless)");
        return 1;
    }
    if (_hooks.opened && !_hooks.opened(*window)) {
        Log::Error("window: the renderer did not start");
        return 1;
    }
    InputSystem& input = rt.GetSystem<InputSystem>();
    input.FeedDevicePresence(true, SDL_GetNumTouchDevices() > 0);
    SdlEventPump pump(rt, *window, _hooks);
    pump.keyDown = _control.keyDown;
    pump.UpdateScreen();

    int status = 0;
    int sleepSetting = 0;  // none applied yet
    // The game advances on the same fixed step as headless runs and the simulator; a frame draws
    // after the steps its real time asked for.
    FixedStepPacer pacer(cfg.frameSeconds, kMaxCatchUpSteps);
    rt.setFrameSeconds(pacer.stepSeconds());
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    // The first frame draws at once rather than a step later.
    double pending = pacer.stepSeconds();
    while ((cfg.frames < 0 || _framesRun < cfg.frames) && !rt.quitRequested()) {
        if (!pump.Pump()) break;
        // The desktop's screen saver stands in for a phone's screen dimming.
        const int sleep = Screen::sleepTimeout() == Screen::NeverSleep ? 1 : 2;
        if (sleep != sleepSetting) {
            if (sleep == 1)
                SDL_DisableScreenSaver();
            else
                SDL_EnableScreenSaver();
            sleepSetting = sleep;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        pending += static_cast<double>(now - last) / frequency;
        last = now;
        const int steps = _control.advance ? _control.advance(rt, pending) : pacer.Advance(rt, pending);
        pending = 0.0;
        if (steps == 0) {
            // Less than a step since the last one: nothing new to draw yet.
            SDL_Delay(static_cast<Uint32>(std::max(1.0, pacer.secondsToNextStep() * 1000.0)));
            continue;
        }
        ++_framesRun;
        const bool lastFrame = cfg.frames >= 0 && _framesRun >= cfg.frames;
        if (lastFrame && !cfg.screenshotPath.empty()) {
            if (!_hooks.screenshot) {
                Log::Error("window: no renderer to write the screenshot '", cfg.screenshotPath, "'");
                status = 1;
            } else if (!_hooks.screenshot(cfg.screenshotPath)) {
                Log::Error("window: the screenshot '", cfg.screenshotPath, "' was not written");
                status = 1;
            }
        }
        window->Swap();
        const int fps = Application::targetFrameRate();
        if (fps > 0) {
            const double target = 1.0 / fps;
            const double spent = (SDL_GetPerformanceCounter() - now) / frequency;
            if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }
    rt.NotifyApplicationQuit();
    if (_hooks.closing) _hooks.closing();
    return status;
}

}  // namespace engine
