#pragma once
// Sets the scale factor of the canvas on its object from the screen size, so a layout made for one
// reference resolution fits other screens. With ScaleWithScreenSize and MatchWidthOrHeight the
// factor is 2 ^ lerp(log2(w / refW), log2(h / refH), match): match 0 fits the width, 1 the height,
// values between blend the two in log space (so 0.5 treats halving and doubling alike).
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

namespace engine {

class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode {
        MatchWidthOrHeight,  // blend by matchWidthOrHeight
        Expand,              // the smaller factor: the whole reference area stays visible
        Shrink,              // the larger factor: the reference area covers the screen
    };

    ScaleMode uiScaleMode() const { return _mode; }
    void setUiScaleMode(ScaleMode mode) { _mode = mode; }
    // Pixels, for ScaleWithScreenSize. Non-positive sizes count as 1.
    Vector2 referenceResolution() const { return _reference; }
    void setReferenceResolution(const Vector2& pixels) { _reference = pixels; }
    ScreenMatchMode screenMatchMode() const { return _match; }
    void setScreenMatchMode(ScreenMatchMode mode) { _match = mode; }
    // 0 = match width, 1 = match height; clamped to [0, 1].
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void setMatchWidthOrHeight(float value);
    // The factor used with ConstantPixelSize.
    float scaleFactor() const { return _scaleFactor; }
    void setScaleFactor(float factor) { _scaleFactor = factor; }

    // The canvas scale factor for a screen of this size (pixels).
    float ComputeScaleFactor(const Vector2& screenPixels) const;

private:
    ScaleMode _mode = ScaleMode::ConstantPixelSize;
    Vector2 _reference{800, 600};
    ScreenMatchMode _match = ScreenMatchMode::MatchWidthOrHeight;
    float _matchWidthOrHeight = 0;
    float _scaleFactor = 1;
};

}  // namespace engine
