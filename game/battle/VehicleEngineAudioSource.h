#pragma once
// One engine loop shared by every vehicle of a kind (all ground units, or all planes): each
// registered vehicle owns a slot in `distances` and writes its distance to the camera there every
// frame; the sound manager sets the loop's volume from the nearest one.
#include <vector>

namespace engine {
class AudioSource;
}

namespace toyfront {

struct VehicleEngineAudioSource {
    // World units: at this distance or farther the loop is silent.
    float maxDistance = 100.f;
    // One slot per registered vehicle, holding its last distance to the camera in world units.
    std::vector<float> distances;
    // The looping engine source.
    engine::AudioSource* audioSource = nullptr;
    // Volume with a vehicle right at the camera.
    float maxVolume = 1.f;
};

}  // namespace toyfront
