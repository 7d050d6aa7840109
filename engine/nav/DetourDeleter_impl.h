#pragma once
// One deleter for the Detour objects the navigation world and its crowd own through
// std::unique_ptr: each is freed with Detour's own free function.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>
#include <DetourTileCache.h>

namespace engine::detail {

struct DetourDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtTileCache* p) const { dtFreeTileCache(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtProximityGrid* p) const { dtFreeProximityGrid(p); }
    void operator()(dtObstacleAvoidanceQuery* p) const { dtFreeObstacleAvoidanceQuery(p); }
};

}  // namespace engine::detail
