/*
 * Forwards the static volume and pause calls to the current runtime's AudioSystem, which holds the
 * values; without a runtime, reads give volume 1 and unpaused, and writes are dropped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Setters pass their name so a missing runtime is logged; getters pass null and fall back quietly.
AudioSystem* System(const char* what) {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) {
        if (what) Log::Warning("AudioListener::", what, " without a runtime; ignored");
        return nullptr;
    }
    return &rt->GetSystem<AudioSystem>();
}
}  // namespace

float AudioListener::volume() {
    AudioSystem* s = System(nullptr);
    return s ? s->listenerVolume() : 1.f;
}

void AudioListener::setVolume(float volume) {
    if (AudioSystem* s = System("setVolume")) s->setListenerVolume(volume);
}

bool AudioListener::pause() {
    AudioSystem* s = System(nullptr);
    return s && s->listenerPaused();
}

void AudioListener::setPause(bool paused) {
    if (AudioSystem* s = System("setPause")) s->setListenerPaused(paused);
}

}  // namespace engine
