#pragma once
// The voice lines of the panel layer's radio chatter, made in code: a squelch click, a few
// words of babble (a buzzing voice through shifting vowel formants, with hissed consonants)
// squeezed through a narrow, overdriven radio band, and the squelch tail. Each line has its own
// voice, pitch and rhythm; like the engine's synthesized sounds, every call gives the same bytes.
#include <memory>
#include <string>

namespace engine {
class AudioClip;
}

namespace toyfront {

class RadioChatterSynth {
public:
    static constexpr int kSampleRate = 22050;  // hertz, mono
    static constexpr int kLineCount = 4;

    // Line `index` in [0, kLineCount), named `name`; null (with an error) for another index.
    static std::shared_ptr<engine::AudioClip> Make(int index, std::string name);
};

}  // namespace toyfront
