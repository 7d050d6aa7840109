/*
 * Checks how a camera maps between world and screen, which camera counts as the main one, and how
 * the viewport follows the screen size. The fixture fixes the screen at 800 by 600 through the
 * render system, so pixel positions can be written out by hand. Cameras are created through one
 * helper that sets tag and pose, and the projection tests send a point to the screen and back
 * again. Selection and drawing order are read from static queries on Camera, so cameras left over
 * from an earlier step would influence them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { rt.GetSystem<RenderSystem>().setScreenSize({800, 600}); }
    // The tag defaults to the one Camera::main() looks for; pass another to make a camera it must
    // ignore.
    Camera* Make(const Vector3& pos, const Vector3& euler, const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create("Cam");
        go->setTag(tag);
        go->transform()->setPosition(pos);
        go->transform()->setEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
    Runtime rt;
};

// Takes the part of d along the ray away and measures what is left. This needs a unit direction:
// with a ray from the origin along +z, the point {3, 4, 10} leaves {3, 4, 0}, a distance of 5.
float DistanceToRay(const Ray& r, const Vector3& p) {
    const Vector3 d = p - r.origin();
    return (d - r.direction() * Vector3::Dot(d, r.direction())).magnitude();
}

TEST_F(CameraTest, ScreenPointsAndRaysAgreeForEveryKindOfView) {
    struct Case {
        const char* why;
        bool ortho;
        Rect viewport;
        Vector3 euler;
        Vector3 world;
    };
    // The world column is given in the camera's own space, so its z is the depth expected from the
    // projection, whatever way the camera is turned.
    const Case cases[] = {
        {"straight ahead", false, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 10}},
        {"off-centre point", false, {0, 0, 1, 1}, {0, 0, 0}, {3, -2, 7}},
        {"turned and tilted camera", false, {0, 0, 1, 1}, {25, 140, 0}, {-4, -3, -6}},
        {"right half of the screen", false, {0.5f, 0, 0.5f, 1}, {10, 0, 0}, {1, 0, 12}},
        {"orthographic", true, {0, 0, 1, 1}, {35, 45, 0}, {2, 1, 4}},
        {"orthographic in a corner viewport", true, {0.25f, 0.25f, 0.5f, 0.5f}, {0, 0, 0}, {-1, 2, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Camera* cam = Make({0.5f, 1, -2}, c.euler);
        cam->setOrthographic(c.ortho);
        cam->setRect(c.viewport);
        const Vector3 world = cam->transform()->TransformPoint(c.world);
        const Vector3 s = cam->WorldToScreenPoint(world);
        EXPECT_NEAR(s.z, c.world.z, 1e-3f);  // distance in front of the camera
        // The ray only has to pass through the point, while ScreenToWorldPoint also uses the depth
        // in s.z and must land on it.
        EXPECT_LT(DistanceToRay(cam->ScreenPointToRay(s), world), 1e-3f);
        EXPECT_TRUE(Vector3::Approximately(cam->ScreenToWorldPoint(s), world, 1e-3f));
        // Destroyed at once, so that cameras do not pile up over the cases.
        Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndRightIsPlusX) {
    Camera* cam = Make({0, 0, 0}, {0, 0, 0});
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 400, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 5}).x, 400);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 5}).y, 300);
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);  // behind
    // The top edge of a 60 degree view is 30 degrees up.
    const Ray top = cam->ScreenPointToRay({400, 600, 0});
    EXPECT_NEAR(Vector3::Angle(top.direction(), Vector3::forward()), 30.0f, 1e-2f);
    EXPECT_NEAR(cam->aspect(), 800.0f / 600.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* other = Make({0, 0, 0}, {}, "Untagged");
    Camera* first = Make({0, 0, 0}, {});
    Camera* second = Make({0, 0, 0}, {});
    EXPECT_EQ(Camera::main(), first);
    // A camera stops counting either when it is disabled itself or when its object is inactive;
    // both ways are tried.
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Becoming enabled again does not send it to the back: creation order still decides.
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // Drawing order: depth first, then creation.
    other->setDepth(5);
    // second is still inactive and is left out. other was created first, but its depth of 5 puts
    // it after first.
    const auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], first);
    EXPECT_EQ(all[1], other);
}

TEST_F(CameraTest, ViewportFollowsTheScreenSize) {
    Camera* cam = Make({0, 0, 0}, {});
    // The rect is in fractions of the screen: half of 800 by 600 gives 400 by 300, starting at x
    // 400. It is not set again after the resize, so 500 by 250 has to come from the new 1000 by
    // 500 screen.
    cam->setRect({0.5f, 0, 0.5f, 0.5f});
    EXPECT_EQ(cam->pixelRect(), Rect(400, 0, 400, 300));
    rt.GetSystem<RenderSystem>().setScreenSize({1000, 500});
    EXPECT_EQ(cam->pixelWidth(), 500);
    EXPECT_EQ(cam->pixelHeight(), 250);
}

}  // namespace
}  // namespace engine
