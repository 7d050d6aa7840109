#pragma once
// One distance layer of the sound manager: a source that plays every battle sound made at its
// distance or nearer, at its own volume. Layers overlap, so a near sound plays on several of them
// at once and comes out louder than a far one.
namespace engine {
class AudioSource;
}

namespace toyfront {

struct DistancedAudioSource {
    engine::AudioSource* audioSource = nullptr;
    // World units: the layer plays sounds made at this distance from the camera or nearer.
    float distance = 0.f;
    // 0..1, given to the layer's source each time it plays.
    float volume = 1.f;
};

}  // namespace toyfront
