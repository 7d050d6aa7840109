#pragma once
// A static triangle mesh collider (scenery, buildings). Vertices are in the object's local
// space; every three indices form one triangle. It collides with dynamic bodies but cannot be
// the shape of a dynamic Rigidbody itself (such a body ignores it, with a log line).
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ColliderKind::Mesh) {}

    // Indices out of range or a count that is not a multiple of three are refused with a log
    // line and leave the collider empty. Returns whether the mesh was taken.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _triangles;
};

}  // namespace engine
