#pragma once
// The frame loop of a real window (SDL2): real-time frames, SDL events fed into the input model
// (mouse, wheel, keys, text, multi-finger touch), Screen kept at the drawable size, fullscreen on
// F11 and Alt+Enter, focus loss and going to the background raising the pause hooks, closing the
// window raising the quit hooks.
//
// Headless (cfg.headless) it opens an SDL offscreen surface instead and runs the deterministic
// HeadlessFrameLoop on it, so frames really render with a fixed frame time and no display. If the
// offscreen surface cannot be made, the frames still run, without drawing, and a screenshot
// request fails with a clear error.
//
// The loop knows nothing about the renderer: the graphics hooks bring it up on the window's
// context (the app installs them; see engine/render/window/RenderWindow.h).
#include <functional>
#include <string>

#include "engine/platform/FrameLoop.h"

namespace engine {

class SdlWindow;

class SdlFrameLoop : public FrameLoop {
public:
    struct GraphicsHooks {
        // The window and its context exist; false stops the run (status 1).
        std::function<bool(SdlWindow&)> opened;
        // The drawable size changed (resize, fullscreen, moving to another display).
        std::function<void(SdlWindow&)> resized;
        // Writes the frame just rendered to a PNG (called before the buffer swap); false on failure.
        std::function<bool(const std::string& path)> screenshot;
        // The context is about to go.
        std::function<void()> closing;
    };

    void setGraphicsHooks(GraphicsHooks hooks) { _hooks = std::move(hooks); }

    // A tool that paces the game itself (a replay viewer: its own speed, pausing, seeking by
    // fighting again from the start) replaces the window's fixed-step pacing. Both are called
    // between frames, never inside one.
    struct StepControl {
        // Runs the frames due for realSeconds of wall-clock time (drawing only the last) and
        // returns how many ran; 0 keeps the picture as it is.
        std::function<int(Runtime& rt, double realSeconds)> advance;
        // A key went down (no repeats): the KeyCode, as an int.
        std::function<void(int keyCode)> keyDown;
    };
    void setStepControl(StepControl control) { _control = std::move(control); }
    int Run(Runtime& rt, const FrameLoopConfig& cfg) override;
    int framesRun() const { return _framesRun; }

private:
    int RunHeadless(Runtime& rt, const FrameLoopConfig& cfg);
    int RunWindowed(Runtime& rt, const FrameLoopConfig& cfg);
    GraphicsHooks _hooks;
    StepControl _control;
    int _framesRun = 0;
};

}  // namespace engine
