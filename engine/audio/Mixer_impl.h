#pragma once
// The software mixer behind AudioSystem (private to engine/audio). A fixed table of voices that
// the main thread starts, changes and stops, and that Render advances: on SDL's audio thread when
// a device is open, on the main thread (by the frame time) for the null device.
//
// Hand-off: every table access takes one mutex, for as long as it takes to copy a few fields.
// Render copies the sounding voices out under the lock, mixes them with the lock released, then
// writes their positions back under the lock, skipping any voice the main thread restarted,
// seeked or stopped in the meantime. Render never allocates: its working table is a member.
// Sample memory is kept alive by a clip reference that only the main thread touches; a clip
// released while a Render is between its copy and its write-back is parked until that Render
// has finished.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/audio/VoiceId.h"

namespace engine {

class AudioClip;

struct VoiceParams {
    float gain = 1.f;   // linear, before the master gain
    float pitch = 1.f;  // playback speed factor; 2 plays twice as fast and an octave up
    bool loop = false;
    bool paused = false;
};

struct VoiceState {
    bool live = false;  // started, not stopped, not run to its end
    bool paused = false;
    double position = 0;  // in the clip's sample frames
};

class Mixer {
public:
    static constexpr int kMaxVoices = 256;
    static constexpr int kChannels = 2;  // output is interleaved stereo
    // Output levels above this are bent smoothly towards ±1 instead of being cut.
    static constexpr float kLimiterKnee = 0.8f;

    explicit Mixer(int outputRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int outputRate() const { return _outputRate; }

    // Main thread. When every voice is taken, the oldest non-looping voice gives way; when all
    // of them loop, the new sound is dropped (empty id) with a warning.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startFrame = 0);
    void Stop(VoiceId id);
    void SetParams(VoiceId id, const VoiceParams& params);
    void Seek(VoiceId id, double frame);
    VoiceState State(VoiceId id) const;
    // Frees voices that ran to their end and clip references no Render can still be reading.
    void Collect();
    // Voices that are live; with includePaused false only those that advance.
    int liveVoiceCount(bool includePaused) const;
    void setMasterGain(float gain);
    void setMasterPaused(bool paused);
    std::uint64_t stolenVoiceCount() const;

    // Mixes frames of interleaved stereo into out and advances every voice. One caller at a time
    // (the audio thread, or the main thread when no device is open).
    void Render(float* out, int frames);
    std::uint64_t renderedFrames() const { return _renderedFrames.load(std::memory_order_relaxed); }

private:
    struct Voice {
        const float* data = nullptr;
        std::size_t frames = 0;
        int channels = 1;
        double rateRatio = 1;  // clip frames per output frame at pitch 1
        double position = 0;
        float gain = 0;
        float appliedGain = 0;  // where Render's gain ramp stands
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        bool active = false;
        bool ended = false;
        std::uint32_t serial = 0;
        std::uint32_t seekSerial = 0;
        std::uint64_t order = 0;  // start order, for stealing the oldest
    };

    bool Matches(VoiceId id) const {
        return id.serial != 0 && id.index < kMaxVoices && _voices[id.index].active &&
               _voices[id.index].serial == id.serial;
    }
    // Under the lock: frees slot i and hands its clip reference to `released` (dropped by the
    // caller after unlocking) or to the parking list if a Render may still read it.
    void FreeLocked(std::size_t i, std::vector<std::shared_ptr<const AudioClip>>& released);
    static void MixVoice(Voice& v, float* out, int frames, double step);

    const int _outputRate;
    mutable std::mutex _lock;
    std::array<Voice, kMaxVoices> _voices{};
    float _masterGain = 1.f;
    bool _masterPaused = false;
    bool _mixing = false;         // a Render is between its copy and its write-back
    std::uint64_t _mixEpoch = 0;  // finished Renders
    std::uint32_t _nextSerial = 1;
    std::uint64_t _nextOrder = 1;
    std::uint64_t _stolen = 0;
    bool _warnedFull = false;

    // Main thread only.
    std::array<std::shared_ptr<const AudioClip>, kMaxVoices> _owners{};
    std::vector<std::pair<std::shared_ptr<const AudioClip>, std::uint64_t>> _parked;

    // Render only.
    std::array<Voice, kMaxVoices> _work{};
    std::array<std::uint32_t, kMaxVoices> _workIndex{};
    float _appliedMaster = 1.f;
    bool _lastBlockSilent = true;
    std::atomic<std::uint64_t> _renderedFrames{0};
};

}  // namespace engine
