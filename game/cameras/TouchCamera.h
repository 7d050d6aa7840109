#pragma once
// A drag-to-pan camera for a top view: the scene slides under the finger (or the mouse) in the
// camera's own plane, and a box in the camera's local coordinates pushes it back when it strays.
#include <array>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"

namespace toyfront {

class TouchCamera : public engine::Behaviour {
public:
    // World units the box moves the camera back per frame outside it.
    static constexpr float kBoxStep = 20.f;

    // Entry 0: the pointer position of the previous frame (pixels). A pan needs entry 1 empty.
    std::array<std::optional<engine::Vector2>, 2> oldTouchPositions;
    engine::Transform* m_transform = nullptr;  // own transform, taken at start
    engine::Vector2 oldTouchVector;            // not read
    float oldTouchDistance = 0.f;              // not read
    float modif = 20.f;                        // pan gain
    float limitZMax = 3402.f;
    float limitZMin = 770.f;
    float limitXMax = 5289.f;
    float limitXMin = 2049.f;
    float limitYMax = 220.f;
    float limitYMin = 50.f;

    void Start() override;
    void Update() override;

private:
    void KeepInBox();
    bool _warnedNoCamera = false;
};

}  // namespace toyfront
