#pragma once
// Detour side of the navigation world: the tiled mesh, its tile cache and the crowd. Only
// engine/nav sources (and benchmarks comparing with a bare crowd) include this.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/nav/Crowd_impl.h"
#include "engine/nav/DetourDeleter_impl.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

class NavMeshAgent;
class NavMeshObstacle;

namespace detail {

// Poly flag every walkable polygon carries; queries include only it.
inline constexpr unsigned short kWalkFlag = 1;

// Debian's tile cache ships no compressor; layers are stored as they are.
struct PassThroughCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

// Gives every walkable polygon the walk flag and area 0 when the cache (re)builds a tile.
struct WalkableMeshProcess final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};


// One built mesh: what NavMeshBuilder hands to the world.
struct NavData {
    NavMeshBuildSettings settings;
    std::unique_ptr<PassThroughCompressor> compressor = std::make_unique<PassThroughCompressor>();
    std::unique_ptr<dtTileCacheAlloc> alloc = std::make_unique<dtTileCacheAlloc>();
    std::unique_ptr<WalkableMeshProcess> process = std::make_unique<WalkableMeshProcess>();
    // The mesh must outlive the cache and the queries that point at it: declared first.
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    std::unique_ptr<dtTileCache, DetourDeleter> cache;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    int tilesX = 0, tilesZ = 0;
};

inline const float* Ptr(const Vector3& v) {
    return &v.x;
}
inline Vector3 ToVec(const float* p) {
    return Vector3(p[0], p[1], p[2]);
}

// What the write-back works out for one agent before it writes anything (see WriteBack).
struct WriteBackPlan {
    bool live = false;    // in the crowd and active
    bool turn = false;    // the transform turns towards the velocity
    bool arrive = false;  // the agent reached its destination this frame
    Vector3 position;     // where the transform goes (base offset included)
    Quaternion from, look, turned;  // the rotation read, the one looked along, the new one
};

}  // namespace detail

struct NavigationWorld::Impl {
    explicit Impl(NavigationWorld& owner) : owner(owner) {}
    ~Impl();

    NavigationWorld& owner;
    std::unique_ptr<detail::NavData> data;
    std::unique_ptr<detail::Crowd> crowd;
    int crowdCapacity = 0;
    float crowdRadius = 0.0f;
    dtQueryFilter filter;
    unsigned meshId = 0;  // bumps with every install, so a surface knows whether its mesh is current

    std::vector<NavMeshAgent*> agents;        // enabled agents, on or off the mesh
    std::vector<NavMeshObstacle*> obstacles;  // enabled obstacles
    std::vector<NavMeshAgent*> requests;      // destinations waiting for the crowd, oldest first
    std::uint64_t updates = 0;
    int carved = 0;

    unsigned Install(std::unique_ptr<detail::NavData> built);
    void Uninstall();

    void AddAgent(NavMeshAgent* a);
    void RemoveAgent(NavMeshAgent* a);
    // Places the agent into the crowd at position (snapped to the mesh); false when off the mesh.
    bool PlaceAgent(NavMeshAgent* a, const Vector3& position);
    void TakeOutOfCrowd(NavMeshAgent* a);
    void PushParams(NavMeshAgent* a);
    void QueueRequest(NavMeshAgent* a);
    void RebuildCrowd(int capacity, float radius);

    void AddObstacle(NavMeshObstacle* o);
    void RemoveObstacle(NavMeshObstacle* o);
    void Uncarve(NavMeshObstacle* o);
    bool Carve(NavMeshObstacle* o);
    // Runs the tile cache until every queued obstacle change is in the mesh.
    void FlushCache();

    void Update(float dt);
    void UpdateObstacles(float dt);
    void HandOutRequests();
    // The agent's speed limit and work flags for this frame's crowd update.
    void PushFrameParams(NavMeshAgent* a);
    // Moves every agent's transform to where the crowd put it. Large crowds work out the moves
    // on the worker pool first (PlanWriteBack reads only); the writes stay in agent order.
    void WriteBack(float dt);
    detail::WriteBackPlan PlanWriteBack(const NavMeshAgent* a, float dt) const;
    void ApplyWriteBack(NavMeshAgent* a, const detail::WriteBackPlan& w, float dt);
    std::vector<detail::WriteBackPlan> writeBackPlans;
    // Agents a chunk of the per-agent work around the crowd (frame parameters, write-back
    // plans) when a crowd is large enough for threads (Crowd::kThreadedFrom).
    static constexpr int kAgentChunk = 64;

    // Distance left along the agent's path (see NavMeshAgent::remainingDistance).
    static float Remaining(const NavMeshAgent* a, const dtCrowdAgent* ag);
    static bool EndInSight(const dtCrowdAgent* ag) {
        return ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
    }

    // Nearest walkable polygon within halfExtents of p.
    dtPolyRef Nearest(const Vector3& p, const Vector3& halfExtents, Vector3* onMesh) const;
    const dtCrowdAgent* CrowdAgent(const NavMeshAgent* a) const;
    dtCrowdAgent* EditableAgent(const NavMeshAgent* a);
};

}  // namespace engine
