#pragma once
// The ear of the scene. Its volume and pause are global, as the game expects: AudioListener::
// setVolume(0) silences everything and setPause(true) holds every sound where it is. They belong
// to the current runtime's AudioSystem, so each runtime (each test) starts at volume 1, unpaused.
// The component itself carries no state; put it on the main camera for the game's sake.
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // Master volume in [0, 1]. Without a runtime: 1, and setting it logs a warning.
    static float volume();
    static void setVolume(float volume);
    static bool pause();
    static void setPause(bool paused);
};

}  // namespace engine
