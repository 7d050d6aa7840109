#pragma once
// A sphere collider: centre in local space, radius in local units scaled by the largest axis of
// the object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderKind::Sphere) {}

    const Vector3& center() const { return _center; }
    void setCenter(const Vector3& localCenter);
    float radius() const { return _radius; }
    void setRadius(float localRadius);

private:
    Vector3 _center;
    float _radius = 0.5f;
};

}  // namespace engine
