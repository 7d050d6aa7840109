/*
 * Checks the geometry that the mesh factory generates and the rules a mesh keeps when its arrays
 * are set. Generated shapes are measured by bounds, normal length and index range, and a shared
 * helper compares the winding of their triangles with the vertex normals. The same helper is
 * applied to terrain and to combined meshes, where slopes and mirroring could upset the winding.
 * The last tests build small meshes by hand to cover rejected triangles, a shrinking vertex array,
 * recalculated normals and the version number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/render/MeshFactory.h"

namespace engine {
namespace {

// Every non-degenerate triangle must face the way its vertex normals point: the renderer culls
// back faces, so a wrong winding makes a surface vanish from outside.
void ExpectWindingMatchesNormals(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto& t = m.triangles();
    // Counted because a mesh whose triangles were all skipped would otherwise pass without one
    // comparison.
    int checked = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        // The cross product of two edges gives the side the triangle faces, with a length of twice
        // its area.
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // A triangle collapsed to a line or point has no usable direction, so it is left out.
        if (face.sqrMagnitude() < 1e-12f) continue;
        // A plain sum is enough, as only the sign of the dot product is used.
        const Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        ASSERT_GT(Vector3::Dot(face, avg), 0.0f) << m.name() << " triangle " << i / 3;
        ++checked;
    }
    EXPECT_GT(checked, 0) << m.name();
}

// One row of the shape table. make is a function, so each mesh is built inside the loop, under the
// trace that names its case.
struct ShapeCase {
    const char* why;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;  // expected bounds
    bool centred = true;
};

TEST(MeshFactory, ShapesHaveTheirSizeOutwardNormalsAndMatchingWinding) {
    // Round shapes take a radius, so a cylinder of radius 0.5 is 1 wide, and the capsule's 1.5 is
    // its full height, caps included. The prism has corners 120 degrees apart: x runs from -0.25
    // to 0.5, which is 0.75, and z from -0.433 to 0.433, which is 0.866.
    const ShapeCase cases[] = {
        {"unit box", [] { return MeshFactory::Box(); }, {1, 1, 1}},
        {"stretched box",
         [] {
             return MeshFactory::Box({2, 0.5f, 3});
         },
         {2, 0.5f, 3}},
        {"cylinder", [] { return MeshFactory::Cylinder(0.5f, 2, 16); }, {1, 2, 1}},
        {"cone", [] { return MeshFactory::Cone(1, 1.5f, 12); }, {2, 1.5f, 2}},
        {"sphere", [] { return MeshFactory::Sphere(0.5f, 16, 8); }, {1, 1, 1}},
        {"capsule", [] { return MeshFactory::Capsule(0.25f, 1.5f, 12); }, {0.5f, 1.5f, 0.5f}},
        {"plane", [] { return MeshFactory::Plane(4, 2, 3, 2); }, {4, 0, 2}},
        {"quad", [] { return MeshFactory::Quad(); }, {1, 1, 0}},
        // A triangular prism: its bounds are not centred on the axis.
        {"segments clamped up to 3",
         [] { return MeshFactory::Cylinder(0.5f, 1, 1); },
         {0.75f, 1, 0.866f},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto m = c.make();
        ASSERT_TRUE(m);
        EXPECT_TRUE(Vector3::Approximately(m->bounds().size(), c.size, 2e-3f)) << m->bounds().size();
        if (c.centred) {
            EXPECT_TRUE(Vector3::Approximately(m->bounds().center(), Vector3::zero(), 1e-4f));
        }
        for (const Vector3& n : m->normals()) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
        // This has to come before the winding check, which uses the indices to read the vertex
        // arrays; the ASSERT ends the test at a bad one.
        for (std::uint32_t i : m->triangles()) ASSERT_LT(i, m->vertexCount());
        ExpectWindingMatchesNormals(*m);
    }
}

TEST(MeshFactory, ClosedShapesHaveNormalsPointingAwayFromTheirCentre) {
    // These shapes are convex and centred on the origin, so a vertex position is also the
    // direction from the centre, and an outward normal has a positive dot product with it.
    for (auto m : {MeshFactory::Sphere(1, 12, 8), MeshFactory::Capsule(0.5f, 2, 12), MeshFactory::Box()}) {
        for (std::size_t i = 0; i < m->vertexCount(); ++i)
            EXPECT_GT(Vector3::Dot(m->normals()[i], m->vertices()[i]), 0.0f) << m->name() << " vertex " << i;
    }
}

TEST(MeshFactory, PlaneFacesUpAndQuadFacesTheCamera) {
    // The left-handed convention: a camera looks down +z, so a quad it sees faces -z.
    auto plane = MeshFactory::Plane();
    auto quad = MeshFactory::Quad();
    // Only the first triangle is looked at, which is enough for a flat mesh. The normal is taken
    // from the winding, not from the stored normals.
    const auto faceNormal = [](const Mesh& m) {
        const auto& v = m.vertices();
        const auto& t = m.triangles();
        return Vector3::Cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]).normalized();
    };
    EXPECT_TRUE(Vector3::Approximately(faceNormal(*plane), Vector3::up(), 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(faceNormal(*quad), Vector3::back(), 1e-5f));
}

TEST(MeshFactory, TerrainFollowsItsHeightsAndColoursBySlope) {
    // A ramp rising along x: every normal leans back against the rise.
    const int n = 5;
    // Samples are stored row by row along x, at z * n + x. Five samples span 4 units, so they lie
    // 1 apart and the height rises by 1 per step: a slope of 45 degrees.
    std::vector<float> h(n * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) h[z * n + x] = static_cast<float>(x);
    auto m = MeshFactory::Terrain(
        n, n, 4, 4, h, [](const Vector3& p, float slope) { return Color(p.y / 4.0f, slope, 0, 1); });
    // 5 * 5 samples give 25 vertices, and 4 * 4 cells of two triangles each give 32.
    ASSERT_EQ(m->vertexCount(), 25u);
    EXPECT_EQ(m->triangleCount(), 32u);
    EXPECT_NEAR(m->bounds().size().y, 4.0f, 1e-5f);
    for (std::size_t i = 0; i < m->vertexCount(); ++i) {
        // On a 45 degree ramp the unit normal is {-0.707, 0.707, 0}. The slope handed to the
        // colour function is 1 minus its y, about 0.293, which is roughly 75 in a byte; the
        // tolerance of 1 allows for rounding.
        EXPECT_NEAR(m->normals()[i].x, -std::sqrt(0.5f), 1e-4f);
        EXPECT_NEAR(m->colors()[i].g, Color32(Color(0, 1 - std::sqrt(0.5f), 0)).g, 1);
    }
    ExpectWindingMatchesNormals(*m);
}

TEST(MeshFactory, TerrainWithTheWrongSampleCountIsAFlatPlaneAndAnError) {
    LogCapture log;
    // 4 by 4 needs 16 samples and only 15 are given. The heights are all 1, yet the result must
    // still have its full 10 units of width.
    auto m = MeshFactory::Terrain(4, 4, 10, 10, std::vector<float>(15, 1.0f));
    EXPECT_TRUE(log.Contains("Terrain"));
    EXPECT_EQ(m->bounds().size().y, 0.0f);
    EXPECT_NEAR(m->bounds().size().x, 10.0f, 1e-5f);
}

TEST(MeshFactory, CombinePlacesPartsTintsThemAndKeepsMirroredPartsFacingOut) {
    auto box = MeshFactory::Box();
    // With white vertices the tint of each part comes through unchanged, so the colours can be
    // compared exactly.
    box->SetColor(Color32(255, 255, 255, 255));
    std::vector<MeshCombinePart> parts = {
        {box, Matrix4x4::Translate({-2, 0, 0}), Color(1, 0, 0, 1)},
        // Mirrored in x: without flipping its triangles it would turn inside out.
        {box, Matrix4x4::TRS({2, 0, 0}, Quaternion::Euler(0, 30, 0), {-1, 2, 1}), Color(0, 0, 1, 1)},
    };
    auto m = MeshFactory::Combine(parts);
    ASSERT_EQ(m->vertexCount(), 2 * box->vertexCount());
    // Parts are appended in the order given: the first vertex belongs to the red box and the last
    // to the blue one.
    EXPECT_EQ(m->colors().front(), Color32(255, 0, 0, 255));
    EXPECT_EQ(m->colors().back(), Color32(0, 0, 255, 255));
    // The left edge is the first box's, -2 - 0.5. The top is the second's, whose y scale of 2
    // doubles its half height of 0.5.
    EXPECT_NEAR(m->bounds().min().x, -2.5f, 1e-4f);
    EXPECT_NEAR(m->bounds().max().y, 1.0f, 1e-4f);
    ExpectWindingMatchesNormals(*m);
}

TEST(Mesh, RefusesTrianglesThatAreNotWholeOrPointPastTheVertices) {
    Mesh m;
    m.setName("m");
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // A valid list goes in first, so that there is something a refused call could have damaged.
    ASSERT_TRUE(m.setTriangles({0, 2, 1}));
    LogCapture log;
    // Two indices do not make a triangle, and with three vertices the highest valid index is 2.
    // Each refusal logs one line, which the count at the end relies on.
    EXPECT_FALSE(m.setTriangles({0, 1}));
    EXPECT_FALSE(m.setTriangles({0, 1, 3}));
    EXPECT_EQ(m.triangles(), (std::vector<std::uint32_t>{0, 2, 1}));  // unchanged
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Mesh, ShrinkingTheVerticesDropsTrianglesThatWouldReadPastThem) {
    Mesh m;
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.setTriangles({0, 2, 1});
    LogCapture log;
    // With one vertex left, the indices 2 and 1 are out of range. Normals and colours are resized
    // along with the vertices, so the arrays keep the same length.
    m.setVertices({{0, 0, 0}});
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_EQ(m.normals().size(), 1u);
    EXPECT_EQ(m.colors().size(), 1u);
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
    Mesh m;
    // The edges are {0, 1, 0} and {1, 0, 0}, and their cross product is {0, 0, -1}, which is back.
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.setTriangles({0, 1, 2});
    m.RecalculateNormals();
    // Clockwise as seen from -z: the normal points at that viewer.
    for (const Vector3& n : m.normals()) EXPECT_TRUE(Vector3::Approximately(n, Vector3::back(), 1e-6f));
    const auto before = m.version();
    m.SetColor(Color32(1, 2, 3, 4));
    EXPECT_GT(m.version(), before);  // the renderer re-uploads on a version change
}

}  // namespace
}  // namespace engine
