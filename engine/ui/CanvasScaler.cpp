/*
 * Turns a screen size into one scale factor; non-positive reference sides and screen sides below 1
 * count as 1, which keeps the ratios above zero for the logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::setMatchWidthOrHeight(float value) {
    _matchWidthOrHeight = std::isnan(value) ? 0.f : Mathf::Clamp01(value);
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _scaleFactor > 0 ? _scaleFactor : 1.f;
    const float refW = _reference.x > 0 ? _reference.x : 1.f;
    const float refH = _reference.y > 0 ? _reference.y : 1.f;
    const float w = std::max(screen.x, 1.f), h = std::max(screen.y, 1.f);
    switch (_match) {
        case ScreenMatchMode::Expand:
            return std::min(w / refW, h / refH);
        case ScreenMatchMode::Shrink:
            return std::max(w / refW, h / refH);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Reference 800x600, screen 1600x600 and match 0.5 give logs 1 and 0, blend 0.5 and a factor
    // of about 1.41.
    const float logW = std::log2(w / refW), logH = std::log2(h / refH);
    return std::exp2(logW + (logH - logW) * _matchWidthOrHeight);
}

}  // namespace engine
