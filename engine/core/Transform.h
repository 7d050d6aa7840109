#pragma once
// Position, rotation and scale of an object, and its place in the hierarchy. Local values are
// stored; world values are derived through the parent chain and cached until something above
// changes. Children are kept in sibling order (the UI draws in this order).
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
public:
    // Told when the world placement changes, so an engine system can keep a list of what moved
    // instead of scanning everything. One watcher per transform (physics uses it).
    class Watcher {
    public:
        virtual void OnTransformMoved() = 0;
        virtual void OnTransformGone() = 0;  // the transform is being destroyed

    protected:
        ~Watcher() = default;
    };

    Transform() = default;
    ~Transform() override;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // World space.
    Vector3 position() const;
    void setPosition(const Vector3& worldPosition);
    Quaternion rotation() const;
    void setRotation(const Quaternion& worldRotation);
    Vector3 eulerAngles() const;  // degrees, each in [0, 360)
    void setEulerAngles(const Vector3& degrees);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    // Relative to the parent.
    const Vector3& localPosition() const { return _localPosition; }
    void setLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return _localRotation; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(const Vector3& degrees);
    const Vector3& localScale() const { return _localScale; }
    void setLocalScale(const Vector3& s);

    // Unit axes of the world rotation.
    Vector3 forward() const;
    void setForward(const Vector3& direction);
    Vector3 right() const;
    Vector3 up() const;

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;  // rotation and scale

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float angleDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up());

    // Hierarchy.
    Transform* parent() const { return _parent; }
    // worldPositionStays keeps the world position, rotation and (as far as possible) scale.
    // Re-parenting under one's own descendant is refused with a log line.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void setParent(Transform* parent) { SetParent(parent, true); }
    Transform* root() const;
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    // A child by name, or a path of names separated by '/' ("Turret/Barrel"); inactive children
    // are found too. Null if there is none.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too
    void DetachChildren();

    // Bumps whenever the world placement of this transform changes (renderers and physics use
    // it to skip unchanged objects).
    std::uint64_t worldVersion() const { return _version; }

    Watcher* watcher() const { return _watcher; }
    void setWatcher(Watcher* w) { _watcher = w; }

private:
    friend class GameObject;
    friend class Runtime;
    void MarkDirty();
    void RemoveChild(Transform* child);

    Vector3 _localPosition = Vector3::zero();
    Quaternion _localRotation = Quaternion::identity();
    Vector3 _localScale = Vector3::one();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    mutable Matrix4x4 _localToWorld;
    mutable Quaternion _worldRotation;
    mutable bool _dirty = true;
    mutable std::uint64_t _version = 1;
    Watcher* _watcher = nullptr;
    // worldToLocalMatrix() as last computed, for the world version it was computed at: a parent
    // of a thousand units is inverted once a change, not once per unit placed under it.
    mutable Matrix4x4 _worldToLocal;
    mutable std::uint64_t _worldToLocalVersion = 0;
};

}  // namespace engine
