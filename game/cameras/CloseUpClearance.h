#pragma once
// Keeps the closing shot's camera out of the toys: the orbit circles the last wreck at its
// distance, and on a crowded field that point can fall inside another wreck, a living tank or the
// wreck itself when the player had zoomed right in. The camera is then pulled back along its view
// ray until it stands clear of every unit's box (colliders and drawn parts), so the close-up never
// ends inside a model.
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace toyfront {

class CloseUpClearance {
public:
    // World units kept between the camera and any unit's box: more than the near clip plane, so
    // no face of a model cuts through the picture.
    static constexpr float kMargin = 0.6f;

    // The smallest distance d >= distance at which aim + back * d (back of unit length) lies
    // outside every box grown by margin on each side.
    static float ClearDistance(const engine::Vector3& aim, const engine::Vector3& back, float distance,
                               const std::vector<engine::Bounds>& boxes, float margin = kMargin);

    // One box per unit on the field, living or wrecked: its colliders and drawn parts together.
    static std::vector<engine::Bounds> UnitBoxes();
};

}  // namespace toyfront
