/*
 * Setters for a box's local centre and size that mark the shape changed only when the value
 * differs.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::setCenter(const Vector3& localCenter) {
    if (localCenter == _center) return;
    _center = localCenter;
    MarkShapeChanged();
}

void BoxCollider::setSize(const Vector3& localSize) {
    // Signs are dropped before comparing, so (-2, 1, 3) after (2, 1, 3) changes nothing.
    const Vector3 s(std::fabs(localSize.x), std::fabs(localSize.y), std::fabs(localSize.z));
    if (s == _size) return;
    _size = s;
    MarkShapeChanged();
}

}  // namespace engine
