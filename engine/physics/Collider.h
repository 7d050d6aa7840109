#pragma once
// Base of every collider. A collider takes part in the physics world while it is active and
// enabled; its object's layer is read when a query runs, so changing the layer takes effect for
// the next query. A collider under an enabled Rigidbody (on its object or an ancestor) moves with
// that body; any other collider is static and follows its transform.
//
// Triggers take no part in collisions: they report OnTriggerEnter(other) to the behaviours of
// both objects once when a contact with any other collider begins (raised after FixedUpdate, in
// the same fixed step). Queries hit triggers unless told otherwise (Physics::queriesHitTriggers).
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"

namespace engine {

class Rigidbody;
struct RaycastHit;
namespace detail {
struct ColliderState;
}

enum class ColliderKind { Box, Sphere, Capsule, Mesh, Terrain };

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void setIsTrigger(bool value);

    ColliderKind kind() const { return _kind; }
    // World-space axis-aligned box around the collider (empty box at the object when disabled).
    Bounds bounds() const;
    // The enabled Rigidbody this collider moves with (its object's or an ancestor's), or null.
    Rigidbody* attachedRigidbody() const;
    // This collider alone against the ray (ignores layers and other colliders).
    bool Raycast(const Ray& ray, RaycastHit* hitInfo, float maxDistance) const;
    // The point on (or in) the collider's bounds nearest to position.
    Vector3 ClosestPointOnBounds(const Vector3& position) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // For the physics world: the shape description changed (size, centre, mesh, ...).
    detail::ColliderState* state() const { return _state.get(); }

protected:
    explicit Collider(ColliderKind kind);
    // Called by the concrete colliders when their size, centre or data change.
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;
    ColliderKind _kind;
    bool _isTrigger = false;
    std::unique_ptr<detail::ColliderState> _state;
};

}  // namespace engine
