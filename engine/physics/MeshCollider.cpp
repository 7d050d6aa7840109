/*
 * Checks a triangle list, takes it over whole or not at all, and asks for a new shape.
 */
#include "engine/physics/MeshCollider.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

bool MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    // Two empty vectors pass all the checks, so they clear the mesh and return true.
    bool ok = triangles.size() % 3 == 0;
    for (int i : triangles) ok = ok && i >= 0 && static_cast<std::size_t>(i) < vertices.size();
    for (const Vector3& v : vertices)
        ok = ok && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    if (!ok) {
        Log::Error("MeshCollider on '", name(), "': ", triangles.size(), " indices for ", vertices.size(),
                   " vertices is not a valid triangle list (or a vertex is not finite); mesh left empty");
        _vertices.clear();
        _triangles.clear();
    } else {
        _vertices = std::move(vertices);
        _triangles = std::move(triangles);
    }
    // Marked on failure too, so the old shape does not outlive the emptied mesh.
    MarkShapeChanged();
    return ok;
}

}  // namespace engine
