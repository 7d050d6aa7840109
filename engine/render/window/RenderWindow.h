#pragma once
// The renderer on a window's GL context: opens an SdlWindow (or an off-screen surface) and
// brings up the GraphicsDevice on it, keeps Screen at the drawable size, and reads frames back
// for screenshots and screen tests. Also supplies the SdlFrameLoop hooks that do the same for the
// loop's own window, which is how the game starts its renderer.
//
//   auto surface = engine::RenderWindow::Open({.width = 320, .height = 240, .headless = true});
//   if (!surface) FAIL() << "no offscreen GL";     // the reason is in the log
//   rt.RunFrames(1);
//   engine::FrameCapture frame = surface->Capture();
#include <memory>
#include <string>

#include "engine/platform/SdlFrameLoop.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/GraphicsDevice.h"

namespace engine {

class RenderWindow {
public:
    // Null, with the reason in the log, when there is no window or GL context.
    static std::unique_ptr<RenderWindow> Open(const SdlWindow::Options& options);
    // The renderer on a window someone else owns (the frame loop's); the window must outlive it.
    static std::unique_ptr<RenderWindow> Attach(SdlWindow& window);
    ~RenderWindow();

    SdlWindow& window() { return *_window; }
    GraphicsDevice& device() { return *_device; }
    // After a resize: Screen takes the new drawable size.
    void UpdateScreen();

    // The last rendered frame (top row first) and the same written as PNG.
    FrameCapture Capture() const;
    bool WriteScreenshot(const std::string& path) const;

    // Hooks that start the renderer when the loop opens its window and stop it before it closes.
    static SdlFrameLoop::GraphicsHooks LoopHooks();

private:
    RenderWindow() = default;
    std::unique_ptr<SdlWindow> _owned;
    SdlWindow* _window = nullptr;
    std::unique_ptr<GraphicsDevice> _device;
};

}  // namespace engine
