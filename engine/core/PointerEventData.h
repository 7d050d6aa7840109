#pragma once
// What a UI pointer hook learns about the pointer: where it is (screen pixels, origin at the
// bottom-left), which button or finger, and how far it moved since the last event.
#include "engine/math/Vector2.h"

namespace engine {

struct PointerEventData {
    int pointerId = -1;  // -1 left mouse button, -2 right, -3 middle; 0.. finger ids
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    bool dragging = false;
};

}  // namespace engine
