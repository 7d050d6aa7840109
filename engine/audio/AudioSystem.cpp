/*
 * Decides who drives the mixer. With no device open, OnFrameEnd converts frame time into output
 * frames and renders them on the calling thread; with one open, SDL's callback renders instead and
 * OnFrameEnd only collects finished voices. The two must not render at once, so both OnFrameEnd
 * and Render check _device first. Listener volume and pause are kept here and passed on to the
 * mixer, which applies them in either mode.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer_impl.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
constexpr int kDeviceBufferFrames = 1024;  // about 23 ms at 44.1 kHz
constexpr int kChunkFrames = 4096;         // the null device mixes a long frame in pieces of this

// Runs on SDL's audio thread. len is in bytes and a stereo float frame takes 8, so 8192 bytes are
// 1024 frames.
void SDLCALL FillDeviceBuffer(void* user, Uint8* stream, int len) {
    const int frames = len / static_cast<int>(sizeof(float) * AudioSystem::kOutputChannels);
    static_cast<Mixer*>(user)->Render(reinterpret_cast<float*>(stream), frames);
}
}  // namespace

AudioSystem::AudioSystem()
    : _mixer(std::make_shared<Mixer>(kOutputRate)),
      _scratch(static_cast<std::size_t>(kChunkFrames) * kOutputChannels) {
    _runtime = Runtime::TryCurrent();
    if (_runtime) {
        // A backgrounded application must not keep the sound card busy.
        _pauseHandle = _runtime->applicationPaused += [this](bool paused) {
            // Remembered even with no device open, so that a device opened while the application
            // is in the background starts paused.
            _appPaused = paused;
            if (_device) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
        };
    }
}

AudioSystem::~AudioSystem() {
    // The callback holds a raw pointer to the mixer, so the device must be closed before the
    // members are destroyed. The pause handler captures this and has to be removed as well.
    CloseDevice();
    if (_runtime) _runtime->applicationPaused -= _pauseHandle;
}

bool AudioSystem::OpenDevice(const std::string& driver) {
    // An open device is kept, even if another driver is named this time.
    if (_device) return true;
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        // Someone else started SDL audio; its driver is the one we get.
        const char* current = SDL_GetCurrentAudioDriver();
        if (!driver.empty() && (!current || driver != current))
            Log::Warning("Audio: SDL audio already runs on '", current ? current : "?", "'; driver '", driver,
                         "' not used");
    } else {
        // The override priority lets the named driver win over the SDL_AUDIODRIVER environment
        // variable. The hint is reset right after the start so it does not affect later ones.
        if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        const int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
        if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (rc != 0) {
            Log::Warning("Audio: no SDL audio driver", driver.empty() ? "" : " '", driver,
                         driver.empty() ? "" : "'", " (", SDL_GetError(), "); sound goes to the null device");
            return false;
        }
        // Marks the subsystem as started here; only then may a failed open or CloseDevice shut it
        // down, as other code may be using it.
        _sdlInitialised = true;
    }

    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kDeviceBufferFrames;
    want.callback = &FillDeviceBuffer;
    want.userdata = _mixer.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts our float stereo to whatever the hardware takes.
    const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (dev == 0) {
        Log::Warning("Audio: could not open an SDL audio device (", SDL_GetError(),
                     "); sound goes to the null device");
        if (_sdlInitialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlInitialised = false;
        return false;
    }
    _device = dev;
    const char* name = SDL_GetCurrentAudioDriver();
    _driverName = name ? name : "sdl";
    // The fraction of a frame owed by the null device is dropped, as SDL keeps the time from here
    // on.
    _pendingFrames = 0;
    // SDL opens devices paused, so this call is what starts the callback.
    SDL_PauseAudioDevice(_device, _appPaused ? 1 : 0);
    Log::Info("Audio: playing through SDL driver '", _driverName, "' at ", kOutputRate, " Hz");
    return true;
}

void AudioSystem::CloseDevice() {
    if (_device) {
        SDL_CloseAudioDevice(_device);  // returns once the callback has finished
        _device = 0;
    }
    if (_sdlInitialised) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _sdlInitialised = false;
    }
    _driverName = "null";
}

void AudioSystem::setListenerVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("AudioListener: volume ", volume, " is not a number; kept ", _listenerVolume);
        return;
    }
    _listenerVolume = std::clamp(volume, 0.f, 1.f);
    _mixer->setMasterGain(_listenerVolume);
}

void AudioSystem::setListenerPaused(bool paused) {
    _listenerPaused = paused;
    _mixer->setMasterPaused(paused);
}

int AudioSystem::playingVoiceCount() const {
    return _mixer->liveVoiceCount(false);
}
std::uint64_t AudioSystem::stolenVoiceCount() const {
    return _mixer->stolenVoiceCount();
}
std::uint64_t AudioSystem::renderedFrames() const {
    return _mixer->renderedFrames();
}

void AudioSystem::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Mixing here as well would advance the voices twice and run against the audio thread. The
    // buffer is still cleared, so the caller gets silence and not stale data.
    if (_device) {
        Log::Warning("AudioSystem::Render: SDL's device is open and owns the timeline; nothing mixed");
        std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kOutputChannels, 0.f);
        return;
    }
    _mixer->Render(out, frames);
}

void AudioSystem::OnFrameEnd() {
    if (!_device) {
        // The fraction carries over so rounding does not drift: a 0.016 s frame owes 705.6 output
        // frames, so 705 are mixed and 0.6 is added to the next.
        _pendingFrames += static_cast<double>(Time::unscaledDeltaTime()) * kOutputRate;
        int frames = static_cast<int>(std::floor(_pendingFrames));
        _pendingFrames -= frames;
        const std::size_t captureLimit =
            static_cast<std::size_t>(kMaxCaptureSeconds * kOutputRate) * kOutputChannels;
        while (frames > 0) {
            // Half a second is 22050 frames, mixed as five chunks of 4096 and one of 1570, so
            // _scratch never has to grow.
            const int n = std::min(frames, kChunkFrames);
            _mixer->Render(_scratch.data(), n);
            if (_captureEnabled) {
                const std::size_t samples = static_cast<std::size_t>(n) * kOutputChannels;
                // A chunk that does not fit is left out whole. The limit is 120 × 44100 × 2 =
                // 10584000 samples.
                if (_captured.size() + samples <= captureLimit) {
                    _captured.insert(_captured.end(), _scratch.begin(),
                                     _scratch.begin() + static_cast<std::ptrdiff_t>(samples));
                } else if (!_captureFullWarned) {
                    _captureFullWarned = true;
                    Log::Warning("AudioSystem: capture is full (", kMaxCaptureSeconds,
                                 " s); later sound not kept");
                }
            }
            frames -= n;
        }
    }
    // Needed in both modes: Render only marks voices as ended, and clip references are let go
    // here, away from the audio thread.
    _mixer->Collect();
}

}  // namespace engine
