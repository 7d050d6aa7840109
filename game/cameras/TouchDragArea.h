#pragma once
// The touch-drag area of the battle screen: writes how fast the pointer is being dragged into the
// virtual axes "HorizontalTouch" and "VerticalTouch", which the orbit rigs turn by. One finger
// or the held left mouse button drags; with two or more fingers (a pinch) the axes read 0.
// An axis reads 1 at fullSpeedPixelsPerSecond and more above it (the rigs clamp to -1..1).
//
// The area is the part of the screen that no interface widget covers: a drag counts only when it
// began there. A press that lands on a widget (the unit-card strip, a button, a panel's backdrop)
// belongs to that widget for as long as it is held, so scrolling the cards never turns the camera.
#include <string>

#include "engine/core/Behaviour.h"

namespace toyfront {

class TouchDragArea : public engine::Behaviour {
public:
    std::string horizontalAxisName = "HorizontalTouch";
    std::string verticalAxisName = "VerticalTouch";
    // Drag speed in pixels per (real) second that reads as a full deflection.
    float fullSpeedPixelsPerSecond = 600.f;

    // Whether the press now held began on the area (false when nothing is held).
    bool dragging() const { return _mouseOwned || _finger != kNoFinger; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int kNoFinger = -1000;
    // The finger, or the left mouse button, whose press began on the area.
    int _finger = kNoFinger;
    bool _mouseOwned = false;
};

}  // namespace toyfront
