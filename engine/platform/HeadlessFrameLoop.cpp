/*
 * Steps the runtime until the frame count or a quit request, then writes the optional screenshot
 * and raises the quit hooks last. Screen, input and the step length are set up before the first
 * step, so they hold from the first frame on.
 */
#include "engine/platform/HeadlessFrameLoop.h"

#include <cstdint>

#include "engine/core/FixedStepPacer.h"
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
    // Written as a negated comparison so that NaN falls back to 20 ms too, as zero and negative
    // values do.
    if (!(frameSeconds > 0.f)) {
        Log::Warning("headless loop: frame time ", cfg.frameSeconds, " s is not positive; using 20 ms");
        frameSeconds = 0.02f;
    }
    rt.setFrameSeconds(frameSeconds);

    _framesRun = 0;
    FixedStepPacer pacer(frameSeconds, 5);
    std::uint32_t lcg = 12345u;
    while ((cfg.frames < 0 || _framesRun < cfg.frames) && !rt.quitRequested()) {
        if (cfg.varyFrameTimes) {
            lcg = lcg * 1664525u + 1013904223u;
            // The upper 24 bits give a fraction from 0 to just under 1; at one half the frame
            // takes 0.004 + 0.033 = 0.037 s.
            const double real = 0.004 + 0.066 * static_cast<double>(lcg >> 8) / static_cast<double>(1u << 24);
            // A time too short to complete a step is neither counted nor reported to the callback.
            if (pacer.Advance(rt, real) == 0) continue;
        } else {
            rt.Step(frameSeconds);
        }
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
