#include "engine/platform/HeadlessFrameLoop.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"

namespace engine {

int HeadlessFrameLoop::Run(Runtime& rt, const FrameLoopConfig& cfg) {
    Screen::SetMetrics(cfg.width, cfg.height, kDpi, cfg.fullscreen);
    // Systems are created on first use; creating input here, before any frame, keeps it from
    // being created in the middle of another system's hook.
    InputSystem& input = rt.GetSystem<InputSystem>();
    input.FeedDevicePresence(false, false);

    float frameSeconds = cfg.frameSeconds;
    if (!(frameSeconds > 0.f)) {
        Log::Warning("headless loop: frame time ", cfg.frameSeconds, " s is not positive; using 20 ms");
        frameSeconds = 0.02f;
    }
    rt.setFrameSeconds(frameSeconds);

    _framesRun = 0;
    while ((cfg.frames < 0 || _framesRun < cfg.frames) && !rt.quitRequested()) {
        rt.Step(frameSeconds);
        ++_framesRun;
        if (_frameCallback) _frameCallback(_framesRun);
    }

    int status = 0;
    if (!cfg.screenshotPath.empty()) {
        if (!_screenshotWriter) {
            Log::Error("headless loop: no renderer is built in to write the screenshot '", cfg.screenshotPath,
                       "'");
            status = 1;
        } else if (!_screenshotWriter(cfg.screenshotPath)) {
            Log::Error("headless loop: the screenshot '", cfg.screenshotPath, "' was not written");
            status = 1;
        }
    }
    rt.NotifyApplicationQuit();
    return status;
}

}  // namespace engine
