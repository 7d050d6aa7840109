#pragma once
// Triangle mesh data: positions, normals, UVs, vertex colours and 32-bit indices. Meshes are
// shared (std::shared_ptr) between filters; the renderer uploads a mesh once and again after each
// change (version()). Vertex colours multiply the material colour, so a model combined from parts
// of several colours draws with one material in one call.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh {
public:
    Mesh();
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    // A new mesh with the same data (and a new id).
    std::shared_ptr<Mesh> Clone() const;

    const std::string& name() const { return _name; }
    void setName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Vector2>& uv() const { return _uv; }
    const std::vector<Color32>& colors() const { return _colors; }
    const std::vector<std::uint32_t>& triangles() const { return _triangles; }

    // Setting vertices resizes missing or mismatched normals / uv / colours (normals zero, uv zero,
    // colours white) so the arrays always line up.
    void setVertices(std::vector<Vector3> v);
    void setNormals(std::vector<Vector3> n);
    void setUv(std::vector<Vector2> uv);
    void setColors(std::vector<Color32> c);
    void SetColor(const Color32& c);  // every vertex
    // Indices past the vertex count or a count not divisible by 3 are refused with an error.
    bool setTriangles(std::vector<std::uint32_t> indices);
    void Clear();

    // Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    // Object-space box around the vertices.
    const Bounds& bounds() const { return _bounds; }
    std::size_t vertexCount() const { return _vertices.size(); }
    std::size_t triangleCount() const { return _triangles.size() / 3; }

    std::uint64_t id() const { return _id; }
    std::uint64_t version() const { return _version; }

private:
    void Touch() { ++_version; }
    void FitAttributes();
    std::uint64_t _id;
    std::uint64_t _version = 1;
    std::string _name;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color32> _colors;
    std::vector<std::uint32_t> _triangles;
    Bounds _bounds;
};

}  // namespace engine
