#pragma once
// What a ray, sphere or line cast found: the collider, the world point and surface normal of the
// hit and the distance along the cast (world units). Casts that begin overlapping a collider
// report distance 0, the cast origin as the point and the reversed cast direction as the normal.
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    // For mesh and height-field colliders, the triangle that was hit; -1 otherwise.
    int triangleIndex = -1;

    // The collider's transform / object / rigid body, or null when nothing was hit.
    Transform* transform() const;
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
