#pragma once
// A sound as PCM samples in memory: interleaved float frames in [-1, 1], mono or stereo, at its
// own sample rate. Clips are immutable once made and always owned by a shared_ptr, so a voice
// that is still sounding keeps its samples alive after the clip leaves the resource registry.
// Register them by path like any resource: Resources::Register<AudioClip>("Sounds/Button", clip).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 384000;

    // interleaved: frames × channels samples. Channels 1 or 2, frequency in hertz. Bad arguments
    // log an error and give null; non-finite samples become 0 and values are clamped to [-1, 1]
    // (with a warning), so the mixer never meets a NaN.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> interleaved, int channels,
                                             int frequency);
    // The same from 16-bit signed PCM (−32768 maps to −1).
    static std::shared_ptr<AudioClip> CreateFromInt16(std::string name,
                                                      std::span<const std::int16_t> interleaved, int channels,
                                                      int frequency);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    // Sample rate in hertz.
    int frequency() const { return _frequency; }
    // Length in sample frames (one sample per channel).
    std::size_t samples() const { return _data.size() / static_cast<std::size_t>(_channels); }
    // Length in seconds at pitch 1.
    float length() const { return static_cast<float>(static_cast<double>(samples()) / _frequency); }
    // The interleaved samples.
    const std::vector<float>& data() const { return _data; }

private:
    AudioClip(std::string name, std::vector<float> data, int channels, int frequency);

    std::string _name;
    std::vector<float> _data;
    int _channels;
    int _frequency;
};

}  // namespace engine
