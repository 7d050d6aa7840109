/*
 * Stores the capsule's local dimensions and tells the base class through MarkShapeChanged when one
 * really differs, so that setting the same value again asks for no shape rebuild.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void CapsuleCollider::setCenter(const Vector3& localCenter) {
    if (localCenter == _center) return;
    _center = localCenter;
    MarkShapeChanged();
}

void CapsuleCollider::setRadius(float localRadius) {
    const float r = std::fabs(localRadius);
    if (r == _radius) return;
    _radius = r;
    MarkShapeChanged();
}

void CapsuleCollider::setHeight(float localHeight) {
    // The sign is dropped before comparing: on a new capsule setHeight(-2) changes nothing.
    const float h = std::fabs(localHeight);
    if (h == _height) return;
    _height = h;
    MarkShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider on '", name(), "': direction must be 0, 1 or 2, not ", axis);
        return;
    }
    if (axis == _direction) return;
    _direction = axis;
    MarkShapeChanged();
}

}  // namespace engine
