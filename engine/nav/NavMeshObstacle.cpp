/*
 * Keeps the obstacle registered with the NavigationWorld while enabled; setters only store values
 * and flag a change for the next crowd update to apply.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/nav/NavigationWorld_impl.h"

namespace engine {

NavMeshObstacle::NavMeshObstacle() = default;

NavMeshObstacle::~NavMeshObstacle() {
    // A slot of 0 or more means the world still lists this pointer, which must not outlive the
    // object.
    if (_slot >= 0)
        if (NavigationWorld* w = NavigationWorld::TryCurrent()) w->impl().RemoveObstacle(this);
}

void NavMeshObstacle::MarkChanged() {
    // The flag also bypasses the stationary wait, so a resized obstacle is lifted and carved again
    // in one update.
    _dirty = true;
}

void NavMeshObstacle::setShape(NavMeshObstacleShape value) {
    if (value == _shape) return;
    _shape = value;
    MarkChanged();
}
void NavMeshObstacle::setCenter(const Vector3& value) {
    if (value == _center) return;
    _center = value;
    MarkChanged();
}
void NavMeshObstacle::setSize(const Vector3& value) {
    // Signs go before the comparison, so -2 after 2 causes no new carve.
    const Vector3 s(std::fabs(value.x), std::fabs(value.y), std::fabs(value.z));
    if (s == _size) return;
    _size = s;
    MarkChanged();
}
void NavMeshObstacle::setRadius(float value) {
    // Radius 1.5 stores x and z as 3.
    setSize(Vector3(std::fabs(value) * 2.0f, _size.y, std::fabs(value) * 2.0f));
}
void NavMeshObstacle::setHeight(float value) {
    setSize(Vector3(_size.x, std::fabs(value), _size.z));
}
void NavMeshObstacle::setCarving(bool value) {
    if (value == _carving) return;
    _carving = value;
    MarkChanged();
}

void NavMeshObstacle::OnEnable() {
    NavigationWorld::Current().impl().AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    if (NavigationWorld* w = NavigationWorld::TryCurrent()) {
        w->impl().RemoveObstacle(this);
        // Lifting the carve is applied at once so a path asked for this frame can use the room.
        w->impl().FlushCache();
    }
}

}  // namespace engine
