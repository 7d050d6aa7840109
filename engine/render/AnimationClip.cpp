/*
 * Stores animation keys in tracks, one for each pair of path and property, and blends between
 * them. AddKey keeps a track's keys sorted by time with no two at the same time; length and Sample
 * rely on that order.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {

AnimationClip::AnimationClip(std::string name, bool loop) : _name(std::move(name)), _loop(loop) {}

// The last key of a track is its latest. The floor keeps the length above zero for a clip with no
// keys or only keys at 0.
float AnimationClip::length() const {
    float len = 0;
    for (const auto& t : _tracks)
        if (!t.keys.empty()) len = std::max(len, t.keys.back().time);
    return std::max(len, 1e-3f);
}

void AnimationClip::AddKey(const std::string& path, AnimatedProperty property, float time,
                           const Vector3& value) {
    // Negative times become 0, so such a key replaces one already at 0.
    time = std::max(time, 0.0f);
    auto track = std::find_if(_tracks.begin(), _tracks.end(), [&](const AnimationTrack& t) {
        return t.path == path && t.property == property;
    });
    if (track == _tracks.end()) {
        _tracks.push_back(AnimationTrack{path, property, {}});
        track = _tracks.end() - 1;
    }
    auto& keys = track->keys;
    auto at = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const AnimationKey& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == time)
        at->value = value;
    else
        keys.insert(at, AnimationKey{time, value});
}

Vector3 AnimationClip::Sample(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (keys.empty()) return Vector3::zero();
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Both ends were handled above, so hi and the key before it exist. With keys at 0 and 2, time
    // 0.5 gives span 2 and f 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
    auto lo = hi - 1;
    const float span = hi->time - lo->time;
    const float f = span > 0 ? (time - lo->time) / span : 1.0f;
    // Euler angles too are blended per component, so a key from 0 to 360 degrees spins once.
    return Vector3::LerpUnclamped(lo->value, hi->value, f);
}

}  // namespace engine
