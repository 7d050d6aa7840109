#pragma once
// Result of a navigation mesh query: the point found on the mesh and its distance from the
// query point (world units).
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;
    float distance = 0.0f;
    bool hit = false;
};

}  // namespace engine
