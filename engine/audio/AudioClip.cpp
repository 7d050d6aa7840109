/*
 * Builds audio clips from samples in memory, given as floats or as 16-bit integers that are first
 * scaled to floats. Both ways pass through the same checks, so a finished clip has one or two
 * channels, a frequency in range and whole frames of finite samples in [-1, 1]. A wrong format is
 * logged and gives null, while bad sample values are repaired.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

// Checks nothing itself; Create does so before calling it.
AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : _name(std::move(name)), _data(std::move(data)), _channels(channels), _frequency(frequency) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '", name, "': ", channels,
                   " channels; only mono (1) and stereo (2) are supported");
        return nullptr;
    }
    if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        Log::Error("AudioClip '", name, "': frequency ", frequency, " Hz is outside [", kMinFrequency, ", ",
                   kMaxFrequency, "]");
        return nullptr;
    }
    if (interleaved.empty()) {
        Log::Error("AudioClip '", name, "': no samples");
        return nullptr;
    }
    // The channel count is already 1 or 2, so this cannot divide by zero. Five stereo samples are
    // refused.
    if (interleaved.size() % static_cast<std::size_t>(channels) != 0) {
        Log::Error("AudioClip '", name, "': ", interleaved.size(), " samples do not make whole frames of ",
                   channels, " channels");
        return nullptr;
    }
    std::size_t repaired = 0;
    for (float& s : interleaved) {
        // Must come before the range test: NaN compares false with both limits and would slip
        // through. Infinities become silence, not full volume.
        if (!std::isfinite(s)) {
            s = 0.f;
            ++repaired;
        } else if (s > 1.f || s < -1.f) {
            s = std::clamp(s, -1.f, 1.f);
            ++repaired;
        }
    }
    if (repaired > 0)
        Log::Warning("AudioClip '", name, "': ", repaired,
                     " samples were not finite or outside [-1, 1]; repaired");
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(interleaved), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::CreateFromInt16(std::string name,
                                                      std::span<const std::int16_t> interleaved, int channels,
                                                      int frequency) {
    // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1, so Create has nothing
    // to repair.
    std::vector<float> data(interleaved.size());
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        data[i] = static_cast<float>(interleaved[i]) / 32768.f;
    return Create(std::move(name), std::move(data), channels, frequency);
}

}  // namespace engine
