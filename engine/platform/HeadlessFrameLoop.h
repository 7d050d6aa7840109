#pragma once
// Runs frames without a window at a fixed frame time, so a seeded run is exactly reproducible:
// sets Screen from the config, steps cfg.frames frames of cfg.frameSeconds (or until
// Runtime::RequestQuit; with frames = -1 only quit ends it), then raises
// Runtime::NotifyApplicationQuit once. No input arrives except what the game or a test feeds.
//
// A screenshot needs something that can draw: give one with setScreenshotWriter (the renderer's
// off-screen surface). Asked for a screenshot without a writer, or when writing fails, Run
// reports the error and returns 1 after the frames have run.
#include <functional>
#include <string>

#include "engine/platform/FrameLoop.h"

namespace engine {

class HeadlessFrameLoop : public FrameLoop {
public:
    // Writes the last frame to the path; false (after logging why) when it could not.
    using ScreenshotWriter = std::function<bool(const std::string& path)>;
    // Called after every frame with the number of frames run so far (tests, progress).
    using FrameCallback = std::function<void(int framesRun)>;

    int Run(Runtime& rt, const FrameLoopConfig& cfg) override;

    void setScreenshotWriter(ScreenshotWriter writer) { _screenshotWriter = std::move(writer); }
    void setFrameCallback(FrameCallback callback) { _frameCallback = std::move(callback); }
    int framesRun() const { return _framesRun; }

    // Screen dpi a headless run reports.
    static constexpr float kDpi = 96.f;

private:
    ScreenshotWriter _screenshotWriter;
    FrameCallback _frameCallback;
    int _framesRun = 0;
};

}  // namespace engine
