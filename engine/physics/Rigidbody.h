#pragma once
// A body simulated by the physics world, made of the colliders on its object and its children.
// Dynamic bodies (isKinematic false) are moved by the world on the fixed step and write their
// transform after each step; kinematic bodies follow their transform and push dynamic ones.
// Forces added between steps act on the next step; velocities are world units per second,
// angular velocities radians per second (world axes).
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace detail {
struct BodyState;
}

enum class ForceMode {
    Force,           // mass × distance / time², applied over the step
    Acceleration,    // distance / time², ignores mass
    Impulse,         // mass × distance / time, at once
    VelocityChange,  // distance / time, at once, ignores mass
};

// Bit flags; combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}

class Rigidbody final : public Behaviour {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms; values <= 0 are refused with a log line.
    float mass() const { return _mass; }
    void setMass(float kilograms);
    // Linear and angular damping per second (0 = none).
    float drag() const { return _drag; }
    void setDrag(float value);
    float angularDrag() const { return _angularDrag; }
    void setAngularDrag(float value);
    bool useGravity() const { return _useGravity; }
    void setUseGravity(bool value);
    bool isKinematic() const { return _isKinematic; }
    void setIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return _constraints; }
    void setConstraints(RigidbodyConstraints value);
    bool freezeRotation() const;
    void setFreezeRotation(bool value);

    Vector3 velocity() const;
    void setVelocity(const Vector3& worldUnitsPerSecond);
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& radiansPerSecond);
    // The body's world position and rotation (its transform's; written after every step).
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);
    // A push away from position that fades linearly to nothing at radius (world units); the
    // point of application is lifted by upwardsModifier so bodies tip over and tumble.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    // Kinematic bodies: where the transform goes on the next step (also sets the transform).
    void MovePosition(const Vector3& worldPosition);
    void MoveRotation(const Quaternion& worldRotation);

    // A sleeping body stops until something touches it, a force is added or WakeUp is called.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    detail::BodyState* state() const { return _state.get(); }

private:
    friend class PhysicsWorld;
    void MarkChanged();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    std::unique_ptr<detail::BodyState> _state;
};

}  // namespace engine
