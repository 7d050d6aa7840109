#include "engine/nav/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerPool.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationWorld_impl.h"

namespace engine {

using detail::Ptr;
using detail::ToVec;

namespace detail {

dtStatus PassThroughCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                         unsigned char* compressed, const int maxCompressedSize,
                                         int* compressedSize) {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

dtStatus PassThroughCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                           unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

void WalkableMeshProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas,
                                  unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i) {
        if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
        polyFlags[i] = kWalkFlag;
    }
}

}  // namespace detail

namespace {

// How far from a point the mesh is searched when placing agents and snapping destinations.
const Vector3 kReach(2.0f, 4.0f, 2.0f);

// Adaptive sampling per quality, cheapest first (Detour's own presets).
void SetAvoidancePresets(detail::Crowd& crowd) {
    struct Preset {
        unsigned char divs, rings, depth;
    };
    const Preset presets[] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams& p = crowd.avoidanceParams(i);
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i].divs;
        p.adaptiveRings = presets[i].rings;
        p.adaptiveDepth = presets[i].depth;
    }
}

dtCrowdAgentParams ParamsFor(const NavMeshAgent& a) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.isStopped() ? 0.0f : a.speed();
    // Neighbours and walls are looked for within a few radii: enough to steer, and the cost
    // of each agent stays flat however crowded the field gets.
    p.collisionQueryRange = a.radius() * 4.0f;
    p.pathOptimizationRange = a.radius() * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION;
    if (a.obstacleAvoidanceType() != ObstacleAvoidanceType::None)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType =
        static_cast<unsigned char>(std::max(0, static_cast<int>(a.obstacleAvoidanceType()) - 1));
    p.queryFilterType = 0;
    p.userData = const_cast<NavMeshAgent*>(&a);
    return p;
}

int NextCapacity(int need) {
    int c = 64;
    while (c < need) c *= 2;
    return c;
}

}  // namespace

// ---------------------------------------------------------------- mesh

NavigationWorld::Impl::~Impl() {
    Uninstall();
    for (NavMeshAgent* a : agents) a->_slot = -1;
    for (NavMeshObstacle* o : obstacles) o->_slot = -1;
}

unsigned NavigationWorld::Impl::Install(std::unique_ptr<detail::NavData> built) {
    Uninstall();
    data = std::move(built);
    ++meshId;
    filter.setIncludeFlags(detail::kWalkFlag);
    filter.setExcludeFlags(0);
    float radius = data->settings.agentRadius;
    for (NavMeshAgent* a : agents) radius = std::max(radius, a->radius());
    RebuildCrowd(NextCapacity(static_cast<int>(agents.size())), radius);
    for (NavMeshObstacle* o : obstacles) {
        o->_carved = false;
        o->_dirty = false;
        if (o->carving()) Carve(o);
    }
    FlushCache();
    return meshId;
}

void NavigationWorld::Impl::Uninstall() {
    for (NavMeshAgent* a : agents) {
        a->_crowdIndex = -1;
        a->_requestPending = false;
    }
    requests.clear();
    for (NavMeshObstacle* o : obstacles) {
        o->_carved = false;
        o->_ref = 0;
    }
    carved = 0;
    crowd.reset();
    crowdCapacity = 0;
    data.reset();
}

dtPolyRef NavigationWorld::Impl::Nearest(const Vector3& p, const Vector3& halfExtents,
                                         Vector3* onMesh) const {
    if (!data) return 0;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(data->query->findNearestPoly(Ptr(p), Ptr(halfExtents), &filter, &ref, nearest)) ||
        !ref)
        return 0;
    if (onMesh) *onMesh = ToVec(nearest);
    return ref;
}

// ---------------------------------------------------------------- agents

const dtCrowdAgent* NavigationWorld::Impl::CrowdAgent(const NavMeshAgent* a) const {
    if (!crowd || a->_crowdIndex < 0) return nullptr;
    return crowd->agent(a->_crowdIndex);
}
dtCrowdAgent* NavigationWorld::Impl::EditableAgent(const NavMeshAgent* a) {
    if (!crowd || a->_crowdIndex < 0) return nullptr;
    return crowd->editableAgent(a->_crowdIndex);
}

void NavigationWorld::Impl::RebuildCrowd(int capacity, float radius) {
    // Remember where everyone stands; the new crowd starts them there.
    std::vector<Vector3> at(agents.size());
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const dtCrowdAgent* ag = CrowdAgent(agents[i]);
        at[i] = ag ? ToVec(ag->npos)
                   : agents[i]->transform()->position() - Vector3(0, agents[i]->baseOffset(), 0);
        agents[i]->_crowdIndex = -1;
    }
    crowd = std::make_unique<detail::Crowd>();
    // The proximity grid is sized from the largest agent radius, so it must be the real one.
    if (!crowd->Init(capacity, radius, data->mesh.get())) {
        Log::Error("NavigationWorld: could not set up a crowd of ", capacity, " agents");
        crowd.reset();
        return;
    }
    crowdCapacity = capacity;
    crowdRadius = radius;
    SetAvoidancePresets(*crowd);
    crowd->filter().setIncludeFlags(detail::kWalkFlag);
    for (std::size_t i = 0; i < agents.size(); ++i) {
        NavMeshAgent* a = agents[i];
        if (PlaceAgent(a, at[i]) && a->_hasDestination) QueueRequest(a);
    }
}

bool NavigationWorld::Impl::PlaceAgent(NavMeshAgent* a, const Vector3& position) {
    if (!data || !crowd) return false;
    Vector3 on;
    if (!Nearest(position, kReach, &on)) {
        Log::Warning("NavMeshAgent on '", a->name(), "': no navigation mesh near ", position);
        return false;
    }
    const int active = crowd->activeCount();
    if (a->radius() > crowdRadius || active >= crowdCapacity) {
        a->_crowdIndex = -1;
        RebuildCrowd(NextCapacity(active + 1), std::max(crowdRadius, a->radius()));
        return a->_crowdIndex >= 0;  // RebuildCrowd placed it with everyone else
    }
    const dtCrowdAgentParams p = ParamsFor(*a);
    const int idx = crowd->AddAgent(Ptr(on), p);
    if (idx < 0) {
        Log::Error("NavMeshAgent on '", a->name(), "': the crowd refused the agent");
        return false;
    }
    a->_crowdIndex = idx;
    if (a->updatePosition()) {
        const Vector3 pos = on + Vector3(0, a->baseOffset(), 0);
        a->transform()->setPosition(pos);
        a->_lastWritten = pos;
    } else {
        a->_lastWritten = a->transform()->position();
    }
    return true;
}

void NavigationWorld::Impl::TakeOutOfCrowd(NavMeshAgent* a) {
    if (crowd && a->_crowdIndex >= 0) crowd->RemoveAgent(a->_crowdIndex);
    a->_crowdIndex = -1;
    if (a->_requestPending) {
        std::replace(requests.begin(), requests.end(), a, static_cast<NavMeshAgent*>(nullptr));
        a->_requestPending = false;
    }
}

void NavigationWorld::Impl::AddAgent(NavMeshAgent* a) {
    if (a->_slot >= 0) return;
    a->_slot = static_cast<int>(agents.size());
    a->_transform = a->transform();
    agents.push_back(a);
    if (data && crowd) PlaceAgent(a, a->transform()->position() - Vector3(0, a->baseOffset(), 0));
}

void NavigationWorld::Impl::RemoveAgent(NavMeshAgent* a) {
    if (a->_slot < 0) return;
    TakeOutOfCrowd(a);
    const int i = a->_slot;
    agents[static_cast<std::size_t>(i)] = agents.back();
    agents[static_cast<std::size_t>(i)]->_slot = i;
    agents.pop_back();
    a->_slot = -1;
}

void NavigationWorld::Impl::PushParams(NavMeshAgent* a) {
    if (!crowd || a->_crowdIndex < 0) return;
    if (a->radius() > crowdRadius) {
        RebuildCrowd(crowdCapacity, a->radius());
        return;
    }
    const dtCrowdAgentParams p = ParamsFor(*a);
    crowd->SetParams(a->_crowdIndex, p);
}

void NavigationWorld::Impl::QueueRequest(NavMeshAgent* a) {
    if (a->_requestPending) return;
    a->_requestPending = true;
    requests.push_back(a);
}

void NavigationWorld::Impl::HandOutRequests() {
    const CrowdSettings& cs = owner.crowdSettings();
    int budget = std::max(1, cs.maxPathRequestsPerFrame);
    std::vector<NavMeshAgent*> waiting;
    for (NavMeshAgent* a : requests) {
        if (!a) continue;
        if (a->_crowdIndex < 0) {
            a->_requestPending = false;
            continue;
        }
        dtCrowdAgent* ag = crowd->editableAgent(a->_crowdIndex);
        const Vector3 target = a->_destination;
        const Vector3 here = ToVec(ag->npos);
        const float stop = std::max(a->stoppingDistance(), cs.arriveEpsilon);
        if (Vector3::Distance(here, target) <= stop) {
            // Already there: no search, the agent just stays.
            crowd->ResetMoveTarget(a->_crowdIndex);
            a->_arrived = true;
            a->_requestedTarget = target;
            a->_requestPending = false;
            continue;
        }
        // A destination that drifted a little moves the end of the current path instead of
        // searching again: chasing units re-target every frame.
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && !ag->targetReplan && !a->_arrived &&
            Vector3::Distance(target, a->_requestedTarget) <
                std::max(cs.retargetThreshold, cs.retargetFraction * Vector3::Distance(here, target)) &&
            ag->corridor.moveTargetPosition(Ptr(target), data->query.get(), &filter)) {
            dtVcopy(ag->targetPos, ag->corridor.getTarget());
            ag->targetRef = ag->corridor.getLastPoly();
            a->_requestPending = false;
            continue;
        }
        if (budget == 0) {
            waiting.push_back(a);
            continue;
        }
        --budget;
        Vector3 on;
        const dtPolyRef ref = Nearest(target, kReach, &on);
        a->_requestPending = false;
        if (!ref) continue;
        crowd->RequestMoveTarget(a->_crowdIndex, ref, Ptr(on));
        a->_requestedTarget = on;
        a->_arrived = false;
    }
    requests.swap(waiting);
}

// ---------------------------------------------------------------- obstacles

void NavigationWorld::Impl::AddObstacle(NavMeshObstacle* o) {
    if (o->_slot >= 0) return;
    o->_slot = static_cast<int>(obstacles.size());
    obstacles.push_back(o);
    o->_lastSeen = o->transform()->position();
    // A freshly enabled obstacle carves where it is at once; only later moves wait.
    o->_stillSeconds = o->_timeToStationary;
    o->_dirty = true;
}

void NavigationWorld::Impl::RemoveObstacle(NavMeshObstacle* o) {
    if (o->_slot < 0) return;
    Uncarve(o);
    const int i = o->_slot;
    obstacles[static_cast<std::size_t>(i)] = obstacles.back();
    obstacles[static_cast<std::size_t>(i)]->_slot = i;
    obstacles.pop_back();
    o->_slot = -1;
}

namespace {
// Detour's request queue holds a limited number of obstacle changes; when it is full the cache
// takes some in and the change is tried again.
template <class Fn>
dtStatus WithRoom(dtTileCache& cache, dtNavMesh* mesh, Fn&& fn) {
    dtStatus s = fn();
    for (int i = 0; i < 64 && dtStatusFailed(s) && dtStatusDetail(s, DT_BUFFER_TOO_SMALL); ++i) {
        cache.update(0.0f, mesh);
        s = fn();
    }
    return s;
}
}  // namespace

bool NavigationWorld::Impl::Carve(NavMeshObstacle* o) {
    if (!data) return false;
    const NavMeshBuildSettings& s = data->settings;
    const Transform* t = o->transform();
    const Vector3 scale = t->lossyScale();
    const Vector3 as(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    const Vector3 c = t->TransformPoint(o->center());
    // Carves reach the agent radius beyond the obstacle, like the mesh keeps from walls, and
    // start a step below its base so they meet the ground it stands on.
    const float below = s.agentClimb + s.cellHeight;
    dtObstacleRef ref = 0;
    dtStatus status;
    if (o->shape() == NavMeshObstacleShape::Capsule) {
        const float radius = o->radius() * std::max(as.x, as.z) + s.agentRadius;
        const float height = o->height() * as.y;
        const Vector3 base = c - Vector3(0, height * 0.5f + below, 0);
        status = WithRoom(*data->cache, data->mesh.get(),
                          [&] { return data->cache->addObstacle(Ptr(base), radius, height + below, &ref); });
    } else {
        Vector3 half =
            Vector3::Scale(o->size(), as) * 0.5f + Vector3(s.agentRadius, below * 0.5f, s.agentRadius);
        const Vector3 centre = c - Vector3(0, below * 0.5f, 0);
        const Vector3 f = t->forward();
        const float yaw = std::atan2(f.x, f.z);  // 0 facing +z, positive turning towards +x
        const float sn = std::sin(yaw), cn = std::cos(yaw);
        if (std::fabs(sn) < 1e-3f || std::fabs(cn) < 1e-3f) {
            if (std::fabs(cn) < 1e-3f) std::swap(half.x, half.z);
            const Vector3 mn = centre - half, mx = centre + half;
            status = WithRoom(*data->cache, data->mesh.get(),
                              [&] { return data->cache->addBoxObstacle(Ptr(mn), Ptr(mx), &ref); });
        } else {
            // Detour's y rotation turns +x towards -z, as our yaw does.
            status = WithRoom(*data->cache, data->mesh.get(),
                              [&] { return data->cache->addBoxObstacle(Ptr(centre), Ptr(half), yaw, &ref); });
        }
    }
    if (dtStatusFailed(status)) {
        Log::Warning("NavMeshObstacle on '", o->name(), "': could not carve (", s.maxObstacles,
                     " obstacles at most)");
        return false;
    }
    o->_ref = ref;
    o->_carved = true;
    o->_carvedAt = t->position();
    o->_carvedForward = t->forward();
    ++carved;
    return true;
}

void NavigationWorld::Impl::Uncarve(NavMeshObstacle* o) {
    if (!o->_carved) return;
    o->_carved = false;
    --carved;
    if (!data) return;
    const dtObstacleRef ref = o->_ref;
    WithRoom(*data->cache, data->mesh.get(), [&] { return data->cache->removeObstacle(ref); });
}

void NavigationWorld::Impl::FlushCache() {
    if (!data) return;
    bool upToDate = false;
    for (int i = 0; i < 1024 && !upToDate; ++i)
        if (dtStatusFailed(data->cache->update(0.0f, data->mesh.get(), &upToDate))) break;
}

void NavigationWorld::Impl::UpdateObstacles(float dt) {
    bool changed = false;
    for (NavMeshObstacle* o : obstacles) {
        const Vector3 p = o->transform()->position();
        if (Vector3::SqrDistance(p, o->_lastSeen) > 1e-8f)
            o->_stillSeconds = 0.0f;
        else
            o->_stillSeconds += dt;
        o->_lastSeen = p;
        if (!o->carving()) {
            if (o->_carved) {
                Uncarve(o);
                changed = true;
            }
            continue;
        }
        // A box that turned by more than a few degrees of yaw counts as moved too.
        const Vector3 f = o->transform()->forward();
        const bool turned =
            o->_carved && o->shape() == NavMeshObstacleShape::Box &&
            Vector3::Angle(Vector3(f.x, 0, f.z), Vector3(o->_carvedForward.x, 0, o->_carvedForward.z)) > 5.0f;
        if (turned) o->_stillSeconds = 0.0f;
        const bool moved = o->_carved && (turned || Vector3::Distance(p, o->_carvedAt) > o->_moveThreshold);
        if (o->_carved && (moved || o->_dirty)) {
            Uncarve(o);
            changed = true;
        }
        if (!o->_carved &&
            (!o->_carveOnlyStationary || o->_stillSeconds >= o->_timeToStationary || o->_dirty)) {
            changed |= Carve(o);
        }
        o->_dirty = false;
    }
    if (changed) FlushCache();
}

// ---------------------------------------------------------------- frame

float NavigationWorld::Impl::Remaining(const NavMeshAgent* a, const dtCrowdAgent* ag) {
    const Vector3 here = ToVec(ag->npos);
    if (a->_arrived) return Vector3::Distance(here, a->_destination);
    float sum = 0.0f;
    Vector3 prev = here;
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = ToVec(&ag->cornerVerts[i * 3]);
        sum += Vector3::Distance(prev, c);
        prev = c;
    }
    // Past the corners in sight the rest is at least the straight line to the end.
    if (!EndInSight(ag) || ag->ncorners == 0) sum += Vector3::Distance(prev, ToVec(ag->targetPos));
    return sum;
}

detail::WriteBackPlan NavigationWorld::Impl::PlanWriteBack(const NavMeshAgent* a, float dt) const {
    detail::WriteBackPlan w;
    const dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag || !ag->active) return w;
    w.live = true;
    const Vector3 v(ag->vel[0], 0.0f, ag->vel[2]);
    w.turn = a->updateRotation() && v.sqrMagnitude() > 0.01f;
    if (w.turn) {
        // The turn is read before the move: a transform's world rotation does not depend on
        // its position.
        w.from = a->_transform->rotation();
        w.look = Quaternion::LookRotation(v);
        w.turned = Quaternion::RotateTowards(w.from, w.look, a->angularSpeed() * dt);
    }
    w.position = ToVec(ag->npos) + Vector3(0, a->baseOffset(), 0);
    // Only the agent's own crowd record is read, which no other agent's write-back changes.
    w.arrive = a->_hasDestination && !a->_arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
               EndInSight(ag) &&
               Remaining(a, ag) <= std::max(a->stoppingDistance(), owner.crowdSettings().arriveEpsilon);
    return w;
}

void NavigationWorld::Impl::ApplyWriteBack(NavMeshAgent* a, const detail::WriteBackPlan& w, float dt) {
    if (!w.live) return;
    Transform* t = a->_transform;
    Quaternion turned = w.turned;
    if (w.turn) {
        // An agent below another agent's transform turned with it since the plan was made.
        const Quaternion now = t->rotation();
        if (std::memcmp(&now, &w.from, sizeof now) != 0)
            turned = Quaternion::RotateTowards(now, w.look, a->angularSpeed() * dt);
    }
    if (a->updatePosition()) {
        // Both at once mark the unit's subtree moved once.
        if (w.turn)
            t->SetPositionAndRotation(w.position, turned);
        else
            t->setPosition(w.position);
        a->_lastWritten = w.position;
    } else if (w.turn) {
        t->setRotation(turned);
    }
    if (w.arrive) {
        crowd->ResetMoveTarget(a->_crowdIndex);
        a->_arrived = true;
    }
}

void NavigationWorld::Impl::WriteBack(float dt) {
    const std::size_t n = agents.size();
    WorkerPool* pool = owner.crowdSettings().workerThreads ? &WorkerPool::Shared() : nullptr;
    if (!pool || pool->lanes() == 1 || n < static_cast<std::size_t>(detail::Crowd::kThreadedFrom)) {
        for (NavMeshAgent* a : agents) ApplyWriteBack(a, PlanWriteBack(a, dt), dt);
        return;
    }
    // A transform builds its world pose on first read after a move, from its parent's: with
    // the parents built here, each plan builds at most its own agent's transform, which no
    // other plan reads (an agent below another has that one's transform built here too).
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 4 < n) __builtin_prefetch(agents[i + 4]->_transform);
        if (const Transform* p = agents[i]->_transform->parent()) p->localToWorldMatrix();
    }
    writeBackPlans.resize(n);
    pool->ParallelFor(static_cast<int>(n), kAgentChunk, [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) {
            const auto k = static_cast<std::size_t>(i);
            writeBackPlans[k] = PlanWriteBack(agents[k], dt);
        }
    });
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 4 < n) __builtin_prefetch(agents[i + 4]->_transform);
        ApplyWriteBack(agents[i], writeBackPlans[i], dt);
    }
}

void NavigationWorld::Impl::PushFrameParams(NavMeshAgent* a) {
    dtCrowdAgent* ag = EditableAgent(a);
    if (!ag) return;
    // Brake ahead of the stopping point: no faster than what the acceleration can still
    // stop in the distance left (the crowd itself only slows down near the path's end).
    float maxSpeed = a->isStopped() ? 0.0f : a->speed();
    if (a->_hasDestination && !a->_arrived && ag->targetState == DT_CROWDAGENT_TARGET_VALID && EndInSight(ag)) {
        const float left = std::max(0.0f, Remaining(a, ag) - a->stoppingDistance());
        maxSpeed = std::min(maxSpeed, std::max(std::sqrt(2.0f * a->acceleration() * left), 0.1f));
    }
    ag->params.maxSpeed = maxSpeed;
    // Avoidance re-plans for a share of the crowd each frame; the rest steer straight this
    // frame and every agent moves.
    const int interval = std::max(1, owner.crowdSettings().avoidanceInterval);
    const std::uint64_t visInterval =
        static_cast<std::uint64_t>(std::max(0, owner.crowdSettings().pathOptimizationInterval));
    const bool due = (static_cast<std::uint64_t>(a->_slot) + updates) % static_cast<std::uint64_t>(interval) == 0;
    if (due && a->obstacleAvoidanceType() != ObstacleAvoidanceType::None)
        ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    else
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    // Shortcutting the path by line of sight runs on the frames without avoidance, or on
    // one frame in visInterval, one frame after the avoidance.
    const std::uint64_t frame = static_cast<std::uint64_t>(a->_slot) + updates;
    const bool shortcut =
        (interval == 1 || !due) && (visInterval == 0 || frame % visInterval == (visInterval > 1 ? 1u : 0u));
    if (shortcut)
        ag->params.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    else
        ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_VIS);
}

void NavigationWorld::Impl::Update(float dt) {
    ++updates;
    if (!data) return;
    UpdateObstacles(dt);
    if (!crowd) return;
    // Agents whose transform was moved by hand are put where it now is.
    for (NavMeshAgent* a : agents) {
        if (a->_crowdIndex < 0 || !a->updatePosition()) continue;
        const Vector3 now = a->_transform->position();
        if (Vector3::SqrDistance(now, a->_lastWritten) <= 1e-8f) continue;
        TakeOutOfCrowd(a);
        if (PlaceAgent(a, now - Vector3(0, a->baseOffset(), 0)) && a->_hasDestination && !a->_arrived)
            QueueRequest(a);
    }
    HandOutRequests();
    if (!(dt > 0.0f)) return;
    // Each agent's speed limit and this frame's work flags; an agent's own record only, so a
    // large crowd sets them on the worker pool.
    WorkerPool* pool = owner.crowdSettings().workerThreads ? &WorkerPool::Shared() : nullptr;
    const auto params = [&](int begin, int end, int) {
        for (int i = begin; i < end; ++i) PushFrameParams(agents[static_cast<std::size_t>(i)]);
    };
    const int n = static_cast<int>(agents.size());
    if (pool && n >= detail::Crowd::kThreadedFrom)
        pool->ParallelFor(n, kAgentChunk, params);
    else
        params(0, n, 0);
    crowd->Update(dt, pool);
    WriteBack(dt);
}

// ---------------------------------------------------------------- system

NavigationWorld::NavigationWorld() : _impl(std::make_unique<Impl>(*this)) {}
NavigationWorld::~NavigationWorld() = default;

NavigationWorld& NavigationWorld::Current() {
    return Runtime::Current().GetSystem<NavigationWorld>();
}
NavigationWorld* NavigationWorld::TryCurrent() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->FindSystem<NavigationWorld>() : nullptr;
}

void NavigationWorld::OnUpdateEnd() {
    _impl->Update(Time::deltaTime());
}
void NavigationWorld::UpdateCrowd(float deltaSeconds) {
    _impl->Update(deltaSeconds);
}

void NavigationWorld::OnSceneUnloading() {
    // The mesh belongs to the location being unloaded; agents that survive wait for the next.
    _impl->Uninstall();
}

bool NavigationWorld::hasMesh() const {
    return _impl->data != nullptr;
}
int NavigationWorld::agentCount() const {
    int n = 0;
    for (NavMeshAgent* a : _impl->agents)
        if (a->_crowdIndex >= 0) ++n;
    return n;
}
int NavigationWorld::obstacleCount() const {
    return _impl->carved;
}
int NavigationWorld::tileCount() const {
    if (!_impl->data) return 0;
    int n = 0;
    const dtNavMesh* m = _impl->data->mesh.get();
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}
std::uint64_t NavigationWorld::updateCount() const {
    return _impl->updates;
}

}  // namespace engine
