/*
 * Keeps a body's settings and gathers the pushes given to it in a BodyState shared with the
 * physics world. Changed settings flag that state and requeue it with its world, while forces and
 * torques add up in it and set pending. Velocities go straight to the Bullet body when there is
 * one and the body is dynamic. Enabling registers the state with the current world, and disabling
 * or destroying takes it out of the world the state names.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld_impl.h"

namespace engine {

using detail::BodyState;

Rigidbody::Rigidbody() : _state(std::make_unique<BodyState>()) {
    _state->rb = this;
}
// Defined here because the header only forward-declares BodyState, and unique_ptr needs the
// complete type to delete it.
Rigidbody::~Rigidbody() = default;

// Without a world only the flag is set; there is no queue to join yet.
void Rigidbody::MarkChanged() {
    _state->dirty = true;
    if (_state->world) _state->world->Requeue(_state->link);
}

void Rigidbody::setMass(float kilograms) {
    // The negated comparison also refuses NaN, and the second test refuses infinity.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        Log::Warning("Rigidbody on '", name(), "': mass must be positive, not ", kilograms);
        return;
    }
    if (kilograms == _mass) return;
    _mass = kilograms;
    MarkChanged();
}

// Negative damping is clamped to 0, so -2 is stored as 0. An unchanged value still marks the body
// changed.
void Rigidbody::setDrag(float value) {
    _drag = value < 0.0f ? 0.0f : value;
    MarkChanged();
}
void Rigidbody::setAngularDrag(float value) {
    _angularDrag = value < 0.0f ? 0.0f : value;
    MarkChanged();
}
void Rigidbody::setUseGravity(bool value) {
    if (value == _useGravity) return;
    _useGravity = value;
    MarkChanged();
}
void Rigidbody::setIsKinematic(bool value) {
    if (value == _isKinematic) return;
    _isKinematic = value;
    MarkChanged();
}
void Rigidbody::setConstraints(RigidbodyConstraints value) {
    if (value == _constraints) return;
    _constraints = value;
    MarkChanged();
}
// True only when all three axes are frozen: FreezeRotationX alone gives 16, not the full 112.
bool Rigidbody::freezeRotation() const {
    return (_constraints & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}
// Clearing also removes single-axis rotation flags but keeps position flags: 114 (FreezePositionY
// plus all rotation) becomes 2.
void Rigidbody::setFreezeRotation(bool value) {
    const int k = static_cast<int>(_constraints);
    const int r = static_cast<int>(RigidbodyConstraints::FreezeRotation);
    setConstraints(static_cast<RigidbodyConstraints>(value ? (k | r) : (k & ~r)));
}

// Bullet's value counts once a body exists; until then the stored one is returned.
Vector3 Rigidbody::velocity() const {
    return _state->body ? FromBt(_state->body->getLinearVelocity()) : _state->velocity;
}
// The value is stored in every case, but a kinematic body's Bullet velocity is left alone.
void Rigidbody::setVelocity(const Vector3& v) {
    _state->velocity = v;
    if (btRigidBody* b = _state->body.get(); b && !_isKinematic) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not integrate a sleeping body, so it must be woken for the new velocity to
        // show.
        b->activate(true);
    }
}
Vector3 Rigidbody::angularVelocity() const {
    return _state->body ? FromBt(_state->body->getAngularVelocity()) : _state->angularVelocity;
}
void Rigidbody::setAngularVelocity(const Vector3& w) {
    _state->angularVelocity = w;
    if (btRigidBody* b = _state->body.get(); b && !_isKinematic) {
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}
Vector3 Rigidbody::position() const {
    return transform()->position();
}
Quaternion Rigidbody::rotation() const {
    return transform()->rotation();
}

// Calls add up by kind until they are consumed; kinematic bodies ignore them.
void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (_isKinematic) return;
    BodyState& s = *_state;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            s.force += f;
            break;
        case ForceMode::Acceleration:
            // Scaled by mass so it can share the force sum: 3 units/s² on 2 kg adds a force of 6.
            s.force += f * _mass;
            break;
        case ForceMode::Impulse:
            s.impulse += f;
            break;
        case ForceMode::VelocityChange:
            s.deltaV += f;
            break;
    }
    s.pending = true;
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(transform()->TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (_isKinematic) return;
    BodyState& s = *_state;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            s.torque += t;
            break;
        // Angular acceleration over one step is an angular velocity change of a * dt.
        case ForceMode::Acceleration:
            s.deltaW += t * Time::fixedDeltaTime();
            break;
        case ForceMode::Impulse:
            s.torqueImpulse += t;
            break;
        case ForceMode::VelocityChange:
            s.deltaW += t;
            break;
    }
    s.pending = true;
}

// Splits an off-centre push into a push through the centre of mass and a torque of arm × force. A
// push at the centre itself has no arm and so gives no turn.
void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    if (_isKinematic) return;
    const btTransform com = detail::PoseOf(transform()) * _state->com;
    const Vector3 arm = worldPosition - FromBt(com.getOrigin());
    AddForce(force, mode);
    const Vector3 torque = Vector3::Cross(arm, force);
    // Velocity-change modes ignore mass for the push but the turn still depends on inertia,
    // so the lever is applied as the matching force or impulse.
    switch (mode) {
        case ForceMode::Force:
            AddTorque(torque, ForceMode::Force);
            break;
        case ForceMode::Acceleration:
            AddTorque(torque * _mass, ForceMode::Force);
            break;
        case ForceMode::Impulse:
            AddTorque(torque, ForceMode::Impulse);
            break;
        case ForceMode::VelocityChange:
            // With mass 2, a velocity change of 3 at a perpendicular arm of 0.5 gives 1.5 * 2 = 3
            // as a torque impulse.
            AddTorque(torque * _mass, ForceMode::Impulse);
            break;
    }
}

// Finds direction, strength and contact point, then leaves the push and the turn to
// AddForceAtPosition. Lowering the source by upwardsModifier tilts the push upwards, while the
// falloff uses the distance from the unshifted position.
void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (_isKinematic) return;
    const btTransform com = detail::PoseOf(transform()) * _state->com;
    const Vector3 centre = FromBt(com.getOrigin());
    const Vector3 source = position - Vector3::up() * upwardsModifier;
    // The push meets the body on the side facing the explosion, which tips it over.
    Vector3 onBody = centre;
    for (Collider* c : GetComponentsInChildren<Collider>()) {
        // Colliders of another body further down the hierarchy are skipped; the first one of this
        // body decides.
        if (c->attachedRigidbody() != this) continue;
        onBody = c->ClosestPointOnBounds(source);
        break;
    }
    const float distance = Vector3::Distance(position, centre);
    if (radius > 0.0f && distance > radius) return;
    // Force 100 at distance 4 with radius 10 becomes 100 * 0.6 = 60. A radius of 0 or less means
    // full force at any distance.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    Vector3 dir = (centre - source).normalized();
    // A zero direction would cancel the push, so it goes straight up instead.
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForceAtPosition(dir * (force * falloff), onBody, mode);
}

void Rigidbody::MovePosition(const Vector3& worldPosition) {
    transform()->setPosition(worldPosition);
}
void Rigidbody::MoveRotation(const Quaternion& worldRotation) {
    transform()->setRotation(worldRotation);
}

// A dynamic Bullet body is stopped and put to sleep at once; otherwise the wish is kept in
// wantSleep.
void Rigidbody::Sleep() {
    if (btRigidBody* b = _state->body.get(); b && !_isKinematic) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(ISLAND_SLEEPING);
    } else {
        _state->wantSleep = true;
    }
    _state->velocity = _state->angularVelocity = Vector3::zero();
}

void Rigidbody::WakeUp() {
    // Cleared first, so a sleep asked for before the Bullet body existed is cancelled too.
    _state->wantSleep = false;
    if (btRigidBody* b = _state->body.get(); b && !_isKinematic) {
        b->forceActivationState(ACTIVE_TAG);
        // Besides activating the body, this restarts Bullet's deactivation timer.
        b->activate(true);
    }
}

// Kinematic bodies report awake even when wantSleep is set.
bool Rigidbody::IsSleeping() const {
    if (_isKinematic) return false;
    if (const btRigidBody* b = _state->body.get()) return !b->isActive();
    return _state->wantSleep;
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Current().impl().RegisterBody(_state.get());
}

// Uses the world stored in the state rather than the current one, which may differ by now.
void Rigidbody::OnDisable() {
    if (_state->world) _state->world->UnregisterBody(_state.get());
}

void Rigidbody::OnDestroy() {
    if (_state->world) _state->world->UnregisterBody(_state.get());
}

}  // namespace engine
