#pragma once
// The frame loop of a windowed run, kept apart so a window back-end replaces only its .cpp.
#include <memory>

#include "engine/platform/FrameLoop.h"

namespace toyfront {

// A loop that opens a window, or null after saying on stderr why there is none.
std::unique_ptr<engine::FrameLoop> CreateWindowFrameLoop();

}  // namespace toyfront
