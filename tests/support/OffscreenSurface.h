#pragma once
// The off-screen GL surface (SDL's offscreen driver over EGL and Mesa) that a screen-test suite
// draws its cases into: opened once in SetUpTestSuite, closed in TearDownTestSuite.
#include <memory>

#include "engine/render/window/RenderWindow.h"

namespace toyfront::test {

class OffscreenSurface {
public:
    static constexpr const char* kMissing =
        "no off-screen GL surface: SDL's offscreen video driver needs libegl1, libegl-mesa0 and "
        "libgl1-mesa-dri";

    static void Open(int width, int height) {
        if (!Slot())
            Slot() = engine::RenderWindow::Open({.width = width, .height = height, .headless = true});
    }
    static void Close() { Slot().reset(); }
    // Null when no surface could be opened (the log says why).
    static engine::RenderWindow* Get() { return Slot().get(); }

private:
    static std::unique_ptr<engine::RenderWindow>& Slot() {
        static std::unique_ptr<engine::RenderWindow> s;
        return s;
    }
};

}  // namespace toyfront::test
