/*
 * Holds one agent's settings and path state and passes them to the navigation world, which runs
 * the crowd. Enabling adds the agent to the world's list and disabling removes it; _slot tells
 * whether it is listed, _crowdIndex whether it is in the crowd on a mesh. SetDestination snaps and
 * queues a target, and the path and motion getters combine the flags kept here with the live
 * Detour agent. Those getters have a fallback for when there is no such agent.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavigationWorld_impl.h"

namespace engine {

using detail::ToVec;

namespace {
// Null when no world exists, so destruction, disabling and the getters can run without one.
NavigationWorld::Impl* World() {
    NavigationWorld* w = NavigationWorld::TryCurrent();
    return w ? &w->impl() : nullptr;
}
float NonNegative(float v) {
    // NaN fails the first test and infinity the second; both become 0, as do negative values.
    return v > 0.0f && std::isfinite(v) ? v : 0.0f;
}
}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::~NavMeshAgent() {
    if (_slot >= 0)
        if (NavigationWorld::Impl* w = World()) w->RemoveAgent(this);
}

void NavMeshAgent::PushParams() {
    // Outside the crowd there is nothing to update, and the new value simply stays in its field.
    if (NavigationWorld::Impl* w = World(); w && _crowdIndex >= 0) w->PushParams(this);
}

void NavMeshAgent::setSpeed(float value) {
    _speed = NonNegative(value);
    PushParams();
}
void NavMeshAgent::setAcceleration(float value) {
    _acceleration = NonNegative(value);
    PushParams();
}
void NavMeshAgent::setAngularSpeed(float degreesPerSecond) {
    _angularSpeed = NonNegative(degreesPerSecond);
}
void NavMeshAgent::setStoppingDistance(float value) {
    _stoppingDistance = NonNegative(value);
}
void NavMeshAgent::setRadius(float value) {
    // The floor comes after the cleanup, so -1 or NaN first becomes 0 and then 0.01; the radius is
    // never zero.
    _radius = std::max(0.01f, NonNegative(value));
    PushParams();
}
void NavMeshAgent::setHeight(float value) {
    _height = std::max(0.01f, NonNegative(value));
    PushParams();
}
void NavMeshAgent::setBaseOffset(float value) {
    // Unlike the other lengths, this may be negative, which puts the transform below the mesh
    // surface.
    _baseOffset = std::isfinite(value) ? value : 0.0f;
}
void NavMeshAgent::setObstacleAvoidanceType(ObstacleAvoidanceType value) {
    _avoidance = value;
    PushParams();
}
void NavMeshAgent::setAvoidancePriority(int value) {
    _priority = value < 0 ? 0 : (value > 99 ? 99 : value);
}
void NavMeshAgent::setIsStopped(bool value) {
    if (value == _isStopped) return;
    _isStopped = value;
    PushParams();
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavigationWorld::Impl* w = World();
    if (!w || _crowdIndex < 0) {
        Log::Warning("NavMeshAgent on '", name(),
                     "': SetDestination needs an active agent on a navigation mesh");
        return false;
    }
    Vector3 on;
    // A failed snap returns before any field changes, so an earlier destination stays in force.
    if (!w->Nearest(target, Vector3(2.0f, 4.0f, 2.0f), &on)) {
        Log::Warning("NavMeshAgent on '", name(), "': destination ", target, " is off the navigation mesh");
        return false;
    }
    // The same spot again (a unit re-targeting a standing enemy every frame) changes nothing.
    if (_hasDestination && !_requestPending && Vector3::SqrDistance(on, _destination) < 1e-6f) return true;
    // Reached when the snapped target moved by at least 0.001 units (1e-6 squared), when no
    // destination was set, or while a request is still pending.
    _destination = on;
    _hasDestination = true;
    w->QueueRequest(this);
    return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavigationWorld::Impl* w = World();
    if (!w || _slot < 0 || !w->data) {
        Log::Warning("NavMeshAgent on '", name(), "': Warp needs an active agent and a navigation mesh");
        return false;
    }
    // The agent leaves the crowd before it is placed again, and its destination is dropped first,
    // so the old path is gone even if PlaceAgent fails.
    w->TakeOutOfCrowd(this);
    _hasDestination = false;
    _arrived = false;
    return w->PlaceAgent(this, position);
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _arrived = false;
    NavigationWorld::Impl* w = World();
    if (!w) return;
    if (_requestPending) {
        // The entry is nulled rather than erased, which keeps the other requests at their
        // positions. Code that walks the list must therefore skip nulls.
        std::replace(w->requests.begin(), w->requests.end(), this, static_cast<NavMeshAgent*>(nullptr));
        _requestPending = false;
    }
    if (w->crowd && _crowdIndex >= 0) w->crowd->ResetMoveTarget(_crowdIndex);
}

bool NavMeshAgent::isOnNavMesh() const {
    return _crowdIndex >= 0;
}

bool NavMeshAgent::pathPending() const {
    // Tested first because the crowd has not taken the new target yet, so its targetState still
    // describes the previous one.
    if (_requestPending) return true;
    NavigationWorld::Impl* w = World();
    const dtCrowdAgent* ag = w ? w->CrowdAgent(this) : nullptr;
    if (!ag || !_hasDestination || _arrived) return false;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    if (!_hasDestination || _crowdIndex < 0) return false;
    // On arrival the crowd's target is reset, so targetState can no longer show that a path
    // exists; the flag answers instead.
    if (_arrived) return true;
    NavigationWorld::Impl* w = World();
    const dtCrowdAgent* ag = w ? w->CrowdAgent(this) : nullptr;
    return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const {
    if (!_hasDestination) return 0.0f;
    NavigationWorld::Impl* w = World();
    const dtCrowdAgent* ag = w ? w->CrowdAgent(this) : nullptr;
    // Infinity rather than 0 while the distance is unknown, so a caller comparing it with
    // stoppingDistance does not take a pending path for an arrival.
    if (!ag) return Mathf::Infinity;
    if (_arrived) return NavigationWorld::Impl::Remaining(this, ag);
    if (pathPending() || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Mathf::Infinity;
    return NavigationWorld::Impl::Remaining(this, ag);
}

Vector3 NavMeshAgent::velocity() const {
    NavigationWorld::Impl* w = World();
    const dtCrowdAgent* ag = w ? w->CrowdAgent(this) : nullptr;
    return ag ? ToVec(ag->vel) : Vector3::zero();
}

Vector3 NavMeshAgent::desiredVelocity() const {
    NavigationWorld::Impl* w = World();
    const dtCrowdAgent* ag = w ? w->CrowdAgent(this) : nullptr;
    // In Detour, dvel is the velocity wanted for following the path, before avoidance adjusts it;
    // vel is the actual one.
    return ag ? ToVec(ag->dvel) : Vector3::zero();
}

Vector3 NavMeshAgent::nextPosition() const {
    NavigationWorld::Impl* w = World();
    const dtCrowdAgent* ag = w ? w->CrowdAgent(this) : nullptr;
    return ag ? ToVec(ag->npos) : transform()->position();
}

Vector3 NavMeshAgent::steeringTarget() const {
    NavigationWorld::Impl* w = World();
    const dtCrowdAgent* ag = w ? w->CrowdAgent(this) : nullptr;
    if (!ag) return transform()->position();
    // cornerVerts holds three floats per corner, so its start is the next corner. With no corners
    // the agent's own position is returned.
    return ag->ncorners > 0 ? ToVec(ag->cornerVerts) : ToVec(ag->npos);
}

void NavMeshAgent::OnEnable() {
    NavigationWorld::Current().impl().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (NavigationWorld::Impl* w = World()) w->RemoveAgent(this);
    // Leaving the crowd drops the path; enabled again, the agent waits for a new destination.
    _requestPending = false;
    // Cleared here even when no world is left. _destination keeps its value, so destination()
    // still returns the last point.
    _hasDestination = false;
    _arrived = false;
}

}  // namespace engine
