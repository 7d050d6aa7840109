#include "app/WindowLoopFactory.h"

#include <cstdio>

namespace toyfront {

std::unique_ptr<engine::FrameLoop> CreateWindowFrameLoop() {
    std::fputs("toyfront: no window back-end is built in; use --headless\n", stderr);
    return nullptr;
}

}  // namespace toyfront
