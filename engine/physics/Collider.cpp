/*
 * Links a collider component to its record in the physics world, a ColliderState that the collider
 * owns and the world works on while it is registered. Enabling registers the record; disabling or
 * destroying takes it out. Changes only set dirty flags and requeue the record, and the world's
 * Sync brings them in later. The queries on a single collider, bounds and Raycast, therefore run
 * Sync first when something is pending.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld_impl.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

namespace {
// The shape's world pose as the physics world places it (height fields ignore rotation).
btTransform ShapePose(const detail::ColliderState& s) {
    const Transform* t = s.collider->transform();
    if (s.terrain) return btTransform(btQuaternion::getIdentity(), ToBt(t->position())) * s.offset;
    return detail::PoseOf(t) * s.offset;
}

// The collider's shape, built if a change has not reached the world yet.
detail::ColliderState& FreshShape(const Collider& c) {
    detail::ColliderState& s = *c.state();
    // Sync may still leave the shape null, so callers must test it.
    if (s.world && (s.shapeDirty || !s.shape || s.attachDirty || s.world->structureDirty)) s.world->Sync();
    return s;
}
}  // namespace

Collider::Collider(ColliderKind kind) : _kind(kind), _state(std::make_unique<detail::ColliderState>()) {
    _state->collider = this;
    _state->terrain = kind == ColliderKind::Terrain;
}

// Defined here, where ColliderState is a complete type, as the unique_ptr needs that to delete it.
Collider::~Collider() = default;

void Collider::setIsTrigger(bool value) {
    if (_isTrigger == value) return;
    _isTrigger = value;
    if (PhysicsWorld::Impl* w = _state->world) {
        // Triggers are objects of their own with other flags: re-place the collider.
        if (_state->body) w->Detach(*_state);
        w->RemoveStandalone(*_state);
        _state->attachDirty = true;
        w->structureDirty = true;
        w->Requeue(_state->link);
    }
}

void Collider::MarkShapeChanged() {
    // The flag is set even without a world, so a change made while the collider is disabled stays
    // marked.
    _state->shapeDirty = true;
    if (PhysicsWorld::Impl* w = _state->world) {
        if (_state->body) _state->body->dirty = true;
        w->Requeue(_state->link);
    }
}

Bounds Collider::bounds() const {
    if (!_state->world) return Bounds(transform()->position(), Vector3::zero());
    detail::ColliderState& s = FreshShape(*this);
    if (!s.shape) return Bounds(transform()->position(), Vector3::zero());
    btVector3 mn, mx;
    s.shape->getAabb(ShapePose(s), mn, mx);
    Bounds b;
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        // A disabled body is passed over and the walk goes on, so an enabled one higher up still
        // counts.
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->isActiveAndEnabled()) return rb;
    }
    return nullptr;
}

bool Collider::Raycast(const Ray& ray, RaycastHit* hitInfo, float maxDistance) const {
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!_state->world || !(maxDistance > 0.0f) || ray.direction() == Vector3::zero()) return false;
    detail::ColliderState& s = FreshShape(*this);
    if (!s.shape) return false;
    const float len = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    const btVector3 from = ToBt(ray.origin()), to = ToBt(ray.GetPoint(len));
    // The probe is a temporary object that never enters the world and only borrows the shape, so
    // no layer, trigger setting or other collider can affect the result.
    btCollisionObject probe;
    probe.setCollisionShape(s.shape.get());
    probe.setWorldTransform(ShapePose(s));
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), &probe, s.shape.get(),
                                    probe.getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    if (hitInfo) {
        hitInfo->collider = const_cast<Collider*>(this);
        hitInfo->point = FromBt(cb.m_hitPointWorld);
        hitInfo->normal = FromBt(cb.m_hitNormalWorld.normalized());
        // For len 20 and a hit fraction of 0.25 the distance is 5.
        hitInfo->distance = cb.m_closestHitFraction * len;
        hitInfo->triangleIndex = -1;
    }
    return true;
}

Vector3 Collider::ClosestPointOnBounds(const Vector3& position) const {
    return bounds().ClosestPoint(position);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().impl().Register(_state.get());
}

void Collider::OnDisable() {
    if (_state->world) _state->world->Unregister(_state.get());
}

void Collider::OnDestroy() {
    if (_state->world) _state->world->Unregister(_state.get());
}

}  // namespace engine
