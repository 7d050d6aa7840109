/*
 * Pins the conventions of the 4x4 matrix: how position, rotation and scale compose, how elements
 * are laid out, and how camera space maps to clip space. One table of transforms feeds the
 * compose, invert and decompose tests, so a row added there has to suit all three. The perspective
 * tests use a fixture that turns camera-relative offsets into world points and sends them through
 * view and projection, with depth running from -1 at the near plane to 1 at the far plane.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

struct TrsCase {
    Vector3 position, euler, scale;
    const char* why;
};

// Scales must stay non-zero, or the inverse and the original rotation are lost. The mirrored row
// flips x because a mirrored matrix does not record which axis was flipped, and the decompose test
// expects x back.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, "identity"},
    {{3, -2, 7}, {0, 0, 0}, {1, 1, 1}, "translation only"},
    {{0, 0, 0}, {30, 60, 90}, {1, 1, 1}, "rotation only"},
    {{0, 0, 0}, {0, 0, 0}, {2, 0.5f, 3}, "non-uniform scale"},
    {{1, 2, 3}, {-20, 200, 45}, {0.25f, 4, 1.5f}, "everything at once"},
    {{-5, 0, 5}, {10, 0, 0}, {-1, 1, 1}, "mirrored"},
};

TEST(Matrix4x4, TrsMatchesItsParts) {
    const Vector3 p(0.5f, -1, 2);
    for (const auto& c : kTrsCases) {
        const Quaternion r = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, r, c.scale);
        // Scale comes first, then rotation; position is added last and so is neither scaled nor
        // rotated.
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), c.position + r * Vector3::Scale(c.scale, p))) << c.why;
        EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vector3::Scale(c.scale, p))) << c.why << ": no translation";
        EXPECT_TRUE(Near(m.MultiplyPoint(p), m.MultiplyPoint3x4(p))) << c.why << ": affine, w stays 1";
        const Matrix4x4 parts =
            Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(r) * Matrix4x4::Scale(c.scale);
        EXPECT_TRUE(Matrix4x4::Approximately(m, parts)) << c.why << "\n" << m << "\n" << parts;
    }
}

TEST(Matrix4x4, InverseRoundTrips) {
    const Vector3 points[] = {{0, 0, 0}, {1, -2, 3}, {100, 50, -20}};
    for (const auto& c : kTrsCases) {
        const Matrix4x4 m = Matrix4x4::TRS(c.position, Quaternion::Euler(c.euler), c.scale);
        const Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(Matrix4x4::Approximately(m * inv, Matrix4x4::identity())) << c.why;
        EXPECT_TRUE(Matrix4x4::Approximately(inv * m, Matrix4x4::identity())) << c.why;
        for (const Vector3& p : points) {
            // The tolerance is looser here, since points as large as (100, 50, -20) go through two
            // transforms and float error grows with size.
            EXPECT_TRUE(Near(inv.MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-3f)) << c.why << " " << p;
        }
    }
    // A zero y scale flattens space, so the determinant is 0 and no inverse exists.
    EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero())
        << "singular gives zero, not NaN";
}

TEST(Matrix4x4, DecomposesRotationAndScale) {
    for (const auto& c : kTrsCases) {
        const Quaternion r = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, r, c.scale);
        EXPECT_TRUE(Near(m.GetPosition(), c.position)) << c.why;
        EXPECT_TRUE(SameRotation(m.rotation(), r, 1e-2f)) << c.why;
        EXPECT_TRUE(Near(m.lossyScale(), c.scale)) << c.why;
    }
}

TEST(Matrix4x4, StorageIsColumnMajorForGl) {
    const Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::identity(), Vector3(4, 5, 6));
    const float* d = m.data();
    // Element (row, column) sits at row + 4 * column, so the translation in column 3 fills indices
    // 12 to 14. With no rotation the scale lies on the diagonal, at 0, 5 and 10.
    EXPECT_EQ(d[12], 1.0f);
    EXPECT_EQ(d[13], 2.0f);
    EXPECT_EQ(d[14], 3.0f);
    EXPECT_EQ(d[0], 4.0f);
    EXPECT_EQ(d[5], 5.0f);
    EXPECT_EQ(d[15], 1.0f);
    EXPECT_EQ(m(0, 3), 1.0f) << "row 0, column 3 is x translation";
    EXPECT_EQ(m.GetRow(1), Vector4(0, 5, 0, 2));
    EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(m.transpose().GetRow(3), Vector4(1, 2, 3, 1));
    EXPECT_TRUE(Matrix4x4().isIdentity()) << "default is identity";
}

TEST(Matrix4x4, ProductAppliesRightToLeft) {
    const Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0), Vector3::one());
    const Matrix4x4 b = Matrix4x4::TRS(Vector3(0, 0, 2), Quaternion::identity(), Vector3(2, 2, 2));
    const Vector3 p(1, 1, 1);
    EXPECT_TRUE(Near((a * b).MultiplyPoint3x4(p), a.MultiplyPoint3x4(b.MultiplyPoint3x4(p))));
    // b doubles p and adds 2 to z, giving (2, 2, 4); a yaws that to (4, 2, -2) and adds 1 to x.
    // The other order would give (4, 2, 0).
    EXPECT_TRUE(Near((a * b).MultiplyPoint3x4(p), Vector3(5, 2, -2)));
}

// A camera whose world-to-view matrix is the inverse of its TRS, projected with Perspective.
class CameraProjection : public ::testing::Test {
protected:
    // Members initialise in declaration order: view reads position and rotation, and proj reads
    // the four lens values, so both must stay below them.
    const Vector3 position{3, 2, -5};
    const Quaternion rotation = Quaternion::Euler(20, 30, 0);
    const float fov = 60, aspect = 16.0f / 9.0f, zNear = 0.3f, zFar = 1000;
    const Matrix4x4 view = Matrix4x4::TRS(position, rotation, Vector3::one()).inverse();
    const Matrix4x4 proj = Matrix4x4::Perspective(fov, aspect, zNear, zFar);

    // Camera-local offset (right, up, forward) to world.
    Vector3 World(float right, float up, float forward) const {
        return position + rotation * Vector3(right, up, forward);
    }
    // Keeps w, whose sign tells front from back; Ndc divides by it, which loses that sign.
    Vector4 Clip(const Vector3& world) const { return proj * Vector4(view.MultiplyPoint3x4(world), 1); }
    Vector3 Ndc(const Vector3& world) const { return proj.MultiplyPoint(view.MultiplyPoint3x4(world)); }
};

TEST_F(CameraProjection, PointsAheadMapToTheCentreWithDepthInRange) {
    float previousDepth = -1.0f;
    // Depth follows 1 / distance, so it is far from even: 0.5 units ahead lands near -0.2 and 10
    // units already near 0.94. The 999 sample sits less than a millionth below 1.
    for (float d : {0.5f, 1.0f, 10.0f, 250.0f, 999.0f}) {
        const Vector3 ndc = Ndc(World(0, 0, d));
        EXPECT_NEAR(ndc.x, 0, 1e-4f) << d;
        EXPECT_NEAR(ndc.y, 0, 1e-4f) << d;
        EXPECT_GT(ndc.z, -1.0f) << d;
        EXPECT_LT(ndc.z, 1.0f) << d;
        EXPECT_GT(ndc.z, previousDepth) << "depth grows with distance at " << d;
        previousDepth = ndc.z;
    }
    EXPECT_NEAR(Ndc(World(0, 0, zNear)).z, -1.0f, 1e-4f) << "near plane";
    EXPECT_NEAR(Ndc(World(0, 0, zFar)).z, 1.0f, 1e-3f) << "far plane";
    EXPECT_LT(Clip(World(0, 0, -5)).w, 0.0f) << "behind the camera is clipped";
}

TEST_F(CameraProjection, ScreenAxesFollowTheCamera) {
    const float d = 10;
    // Half the visible height at distance 10: 10 * tan(30 degrees) is about 5.77. The half width
    // is 16/9 of that, about 10.26.
    const float halfHeight = d * std::tan(fov * 0.5f * Mathf::Deg2Rad);
    EXPECT_GT(Ndc(World(1, 0, d)).x, 0.0f) << "camera right is screen right";
    EXPECT_GT(Ndc(World(0, 1, d)).y, 0.0f) << "camera up is screen up";
    EXPECT_NEAR(Ndc(World(0, halfHeight, d)).y, 1.0f, 1e-4f) << "vertical field of view edge";
    EXPECT_NEAR(Ndc(World(halfHeight * aspect, 0, d)).x, 1.0f, 1e-4f) << "aspect widens x";
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheClipCube) {
    const Matrix4x4 m = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(0, 0, 6)), Vector3(0, 0, 0)));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(-4, -3, 1)), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(m.MultiplyPoint(Vector3(4, 3, 11)), Vector3(1, 1, 1)));
}

TEST(Matrix4x4, DegenerateProjectionsGiveIdentity) {
    struct Case {
        float fov, aspect, zNear, zFar;
        const char* why;
    };
    // NaN needs its own row because a range check such as fov <= 0 is false for it.
    const Case cases[] = {
        {0, 1, 0.1f, 10, "zero field of view"}, {180, 1, 0.1f, 10, "straight-angle field of view"},
        {60, 0, 0.1f, 10, "zero aspect"},       {60, 1, 0, 10, "near at the eye"},
        {60, 1, 5, 5, "near equals far"},       {NAN, 1, 0.1f, 10, "NaN field of view"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Matrix4x4::Perspective(c.fov, c.aspect, c.zNear, c.zFar).isIdentity()) << c.why;
    }
    EXPECT_TRUE(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1).isIdentity()) << "zero width";
}

TEST(Matrix4x4, LookAtPlacesAnObjectFacingTheTarget) {
    const Vector3 from(1, 5, -3), to(4, 1, 9);
    const Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    // to - from is (3, -4, 12), whose length is 13, so the target lies 13 units along the object's
    // local z.
    const float dist = Vector3::Distance(from, to);
    EXPECT_TRUE(Near(m.MultiplyPoint3x4(Vector3(0, 0, dist)), to, 1e-3f));
    EXPECT_TRUE(Near(m.inverse().MultiplyPoint3x4(to), Vector3(0, 0, dist), 1e-3f))
        << "inverse is the view matrix";
}

}  // namespace
}  // namespace engine
