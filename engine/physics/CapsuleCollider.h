#pragma once
// A capsule collider: centre in local space, radius and total height (end cap to end cap) in
// local units, lying along the local x (0), y (1, default) or z (2) axis.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ColliderKind::Capsule) {}

    const Vector3& center() const { return _center; }
    void setCenter(const Vector3& localCenter);
    float radius() const { return _radius; }
    void setRadius(float localRadius);
    // Total length including both caps; never less than twice the radius in effect.
    float height() const { return _height; }
    void setHeight(float localHeight);
    // 0 = x, 1 = y, 2 = z; other values are refused with a log line.
    int direction() const { return _direction; }
    void setDirection(int axis);

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace engine
