#pragma once
// A window with an OpenGL context through SDL2, or, headless, an SDL "offscreen" surface (EGL,
// no display needed) with the same kind of context, so frames really render in tests and on CI.
// Asks for OpenGL 3.3 core and falls back to OpenGL ES 3.0. The context is current on the calling
// thread from Open until the window is destroyed. SDL types stay inside the .cpp.
//
// Sizes: drawable = pixels of the GL framebuffer (the viewport); window = SDL's window units,
// which the pointer events use. They differ on high-DPI screens.
#include <memory>
#include <string>

namespace engine {

class SdlWindow {
public:
    struct Options {
        int width = 1280;  // window units (pixels unless the screen is high-DPI)
        int height = 720;
        bool headless = false;
        bool fullscreen = false;
        bool resizable = true;
        bool vsync = true;
        // OpenGL ES 3.0 only (what phones have), without trying desktop GL first: lets desktop
        // tests check that the renderer keeps to what ES offers.
        bool glesOnly = false;
        std::string title = "Toyfront";
    };

    // Null, with the reason in the log (no display, no offscreen driver, no GL context).
    static std::unique_ptr<SdlWindow> Open(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // GL entry points of the current context (for the renderer's loader).
    static void* GetProcAddress(const char* name);

    bool headless() const { return _headless; }
    // "x11", "wayland", "offscreen", ...
    const std::string& videoDriver() const { return _driver; }
    // "OpenGL 3.3 core" or "OpenGL ES 3.0": what was asked for and granted.
    const std::string& contextKind() const { return _contextKind; }

    int drawableWidth() const;
    int drawableHeight() const;
    int windowWidth() const;
    int windowHeight() const;
    // Dots per inch of the display the window is on; 96 when SDL cannot tell.
    float dpi() const;

    bool fullscreen() const;
    // Desktop-resolution fullscreen (no mode switch); false when SDL refuses.
    bool SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

    void Swap();

    // SDL's window id (to match window events) without exposing SDL_Window.
    unsigned int id() const;

private:
    struct Impl;
    SdlWindow();
    std::unique_ptr<Impl> _impl;
    bool _headless = false;
    std::string _driver;
    std::string _contextKind;
};

}  // namespace engine
