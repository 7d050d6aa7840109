#pragma once
// How a navigation mesh is built: the agent it is built for and the voxel grid Recast uses.
// Lengths are world units, angles degrees.
#include "engine/physics/LayerMask.h"

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // the mesh keeps this far from walls and unwalkable ground
    float agentHeight = 2.0f;  // minimum clearance overhead
    float agentClimb = 0.4f;   // highest step an agent walks up
    float agentSlope = 45.0f;  // steepest walkable slope
    float cellSize = 0.25f;    // horizontal voxel size
    float cellHeight = 0.2f;   // vertical voxel size
    int tileSize = 64;         // tile edge in cells; obstacles re-carve one tile at a time
    int maxObstacles = 1024;   // carving obstacles alive at once
    // Colliders on these layers are walkable ground (static colliders only).
    int walkableLayers = (1 << 8) | (1 << 12);  // "Terrain", "RaycastObjects"
    // Colliders on these layers block and make the ground below them unwalkable.
    int unwalkableLayers = (1 << 4) | (1 << 13);  // "Water", "Obstacle"
};

}  // namespace engine
