/*
 * Opens an SDL window with an OpenGL context and owns both until the object is destroyed. Open
 * starts SDL video through StartVideo, then tries desktop GL 3.3 core and after it GLES 3.0,
 * setting the context attributes afresh for each try. The video driver is chosen by the first
 * successful Open and serves the later ones. The remaining methods ask SDL for the window's
 * current state on each call, so no size is cached that a resize could make stale.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

struct SdlWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The context goes before the window it was made for. Both checks matter, because a failed
    // Open destroys an Impl that is still empty.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }
};

namespace {
// SDL video and the GL library, once started, stay for the life of the process: opening the next
// window (a test, a fullscreen switch) is then cheap, and the GL driver is never unloaded under
// its own feet, which Mesa does not survive cleanly (state left in its globals).
bool StartVideo(bool headless, std::string& driver) {
    // Set only at the very end, so a failed start leaves them false and the next Open tries again
    // from the beginning.
    static bool started = false;
    static bool startedHeadless = false;
    if (started) {
        if (headless != startedHeadless)
            Log::Warning("Window: SDL video already runs on '", driver, "'; ",
                         headless ? "headless" : "windowed", " is served by it");
        return true;
    }
    // Named explicitly when headless: a fallback could pick a real display, or none, depending on
    // the machine. The variable is put back afterwards.
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv below may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL reads the variable during this call, so it has to be set before and may be put back
    // right after.
    const int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (headless) {
        if (previous)
            setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    if (initResult != 0) {
        Log::Error("Window: SDL video (", headless ? "offscreen driver" : "display",
                   ") failed: ", SDL_GetError(),
                   headless ? " (the offscreen driver needs libegl1, libegl-mesa0 and libgl1-mesa-dri)" : "");
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Log::Error("Window: no GL library: ", SDL_GetError());
        // Takes back the video start above, so SDL's subsystem count stays balanced when a later
        // Open retries.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    const char* name = SDL_GetCurrentVideoDriver();
    driver = name ? name : "";
    started = true;
    startedHeadless = headless;
    return true;
}
}  // namespace

SdlWindow::SdlWindow() : _impl(std::make_unique<Impl>()) {}
SdlWindow::~SdlWindow() = default;

void* SdlWindow::GetProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

namespace {
// Has to run before SDL_CreateWindow, which picks the window's pixel format from these attributes.
// The reset clears what the previous try or window left behind.
void SetContextAttributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own framebuffer: the window's needs neither depth nor samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& o) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->_headless = o.headless;
    // One tap is one touch: no mouse events made from touches, no touches made from the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Screen sleep follows Screen::sleepTimeout (the frame loop applies it), not SDL's default.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Static because StartVideo fills it only on the first successful start; later windows read
    // the name from here.
    static std::string driver;
    if (!StartVideo(o.headless, driver)) return nullptr;
    w->_driver = driver;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.headless) flags |= SDL_WINDOW_HIDDEN;
    if (o.resizable && !o.headless) flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen && !o.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // The window is created anew for each kind, as it is built for the profile set before it.
    // glesOnly skips the desktop try.
    for (bool es : {false, true}) {
        if (o.glesOnly && !es) continue;
        SetContextAttributes(es);
        SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           o.width, o.height, flags);
        if (!win) {
            Log::Warning("Window: creating a ", es ? "GLES 3.0" : "GL 3.3 core",
                         " window failed: ", SDL_GetError());
            continue;
        }
        SDL_GLContext ctx = SDL_GL_CreateContext(win);
        if (!ctx) {
            Log::Warning("Window: no ", es ? "GLES 3.0" : "GL 3.3 core", " context: ", SDL_GetError());
            // Not yet owned by Impl, so it has to be destroyed by hand before the next try.
            SDL_DestroyWindow(win);
            continue;
        }
        w->_impl->window = win;
        w->_impl->context = ctx;
        w->_contextKind = es ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
        break;
    }
    if (!w->_impl->context) {
        Log::Error("Window: no OpenGL 3.3 core or OpenGL ES 3.0 context on the '", w->_driver,
                   "' video driver");
        return nullptr;
    }
    // The context must be current before the swap interval is set, since the interval applies to
    // the current one.
    SDL_GL_MakeCurrent(w->_impl->window, w->_impl->context);
    // Without a display there is no refresh to wait for, so headless frames run as fast as they
    // can whatever o.vsync says.
    if (!o.headless)
        SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
    else
        SDL_GL_SetSwapInterval(0);
    Log::Info("Window: ", w->_driver, ", ", w->_contextKind, ", drawable ", w->drawableWidth(), " x ",
              w->drawableHeight());
    return w;
}

int SdlWindow::drawableWidth() const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(_impl->window, &dw, &dh);
    // Falls back to the window size when SDL reports no drawable size, which amounts to a scale of
    // 1 in that direction.
    return dw > 0 ? dw : windowWidth();
}

int SdlWindow::drawableHeight() const {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(_impl->window, &dw, &dh);
    return dh > 0 ? dh : windowHeight();
}

int SdlWindow::windowWidth() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_impl->window, &ww, &wh);
    return ww;
}

int SdlWindow::windowHeight() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_impl->window, &ww, &wh);
    return wh;
}

float SdlWindow::dpi() const {
    float d = 0;
    const int display = SDL_GetWindowDisplayIndex(_impl->window);
    // 96 stands in when the display is unknown, the query fails or the value is not positive; the
    // negated test catches NaN too.
    if (display < 0 || SDL_GetDisplayDPI(display, &d, nullptr, nullptr) != 0 || !(d > 0)) return 96.0f;
    return d;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(_impl->window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

bool SdlWindow::SetFullscreen(bool on) {
    if (_headless) return false;
    // Desktop fullscreen keeps the display's own mode and stretches the window over it, so the
    // drawable size changes and Screen needs an update afterwards.
    if (SDL_SetWindowFullscreen(_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: fullscreen ", on ? "on" : "off", " refused: ", SDL_GetError());
        return false;
    }
    return true;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(_impl->window);
}

unsigned int SdlWindow::id() const {
    return SDL_GetWindowID(_impl->window);
}

}  // namespace engine
