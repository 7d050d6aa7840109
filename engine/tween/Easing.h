#pragma once
// Easing curves: how a tween's progress (time fraction t in [0, 1]) maps to the fraction of the
// way from its start value to its end value. Every built-in curve gives exactly 0 at t = 0 and
// exactly 1 at t = 1, so a finished tween lands exactly on its end value; Back and Elastic
// overshoot in between. The formulas are the classic Penner set (In = accelerating from zero,
// Out = decelerating to the end, InOut = both, meeting at t = 0.5).
#include <functional>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A custom curve: receives t in [0, 1], returns the eased fraction (need not stay in [0, 1]).
using EaseFunction = std::function<float(float)>;

class Easing {
public:
    // How far Back curves swing past their ends (the classic 1.70158 gives a 10% overshoot).
    static constexpr float kDefaultOvershoot = 1.70158f;

    // t outside [0, 1] is clamped. overshoot only affects the Back curves.
    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
    // "OutQuad" etc., for log lines and test names.
    static const char* Name(Ease ease);
};

}  // namespace engine
