#pragma once
// Procedural meshes, all centred on the origin (the plane and terrain lie in y = 0, the rest are
// centred on their middle), UVs 0..1 per face. Front faces wind clockwise as seen from outside,
// the left-handed convention: the normal of triangle (a, b, c) is Cross(b - a, c - a). Sizes are
// world units; segment counts are clamped to sane ranges.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"

namespace engine {

// One part of a combined mesh: placed by matrix, its vertex colours multiplied by color.
struct MeshCombinePart {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 transform;
    Color color = Color::white();
};

class MeshFactory {
public:
    // Flat-shaded box, each face its own four vertices.
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
    // Upright along y: height between the cap centres, smooth sides, flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Upright along y, base at -height/2, tip at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Upright along y; height is the full height including both half-spheres (>= 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // A box whose edges and corners are rounded with radius (clamped to half the smallest side),
    // smooth-shaded; segments per face edge.
    static std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int segments = 6);
    // A surface of revolution about y: profile points (x = radius, y = height) from bottom to top.
    // A first or last point with radius 0 closes the end; otherwise the ends are left open, so
    // close them with radius-0 points. Normals follow the profile (averaged at its corners).
    static std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments = 24);
    // A convex outline in the xy plane (clockwise seen from -z, i.e. from the front), extruded
    // along z by depth and centred on z = 0, with flat caps and flat-shaded sides.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vector2>& outline, float depth);
    // In the xz plane facing +y, width along x, depth along z, subdivided into cells.
    static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int cellsX = 1,
                                       int cellsZ = 1);
    // A quad in the xy plane facing -z (towards a camera looking down +z), size 1 x 1.
    static std::shared_ptr<Mesh> Quad();
    // Height-field terrain: samplesX x samplesZ heights (row by row, x fastest) spread over
    // sizeX x sizeZ world units centred on the origin. colorAt (optional) colours each vertex from
    // its position (y is the height) and the terrain's slope there (0 flat .. 1 vertical). Too few
    // samples (< 2) or a mismatched count logs an error and gives a flat plane.
    static std::shared_ptr<Mesh> Terrain(
        int samplesX, int samplesZ, float sizeX, float sizeZ, const std::vector<float>& heights,
        const std::function<Color(const Vector3& position, float slope)>& colorAt = nullptr);
    // One mesh from several placed parts (normals turned with each part, mirrored parts flipped).
    static std::shared_ptr<Mesh> Combine(const std::vector<MeshCombinePart>& parts);
};

}  // namespace engine
