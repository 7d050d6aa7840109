#pragma once
// An obstacle that carves the navigation mesh while active and enabled, so agents path around
// it (wrecks, placed props). A newly enabled obstacle carves at the next crowd update (the
// same frame when enabled from Update); one that moves is lifted and carved again once it
// has stood still for carvingTimeToStationary (with carveOnlyStationary), so a tumbling wreck
// does not re-carve every frame. Cylinders stay upright; boxes turn with their object's yaw only.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class NavMeshObstacleShape { Capsule, Box };

class NavMeshObstacle final : public Behaviour {
public:
    NavMeshObstacle();
    ~NavMeshObstacle() override;

    NavMeshObstacleShape shape() const { return _shape; }
    void setShape(NavMeshObstacleShape value);
    // Local centre; size is the box's full size (local units), or for the capsule shape
    // (x = diameter, y = height); radius and height are the capsule's views of the same size.
    const Vector3& center() const { return _center; }
    void setCenter(const Vector3& value);
    const Vector3& size() const { return _size; }
    void setSize(const Vector3& value);
    float radius() const { return _size.x * 0.5f; }
    void setRadius(float value);
    float height() const { return _size.y; }
    void setHeight(float value);
    // Whether it cuts the mesh (default true). Not carving, it has no effect on paths.
    bool carving() const { return _carving; }
    void setCarving(bool value);
    bool carveOnlyStationary() const { return _carveOnlyStationary; }
    void setCarveOnlyStationary(bool value) { _carveOnlyStationary = value; }
    // World units the obstacle must move before its carve is redone.
    float carvingMoveThreshold() const { return _moveThreshold; }
    void setCarvingMoveThreshold(float value) { _moveThreshold = value; }
    // Seconds it must stand still before a moved obstacle carves again.
    float carvingTimeToStationary() const { return _timeToStationary; }
    void setCarvingTimeToStationary(float value) { _timeToStationary = value; }

    // Whether its carve is in the mesh now.
    bool isCarved() const { return _carved; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    void MarkChanged();

    NavMeshObstacleShape _shape = NavMeshObstacleShape::Box;
    Vector3 _center;
    Vector3 _size = Vector3::one();
    bool _carving = true;
    bool _carveOnlyStationary = true;
    float _moveThreshold = 0.1f;
    float _timeToStationary = 0.5f;

    bool _carved = false;
    bool _dirty = true;
    std::uint32_t _ref = 0;  // tile-cache obstacle while carved
    Vector3 _carvedAt;       // world position of the carve
    Vector3 _carvedForward;  // and the object's forward then (boxes turn with it)
    Vector3 _lastSeen;       // position at the last check
    float _stillSeconds = 0.0f;
    int _slot = -1;
};

}  // namespace engine
