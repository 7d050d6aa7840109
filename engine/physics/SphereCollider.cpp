/*
 * Edits the sphere's local shape and marks it changed only when a value really differs.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::setCenter(const Vector3& localCenter) {
    if (localCenter == _center) return;
    _center = localCenter;
    MarkShapeChanged();
}

void SphereCollider::setRadius(float localRadius) {
    // The sign is dropped before comparing, so -0.5 equals 0.5.
    const float r = std::fabs(localRadius);
    if (r == _radius) return;
    _radius = r;
    MarkShapeChanged();
}

}  // namespace engine
