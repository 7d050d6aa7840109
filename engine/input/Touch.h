#pragma once
// One finger on the screen as seen in the current frame. Positions are in pixels with the origin
// at the bottom-left of the screen, y up.
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase {
    Began,       // the finger touched the screen this frame
    Moved,       // it moved since the last frame
    Stationary,  // it is down and did not move since the last frame
    Ended,       // it left the screen this frame (last frame it is listed)
    Canceled,    // the system took it away (a call, a gesture); last frame it is listed
};

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;       // pixels
    Vector2 deltaPosition;  // pixels moved since the last frame
    // In a frame where the touch moved: unscaled seconds since the last frame in which it began
    // or moved. 0 in other frames.
    float deltaTime = 0.f;
};

}  // namespace engine
