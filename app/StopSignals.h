#pragma once
// SIGTERM and SIGINT end the game the way closing its window does: the frame loop stops after the
// frame, the quit hooks run and the settings are saved. The handler only sets a flag; this
// system, driven by the runtime, turns it into Application::Quit at the end of the frame.
#include "engine/core/EngineSystem.h"

namespace toyfront {

class StopSignals final : public engine::EngineSystem {
public:
    // Installs the handlers (a second signal of a kind ends the process at once, for a game that
    // no longer answers) and keeps SDL from installing its own.
    static void Install();
    // Whether a stop signal has arrived.
    static bool received();

    void OnFrameEnd() override;
};

}  // namespace toyfront
