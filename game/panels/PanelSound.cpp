/*
 * Forwards a sound request to the installed player function, or logs it without one.
 */
#include "game/panels/PanelSound.h"

#include "engine/core/Log.h"

namespace toyfront {

void PanelSound::Play(const std::string& res) {
    // Calling a copy keeps the function alive even if it replaces player meanwhile.
    if (auto play = player) {
        play(res);
        return;
    }
    engine::Log::Debug("PanelSound: no sound manager for ", res);
}

}  // namespace toyfront
