#pragma once
// Collider surfaces as plain triangles, for engine code that needs the static world as a mesh
// (the navigation mesh builder). Not a game-facing header.
#include <vector>

namespace engine {

class Collider;

namespace detail {

// Appends the collider's surface in world space: three floats per vertex, three indices per
// triangle (indices count from the vertices already in `vertices`). Round shapes are
// approximated by a few facets. Returns the number of triangles appended.
int AppendColliderTriangles(const Collider& collider, std::vector<float>& vertices,
                            std::vector<int>& indices);

// Whether no enabled dynamic (non-kinematic) body on its object or above moves the collider.
bool ColliderIsStatic(const Collider& collider);

}  // namespace detail
}  // namespace engine
