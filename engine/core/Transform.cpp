/*
 * Stores each transform's place relative to its parent and works out world values only when they
 * are asked for. A change to a local value ends in MarkDirty, which flags the subtree; the next
 * read of localToWorldMatrix rebuilds the matrix and world rotation from the parent's. World-space
 * setters first convert to local values through the parent, which may bring its caches up to date.
 * SetParent keeps _parent and the parents' child lists in step and passes the active state on.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace {
// One counter serves all transforms, so every number MarkDirty hands out is new.
std::uint64_t g_worldVersion = 1;
}

Transform::~Transform() {
    if (_watcher) _watcher->OnTransformGone();
}

// The version and the watcher come before the early return, because a second move must count even
// if nobody read the matrix after the first. Two moves in a row give two versions and two watcher
// calls, but one walk of the children.
void Transform::MarkDirty() {
    _version = ++g_worldVersion;
    if (_watcher) _watcher->OnTransformMoved();
    // A transform is only cleaned after its parent (its world matrix is built from the
    // parent's), and marking a clean one marks its whole subtree: so below a dirty transform
    // everything is dirty already and was told so then. Nothing to walk; a moved unit whose
    // parts nobody read since its last move costs one call.
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkDirty();
}

// Climbs until it meets a clean ancestor or the root, then builds downwards. A child at local (2,
// 0, 0) under an unrotated, unscaled parent at (10, 0, 0) ends up at (12, 0, 0).
const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        if (_parent) {
            _localToWorld = _parent->localToWorldMatrix() * local;
            // Composed from rotations rather than taken out of the matrix, so scale does not
            // disturb it; normalizing keeps rounding from building up along the chain.
            _worldRotation = (_parent->rotation() * _localRotation).normalized();
        } else {
            _localToWorld = local;
            _worldRotation = _localRotation;
        }
        _dirty = false;
    }
    return _localToWorld;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // The world matrix only changes after this transform was marked dirty, which bumps its
    // version: an inverse made at the present version is still the inverse.
    if (_worldToLocalVersion != _version) {
        _worldToLocal = localToWorldMatrix().inverse();
        _worldToLocalVersion = _version;
    }
    return _worldToLocal;
}

Vector3 Transform::position() const {
    // A root's local values are its world values, so this leaves the matrix unbuilt and the
    // transform dirty.
    if (!_parent) return _localPosition;
    return localToWorldMatrix().GetPosition();
}

void Transform::setPosition(const Vector3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

Quaternion Transform::rotation() const {
    if (!_parent) return _localRotation;
    // Called for its side effect: it refreshes _worldRotation when the transform is dirty.
    localToWorldMatrix();
    return _worldRotation;
}

void Transform::setRotation(const Quaternion& q) {
    // Undoes the parent's rotation first: under a parent turned 90 degrees about y, a world
    // rotation of 120 degrees about y is stored as 30.
    _localRotation = _parent ? (Quaternion::Inverse(_parent->rotation()) * q).normalized() : q.normalized();
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // The same local values as setPosition then setRotation, with one walk of the subtree.
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    _localRotation = _parent ? (Quaternion::Inverse(_parent->rotation()) * q).normalized() : q.normalized();
    MarkDirty();
}

Vector3 Transform::eulerAngles() const {
    return rotation().eulerAngles();
}
void Transform::setEulerAngles(const Vector3& d) {
    setRotation(Quaternion::Euler(d));
}
Vector3 Transform::localEulerAngles() const {
    return _localRotation.eulerAngles();
}
void Transform::setLocalEulerAngles(const Vector3& d) {
    setLocalRotation(Quaternion::Euler(d));
}

void Transform::setLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    _localRotation = q.normalized();
    MarkDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}

Vector3 Transform::lossyScale() const {
    if (!_parent) return _localScale;
    // Multiplies axis by axis up the chain and leaves rotations out: a local (1, 3, 1) under a
    // parent of (2, 2, 2) gives (2, 6, 2).
    return Vector3::Scale(_parent->lossyScale(), _localScale);
}

Vector3 Transform::forward() const {
    return rotation() * Vector3::forward();
}
Vector3 Transform::right() const {
    return rotation() * Vector3::right();
}
Vector3 Transform::up() const {
    return rotation() * Vector3::up();
}
void Transform::setForward(const Vector3& d) {
    // A zero vector has no direction, so the rotation stays as it was.
    if (d.sqrMagnitude() > 0) setRotation(Quaternion::LookRotation(d, Vector3::up()));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    // Rotation only, so the length is kept; TransformVector goes through the matrix and takes
    // scale in as well.
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    return localToWorldMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& t, Space relativeTo) {
    // In Self space the step follows the transform's own axes but is measured in world units,
    // since TransformDirection ignores scale.
    if (relativeTo == Space::Self)
        setPosition(position() + TransformDirection(t));
    else
        setPosition(position() + t);
}

void Transform::Rotate(const Vector3& euler, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(euler);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's; swapping the order would swap the two meanings.
    if (relativeTo == Space::Self)
        setLocalRotation(_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self)
        setLocalRotation(_localRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point, then the transform itself by the same amount, so it keeps
    // its side towards the point. Half a turn about y around the origin takes (1, 0, 0) to (-1, 0,
    // 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 dir = target - position();
    // The length is squared, so targets closer than a millionth of a unit leave the rotation
    // unchanged.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(dir, worldUp));
}
void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
    LookAt(target.position(), worldUp);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->_parent) t = t->_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("Transform::GetChild: index ", index, " out of range on '", name(), "'");
        return nullptr;
    }
    return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    // Taken out first, so the index counts places among the other siblings: moving A to 2 in A, B,
    // C leaves B, C and gives B, C, A. The order has no part in the matrices, so nothing is marked
    // dirty.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}
void Transform::SetAsFirstSibling() {
    SetSiblingIndex(0);
}
void Transform::SetAsLastSibling() {
    // One more than the last place once this child is taken out; the clamp in SetSiblingIndex
    // brings it back, with three siblings from 3 to 2.
    SetSiblingIndex(_parent ? static_cast<int>(_parent->_children.size()) : 0);
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at the transform itself, which therefore counts as its own child. SetParent
    // relies on this to refuse making a transform its own parent.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: '", name(), "' cannot become a child of its own descendant '",
                   newParent->name(), "'");
        return;
    }
    // Read before the links change; afterwards the same calls would answer relative to the new
    // parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    if (_parent) _parent->RemoveChild(this);
    _parent = newParent;
    if (_parent) _parent->_children.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 is stored as
        // 3. On an axis where the parent's scale is 0 the world value is stored undivided.
        _localScale = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
    }
    // Needed even when the local values are kept, because under another parent they mean a
    // different place in the world. It also covers the scale written directly above.
    MarkDirty();
    GameObject* go = gameObject();
    // The new parent may be active where the old one was not, or the reverse, so the subtree's
    // state is worked out again, except while the object is being torn down.
    if (go && !go->_tearingDown) {
        Runtime::Current().impl().PropagateActive(
            go, _parent ? _parent->gameObject()->activeInHierarchy() : true);
    }
}

void Transform::DetachChildren() {
    // A copy, because each SetParent call removes a child from the list being walked.
    auto kids = _children;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

// Goes down one level for each name between slashes, taking the first child that matches and not
// trying later ones of the same name. "Body/Arm" looks for Arm among the children of the first
// Body. An empty path gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : t->_children)
            if (c->name() == head) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

// Component accessors that need the complete GameObject.
Transform* Component::transform() const {
    // The owner is used without a test here and in the accessors below, so they may be called only
    // once the component belongs to an object.
    return _gameObject->transform();
}
const std::string& Component::name() const {
    return _gameObject->name();
}
const std::string& Component::tag() const {
    return _gameObject->tag();
}
bool Component::CompareTag(const std::string& tag) const {
    return _gameObject->CompareTag(tag);
}

}  // namespace engine
