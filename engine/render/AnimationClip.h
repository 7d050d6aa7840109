#pragma once
// Keyframed motion of named parts of a model: each track moves one child (found by name or path
// under the animated object, "Turret/Barrel") in local position, rotation (Euler degrees) or
// scale. Values between keys are interpolated linearly (rotations by slerp); before the first
// and after the last key they hold.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

struct AnimationKey {
    float time = 0;  // seconds from the clip's start
    Vector3 value;   // position / scale, or Euler degrees for rotation
};

struct AnimationTrack {
    std::string path;  // child name or path; empty animates the object itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // kept sorted by time
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = "Clip", bool loop = true);

    const std::string& name() const { return _name; }
    bool loop() const { return _loop; }
    void setLoop(bool l) { _loop = l; }
    // The last key's time (at least a small positive length).
    float length() const;

    // Adds a key, keeping the track's keys in time order (a key at the same time replaces it).
    void AddKey(const std::string& path, AnimatedProperty property, float time, const Vector3& value);
    const std::vector<AnimationTrack>& tracks() const { return _tracks; }

    // The track's value at time (seconds, already wrapped or clamped by the caller).
    static Vector3 Sample(const AnimationTrack& track, float time);

private:
    std::string _name;
    bool _loop;
    std::vector<AnimationTrack> _tracks;
};

}  // namespace engine
