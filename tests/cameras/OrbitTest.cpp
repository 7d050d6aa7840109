// The battle camera's orbit rig: angle clamping, the drag that turns it, the pinch and the wheel
// that zoom it, where it puts the camera and how it turns the look target.
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/cameras/CameraFixture.h"

namespace toyfront::test {
namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// One frame of the fixture's runtime: a rate per second times kDt is what a single Frames(1)
// should add.
constexpr float kDt = 1.f / 60.f;

TEST(ClampAngle, BringsBackOnceThenClamps) {
    struct Row {
        float angle, min, max, expected;
        const char* why;
    };
    // The wide limits show the single turn by itself: 800 - 360 = 440 lies inside 0 to 720 and
    // passes unchanged, where removing whole turns would give 80. With -5 to 80, 720 first becomes
    // 360 and is then clamped to 80.
    const Row rows[] = {
        {370.f, -5.f, 80.f, 10.f, "one turn too many comes back into range"},
        {-370.f, -5.f, 80.f, -5.f, "one turn too few comes back to -10, then the lower limit"},
        {720.f, -5.f, 80.f, 80.f, "only one turn is taken off: 360 is clamped to the upper limit"},
        {800.f, 0.f, 720.f, 440.f, "however far out, only one turn comes off"},
        {-800.f, -720.f, 0.f, -440.f, "and only one is added"},
        {45.f, -5.f, 80.f, 45.f, "inside the limits nothing changes"},
        {-10.f, -5.f, 80.f, -5.f, "below the lower limit"},
        {360.f, 0.f, 400.f, 360.f, "exactly 360 is not reduced"},
        {-360.f, -400.f, 0.f, -360.f, "exactly -360 is not raised"},
    };
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(r.expected, CameraOrbit::ClampAngle(r.angle, r.min, r.max)) << r.why;
}

class OrbitTest : public CameraTest {
protected:
    // A camera with only the orbit rig (no drag area writing the touch axes), aimed at a target
    // at targetAt; angles.x = -40 cancels the base pitch of heightKoef * 20.
    void BuildOrbit(const Vector3& angles = Vector3(-40.f, 0.f, 0.f), const Vector3& targetAt = Vector3()) {
        // Tests call this in a loop within one runtime. Earlier rigs are not destroyed; the
        // fixture's pointers simply move to the newest camera and target, so only those are
        // checked.
        look = Marker("Look", targetAt);
        engine::GameObject* cam = Build("Main Camera", [&](engine::GameObject& root) {
            root.setTag("MainCamera");
            cam_ = root.AddComponent<engine::Camera>();
            orbit = root.AddComponent<CameraOrbit>();
            // The angles must be set here, before the component wakes: x and y are already derived
            // from them when Build returns, ahead of the first frame.
            orbit->angles = angles;
            orbit->target = look;
            orbit->distance = 20.f;
        });
        camTransform = cam->transform();
    }

    // Two fingers down at a and b (one frame), then moved to a2 and b2 (the next frame).
    void Pinch(Vector2 a, Vector2 b, Vector2 a2, Vector2 b2) {
        // The first frame gives both fingers a starting place, so the second has a spread to
        // compare with. The fingers are still down on return; a caller that goes on to another
        // pinch must end them.
        Input::FeedTouch(0, TouchPhase::Began, a);
        Input::FeedTouch(1, TouchPhase::Began, b);
        Frames(1);
        distanceBefore = orbit->distance;
        sizeBefore = orbit->curSize;
        Input::FeedTouch(0, TouchPhase::Moved, a2);
        Input::FeedTouch(1, TouchPhase::Moved, b2);
        Frames(1);
    }

    engine::Camera* cam_ = nullptr;
    engine::Transform* camTransform = nullptr;
    float distanceBefore = 0.f, sizeBefore = 0.f;
};

TEST_F(OrbitTest, InitialViewComesFromAnglesAndHeight) {
    BuildOrbit(Vector3(10.f, 30.f, 0.f));
    EXPECT_FLOAT_EQ(30.f, orbit->x);
    EXPECT_FLOAT_EQ(50.f, orbit->y);  // 10 + heightKoef 2 * 20
    Frames(1);
    EXPECT_FLOAT_EQ(50.f, orbit->y);
    // Start clamps the pitch to the limits.
    BuildOrbit(Vector3(60.f, 0.f, 0.f));
    // 60 + 40 = 100 stands unclamped until the first frame, when it drops to the limit of 80.
    EXPECT_FLOAT_EQ(100.f, orbit->y);
    Frames(1);
    EXPECT_FLOAT_EQ(80.f, orbit->y);
}

TEST_F(OrbitTest, PlacesCameraBehindAimPointAndTurnsTargetToItsYaw) {
    // The pitch is -40 + 40 = 0 and the aim point is (1, 2, 2), so 20 units back along +x gives
    // (-19, 2, 2).
    BuildOrbit(Vector3(-40.f, 90.f, 0.f), Vector3(1.f, 0.f, 2.f));
    Frames(1);
    // Yaw 90, pitch 0: the camera looks along +x from 20 units behind the aim point 2 units up.
    EXPECT_VEC_NEAR(Vector3(-19.f, 2.f, 2.f), camTransform->position());
    EXPECT_VEC_NEAR(Vector3(1.f, 0.f, 0.f), camTransform->forward());
    EXPECT_FLOAT_EQ(15.f, cam_->orthographicSize());

    // With a pitch the target still turns only about the vertical axis.
    orbit->y = 30.f;
    Frames(1);
    EXPECT_VEC_NEAR(Vector3(1.f, 0.f, 0.f), look->forward());
    EXPECT_VEC_NEAR(Vector3(0.f, 0.f, -1.f), look->right());
    EXPECT_VEC_NEAR(Vector3(0.f, 1.f, 0.f), look->up());
    const Vector3 aim = look->position() + Vector3(0.f, 2.f, 0.f);
    EXPECT_NEAR(20.f, Vector3::Distance(aim, camTransform->position()), 1e-3f);
    // A positive pitch raises the camera: at 30 degrees it stands 20 * sin 30 = 10 units above the
    // aim point.
    EXPECT_GT(camTransform->position().y, aim.y);
}

TEST_F(OrbitTest, DragTurnsByTouchAxesWhilePointerHeld) {
    struct Row {
        float h, v;
        bool held;
        float dx, dy;
        const char* why;
    };
    const Row rows[] = {
        {1.f, 0.f, true, 250.f * kDt, 0.f, "full sideways drag: xSpeed degrees per second"},
        {0.f, 0.5f, true, 0.f, -0.5f * 120.f * kDt, "dragging up lowers the pitch"},
        {3.f, -4.f, true, 250.f * kDt, 120.f * kDt, "axes beyond 1 count as full deflection"},
        {1.f, 1.f, false, 0.f, 0.f, "no pointer held: no turn"},
    };
    for (const Row& r : rows) {
        // Zero angles.x leaves the pitch at 40, far enough from -5 and 80 that a turn of at most 2
        // degrees is never cut by the clamp.
        BuildOrbit(Vector3(0.f, 10.f, 0.f));
        Frames(1);
        Input::FeedMouseButton(0, r.held);
        Input::SetVirtualAxis("HorizontalTouch", r.h);
        Input::SetVirtualAxis("VerticalTouch", r.v);
        const float x0 = orbit->x, y0 = orbit->y;
        Frames(1);
        EXPECT_NEAR(r.dx, orbit->x - x0, 1e-4f) << r.why;
        EXPECT_NEAR(r.dy, orbit->y - y0, 1e-4f) << r.why;
        Input::FeedMouseButton(0, false);
        Frames(1);
    }
}

TEST_F(OrbitTest, PitchStopsAtTheLimits) {
    BuildOrbit(Vector3(0.f, 0.f, 0.f));
    Input::FeedMouseButton(0, true);
    Input::SetVirtualAxis("VerticalTouch", 1.f);
    // A full drag turns 2 degrees a frame. Down from 40 would reach -80 but stops at -5; the 120
    // degrees back up would reach 115 but stop at 80.
    Frames(60);  // 120 degrees down from 40
    EXPECT_FLOAT_EQ(-5.f, orbit->y);
    Input::SetVirtualAxis("VerticalTouch", -1.f);
    Frames(60);
    EXPECT_FLOAT_EQ(80.f, orbit->y);
}

TEST_F(OrbitTest, FirstTapSwallowsOnePressedFrame) {
    BuildOrbit();
    orbit->isFirstTap = true;
    Frames(1);
    Input::SetVirtualAxis("HorizontalTouch", 1.f);
    Frames(3);  // not pressed: the flag waits for a pressed frame
    EXPECT_TRUE(orbit->isFirstTap);
    Input::FeedMouseButton(0, true);
    // The first pressed frame only clears the flag: x stays 0 although the axis is at full
    // deflection. The turn begins with the next frame.
    Frames(1);
    EXPECT_FALSE(orbit->isFirstTap);
    EXPECT_FLOAT_EQ(0.f, orbit->x);
    Frames(1);
    EXPECT_NEAR(250.f * kDt, orbit->x, 1e-4f);
}

TEST_F(OrbitTest, PinchZoomsByHalfTheSpreadChange) {
    struct Row {
        Vector2 a2, b2;
        float startDistance;
        float expectedDistance, expectedSize;
        const char* why;
    };
    const Row rows[] = {
        {{95, 100}, {205, 100}, 20.f, 15.f, 10.f, "spread grows by 10 pixels: both lower by 5"},
        {{105, 100}, {195, 100}, 20.f, 25.f, 20.f, "fingers pinched together by 10 pixels: zoom out by 5"},
        {{50, 100}, {250, 100}, 20.f, 0.f, 0.f, "a wide spread stops at minDist"},
        {{100, 100}, {100, 100}, 48.f, 50.f, 50.f, "closing the fingers completely stops at maxDist"},
        {{100, 110}, {200, 110}, 20.f, 20.f, 15.f, "both fingers moving together: no zoom"},
    };
    for (const Row& r : rows) {
        BuildOrbit();
        orbit->distance = r.startDistance;
        Frames(1);
        // The spread starts at 100 pixels and the size at 15. Fingers at 50 and 250 add 100
        // pixels, so 20 - 50 and 15 - 50 both stop at 0. Closed fingers take 100 away, so 48 + 50
        // and 15 + 50 both stop at 50.
        Pinch({100, 100}, {200, 100}, r.a2, r.b2);
        EXPECT_NEAR(r.expectedDistance, orbit->distance, 1e-4f) << r.why;
        EXPECT_NEAR(r.expectedSize, orbit->curSize, 1e-4f) << r.why;
        EXPECT_NEAR(r.expectedSize, cam_->orthographicSize(), 1e-4f) << r.why;
        // The fingers are lifted and two frames run, so the next row's pinch starts with no
        // touches left over.
        Input::FeedTouch(0, TouchPhase::Ended, r.a2);
        Input::FeedTouch(1, TouchPhase::Ended, r.b2);
        Frames(2);
    }
}

TEST_F(OrbitTest, TwoFingersDoNotTurnAndThreeFingersDoNothing) {
    BuildOrbit();
    Frames(1);
    Input::SetVirtualAxis("HorizontalTouch", 1.f);
    Pinch({100, 100}, {200, 100}, {100, 100}, {200, 100});
    EXPECT_FLOAT_EQ(0.f, orbit->x) << "a pinch is not an orbit drag";

    Input::FeedTouch(2, TouchPhase::Began, {300, 300});
    Frames(1);
    // The first two fingers spread from 100 to 200 pixels, which as a pinch would bring the
    // distance down to 0. The third finger is what keeps it at 20.
    Input::FeedTouch(0, TouchPhase::Moved, {50, 100});
    Input::FeedTouch(1, TouchPhase::Moved, {250, 100});
    Input::FeedTouch(2, TouchPhase::Moved, {320, 300});
    Frames(1);
    ASSERT_EQ(3, Input::touchCount());
    EXPECT_FLOAT_EQ(0.f, orbit->x);
    EXPECT_FLOAT_EQ(20.f, orbit->distance);
}

TEST_F(OrbitTest, WheelZoomsAfterTheClamp) {
    struct Row {
        float notches, startDistance, expected;
        const char* why;
    };
    const Row rows[] = {
        {1.f, 20.f, 20.f - 100.f * kDt, "a notch away from the user closes in"},
        {-2.f, 20.f, 20.f + 200.f * kDt, "towards the user zooms out, per notch"},
        {-1.f, 50.f, 50.f + 100.f * kDt, "at maxDist the wheel overshoots for its own frame"},
        {1.f, 0.5f, 0.5f - 100.f * kDt, "and below minDist too"},
    };
    for (const Row& r : rows) {
        BuildOrbit();
        orbit->distance = r.startDistance;
        Frames(1);
        Input::FeedScroll(Vector2(0.f, r.notches));
        // The wheel is applied after the clamp, so its result stands for one frame. From 50, one
        // notch towards the user gives 50 + 100 / 60 = 51.67, and the following frame brings it
        // back to 50.
        Frames(1);
        EXPECT_NEAR(r.expected, orbit->distance, 1e-4f) << r.why;
        // The camera stands at the overshooting distance in that frame.
        const Vector3 aim = look->position() + Vector3(0.f, 2.f, 0.f);
        // In the last row the distance is 0.5 - 1.67 = -1.17, which puts the camera in front of
        // the aim point; a measured distance is positive, hence the fabs.
        EXPECT_NEAR(std::fabs(r.expected), Vector3::Distance(aim, camTransform->position()), 1e-3f) << r.why;
        Frames(1);
        EXPECT_NEAR(engine::Mathf::Clamp(r.expected, 0.f, 50.f), orbit->distance, 1e-4f)
            << r.why << ": the next frame's clamp";
    }
}

TEST_F(OrbitTest, WithoutTargetTheRigStandsStill) {
    BuildOrbit();
    orbit->target = nullptr;
    camTransform->setPosition(Vector3(5.f, 6.f, 7.f));
    // Three notches would take 5 units off the distance, so the unchanged 20 shows that zooming
    // stops too, not just the placement.
    Input::FeedScroll(Vector2(0.f, 3.f));
    Frames(2);
    EXPECT_VEC_NEAR(Vector3(5.f, 6.f, 7.f), camTransform->position());
    EXPECT_FLOAT_EQ(20.f, orbit->distance);
}

TEST_F(OrbitTest, LosingTheTargetObjectStopsTheRig) {
    BuildOrbit();
    Frames(1);
    // The rig has to notice that its target is gone: its reference must turn false while frames go
    // on. The fixture's look pointer must not be used after this.
    engine::Object::Destroy(look->gameObject());
    Frames(2);
    EXPECT_FALSE(orbit->target);
}

// The rig's own drag area turns the mouse drag into the axes the orbit reads.
TEST_F(CameraTest, MouseDragOrbitsTheBattleCamera) {
    BuildRig();
    // The orbit stands still without a target, so it needs one before a drag can turn it.
    director->SetCameraTargetObject(look, Vector3());
    Input::FeedMousePosition(Vector2(400.f, 300.f));
    Frames(1);
    const float x0 = orbit->x;
    Input::FeedMouseButton(0, true);
    Frames(1);
    EXPECT_FLOAT_EQ(x0, orbit->x) << "pressing without moving does not turn";
    // 5 pixels in 1/60 s at half deflection turn the camera by 0.5 * 250 / 60, about 2.08 degrees.
    Input::FeedMousePosition(Vector2(405.f, 300.f));  // 300 pixels per second: half deflection
    Frames(1);
    EXPECT_NEAR(0.5f * 250.f * kDt, orbit->x - x0, 1e-3f);
    Input::FeedMouseButton(0, false);
    // The release and a jump of 95 pixels arrive in the same frame, and the total turn must still
    // be that of the earlier drag.
    Input::FeedMousePosition(Vector2(500.f, 300.f));
    Frames(1);
    EXPECT_NEAR(0.5f * 250.f * kDt, orbit->x - x0, 1e-3f) << "moving the mouse without the button";
}

}  // namespace
}  // namespace toyfront::test
