#pragma once
// Queries on the current runtime's navigation mesh (see NavMeshBuilder / NavMeshSurface).
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace engine {

class NavMesh {
public:
    static constexpr int kAllAreas = -1;

    // Whether a mesh is installed.
    static bool hasData();
    // The nearest point on the mesh within maxDistance (world units) of source.
    static bool SamplePosition(const Vector3& source, NavMeshHit* hit, float maxDistance,
                               int areaMask = kAllAreas);
    // The path from source to target (both snapped onto the mesh within a small reach). A path
    // that ends short of the target is PathPartial; false and PathInvalid when no path starts.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath* path);
    // Walks the mesh surface from source towards target; true when an edge of the mesh stops the
    // walk (hit holds where), false when target is reached unobstructed.
    static bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit* hit,
                        int areaMask = kAllAreas);
    // Drops the mesh (agents go off the mesh; obstacles wait for the next one).
    static void RemoveAllData();
};

}  // namespace engine
