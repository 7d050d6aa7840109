#pragma once
// Names one voice of the mixer: a slot and the serial of the sound started in it, so a handle to
// a sound that has ended reads as gone even after its slot plays something else.
#include <cstdint>

namespace engine {

struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t serial = 0;  // 0: no voice
    explicit operator bool() const { return serial != 0; }
};

}  // namespace engine
