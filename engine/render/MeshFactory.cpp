/*
 * Builds ready-made shapes and merged meshes. Each shape adds its points and triangles to a local
 * Builder, whose Finish() moves them into a new Mesh, so all of them rely on the same rule:
 * triangles run clockwise as seen from the front. Grids and round surfaces are laid out in rows of
 * equal length and indexed by row and column. Counts such as segments and cells are clamped, while
 * input that can't form a shape is logged and answered with an empty mesh or a flat plane, not
 * null.
 */
#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Vert() adds one entry to every vertex array, so they stay parallel. Finish() moves the arrays
// out, so a Builder serves for one mesh.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<Color32> c;
    std::vector<std::uint32_t> t;

    // The returned index is what Tri and Quad take. Shapes with regular rows ignore it and work
    // out indices from the order of the calls instead.
    std::uint32_t Vert(const Vector3& p, const Vector3& normal, const Vector2& tex,
                       const Color32& col = Color32(255, 255, 255, 255)) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        c.push_back(col);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Clockwise as seen from the front.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c_) { t.insert(t.end(), {a, b, c_}); }
    // Corners as seen from the front: bottom-left, bottom-right, top-right, top-left.
    void Quad(std::uint32_t bl, std::uint32_t br, std::uint32_t tr, std::uint32_t tl) {
        // Both halves share the diagonal from bottom-left to top-right and turn the same way, so
        // they face the same side.
        Tri(bl, tl, tr);
        Tri(bl, tr, br);
    }
    // The order matters: setNormals, setUv and setColors fit their arrays to the vertices already
    // set, and setTriangles refuses indices past them. Setting vertices first also computes the
    // bounds.
    std::shared_ptr<Mesh> Finish(const std::string& name) {
        auto m = std::make_shared<Mesh>();
        m->setName(name);
        m->setVertices(std::move(v));
        m->setNormals(std::move(n));
        m->setUv(std::move(uv));
        m->setColors(std::move(c));
        m->setTriangles(std::move(t));
        return m;
    }
};

// Angle 0 lies on +x and a quarter turn on +z.
Vector3 Ring(float radius, float angle, float y) {
    return Vector3(radius * std::cos(angle), y, radius * std::sin(angle));
}

// A flat disc of the ring, facing up (+y) or down.
void Cap(Builder& b, float radius, float y, int segments, bool up) {
    // The disc has vertices of its own even where a side wall ends on the same circle, because its
    // normal points along the axis. Shared vertices would smooth the rim.
    const Vector3 normal = up ? Vector3::up() : Vector3::down();
    const std::uint32_t centre = b.Vert(Vector3(0, y, 0), normal, Vector2(0.5f, 0.5f));
    const std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    // One point more than there are segments: the last repeats the first, so i + 1 below needs no
    // wrap-around.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * Mathf::PI * i / segments;
        // Cuts a circle out of the texture: the centre is at (0.5, 0.5) and angle 0 at (1, 0.5).
        b.Vert(Ring(radius, a, y), normal, Vector2(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)));
    }
    // Seen from above, the angle runs counter-clockwise; seen from below, clockwise.
    for (int i = 0; i < segments; ++i) {
        if (up)
            b.Tri(centre, first + i + 1, first + i);
        else
            b.Tri(centre, first + i, first + i + 1);
    }
}

// Latitude rings (angle from -90 to 90 degrees, each with a y offset) joined into a surface of
// revolution; what spheres and capsules are made of.
std::shared_ptr<Mesh> Revolve(const std::vector<std::pair<float, float>>& rings, float radius, int segments,
                              const std::string& name) {
    // Rings must run from the bottom pole to the top one. The winding takes ring j + 1 as the
    // upper one, and the first and last bands are closed with single triangles, which leaves gaps
    // if an end ring isn't a point.
    Builder b;
    const int count = static_cast<int>(rings.size());
    for (int j = 0; j < count; ++j) {
        const float phi = rings[j].first;
        // The column at i == segments repeats the positions of column 0 but has u = 1. Without it
        // the last quad would run the texture backwards from near 1 to 0.
        for (int i = 0; i <= segments; ++i) {
            const float theta = 2 * Mathf::PI * i / segments;
            const Vector3 dir(std::cos(phi) * std::cos(theta), std::sin(phi),
                              std::cos(phi) * std::sin(theta));
            // The y offset moves the position but not the normal, which is how a capsule pulls its
            // two halves apart. The v coordinate follows the ring number, not the height, and
            // needs at least two rings.
            b.Vert(dir * radius + Vector3(0, rings[j].second, 0), dir,
                   Vector2(static_cast<float>(i) / segments, static_cast<float>(j) / (count - 1)));
        }
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j + 1 < count; ++j)
        for (int i = 0; i < segments; ++i) {
            // With 4 segments the stride is 5, so j = 1 and i = 2 give bl = 7, br = 8, tl = 12 and
            // tr = 13. In the bottom band bl and br coincide, in the top band tl and tr.
            const std::uint32_t bl = j * stride + i, br = bl + 1, tl = bl + stride, tr = tl + 1;
            // The quads at the poles collapse to triangles; drop the degenerate half.
            if (j == 0)
                b.Tri(bl, tl, tr);
            else if (j + 2 == count)
                b.Tri(bl, tr, br);
            else
                b.Quad(bl, br, tr, tl);
        }
    return b.Finish(name);
}

}  // namespace

// Each face gets four vertices of its own, 24 in all, since the three faces that meet at a corner
// need different normals there.
std::shared_ptr<Mesh> MeshFactory::Box(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 normal, up;
    };
    const Face faces[6] = {{Vector3::up(), Vector3::forward()}, {Vector3::down(), Vector3::forward()},
                           {Vector3::right(), Vector3::up()},   {Vector3::left(), Vector3::up()},
                           {Vector3::forward(), Vector3::up()}, {Vector3::back(), Vector3::up()}};
    for (const Face& f : faces) {
        // Right as seen by a viewer in front of the face looking at it (left-handed).
        const Vector3 right = Vector3::Cross(f.up, -f.normal);
        // Scaling by h picks the half size of the axis each vector lies on. For size (2, 4, 6) the
        // top face has its centre at (0, 2, 0), r = (1, 0, 0) and u = (0, 0, 3).
        const Vector3 centre = Vector3::Scale(f.normal, h);
        const Vector3 r = Vector3::Scale(right, h), u = Vector3::Scale(f.up, h);
        const std::uint32_t bl = b.Vert(centre - r - u, f.normal, {0, 0});
        const std::uint32_t br = b.Vert(centre + r - u, f.normal, {1, 0});
        const std::uint32_t tr = b.Vert(centre + r + u, f.normal, {1, 1});
        const std::uint32_t tl = b.Vert(centre - r + u, f.normal, {0, 1});
        b.Quad(bl, br, tr, tl);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments) {
    // Fewer than three sides would enclose no volume.
    segments = std::clamp(segments, 3, 256);
    Builder b;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    const std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    // Bottom and top points alternate, so column i has its bottom at 2i and its top at 2i + 1. The
    // extra last column closes the seam with u = 1.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * Mathf::PI * i / segments;
        const Vector3 normal(std::cos(a), 0, std::sin(a));
        const float u = static_cast<float>(i) / segments;
        b.Vert(Ring(radius, a, y0), normal, {u, 0});
        b.Vert(Ring(radius, a, y1), normal, {u, 1});
    }
    // From outside, a growing angle runs to the right.
    for (int i = 0; i < segments; ++i) {
        // For i = 1 this gives bl = 2, tl = 3, br = 4 and tr = 5.
        const std::uint32_t bl = first + 2 * i, tl = bl + 1, br = bl + 2, tr = bl + 3;
        b.Quad(bl, br, tr, tl);
    }
    Cap(b, radius, y1, segments, true);
    Cap(b, radius, y0, segments, false);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshFactory::Cone(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 256);
    Builder b;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    const float slant = std::sqrt(radius * radius + height * height);
    // The side normal is at right angles to the slope: radius 3 and height 4 give a slant of 5, so
    // ny = 0.6 and nr = 0.8. When both sizes are zero it falls back to a horizontal normal instead
    // of dividing by zero.
    const float ny = slant > 0 ? radius / slant : 0, nr = slant > 0 ? height / slant : 1;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * Mathf::PI * i / segments, a1 = 2 * Mathf::PI * (i + 1) / segments;
        const float am = (a0 + a1) * 0.5f;
        const Vector3 n0(nr * std::cos(a0), ny, nr * std::sin(a0));
        const Vector3 n1(nr * std::cos(a1), ny, nr * std::sin(a1));
        // The tip is a separate vertex for each segment, with the normal of the segment's middle
        // angle, because the sides meet there from all directions and no single normal suits them.
        const Vector3 nm(nr * std::cos(am), ny, nr * std::sin(am));
        const std::uint32_t bl = b.Vert(Ring(radius, a0, y0), n0, {static_cast<float>(i) / segments, 0});
        const std::uint32_t br = b.Vert(Ring(radius, a1, y0), n1, {static_cast<float>(i + 1) / segments, 0});
        const std::uint32_t tip = b.Vert(Vector3(0, y1, 0), nm, {(i + 0.5f) / segments, 1});
        b.Tri(bl, tip, br);
    }
    Cap(b, radius, y0, segments, false);
    return b.Finish("Cone");
}

// Here rings counts the bands between latitudes, so there is one latitude more. Two is the least
// that works: with one band there would be just the two poles and no surface.
std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    segments = std::clamp(segments, 3, 256);
    rings = std::clamp(rings, 2, 256);
    std::vector<std::pair<float, float>> lat;
    // With 4 rings the latitudes are -90, -45, 0, 45 and 90 degrees.
    for (int j = 0; j <= rings; ++j) lat.emplace_back(-Mathf::PI / 2 + Mathf::PI * j / rings, 0.0f);
    return Revolve(lat, radius, segments, "Sphere");
}

std::shared_ptr<Mesh> MeshFactory::Capsule(float radius, float height, int segments) {
    segments = std::clamp(segments, 3, 256);
    // The height includes both round ends, so it is raised to at least the diameter. Otherwise
    // half would turn negative and the two ends would overlap.
    height = std::max(height, 2 * radius);
    const float half = height * 0.5f - radius;
    const int cap = std::max(2, segments / 4);
    std::vector<std::pair<float, float>> lat;
    // The equator is added twice, once at -half and once at +half, and the band between the two is
    // the straight wall. Radius 0.5 and height 2 give half = 0.5. With 16 segments cap is 4, which
    // makes 10 rings.
    for (int j = 0; j <= cap; ++j) lat.emplace_back(-Mathf::PI / 2 + (Mathf::PI / 2) * j / cap, -half);
    for (int j = 0; j <= cap; ++j) lat.emplace_back((Mathf::PI / 2) * j / cap, half);
    return Revolve(lat, radius, segments, "Capsule");
}

std::shared_ptr<Mesh> MeshFactory::RoundedBox(const Vector3& size, float radius, int segments) {
    segments = std::clamp(segments, 1, 64);
    const Vector3 h = size * 0.5f;
    // A radius above half the shortest side would make the core negative, and std::clamp below
    // needs its lower limit not to exceed the upper one.
    radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    const Vector3 core(h.x - radius, h.y - radius, h.z - radius);
    Builder b;
    struct Face {
        Vector3 normal, up;
    };
    const Face faces[6] = {{Vector3::up(), Vector3::forward()}, {Vector3::down(), Vector3::forward()},
                           {Vector3::right(), Vector3::up()},   {Vector3::left(), Vector3::up()},
                           {Vector3::forward(), Vector3::up()}, {Vector3::back(), Vector3::up()}};
    for (const Face& f : faces) {
        const Vector3 right = Vector3::Cross(f.up, -f.normal);
        const std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
        // Each face is an even grid, so the rounding is as fine as the grid: with one segment a
        // face has just its four pulled-in corners and nothing in between.
        for (int y = 0; y <= segments; ++y)
            for (int x = 0; x <= segments; ++x) {
                const float u = static_cast<float>(x) / segments, v = static_cast<float>(y) / segments;
                // A point of the plain box's face, pulled onto the rounded shell around the core.
                const Vector3 p = Vector3::Scale(f.normal + right * (2 * u - 1) + f.up * (2 * v - 1), h);
                // The nearest core point decides the shape. For size 2 on each axis and radius
                // 0.25 the core reaches 0.75: the middle of a face stays at 1, while corner (1, 1,
                // 1) moves in to about 0.894 on each axis.
                const Vector3 inner(std::clamp(p.x, -core.x, core.x), std::clamp(p.y, -core.y, core.y),
                                    std::clamp(p.z, -core.z, core.z));
                Vector3 n = p - inner;
                // With radius 0 the point lies on the core and has no direction, so the face
                // normal is used and the result is a plain box. Otherwise neighbouring faces get
                // matching positions and normals along their common edge, which hides the joint.
                n = n.sqrMagnitude() > 1e-12f ? n.normalized() : f.normal;
                b.Vert(inner + n * radius, n, {u, v});
            }
        const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
        for (int y = 0; y < segments; ++y)
            for (int x = 0; x < segments; ++x) {
                const std::uint32_t bl = first + y * stride + x;
                b.Quad(bl, bl + 1, bl + stride + 1, bl + stride);
            }
    }
    return b.Finish("RoundedBox");
}

// Profile points are (radius, height). A part that runs upwards faces away from the axis and one
// that runs downwards faces towards it, so a cup goes up the outside and back down the inside.
// Ends are left open unless the profile reaches radius 0.
std::shared_ptr<Mesh> MeshFactory::Lathe(const std::vector<Vector2>& profile, int segments) {
    segments = std::clamp(segments, 3, 256);
    const int count = static_cast<int>(profile.size());
    if (count < 2) {
        Log::Error("Lathe: a profile needs at least two points, got ", count);
        return std::make_shared<Mesh>();
    }
    // The outward normal of each profile segment in the (radius, height) plane.
    std::vector<Vector2> segNormal(static_cast<std::size_t>(count - 1));
    for (int j = 0; j + 1 < count; ++j) {
        const Vector2 d = profile[j + 1] - profile[j];
        Vector2 n(d.y, -d.x);
        const float len = std::sqrt(n.x * n.x + n.y * n.y);
        // Two equal points have no direction, so a plain outward normal stands in.
        segNormal[j] = len > 1e-9f ? Vector2(n.x / len, n.y / len) : Vector2(1, 0);
    }
    Builder b;
    for (int j = 0; j < count; ++j) {
        // Inner points blend the normals of both neighbouring segments, which smooths the corners:
        // for (1, 0), (1, 1), (0, 1) the segments give (1, 0) and (0, 1), and the middle point
        // about (0.707, 0.707). If the two cancel out, the outward fallback applies again.
        Vector2 n =
            j == 0 ? segNormal[0] : (j == count - 1 ? segNormal[j - 1] : segNormal[j - 1] + segNormal[j]);
        const float len = std::sqrt(n.x * n.x + n.y * n.y);
        n = len > 1e-9f ? Vector2(n.x / len, n.y / len) : Vector2(1, 0);
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * Mathf::PI * i / segments;
            b.Vert(Ring(profile[j].x, a, profile[j].y), Vector3(n.x * std::cos(a), n.y, n.x * std::sin(a)),
                   Vector2(static_cast<float>(i) / segments, static_cast<float>(j) / (count - 1)));
        }
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j + 1 < count; ++j)
        for (int i = 0; i < segments; ++i) {
            const std::uint32_t bl = j * stride + i, br = bl + 1, tl = bl + stride, tr = tl + 1;
            // Where the profile touches the axis, one half of each quad has no area; it is kept,
            // unlike in Revolve.
            b.Quad(bl, br, tr, tl);
        }
    return b.Finish("Lathe");
}

// The outline must run clockwise as seen from -z, since the caps and the side normals both depend
// on it. It is closed here, so the first point need not be repeated at the end.
std::shared_ptr<Mesh> MeshFactory::Extrude(const std::vector<Vector2>& outline, float depth) {
    const int count = static_cast<int>(outline.size());
    if (count < 3) {
        Log::Error("Extrude: an outline needs at least three points, got ", count);
        return std::make_shared<Mesh>();
    }
    Builder b;
    const float z0 = -depth * 0.5f, z1 = depth * 0.5f;
    // Front cap (facing -z, seen as given: clockwise) and back cap (facing +z, reversed).
    const std::uint32_t front = static_cast<std::uint32_t>(b.v.size());
    for (const Vector2& p : outline) b.Vert(Vector3(p.x, p.y, z0), Vector3::back(), p);
    // A fan from point 0, count - 2 triangles. It fits outlines whose whole inside can be seen
    // from that point, which holds for any convex one. The outline coordinates serve as UVs, so
    // the texture keeps its scale on larger shapes.
    for (int i = 1; i + 1 < count; ++i) b.Tri(front, front + i, front + i + 1);
    const std::uint32_t back = static_cast<std::uint32_t>(b.v.size());
    for (const Vector2& p : outline) b.Vert(Vector3(p.x, p.y, z1), Vector3::forward(), p);
    for (int i = 1; i + 1 < count; ++i) b.Tri(back, back + i + 1, back + i);
    for (int i = 0; i < count; ++i) {
        // The modulo joins the last point back to the first. For an edge going up from (0, 0) to
        // (0, 1) the normal is (-1, 0, 0), the outer side of a clockwise outline.
        const Vector2 a = outline[i], c = outline[(i + 1) % count];
        // Clockwise from the front: the outward side normal is the edge turned to the left.
        Vector3 n(-(c.y - a.y), c.x - a.x, 0);
        n = n.sqrMagnitude() > 1e-12f ? n.normalized() : Vector3::up();
        // Seen from outside, the back edge at z1 is on the left. Each side has its own four
        // vertices, so the edges between sides stay hard.
        const std::uint32_t bl = b.Vert(Vector3(a.x, a.y, z1), n, {0, 0});
        const std::uint32_t br = b.Vert(Vector3(a.x, a.y, z0), n, {1, 0});
        const std::uint32_t tr = b.Vert(Vector3(c.x, c.y, z0), n, {1, 1});
        const std::uint32_t tl = b.Vert(Vector3(c.x, c.y, z1), n, {0, 1});
        b.Quad(bl, br, tr, tl);
    }
    return b.Finish("Extrude");
}

std::shared_ptr<Mesh> MeshFactory::Plane(float width, float depth, int cellsX, int cellsZ) {
    cellsX = std::clamp(cellsX, 1, 1024);
    cellsZ = std::clamp(cellsZ, 1, 1024);
    Builder b;
    // There is one more vertex than cells each way, and neighbouring cells share them. The plane
    // is centred on the origin.
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            const float u = static_cast<float>(x) / cellsX, v = static_cast<float>(z) / cellsZ;
            b.Vert(Vector3((u - 0.5f) * width, 0, (v - 0.5f) * depth), Vector3::up(), {u, v});
        }
    const std::uint32_t stride = static_cast<std::uint32_t>(cellsX + 1);
    // Seen from above x runs right and z up the screen.
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            // With cellsX = 2 the stride is 3, so the second cell of the first row uses 1, 2, 5
            // and 4.
            const std::uint32_t bl = z * stride + x;
            b.Quad(bl, bl + 1, bl + stride + 1, bl + stride);
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MeshFactory::Quad() {
    Builder b;
    // Faces -z, so a viewer looking along +z sees +x to the right and the texture upright.
    const Vector3 n = Vector3::back();
    const std::uint32_t bl = b.Vert({-0.5f, -0.5f, 0}, n, {0, 0});
    const std::uint32_t br = b.Vert({0.5f, -0.5f, 0}, n, {1, 0});
    const std::uint32_t tr = b.Vert({0.5f, 0.5f, 0}, n, {1, 1});
    const std::uint32_t tl = b.Vert({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(bl, br, tr, tl);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> MeshFactory::Terrain(int samplesX, int samplesZ, float sizeX, float sizeZ,
                                           const std::vector<float>& heights,
                                           const std::function<Color(const Vector3&, float)>& colorAt) {
    // Counts are samples, not cells, and heights are stored row by row along x. Below 2 the
    // spacing would divide by zero. The range tests come first, so a negative count is caught
    // before the cast to size_t.
    if (samplesX < 2 || samplesZ < 2 || samplesX > 4096 || samplesZ > 4096 ||
        heights.size() != static_cast<std::size_t>(samplesX) * samplesZ) {
        Log::Error("Terrain: ", samplesX, " x ", samplesZ, " samples with ", heights.size(),
                   " heights is not a height field; using a flat plane");
        return Plane(sizeX, sizeZ, 1, 1);
    }
    const float dx = sizeX / (samplesX - 1), dz = sizeZ / (samplesZ - 1);
    auto h = [&](int x, int z) {
        x = std::clamp(x, 0, samplesX - 1);
        z = std::clamp(z, 0, samplesZ - 1);
        return heights[static_cast<std::size_t>(z) * samplesX + x];
    };
    Builder b;
    for (int z = 0; z < samplesZ; ++z)
        for (int x = 0; x < samplesX; ++x) {
            // Central differences; one-sided at the border (the clamp repeats the edge sample).
            const float ddx =
                (h(x + 1, z) - h(x - 1, z)) / ((std::min(x + 1, samplesX - 1) - std::max(x - 1, 0)) * dx);
            // The divisor spans the samples really used: two steps inside, one at the border.
            // Heights 0, 1, 4 one unit apart give slopes 1, 2 and 3.
            const float ddz =
                (h(x, z + 1) - h(x, z - 1)) / ((std::min(z + 1, samplesZ - 1) - std::max(z - 1, 0)) * dz);
            // The normal leans away from the rise: a slope of 1 along x gives about (-0.707,
            // 0.707, 0).
            const Vector3 normal = Vector3(-ddx, 1, -ddz).normalized();
            const float u = static_cast<float>(x) / (samplesX - 1),
                        v = static_cast<float>(z) / (samplesZ - 1);
            const Vector3 p((u - 0.5f) * sizeX, h(x, z), (v - 0.5f) * sizeZ);
            // The second argument is steepness: 0 on flat ground, about 0.29 at 45 degrees,
            // nearing 1 on a cliff. An empty function gives white.
            const Color32 col = colorAt ? Color32(colorAt(p, 1.0f - normal.y)) : Color32(255, 255, 255, 255);
            b.Vert(p, normal, {u, v}, col);
        }
    const std::uint32_t stride = static_cast<std::uint32_t>(samplesX);
    for (int z = 0; z + 1 < samplesZ; ++z)
        for (int x = 0; x + 1 < samplesX; ++x) {
            const std::uint32_t bl = z * stride + x;
            b.Quad(bl, bl + 1, bl + stride + 1, bl + stride);
        }
    return b.Finish("Terrain");
}

// Bakes each part's transform and colour into its vertices, so the parts can no longer be moved or
// tinted separately.
std::shared_ptr<Mesh> MeshFactory::Combine(const std::vector<MeshCombinePart>& parts) {
    Builder b;
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        const Matrix4x4& M = part.transform;
        // Normals need the inverse transpose to stay at right angles to the surface under uneven
        // scale. Scaling x by 2 turns (0.707, 0.707, 0) into about (0.447, 0.894, 0), where the
        // plain matrix would tilt it the wrong way.
        const Matrix4x4 normalMatrix = M.inverse().transpose();
        // A negative determinant means the transform mirrors the part, which reverses its winding;
        // two corners are swapped below to turn the faces outward again.
        const bool mirrored = M.determinant() < 0;
        // Indices in a part count from its own first vertex, so they are shifted by what is
        // already there: after a 24-vertex box the next part starts at 24.
        const std::uint32_t base = static_cast<std::uint32_t>(b.v.size());
        for (std::size_t i = 0; i < m.vertexCount(); ++i) {
            const Color c = Color(m.colors()[i]) * part.color;
            b.Vert(M.MultiplyPoint3x4(m.vertices()[i]),
                   normalMatrix.MultiplyVector(m.normals()[i]).normalized(), m.uv()[i], Color32(c));
        }
        const auto& tri = m.triangles();
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
            if (mirrored)
                b.Tri(base + tri[i], base + tri[i + 2], base + tri[i + 1]);
            else
                b.Tri(base + tri[i], base + tri[i + 1], base + tri[i + 2]);
        }
    }
    // With no parts, or just null ones, this is an empty mesh.
    return b.Finish("Combined");
}

}  // namespace engine
