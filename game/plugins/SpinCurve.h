#pragma once
// A curve over normalised time [0, 1]: one of the engine's easings (how far the wheel has
// turned) or straight lines between keys (the whirr's pitch). Outside [0, 1] time is clamped.
#include <optional>
#include <string>
#include <vector>

#include "engine/tween/Easing.h"

namespace toyfront {

class SpinCurve {
public:
    struct Key {
        float t = 0;
        float value = 0;
    };

    // The straight line from 0 to 1.
    SpinCurve() = default;
    static SpinCurve FromEase(engine::Ease ease);
    // Keys sorted by t; an empty list is the constant 0.
    static SpinCurve FromKeys(std::vector<Key> keys);
    // The easing called name ("OutQuart"), or nullopt.
    static std::optional<engine::Ease> EaseNamed(const std::string& name);

    float Evaluate(float t) const;
    // For log lines: the easing's name, or "keys".
    std::string name() const;

private:
    std::optional<engine::Ease> _ease = engine::Ease::Linear;
    std::vector<Key> _keys;
};

}  // namespace toyfront
