#pragma once
// The crowd the navigation world moves its agents with: Detour's path corridors, local wall
// boundaries, proximity grid, path queue and velocity sampling, driven by our own frame so a
// large crowd's per-agent work runs on several threads (engine::WorkerPool).
//
// A frame is a row of stages. Within a stage every agent reads only what earlier stages left
// and writes only its own state (its corridor, neighbours, corners, velocities, and its own
// slot of the position buffers), so the result is the same whatever the number of threads
// and however the agents are spread over them: a battle gives the same result on one core
// and on eight. The stages that share state (handing out path searches, filling the grid)
// run on the calling thread.
//
//   1. path check (threads): an agent whose polygon was carved away is put back on the mesh,
//      a lost target too, and an agent whose corridor changed ahead searches again;
//   2. path requests: a new destination gets a quick search of a few steps (threads), then
//      the path queue finishes the longer ones (caller: eight agents join it a frame, those
//      waiting longest first; it runs a hundred search steps a frame);
//   3. proximity grid (caller);
//   4. senses (threads): walls near the agent, up to six nearest neighbours, the next
//      corners, the path shortcut by line of sight, the desired velocity with separation;
//   5. plan (threads): a safe velocity sampled around the neighbours and walls (for agents
//      whose avoidance is due), the acceleration limit, the new position;
//   6. four rounds of pushing overlapping agents apart (threads); the last one moves each
//      agent's corridor along the mesh to where it ended up.
//
// Each stage does what dtCrowd::update does at that point, with the same arithmetic and the
// same orders (slots, neighbours at equal distances, the path queue's admissions), so agents
// move bit for bit as with a bare dtCrowd; CrowdTest compares the two frame by frame, and the
// pinned battles depend on it. Agents are dtCrowdAgent records. Off-mesh links, topology
// optimisation and velocity targets are not used by the engine and not handled (the meshes
// have no off-mesh links).
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourPathQueue.h>
#include <DetourProximityGrid.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/nav/DetourDeleter_impl.h"

namespace engine {

class WorkerPool;

namespace detail {

class Crowd {
public:
    // A crowd smaller than this runs every stage on the caller: handing a small crowd's work
    // out costs more than it saves.
    static constexpr int kThreadedFrom = 128;

    Crowd();
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // Room for `capacity` agents (at most 65,535) no wider than `maxAgentRadius` on `mesh`,
    // which must outlive the crowd. False when something could not be allocated.
    bool Init(int capacity, float maxAgentRadius, dtNavMesh* mesh);

    int capacity() const { return _capacity; }
    // Agents in the crowd now.
    int activeCount() const { return _activeCount; }
    // The polygons agents walk on; set before agents are added.
    dtQueryFilter& filter() { return _filter; }
    // Velocity sampling settings per avoidance type (dtCrowdAgentParams::obstacleAvoidanceType).
    dtObstacleAvoidanceParams& avoidanceParams(int type);
    // How far from a position the mesh is searched when an agent is placed or lost.
    const float* placementReach() const { return _reach; }

    // Places an agent at the nearest mesh point; its slot index, or -1 when the crowd is full.
    // An agent placed off the mesh is kept, in the invalid state.
    int AddAgent(const float* position, const dtCrowdAgentParams& params);
    void RemoveAgent(int index);
    void SetParams(int index, const dtCrowdAgentParams& params);
    // A new destination on polygon `ref`; searched for in the next Update. False for no polygon.
    bool RequestMoveTarget(int index, dtPolyRef ref, const float* position);
    // No destination: the agent stops following a path.
    void ResetMoveTarget(int index);

    const dtCrowdAgent* agent(int index) const { return &_agents[static_cast<std::size_t>(index)]; }
    dtCrowdAgent* editableAgent(int index) { return &_agents[static_cast<std::size_t>(index)]; }

    // Moves every active agent by dt seconds. With a pool, the threaded stages of a large
    // crowd are spread over its lanes; without, everything runs on the caller. Same result.
    void Update(float dt, WorkerPool* pool);

private:
    struct Lane;
    using Vec = std::array<float, 3>;

    void RequestReplan(dtCrowdAgent& ag);
    bool EnsureLanes(int lanes);
    template <class Stage>
    void ForEachActive(WorkerPool* pool, Stage&& stage);

    void CheckPath(dtCrowdAgent& ag, Lane& lane, float dt);
    void HandOutPaths(WorkerPool* pool);
    void StartPath(dtCrowdAgent& ag, Lane& lane);
    void FinishPath(dtCrowdAgent& ag);
    void FillGrid();
    void Sense(dtCrowdAgent& ag, int index, Lane& lane);
    int FindNeighbours(const dtCrowdAgent& ag, int index, dtCrowdNeighbour* out) const;
    void Steer(dtCrowdAgent& ag);
    void Plan(dtCrowdAgent& ag, int index, Lane& lane, float dt);
    void Resolve(dtCrowdAgent& ag, int index, Lane& lane, int round);

    int _capacity = 0;
    int _activeCount = 0;
    int _firstFree = 0;  // no free slot below this one
    float _reach[3] = {0, 0, 0};
    std::unique_ptr<dtCrowdAgent[]> _agents;
    std::vector<int> _active;  // active slots, in slot order, for this frame
    dtQueryFilter _filter;
    dtObstacleAvoidanceParams _avoidance[DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS];
    dtNavMesh* _mesh = nullptr;
    dtPathQueue _paths;
    std::vector<dtPolyRef> _merged;  // a finished search joined to the corridor walked so far
    std::unique_ptr<dtProximityGrid, DetourDeleter> _grid;
    std::vector<std::unique_ptr<Lane>> _lanes;  // lane 0 also serves the caller's stages
    // Per slot, for the plan and push rounds: the velocity the plan chose, and the positions
    // the push rounds read and write in turn.
    std::vector<Vec> _nextVel;
    std::vector<Vec> _pos[2];
};

}  // namespace detail
}  // namespace engine
