#pragma once
// A ground unit walking the navigation mesh as a member of the crowd. While active and enabled
// the agent is in the crowd; disabling it (or its object) takes it out. The crowd moves and
// turns the agent's transform once per frame, after Update (before timed sequences, tweens and
// LateUpdate), by the scaled frame time. Moving the transform by hand teleports the agent
// there (like Warp) on the next crowd update.
//
// Lengths are world units, speeds world units per second, angular speed degrees per second.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// How carefully an agent steers around other agents and obstacles (cost grows with quality).
enum class ObstacleAvoidanceType { None, LowQuality, MedQuality, GoodQuality, HighQuality };

class NavMeshAgent final : public Behaviour {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed() const { return _speed; }
    void setSpeed(float value);
    float acceleration() const { return _acceleration; }
    void setAcceleration(float value);
    float angularSpeed() const { return _angularSpeed; }
    void setAngularSpeed(float degreesPerSecond);
    // The agent stops once its remaining distance is within this.
    float stoppingDistance() const { return _stoppingDistance; }
    void setStoppingDistance(float value);
    float radius() const { return _radius; }
    void setRadius(float value);
    float height() const { return _height; }
    void setHeight(float value);
    // Height of the transform above the mesh surface.
    float baseOffset() const { return _baseOffset; }
    void setBaseOffset(float value);
    ObstacleAvoidanceType obstacleAvoidanceType() const { return _avoidance; }
    void setObstacleAvoidanceType(ObstacleAvoidanceType value);
    // 0 (most important) .. 99. Kept for game code; Detour's crowd steers every agent alike.
    int avoidancePriority() const { return _priority; }
    void setAvoidancePriority(int value);
    // Whether the crowd writes the position / rotation of the transform (default both).
    bool updatePosition() const { return _updatePosition; }
    void setUpdatePosition(bool value) { _updatePosition = value; }
    bool updateRotation() const { return _updateRotation; }
    void setUpdateRotation(bool value) { _updateRotation = value; }

    // Asks for a path to target (snapped onto the mesh). The path is found by the crowd on a
    // later update (pathPending until then); calling this every frame with a target that moves
    // a little is cheap. False (with a log line) when the agent is not on a mesh or the target
    // is far off the mesh.
    bool SetDestination(const Vector3& target);
    const Vector3& destination() const { return _destination; }
    // Puts the agent at position (snapped onto the mesh) and drops its path.
    bool Warp(const Vector3& position);
    // Drops the path; the agent brakes to a stop.
    void ResetPath();
    bool isStopped() const { return _isStopped; }
    void setIsStopped(bool value);

    bool isOnNavMesh() const;
    bool hasPath() const;
    bool pathPending() const;
    // Distance left along the path to the destination; Infinity when it is not known yet, 0
    // without a path.
    float remainingDistance() const;
    // Current and wanted velocity (world units per second).
    Vector3 velocity() const;
    Vector3 desiredVelocity() const;
    // Where the agent is on the mesh (the transform follows it with updatePosition).
    Vector3 nextPosition() const;
    // The corner the agent is steering to.
    Vector3 steeringTarget() const;

    void OnEnable() override;
    void OnDisable() override;

    // For the navigation world.
    int crowdIndex() const { return _crowdIndex; }

private:
    friend class NavigationWorld;
    void PushParams();

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    ObstacleAvoidanceType _avoidance = ObstacleAvoidanceType::LowQuality;
    int _priority = 50;
    bool _updatePosition = true;
    bool _updateRotation = true;
    bool _isStopped = false;

    Vector3 _destination;
    bool _hasDestination = false;  // a destination was set and not reset
    bool _arrived = false;         // within stopping distance of it; the crowd target is reset
    bool _requestPending = false;  // SetDestination waits for the crowd to take it
    Vector3 _requestedTarget;      // what the crowd last got as its move target
    Vector3 _lastWritten;          // position this agent last gave its transform
    int _crowdIndex = -1;
    int _slot = -1;  // place in the navigation world's agent list
    // Its object's transform, kept while it is in the list: the per-frame loops over every agent
    // reach it without going through the object.
    Transform* _transform = nullptr;
};

}  // namespace engine
