#pragma once
// The audio service of a runtime: the mixer, the output device and the listener's volume.
// It starts on the null device, which advances playback by each frame's unscaled time at the end
// of the frame, so headless runs (tests, the simulator) play deterministically: a 0.5 s clip
// started in a frame stops sounding in the frame where 0.5 s of frame time have been mixed.
// The windowed frame loop calls OpenDevice() to play through SDL; from then on SDL's audio thread
// drives playback in real time. A device that fails to open is logged and the null device stays.
//
//   auto& audio = Runtime::Current().GetSystem<AudioSystem>();
//   audio.OpenDevice();                    // windowed only; headless never asks
//   audio.setCaptureEnabled(true);         // tests: keep what the null device mixed
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

namespace engine {

class Mixer;
class Runtime;

class AudioSystem final : public EngineSystem {
public:
    static constexpr int kOutputRate = 44100;  // hertz
    static constexpr int kOutputChannels = 2;  // interleaved stereo
    // The null device keeps at most this much captured sound, in seconds.
    static constexpr float kMaxCaptureSeconds = 120.f;

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens SDL's default output device. driver names an SDL audio driver ("pulseaudio", "alsa",
    // "dummy", ...); empty leaves the choice to SDL (and SDL_AUDIODRIVER). Returns whether SDL
    // now plays the mix; on failure the reason is logged and the null device carries on.
    bool OpenDevice(const std::string& driver = {});
    // Back to the null device; playing sounds carry on from where the device left them.
    void CloseDevice();
    bool deviceOpen() const { return _device != 0; }
    // SDL's driver while a device is open, "null" otherwise.
    const std::string& driverName() const { return _driverName; }
    int outputRate() const { return kOutputRate; }

    // The listener: master volume in [0, 1] and pause (nothing advances, the output is silent).
    float listenerVolume() const { return _listenerVolume; }
    void setListenerVolume(float volume);
    bool listenerPaused() const { return _listenerPaused; }
    void setListenerPaused(bool paused);

    // Voices currently advancing (not paused, not finished), over every source.
    int playingVoiceCount() const;
    // Sounds that had to give way because every voice was taken.
    std::uint64_t stolenVoiceCount() const;
    // Output frames mixed so far, by either device.
    std::uint64_t renderedFrames() const;

    // Null device: keep every mixed frame (interleaved stereo) for inspection.
    void setCaptureEnabled(bool enabled) { _captureEnabled = enabled; }
    bool captureEnabled() const { return _captureEnabled; }
    const std::vector<float>& captured() const { return _captured; }
    void ClearCaptured() { _captured.clear(); }

    // Null device: mixes frames output frames into out (interleaved stereo) and advances every
    // sound by that much, without capturing. For benchmarks and tools; ignored with a warning
    // while SDL's device is open, since its thread owns the timeline then.
    void Render(float* out, int frames);

    void OnFrameEnd() override;

    // The mixer, for the sources of this runtime.
    const std::shared_ptr<Mixer>& mixer() const { return _mixer; }

private:
    std::shared_ptr<Mixer> _mixer;
    std::uint32_t _device = 0;
    bool _sdlInitialised = false;
    std::string _driverName = "null";
    float _listenerVolume = 1.f;
    bool _listenerPaused = false;
    bool _appPaused = false;
    double _pendingFrames = 0;  // output frames owed by the null device, fractional part
    bool _captureEnabled = false;
    bool _captureFullWarned = false;
    std::vector<float> _captured;
    std::vector<float> _scratch;
    Runtime* _runtime = nullptr;
    EventHandle _pauseHandle;
};

}  // namespace engine
