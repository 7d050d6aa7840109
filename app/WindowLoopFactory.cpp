#include "app/WindowLoopFactory.h"

#include "engine/platform/SdlFrameLoop.h"
#include "engine/render/window/RenderWindow.h"

namespace toyfront {

// The SDL loop with the renderer brought up on its window (or, headless, on an off-screen surface).
std::unique_ptr<engine::FrameLoop> CreateWindowFrameLoop() {
    auto loop = std::make_unique<engine::SdlFrameLoop>();
    loop->setGraphicsHooks(engine::RenderWindow::LoopHooks());
    return loop;
}

}  // namespace toyfront
