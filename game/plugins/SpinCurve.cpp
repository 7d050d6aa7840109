/*
 * Maps spin progress from 0 to 1 to a curve value, either through a named ease or by straight
 * lines between keys. When an ease is set it takes precedence over the keys, so each factory
 * leaves just one of the two in use.
 */
#include "game/plugins/SpinCurve.h"

#include <algorithm>

namespace toyfront {

SpinCurve SpinCurve::FromEase(engine::Ease ease) {
    SpinCurve c;
    c._ease = ease;
    return c;
}

SpinCurve SpinCurve::FromKeys(std::vector<Key> keys) {
    SpinCurve c;
    // Evaluate would ignore the keys if an ease were still set.
    c._ease.reset();
    // A stable sort keeps keys with equal times in the order given, so two of them can form a
    // jump.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
    c._keys = std::move(keys);
    return c;
}

std::optional<engine::Ease> SpinCurve::EaseNamed(const std::string& name) {
    // Walks the enum by number, so each value from Linear to InOutBounce must be a valid ease.
    for (int e = static_cast<int>(engine::Ease::Linear); e <= static_cast<int>(engine::Ease::InOutBounce);
         ++e)
        if (name == engine::Easing::Name(static_cast<engine::Ease>(e))) return static_cast<engine::Ease>(e);
    return std::nullopt;
}

float SpinCurve::Evaluate(float t) const {
    t = std::clamp(t, 0.f, 1.f);
    if (_ease) return engine::Easing::Evaluate(*_ease, t);
    if (_keys.empty()) return 0.f;
    // Before the first key the curve is flat, as it is after the last.
    if (t <= _keys.front().t) return _keys.front().value;
    for (std::size_t i = 1; i < _keys.size(); ++i) {
        const Key& a = _keys[i - 1];
        const Key& b = _keys[i];
        if (t <= b.t) {
            const float span = b.t - a.t;
            // Between (0, 0) and (0.5, 0.8), t = 0.25 gives 0.8 * 0.25 / 0.5 = 0.4.
            return span <= 0 ? b.value : a.value + (b.value - a.value) * (t - a.t) / span;
        }
    }
    return _keys.back().value;
}

std::string SpinCurve::name() const {
    return _ease ? engine::Easing::Name(*_ease) : "keys";
}

}  // namespace toyfront
