#pragma once
// The touch-drag area of the battle screen: writes how fast the pointer is being dragged into the
// virtual axes "HorizontalTouch" and "VerticalTouch", which the orbit rigs turn by. One finger
// or the held left mouse button drags; with two or more fingers (a pinch) the axes read 0.
// An axis reads 1 at fullSpeedPixelsPerSecond and more above it (the rigs clamp to -1..1).
#include <string>

#include "engine/core/Behaviour.h"

namespace toyfront {

class TouchDragArea : public engine::Behaviour {
public:
    std::string horizontalAxisName = "HorizontalTouch";
    std::string verticalAxisName = "VerticalTouch";
    // Drag speed in pixels per (real) second that reads as a full deflection.
    float fullSpeedPixelsPerSecond = 600.f;

    void Update() override;
    void OnDisable() override;
};

}  // namespace toyfront
