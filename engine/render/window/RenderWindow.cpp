/*
 * Ties one window to one graphics device and controls how long both live. Open creates the window
 * and passes it to Attach, which builds the device and publishes the drawable size; LoopHooks runs
 * the same Attach on the loop's window. _window is set either way, while _owned is filled only by
 * Open, so destroying an attached renderer leaves the window open.
 */
#include "engine/render/window/RenderWindow.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/ImageFile.h"

namespace engine {

std::unique_ptr<RenderWindow> RenderWindow::Attach(SdlWindow& window) {
    std::unique_ptr<RenderWindow> rw(new RenderWindow());
    rw->_window = &window;
    rw->_device = GraphicsDevice::Create(&SdlWindow::GetProcAddress);
    if (!rw->_device) return nullptr;
    rw->UpdateScreen();
    return rw;
}

std::unique_ptr<RenderWindow> RenderWindow::Open(const SdlWindow::Options& options) {
    std::unique_ptr<SdlWindow> window = SdlWindow::Open(options);
    if (!window) return nullptr;
    std::unique_ptr<RenderWindow> rw = Attach(*window);
    if (!rw) return nullptr;
    // Moving the unique_ptr leaves the SdlWindow at the same address, so the _window pointer set
    // in Attach stays valid.
    rw->_owned = std::move(window);
    return rw;
}

RenderWindow::~RenderWindow() {
    // The device frees GPU objects, so it goes while the context still exists.
    _device.reset();
    _owned.reset();
}

void RenderWindow::UpdateScreen() {
    Screen::SetMetrics(_window->drawableWidth(), _window->drawableHeight(), _window->dpi(),
                       _window->fullscreen());
}

FrameCapture RenderWindow::Capture() const {
    return _device->Capture();
}

bool RenderWindow::WriteScreenshot(const std::string& path) const {
    const FrameCapture frame = Capture();
    if (frame.empty()) {
        Log::Error("Screenshot ", path, ": no frame has been rendered");
        return false;
    }
    if (!ImageFile::WritePng(path, frame.width, frame.height, frame.rgba.data())) return false;
    Log::Info("Screenshot ", path, ": ", frame.width, " x ", frame.height);
    return true;
}

SdlFrameLoop::GraphicsHooks RenderWindow::LoopHooks() {
    // The hooks share this one slot, which is empty until opened succeeds and again after closing,
    // so resized and screenshot test it first.
    auto holder = std::make_shared<std::unique_ptr<RenderWindow>>();
    SdlFrameLoop::GraphicsHooks hooks;
    hooks.opened = [holder](SdlWindow& w) {
        *holder = Attach(w);
        return *holder != nullptr;
    };
    hooks.resized = [holder](SdlWindow&) {
        if (*holder) (*holder)->UpdateScreen();
    };
    hooks.screenshot = [holder](const std::string& path) {
        return *holder && (*holder)->WriteScreenshot(path);
    };
    hooks.closing = [holder] { holder->reset(); };
    return hooks;
}

}  // namespace engine
