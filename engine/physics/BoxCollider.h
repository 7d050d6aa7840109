#pragma once
// A box collider: centre and size in the object's local space (scaled by its transform).
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderKind::Box) {}

    const Vector3& center() const { return _center; }
    void setCenter(const Vector3& localCenter);
    // Full edge lengths in local units; negative components are taken as their magnitude.
    const Vector3& size() const { return _size; }
    void setSize(const Vector3& localSize);

private:
    Vector3 _center;
    Vector3 _size = Vector3::one();
};

}  // namespace engine
