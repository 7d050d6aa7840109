#include "engine/nav/Crowd_impl.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/WorkerPool.h"

namespace engine::detail {

namespace {

constexpr int kMaxPath = 256;           // polygons a corridor holds
constexpr int kQueryNodes = 512;        // search nodes of the local queries
constexpr int kPathQueueNodes = 4096;   // search nodes of the path queue
constexpr int kPathQueueIterations = 100;  // path queue search steps a frame
constexpr int kQueueAdmissions = 8;     // agents that may join the path queue a frame
constexpr int kQuickSearchIterations = 20;
constexpr int kQuickPath = 32;          // polygons the quick search may return
constexpr int kLookAhead = 10;          // corridor polygons checked for changes each frame
constexpr float kReplanDelay = 1.0f;    // seconds before a path that stops short is searched again
constexpr int kGridQuery = 32;          // grid items looked at per neighbour search
constexpr int kPushRounds = 4;
constexpr float kPushShare = 0.7f;      // share of an overlap one round resolves
constexpr int kChunk = 32;              // agents a thread takes at a time

bool Walking(const dtCrowdAgent& ag) {
    return ag.state == DT_CROWDAGENT_STATE_WALKING;
}
// Following a path (or about to): anything but no target at all.
bool Following(const dtCrowdAgent& ag) {
    return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

// Towards the next corner, bent towards the one after so the agent rounds it instead of
// touching it.
void SmoothDirection(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    const float* p0 = &ag.cornerVerts[0];
    const float* p1 = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
    float d0[3], d1[3];
    dtVsub(d0, p0, ag.npos);
    dtVsub(d1, p1, ag.npos);
    d0[1] = 0;
    d1[1] = 0;
    const float len0 = dtVlen(d0);
    const float len1 = dtVlen(d1);
    if (len1 > 0.001f) dtVscale(d1, d1, 1.0f / len1);
    dir[0] = d0[0] - d1[0] * len0 * 0.5f;
    dir[1] = 0;
    dir[2] = d0[2] - d1[2] * len0 * 0.5f;
    dtVnormalize(dir);
}

void StraightDirection(const dtCrowdAgent& ag, float* dir) {
    if (!ag.ncorners) {
        dtVset(dir, 0, 0, 0);
        return;
    }
    dtVsub(dir, &ag.cornerVerts[0], ag.npos);
    dir[1] = 0;
    dtVnormalize(dir);
}

// Distance to the end of the path when it is in sight, capped at `range`.
float DistanceToGoal(const dtCrowdAgent& ag, float range) {
    if (!ag.ncorners || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return range;
    return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
}

}  // namespace

// Scratch of one thread: a query with its own node pool, and a velocity sampler.
struct Crowd::Lane {
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    std::unique_ptr<dtObstacleAvoidanceQuery, DetourDeleter> avoid;
};

Crowd::Crowd() = default;
Crowd::~Crowd() = default;

bool Crowd::Init(int capacity, float maxAgentRadius, dtNavMesh* mesh) {
    if (capacity <= 0 || capacity > 0xffff || !mesh) return false;
    _capacity = 0;
    _firstFree = 0;
    _activeCount = 0;
    _lanes.clear();
    _mesh = mesh;
    dtVset(_reach, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f, maxAgentRadius * 2.0f);
    _grid.reset(dtAllocProximityGrid());
    if (!_grid || !_grid->init(capacity * 4, maxAgentRadius * 3)) return false;
    for (dtObstacleAvoidanceParams& p : _avoidance) {
        p.velBias = 0.4f;
        p.weightDesVel = 2.0f;
        p.weightCurVel = 0.75f;
        p.weightSide = 0.75f;
        p.weightToi = 2.5f;
        p.horizTime = 2.5f;
        p.gridSize = 33;
        p.adaptiveDivs = 7;
        p.adaptiveRings = 2;
        p.adaptiveDepth = 5;
    }
    if (!_paths.init(kMaxPath, kPathQueueNodes, mesh)) return false;
    _agents.reset(new (std::nothrow) dtCrowdAgent[static_cast<std::size_t>(capacity)]());
    if (!_agents) return false;
    for (int i = 0; i < capacity; ++i)
        if (!_agents[static_cast<std::size_t>(i)].corridor.init(kMaxPath)) return false;
    _merged.resize(kMaxPath);
    _nextVel.assign(static_cast<std::size_t>(capacity), Vec{});
    for (std::vector<Vec>& p : _pos) p.assign(static_cast<std::size_t>(capacity), Vec{});
    _active.reserve(static_cast<std::size_t>(capacity));
    if (!EnsureLanes(1)) return false;
    _capacity = capacity;  // only a crowd set up in full takes agents
    return true;
}

bool Crowd::EnsureLanes(int lanes) {
    while (static_cast<int>(_lanes.size()) < lanes) {
        auto lane = std::make_unique<Lane>();
        lane->query.reset(dtAllocNavMeshQuery());
        lane->avoid.reset(dtAllocObstacleAvoidanceQuery());
        if (!lane->query || dtStatusFailed(lane->query->init(_mesh, kQueryNodes)) || !lane->avoid ||
            !lane->avoid->init(6, 8))
            return false;
        _lanes.push_back(std::move(lane));
    }
    return true;
}

dtObstacleAvoidanceParams& Crowd::avoidanceParams(int type) {
    return _avoidance[std::clamp(type, 0, DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS - 1)];
}

int Crowd::AddAgent(const float* position, const dtCrowdAgentParams& params) {
    // The first free slot: slots are worked through in order, so which one an agent gets
    // decides when it moves. Every slot below _firstFree is taken.
    int index = -1;
    for (int i = _firstFree; i < _capacity; ++i) {
        if (!_agents[static_cast<std::size_t>(i)].active) {
            index = i;
            break;
        }
    }
    _firstFree = index < 0 ? _capacity : index + 1;
    if (index < 0) return -1;
    dtCrowdAgent& ag = _agents[static_cast<std::size_t>(index)];
    float nearest[3];
    dtPolyRef ref = 0;
    dtVcopy(nearest, position);
    if (dtStatusFailed(_lanes[0]->query->findNearestPoly(position, _reach, &_filter, &ref, nearest))) {
        dtVcopy(nearest, position);
        ref = 0;
    }
    ag.corridor.reset(ref, nearest);
    ag.boundary.reset();
    ag.partial = false;
    ag.params = params;
    ag.topologyOptTime = 0;
    ag.targetReplanTime = 0;
    ag.nneis = 0;
    ag.ncorners = 0;
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.vel, 0, 0, 0);
    dtVcopy(ag.npos, nearest);
    ag.desiredSpeed = 0;
    ag.state = ref ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
    ResetMoveTarget(index);  // no target, no wish to move (dvel)
    ag.active = true;
    ++_activeCount;
    return index;
}

void Crowd::RemoveAgent(int index) {
    if (index < 0 || index >= _capacity || !_agents[static_cast<std::size_t>(index)].active) return;
    _agents[static_cast<std::size_t>(index)].active = false;
    _firstFree = std::min(_firstFree, index);
    --_activeCount;
}

void Crowd::SetParams(int index, const dtCrowdAgentParams& params) {
    if (index >= 0 && index < _capacity) _agents[static_cast<std::size_t>(index)].params = params;
}

bool Crowd::RequestMoveTarget(int index, dtPolyRef ref, const float* position) {
    if (index < 0 || index >= _capacity || !ref) return false;
    dtCrowdAgent& ag = _agents[static_cast<std::size_t>(index)];
    ag.targetRef = ref;
    dtVcopy(ag.targetPos, position);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetState = DT_CROWDAGENT_TARGET_REQUESTING;
    return true;
}

void Crowd::ResetMoveTarget(int index) {
    if (index < 0 || index >= _capacity) return;
    dtCrowdAgent& ag = _agents[static_cast<std::size_t>(index)];
    ag.targetRef = 0;
    dtVset(ag.targetPos, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetState = DT_CROWDAGENT_TARGET_NONE;
}

// Searches again for the current target, keeping as much of the current path as it can.
void Crowd::RequestReplan(dtCrowdAgent& ag) {
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = true;
    ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

// ---------------------------------------------------------------- frame

template <class Stage>
void Crowd::ForEachActive(WorkerPool* pool, Stage&& stage) {
    auto body = [&](int begin, int end, int lane) {
        Lane& l = *_lanes[static_cast<std::size_t>(lane)];
        for (int k = begin; k < end; ++k) {
            const int index = _active[static_cast<std::size_t>(k)];
            stage(_agents[static_cast<std::size_t>(index)], index, l);
        }
    };
    const int n = static_cast<int>(_active.size());
    if (pool)
        pool->ParallelFor(n, kChunk, body);
    else
        body(0, n, 0);
}

void Crowd::Update(float dt, WorkerPool* pool) {
    if (!_capacity) return;
    _active.clear();
    for (int i = 0; i < _capacity; ++i)
        if (_agents[static_cast<std::size_t>(i)].active) _active.push_back(i);
    if (static_cast<int>(_active.size()) < kThreadedFrom || (pool && !EnsureLanes(pool->lanes())))
        pool = nullptr;

    ForEachActive(pool, [&](dtCrowdAgent& ag, int, Lane& lane) { CheckPath(ag, lane, dt); });
    HandOutPaths(pool);
    FillGrid();
    ForEachActive(pool, [&](dtCrowdAgent& ag, int index, Lane& lane) { Sense(ag, index, lane); });
    ForEachActive(pool, [&](dtCrowdAgent& ag, int index, Lane& lane) { Plan(ag, index, lane, dt); });
    for (int round = 0; round < kPushRounds; ++round)
        ForEachActive(pool, [&](dtCrowdAgent& ag, int index, Lane& lane) { Resolve(ag, index, lane, round); });
}

void Crowd::CheckPath(dtCrowdAgent& ag, Lane& lane, float dt) {
    if (!Walking(ag)) return;
    dtNavMeshQuery* q = lane.query.get();
    ag.targetReplanTime += dt;
    bool replan = false;
    dtPolyRef here = ag.corridor.getFirstPoly();
    float at[3];
    dtVcopy(at, ag.npos);
    // The polygon under the agent was re-carved away: find the mesh again. The rest of the
    // corridor stays, so the new search can keep what is still good of it.
    if (!q->isValidPolyRef(here, &_filter)) {
        float nearest[3];
        dtVcopy(nearest, at);
        here = 0;
        q->findNearestPoly(ag.npos, _reach, &_filter, &here, nearest);
        dtVcopy(at, nearest);
        if (!here) {
            ag.corridor.reset(0, at);
            ag.partial = false;
            ag.boundary.reset();
            ag.state = DT_CROWDAGENT_STATE_INVALID;
            return;
        }
        ag.corridor.fixPathStart(here, at);
        ag.boundary.reset();
        dtVcopy(ag.npos, at);
        replan = true;
    }
    if (!Following(ag)) return;
    // So was the target's.
    if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
        if (!q->isValidPolyRef(ag.targetRef, &_filter)) {
            float nearest[3];
            dtVcopy(nearest, ag.targetPos);
            ag.targetRef = 0;
            q->findNearestPoly(ag.targetPos, _reach, &_filter, &ag.targetRef, nearest);
            dtVcopy(ag.targetPos, nearest);
            replan = true;
        }
        if (!ag.targetRef) {
            ag.corridor.reset(here, at);
            ag.partial = false;
            ag.targetState = DT_CROWDAGENT_TARGET_NONE;
        }
    }
    // A changed tile a few polygons ahead: search again.
    if (!ag.corridor.isValid(kLookAhead, q, &_filter)) replan = true;
    // A path that ends short of the target (the search ran out of room) is searched again
    // once the agent is near its end.
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kReplanDelay &&
        ag.corridor.getPathCount() < kLookAhead && ag.corridor.getLastPoly() != ag.targetRef)
        replan = true;
    if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE) RequestReplan(ag);
}

void Crowd::HandOutPaths(WorkerPool* pool) {
    // The quick searches for new targets read the mesh and write only their own agent: they
    // run on the lanes when there are a few of them.
    auto asking = [](const dtCrowdAgent& ag) {
        return ag.state != DT_CROWDAGENT_STATE_INVALID && ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING;
    };
    int askers = 0;
    for (const int index : _active) askers += asking(_agents[static_cast<std::size_t>(index)]) ? 1 : 0;
    if (askers > 0)
        ForEachActive(askers >= kChunk ? pool : nullptr, [&](dtCrowdAgent& ag, int, Lane& lane) {
            if (asking(ag)) StartPath(ag, lane);
        });
    // At most kQueueAdmissions agents a frame join the path queue, those waiting longest
    // since their last path first.
    dtCrowdAgent* admitted[kQueueAdmissions];
    int nadmitted = 0;
    for (const int index : _active) {
        dtCrowdAgent& ag = _agents[static_cast<std::size_t>(index)];
        if (ag.state == DT_CROWDAGENT_STATE_INVALID || ag.targetState != DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE)
            continue;
        const float waited = ag.targetReplanTime;
        int at = nadmitted;
        if (nadmitted == 0 || waited <= admitted[nadmitted - 1]->targetReplanTime) {
            // Behind the others (an equal wait lines up behind the last).
            if (nadmitted == kQueueAdmissions) continue;
        } else {
            // Ahead of the first that has waited no longer.
            at = 0;
            while (waited < admitted[at]->targetReplanTime) ++at;
        }
        for (int k = std::min(nadmitted, kQueueAdmissions - 1); k > at; --k) admitted[k] = admitted[k - 1];
        admitted[at] = &ag;
        nadmitted = std::min(nadmitted + 1, kQueueAdmissions);
    }
    for (int i = 0; i < nadmitted; ++i) {
        dtCrowdAgent& ag = *admitted[i];
        ag.targetPathqRef = _paths.request(ag.corridor.getLastPoly(), ag.targetRef, ag.corridor.getTarget(),
                                           ag.targetPos, &_filter);
        if (ag.targetPathqRef != DT_PATHQ_INVALID) ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
    }
    _paths.update(kPathQueueIterations);
    for (const int index : _active) {
        dtCrowdAgent& ag = _agents[static_cast<std::size_t>(index)];
        if (ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) FinishPath(ag);
    }
}

// A few steps of search towards a new target: near targets are found at once and the agent
// sets off towards far ones while the path queue finishes the search.
void Crowd::StartPath(dtCrowdAgent& ag, Lane& lane) {
    dtNavMeshQuery* q = lane.query.get();
    const dtPolyRef* path = ag.corridor.getPath();
    const int npath = ag.corridor.getPathCount();
    dtPolyRef found[kQuickPath];
    int nfound = 0;
    float from[3];
    q->initSlicedFindPath(path[0], ag.targetRef, ag.npos, ag.targetPos, &_filter);
    q->updateSlicedFindPath(kQuickSearchIterations, nullptr);
    // While re-planning, the current path is kept up to where the new search meets it.
    const dtStatus status = ag.targetReplan
                                ? q->finalizeSlicedFindPathPartial(path, npath, found, &nfound, kQuickPath)
                                : q->finalizeSlicedFindPath(found, &nfound, kQuickPath);
    if (dtStatusFailed(status) || nfound <= 0) {
        nfound = 0;
    } else if (found[nfound - 1] != ag.targetRef) {
        // Not there yet: the corridor ends at the point nearest the target on its last polygon.
        if (dtStatusFailed(q->closestPointOnPoly(found[nfound - 1], ag.targetPos, from, nullptr))) nfound = 0;
    } else {
        dtVcopy(from, ag.targetPos);
    }
    if (!nfound) {
        // Nothing found: wait where the agent stands for the full search.
        dtVcopy(from, ag.npos);
        found[0] = path[0];
        nfound = 1;
    }
    ag.corridor.setCorridor(from, found, nfound);
    ag.boundary.reset();
    ag.partial = false;
    if (found[nfound - 1] == ag.targetRef) {
        ag.targetState = DT_CROWDAGENT_TARGET_VALID;
        ag.targetReplanTime = 0.0f;
    } else {
        ag.targetState = DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE;
    }
}

// The path queue's search from the end of the corridor is done: join it to the corridor
// the agent has walked meanwhile.
void Crowd::FinishPath(dtCrowdAgent& ag) {
    const dtStatus status = _paths.getRequestStatus(ag.targetPathqRef);
    if (dtStatusFailed(status)) {
        ag.targetPathqRef = DT_PATHQ_INVALID;
        ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
        ag.targetReplanTime = 0.0f;
        return;
    }
    if (!dtStatusSucceed(status)) return;  // still searching
    const dtPolyRef* path = ag.corridor.getPath();
    const int npath = ag.corridor.getPathCount();
    dtPolyRef* res = _merged.data();
    int nres = 0;
    float target[3];
    dtVcopy(target, ag.targetPos);
    // The search started where the corridor ended when it was asked for.
    const dtStatus result = _paths.getPathResult(ag.targetPathqRef, res, &nres, kMaxPath);
    bool valid = !dtStatusFailed(result) && nres > 0 && path[npath - 1] == res[0];
    ag.partial = dtStatusDetail(result, DT_PARTIAL_RESULT);
    if (valid && npath > 1) {
        // The corridor's polygons up to its end, then the search's (which starts with it).
        nres = std::min(nres, kMaxPath - (npath - 1));
        std::memmove(res + npath - 1, res, sizeof(dtPolyRef) * static_cast<std::size_t>(nres));
        std::memcpy(res, path, sizeof(dtPolyRef) * static_cast<std::size_t>(npath - 1));
        nres += npath - 1;
        // Where the joined path steps into a polygon and straight back (A B A), drop the detour.
        for (int j = 1; j + 1 < nres; ++j) {
            if (res[j - 1] != res[j + 1]) continue;
            std::memmove(res + j - 1, res + j + 1, sizeof(dtPolyRef) * static_cast<std::size_t>(nres - (j + 1)));
            nres -= 2;
            j = std::max(0, j - 2);
        }
    }
    if (valid && res[nres - 1] != ag.targetRef) {
        float nearest[3];
        if (dtStatusSucceed(_lanes[0]->query->closestPointOnPoly(res[nres - 1], target, nearest, nullptr)))
            dtVcopy(target, nearest);
        else
            valid = false;
    }
    if (valid) {
        ag.corridor.setCorridor(target, res, nres);
        ag.boundary.reset();
        ag.targetState = DT_CROWDAGENT_TARGET_VALID;
    } else {
        ag.targetState = DT_CROWDAGENT_TARGET_FAILED;
    }
    ag.targetReplanTime = 0.0f;
}

void Crowd::FillGrid() {
    _grid->clear();
    for (const int index : _active) {
        const dtCrowdAgent& ag = _agents[static_cast<std::size_t>(index)];
        const float* p = ag.npos;
        const float r = ag.params.radius;
        _grid->addItem(static_cast<unsigned short>(index), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
    }
}

int Crowd::FindNeighbours(const dtCrowdAgent& ag, int index, dtCrowdNeighbour* out) const {
    const float range = ag.params.collisionQueryRange;
    unsigned short ids[kGridQuery];
    const int nids = _grid->queryItems(ag.npos[0] - range, ag.npos[2] - range, ag.npos[0] + range,
                                       ag.npos[2] + range, ids, kGridQuery);
    int n = 0;
    for (int i = 0; i < nids; ++i) {
        const int other = ids[i];
        if (other == index) continue;
        const dtCrowdAgent& nei = _agents[static_cast<std::size_t>(other)];
        float diff[3];
        dtVsub(diff, ag.npos, nei.npos);
        if (std::fabs(diff[1]) >= (ag.params.height + nei.params.height) / 2.0f) continue;  // another floor
        diff[1] = 0;
        const float dist = dtVlenSqr(diff);
        if (dist > dtSqr(range)) continue;
        // Nearest first; the farthest falls off a full list. A tie with the farthest goes
        // behind it, any other tie in front of the one it ties with (Detour's order, which
        // the crowd's results depend on when units stand in exact rows).
        int at = n;
        if (n > 0 && dist < out[n - 1].dist) {
            at = 0;
            while (dist > out[at].dist) ++at;
        } else if (n >= DT_CROWDAGENT_MAX_NEIGHBOURS) {
            continue;
        }
        const int last = std::min(n, DT_CROWDAGENT_MAX_NEIGHBOURS - 1);
        for (int k = last; k > at; --k) out[k] = out[k - 1];
        out[at].idx = other;
        out[at].dist = dist;
        n = std::min(n + 1, DT_CROWDAGENT_MAX_NEIGHBOURS);
    }
    return n;
}

void Crowd::Sense(dtCrowdAgent& ag, int index, Lane& lane) {
    if (!Walking(ag)) return;
    dtNavMeshQuery* q = lane.query.get();
    // Walls are looked up again once the agent has moved a quarter of its query range, or a
    // wall's polygon changed.
    const float range = ag.params.collisionQueryRange;
    if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(range * 0.25f) ||
        !ag.boundary.isValid(q, &_filter))
        ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, range, q, &_filter);
    ag.nneis = FindNeighbours(ag, index, ag.neis);
    if (Following(ag)) {
        ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys,
                                              DT_CROWDAGENT_MAX_CORNERS, q, &_filter);
        // The corner after next in sight: the corridor takes the shortcut (seen next frame).
        if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0)
            ag.corridor.optimizePathVisibility(&ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3],
                                               ag.params.pathOptimizationRange, q, &_filter);
    }
    Steer(ag);
}

// The velocity the agent would like: along its path, slowing down near its end, pushed away
// from neighbours that come close. An agent without a target keeps its last wish.
void Crowd::Steer(dtCrowdAgent& ag) {
    if (ag.targetState == DT_CROWDAGENT_TARGET_NONE) return;
    float dvel[3] = {0, 0, 0};
    if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
        dtVcopy(dvel, ag.targetPos);
        ag.desiredSpeed = dtVlen(ag.targetPos);
    } else {
        if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
            SmoothDirection(ag, dvel);
        else
            StraightDirection(ag, dvel);
        const float slowDown = ag.params.radius * 2;
        const float scale = DistanceToGoal(ag, slowDown) / slowDown;
        ag.desiredSpeed = ag.params.maxSpeed;
        dtVscale(dvel, dvel, ag.desiredSpeed * scale);
    }
    if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
        const float dist = ag.params.collisionQueryRange;
        const float invDist = 1.0f / dist;
        float w = 0;
        float disp[3] = {0, 0, 0};
        for (int j = 0; j < ag.nneis; ++j) {
            const dtCrowdAgent& nei = _agents[static_cast<std::size_t>(ag.neis[j].idx)];
            float diff[3];
            dtVsub(diff, ag.npos, nei.npos);
            diff[1] = 0;
            const float d2 = dtVlenSqr(diff);
            if (d2 < 0.00001f || d2 > dtSqr(dist)) continue;
            const float d = std::sqrt(d2);
            const float weight = ag.params.separationWeight * (1.0f - dtSqr(d * invDist));
            dtVmad(disp, disp, diff, weight / d);
            w += 1.0f;
        }
        if (w > 0.0001f) {
            dtVmad(dvel, dvel, disp, 1.0f / w);
            // No faster than wished for.
            const float speed2 = dtVlenSqr(dvel);
            const float desired2 = dtSqr(ag.desiredSpeed);
            if (speed2 > desired2) dtVscale(dvel, dvel, desired2 / speed2);
        }
    }
    dtVcopy(ag.dvel, dvel);
}

void Crowd::Plan(dtCrowdAgent& ag, int index, Lane& lane, float dt) {
    float* pos = _pos[0][static_cast<std::size_t>(index)].data();
    dtVcopy(pos, ag.npos);
    if (!Walking(ag)) return;
    if (ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) {
        dtObstacleAvoidanceQuery* avoid = lane.avoid.get();
        avoid->reset();
        for (int j = 0; j < ag.nneis; ++j) {
            const dtCrowdAgent& nei = _agents[static_cast<std::size_t>(ag.neis[j].idx)];
            avoid->addCircle(nei.npos, nei.params.radius, nei.vel, nei.dvel);
        }
        // Walls the agent is in front of (seen from behind, a wall does not block).
        for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
            const float* s = ag.boundary.getSegment(j);
            if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) continue;
            avoid->addSegment(s, s + 3);
        }
        avoid->sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                                      &_avoidance[ag.params.obstacleAvoidanceType], nullptr);
    } else {
        dtVcopy(ag.nvel, ag.dvel);
    }
    // Towards the chosen velocity no faster than the acceleration allows, then move. The
    // neighbours still read this frame's velocity and position, so both go to the buffers.
    float* vel = _nextVel[static_cast<std::size_t>(index)].data();
    const float maxDelta = ag.params.maxAcceleration * dt;
    float dv[3];
    dtVsub(dv, ag.nvel, ag.vel);
    const float ds = dtVlen(dv);
    if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
    dtVadd(vel, ag.vel, dv);
    if (dtVlen(vel) > 0.0001f)
        dtVmad(pos, ag.npos, vel, dt);
    else
        dtVset(vel, 0, 0, 0);
}

// One round of pushing apart: each agent moves by the average of the overlaps with its
// neighbours, reading the positions the last round left.
void Crowd::Resolve(dtCrowdAgent& ag, int index, Lane& lane, int round) {
    const std::vector<Vec>& from = _pos[round & 1];
    const float* p = from[static_cast<std::size_t>(index)].data();
    const bool last = round == kPushRounds - 1;
    float* to = last ? nullptr : _pos[(round + 1) & 1][static_cast<std::size_t>(index)].data();
    if (!Walking(ag)) {
        if (to) dtVcopy(to, p);
        return;
    }
    float disp[3] = {0, 0, 0};
    float w = 0;
    for (int j = 0; j < ag.nneis; ++j) {
        const int other = ag.neis[j].idx;
        const dtCrowdAgent& nei = _agents[static_cast<std::size_t>(other)];
        float diff[3];
        dtVsub(diff, p, from[static_cast<std::size_t>(other)].data());
        diff[1] = 0;
        float dist = dtVlenSqr(diff);
        const float reach = ag.params.radius + nei.params.radius;
        if (dist > dtSqr(reach)) continue;
        dist = std::sqrt(dist);
        float pen = reach - dist;
        if (dist < 0.0001f) {
            // On top of each other: the two go opposite ways, across their wished direction.
            if (index > other)
                dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
            else
                dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
            pen = 0.01f;
        } else {
            pen = (1.0f / dist) * (pen * 0.5f) * kPushShare;
        }
        dtVmad(disp, disp, diff, pen);
        w += 1.0f;
    }
    if (w > 0.0001f) dtVscale(disp, disp, 1.0f / w);
    float moved[3];
    dtVadd(moved, p, disp);
    if (!last) {
        dtVcopy(to, moved);
        return;
    }
    // The last round: the agent takes its new velocity and slides its corridor along the mesh
    // to where it ended up; walls stop it.
    dtVcopy(ag.vel, _nextVel[static_cast<std::size_t>(index)].data());
    ag.corridor.movePosition(moved, lane.query.get(), &_filter);
    dtVcopy(ag.npos, ag.corridor.getPos());
    if (!Following(ag)) {
        ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
        ag.partial = false;
    }
}

}  // namespace engine::detail
