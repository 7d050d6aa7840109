/*
 * Keeps the vertex arrays of a mesh equally long and its indices in range, whatever is set. Each
 * setter swaps in a whole array, fits the others to the vertex count and raises the version that
 * tells the renderer to upload again. Vertices have to be set first: attributes are cut or padded
 * to the current count, and indices are checked against it.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextMeshId{1};
}

Mesh::Mesh() : _id(g_nextMeshId++) {}
Mesh::~Mesh() {
    GpuResources::MeshDestroyed(_id);
}

std::shared_ptr<Mesh> Mesh::Clone() const {
    // Fills the arrays directly, so the copy starts at version 1 whatever the original's version;
    // its new id tells them apart.
    auto m = std::make_shared<Mesh>();
    m->_name = _name;
    m->_vertices = _vertices;
    m->_normals = _normals;
    m->_uv = _uv;
    m->_colors = _colors;
    m->_triangles = _triangles;
    m->_bounds = _bounds;
    return m;
}

// Keeps what is there and changes just the tail: 4 vertices with 3 normals gain one zero normal,
// while 5 normals lose the last.
void Mesh::FitAttributes() {
    const std::size_t n = _vertices.size();
    if (_normals.size() != n) _normals.resize(n, Vector3::zero());
    if (_uv.size() != n) _uv.resize(n, Vector2::zero());
    if (_colors.size() != n) _colors.resize(n, Color32(255, 255, 255, 255));
}

void Mesh::setVertices(std::vector<Vector3> v) {
    _vertices = std::move(v);
    FitAttributes();
    // Indices past the new end would read outside the vertex buffer on the GPU.
    for (std::uint32_t i : _triangles)
        if (i >= _vertices.size()) {
            Log::Warning("Mesh ", _name, ": fewer vertices than the triangles use; triangles cleared");
            _triangles.clear();
            // Leaving at once is required, since clear() has invalidated the iterators of this
            // loop.
            break;
        }
    RecalculateBounds();
    Touch();
}

void Mesh::setNormals(std::vector<Vector3> n) {
    _normals = std::move(n);
    FitAttributes();
    Touch();
}

void Mesh::setUv(std::vector<Vector2> uv) {
    _uv = std::move(uv);
    FitAttributes();
    Touch();
}

void Mesh::setColors(std::vector<Color32> c) {
    _colors = std::move(c);
    FitAttributes();
    Touch();
}

void Mesh::SetColor(const Color32& c) {
    _colors.assign(_vertices.size(), c);
    Touch();
}

// Everything is checked before anything is stored, so a refused list leaves the old triangles and
// version as they were. An empty list passes.
bool Mesh::setTriangles(std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh ", _name, ": ", indices.size(), " indices is not a whole number of triangles");
        return false;
    }
    for (std::uint32_t i : indices)
        if (i >= _vertices.size()) {
            Log::Error("Mesh ", _name, ": index ", i, " past the ", _vertices.size(), " vertices");
            return false;
        }
    _triangles = std::move(indices);
    Touch();
    return true;
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _triangles.clear();
    _bounds = Bounds();
    Touch();
}

void Mesh::RecalculateNormals() {
    // Faces that share a vertex are blended; vertices duplicated at the same place stay separate
    // and keep a hard edge.
    std::vector<Vector3> n(_vertices.size(), Vector3::zero());
    for (std::size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        const std::uint32_t a = _triangles[t], b = _triangles[t + 1], c = _triangles[t + 2];
        // The cross product's length is twice the area: larger faces weigh more.
        const Vector3 face = Vector3::Cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& v : n) v = v.normalized();
    _normals = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero, so a mesh away from the origin gets a box that
    // doesn't reach back to it.
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const auto& v : _vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

}  // namespace engine
