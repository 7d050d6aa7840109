// The smaller camera pieces: the follow rig with its swing back to a start view, the top-view
// drag camera and its box, the fixed-placement camera, the walking character, the face-the-camera
// component and the touch-drag area that feeds the orbit rigs.
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/cameras/Looking.h"
#include "game/cameras/PlayerControl.h"
#include "game/cameras/RCCCameraOrbit.h"
#include "game/cameras/ThirdPersonCamera.h"
#include "game/cameras/TouchCamera.h"
#include "game/cameras/TouchDragArea.h"
#include "tests/cameras/CameraFixture.h"

namespace toyfront::test {
namespace {

using engine::Input;
using engine::Quaternion;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

// ---------------------------------------------------------------- RCCCameraOrbit

class FollowRigTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        player = Marker("Player", Vector3());
        // Pitch and yaw differ and are not zero, so a mix-up of the two or a missed copy shows in
        // the Init test.
        player->setEulerAngles(Vector3(10.f, 45.f, 0.f));
        engine::GameObject* cam = engine::GameObject::Create("Follow Camera");
        cam->transform()->setPosition(Vector3(0.f, 5.f, -10.f));
        rig = cam->AddComponent<RCCCameraOrbit>();
        // Both links are set before Init, which takes the start angles from the followed object
        // and hangs the start marker under it.
        rig->playerTransform = player;
        rig->target = player;
        rig->Init();
    }
    // The angle in degrees between the rig's view and the start marker. It needs Init to have run,
    // since that is what creates the marker.
    float AngleToStartView() const {
        return Quaternion::Angle(rig->transform()->rotation(), rig->startPosition->rotation());
    }
    // Holds the button and a full sideways axis for the given frames, then lets go of both. The
    // first pressed frame after an idle one does not turn the view, so Drag(3) turns it for two
    // frames.
    void Drag(int frames) {
        Input::FeedMouseButton(0, true);
        Input::SetVirtualAxis("HorizontalTouch", 1.f);
        Frames(frames);
        Input::FeedMouseButton(0, false);
        Input::SetVirtualAxis("HorizontalTouch", 0.f);
    }
    engine::Transform* player = nullptr;
    RCCCameraOrbit* rig = nullptr;
};

TEST_F(FollowRigTest, InitTakesTheFollowedObjectsViewAndMakesTheStartMarker) {
    EXPECT_VEC_NEAR(Vector3(10.f, 45.f, 0.f), rig->angles, 1e-3f);
    EXPECT_NEAR(45.f, rig->x, 1e-3f);
    // The start height angle is the followed object's pitch plus an offset: 10 + 2 * 8 = 26, while
    // the yaw is taken over unchanged.
    EXPECT_NEAR(10.f + 2.f * 8.f, rig->y, 1e-3f);
    engine::Transform* marker = rig->startPosition.get();
    ASSERT_NE(nullptr, marker);
    EXPECT_EQ("CamStartPosition", marker->gameObject()->name());
    EXPECT_EQ(player, marker->parent());
    EXPECT_VEC_NEAR((player->position() - marker->position()).normalized(), marker->forward(), 1e-3f);
}

TEST_F(FollowRigTest, IdleViewSwingsBackToTheStartView) {
    Frames(1);
    const float before = AngleToStartView();
    // Makes sure there is a swing to watch; if the rig already stood at the start view, the checks
    // below would prove nothing.
    ASSERT_GT(before, 10.f);
    Frames(60);
    EXPECT_LT(AngleToStartView(), before);
    Frames(600);
    EXPECT_LT(AngleToStartView(), 0.5f);
}

TEST_F(FollowRigTest, DragTurnsByAFixedStepWhateverTheFrameTime) {
    struct Row {
        float frameSeconds;
        const char* why;
    };
    const Row rows[] = {{1.f / 60.f, "60 frames per second"}, {1.f / 30.f, "30 frames per second"}};
    for (const Row& r : rows) {
        TearDown();
        SetUp();
        // Set after SetUp so that it applies to the world just built for this row.
        runtime->setFrameSeconds(r.frameSeconds);
        Frames(1);
        Input::FeedMouseButton(0, true);
        Input::SetVirtualAxis("HorizontalTouch", 1.f);
        Frames(1);  // the first pressed frame after an idle one is swallowed
        EXPECT_FALSE(rig->isSetPositionNow) << r.why << ": a drag stops the swing";
        // Read only after the swallowed frame, so the difference covers exactly one turning frame.
        const float x0 = rig->x;
        Frames(1);
        // 250 * 0.02 = 5 degrees per frame at both rates. A step scaled by the real frame time
        // would give about 4.17 at 60 frames per second and 8.33 at 30.
        EXPECT_NEAR(250.f * 0.02f, rig->x - x0, 1e-3f) << r.why;
    }
}

TEST_F(FollowRigTest, SwingResumesAfterFiveIdleSeconds) {
    Frames(1);
    Drag(3);
    Frames(1);
    const float x = rig->x;
    // Stops just short of the five seconds, so the swing must still be off and the yaw untouched.
    RunUntil(engine::Time::timeAsDouble() + 4.8);
    EXPECT_FALSE(rig->isSetPositionNow);
    EXPECT_FLOAT_EQ(x, rig->x) << "the view holds where the player left it";

    // A drag in between starts the idle count again.
    Drag(2);
    const float held = rig->x;
    // By now more than nine seconds have passed since the first drag, so a count that had not been
    // restarted would have set the swing off already.
    RunUntil(engine::Time::timeAsDouble() + 4.8);
    EXPECT_FALSE(rig->isSetPositionNow);
    EXPECT_FLOAT_EQ(held, rig->x);
    // 4.8 + 0.4 = 5.2 seconds after the second drag, just past the limit.
    RunUntil(engine::Time::timeAsDouble() + 0.4);
    EXPECT_TRUE(rig->isSetPositionNow);
    Frames(600);
    EXPECT_LT(AngleToStartView(), 0.5f);
}

// ---------------------------------------------------------------- TouchCamera

class TopViewTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        // The pan turns pixels into world units through the screen height and the orthographic
        // size, so both are fixed here. Only the x limits are set; y and z keep the component's
        // own.
        runtime->GetSystem<engine::RenderSystem>().setScreenSize(Vector2(800.f, 600.f));
        engine::GameObject* go = engine::GameObject::Create("Top Camera");
        go->transform()->setPosition(Vector3(100.f, 100.f, 1000.f));
        auto* cam = go->AddComponent<engine::Camera>();
        cam->setOrthographic(true);
        cam->setOrthographicSize(5.f);
        top = go->AddComponent<TouchCamera>();
        top->limitXMin = 0.f;
        top->limitXMax = 200.f;
        // One frame without a press, so that the first press in a test counts as the start of a
        // drag.
        Frames(1);
    }
    Vector3 Position() const { return top->transform()->position(); }
    TouchCamera* top = nullptr;
};

TEST_F(TopViewTest, PansFromTheSecondFrameOfADrag) {
    Input::FeedMousePosition(Vector2(400.f, 300.f));
    Input::FeedMouseButton(0, true);
    // The first pressed frame only stores the pointer position; there is no earlier one to measure
    // a movement from.
    Frames(1);
    EXPECT_VEC_NEAR(Vector3(100.f, 100.f, 1000.f), Position()) << "the frame the drag begins";
    Input::FeedMousePosition(Vector2(430.f, 300.f));
    Frames(1);
    // 30 pixels right, size 5 over 600 pixels, gain 20: the view slides 5 units the other way.
    EXPECT_VEC_NEAR(Vector3(95.f, 100.f, 1000.f), Position());
    Input::FeedMousePosition(Vector2(430.f, 330.f));
    Frames(1);
    // The same 30 pixels, now upwards: 30 * 5 / 600 * 20 = 5, and the camera goes down by that
    // much while x stays.
    EXPECT_VEC_NEAR(Vector3(95.f, 95.f, 1000.f), Position());

    Input::FeedMouseButton(0, false);
    Frames(1);
    // The release must clear the stored position. If it were kept, the next press at (0, 0) would
    // count as a drag of 430 pixels and throw the view about 72 units sideways.
    EXPECT_FALSE(top->oldTouchPositions[0].has_value());
    Input::FeedMousePosition(Vector2(0.f, 0.f));
    Input::FeedMouseButton(0, true);
    Frames(1);
    EXPECT_VEC_NEAR(Vector3(95.f, 95.f, 1000.f), Position()) << "a new drag does not jump from the old one";
}

TEST_F(TopViewTest, OneFingerPansLikeTheMouse) {
    Input::FeedTouch(0, TouchPhase::Began, Vector2(400.f, 300.f));
    Frames(1);
    Input::FeedTouch(0, TouchPhase::Moved, Vector2(370.f, 300.f));
    Frames(1);
    // The finger went 30 pixels left, so the camera goes 5 units right, with the same gain as the
    // mouse.
    EXPECT_VEC_NEAR(Vector3(105.f, 100.f, 1000.f), Position());
}

TEST_F(TopViewTest, BoxPushesBackTwentyUnitsPerFrameOnEachAxis) {
    struct Row {
        Vector3 at, expected;
        const char* why;
    };
    // The box is a push of 20 units per frame, not a clamp: from 250 the camera comes to 230,
    // still beyond the limit of 200, and from -10 it comes to 10, past the limit of 0.
    const Row rows[] = {
        {{100, 100, 1000}, {100, 100, 1000}, "inside: unchanged"},
        {{250, 100, 1000}, {230, 100, 1000}, "beyond limitXMax"},
        {{-10, 100, 1000}, {10, 100, 1000}, "below limitXMin"},
        {{100, 300, 1000}, {100, 280, 1000}, "beyond limitYMax"},
        {{100, 100, 500}, {100, 100, 520}, "below limitZMin"},
        {{-10, 10, 5000}, {10, 30, 4980}, "each axis on its own"},
    };
    // The button stays down through all rows because the box works only during a drag; the pointer
    // does not move, so panning adds nothing to the result.
    Input::FeedMouseButton(0, true);
    for (const Row& r : rows) {
        top->transform()->setPosition(r.at);
        // Exactly one frame per row, since a second one would push a camera that is still outside
        // by another 20 units.
        Frames(1);
        EXPECT_VEC_NEAR(r.expected, Position()) << r.why;
    }
    Input::FeedMouseButton(0, false);
    top->transform()->setPosition(Vector3(250.f, 100.f, 1000.f));
    Frames(1);
    EXPECT_VEC_NEAR(Vector3(250.f, 100.f, 1000.f), Position()) << "the box acts only while dragging";
}

// ---------------------------------------------------------------- ThirdPersonCamera

TEST_F(CameraTest, FixedPlacementCameraSharesItsHeight) {
    // Both markers have height 7 and differ only in x, so a movement between them shows on one
    // axis and the shared height has one expected value.
    engine::Transform* normal = Marker("Normal", Vector3(1.f, 7.f, 3.f));
    normal->setForward(Vector3(1.f, 0.f, 0.f));
    engine::Transform* correction = Marker("Correction", Vector3(11.f, 7.f, 3.f));
    ThirdPersonCamera* tpc = nullptr;
    // The markers are linked inside the callback, so the component has them before its first
    // frame.
    engine::GameObject* go = Build("Third Person", [&](engine::GameObject& root) {
        tpc = root.AddComponent<ThirdPersonCamera>();
        tpc->normalPosition = normal;
        tpc->cameraCorrection = correction;
    });
    EXPECT_FALSE(ThirdPersonCamera::hasTargetHeight());
    Frames(3);  // at least one physics step
    EXPECT_VEC_NEAR(Vector3(1.f, 7.f, 3.f), go->transform()->position());
    EXPECT_VEC_NEAR(Vector3(1.f, 0.f, 0.f), go->transform()->forward());
    EXPECT_TRUE(ThirdPersonCamera::hasTargetHeight());
    EXPECT_FLOAT_EQ(7.f, ThirdPersonCamera::targetHeight);
    EXPECT_EQ(normal, ThirdPersonCamera::positionCorrection.get());

    tpc->Result();
    // One call covers 0.02 * 3 = 0.06 of the way to the correction marker: 10 units apart gives
    // 0.6, so x goes from 1 to 1.6.
    EXPECT_VEC_NEAR(Vector3(1.f + 10.f * 0.02f * 3.f, 7.f, 3.f), go->transform()->position());

    engine::Object::Destroy(go);
    // Destroy takes effect with the frame, not at the call, so the shared values can be checked
    // only after it.
    Frames(1);
    EXPECT_FALSE(ThirdPersonCamera::hasTargetHeight()) << "the shared height goes with the last camera";
    EXPECT_FLOAT_EQ(0.f, ThirdPersonCamera::targetHeight);
}

// ---------------------------------------------------------------- PlayerControl

class WalkerTest : public CameraTest {
protected:
    void Ground(float topHeight) {
        engine::GameObject* g = engine::GameObject::Create("Ground");
        g->setLayer(engine::LayerMask::NameToLayer("Terrain"));
        // The box is 2 high and placed by its centre, so the centre lies 1 below the wanted
        // surface: Ground(1) spans -1 to 1.
        g->transform()->setPosition(Vector3(0.f, topHeight - 1.f, 0.f));
        g->AddComponent<engine::BoxCollider>()->setSize(Vector3(500.f, 2.f, 500.f));
    }
    PlayerControl* Walker(const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Walker");
        go->transform()->setPosition(at);
        return go->AddComponent<PlayerControl>();
    }
};

TEST_F(WalkerTest, WalksAndRunsWithLeftShift) {
    struct Row {
        bool shift;
        float unitsPerSecond;
        const char* why;
    };
    const Row rows[] = {{false, 10.f, "walking at speed"}, {true, 15.f, "running while Left Shift is held"}};
    for (const Row& r : rows) {
        TearDown();
        SetUp();
        Ground(0.f);
        PlayerControl* w = Walker(Vector3());
        // Lets the walker settle on the ground before the start position is taken.
        Frames(1);
        // Fed in the walking row too, as an explicit release. The frame after it passes before the
        // axis is pushed, so the whole measured second runs at one speed.
        Input::FeedKey(engine::KeyCode::LeftShift, r.shift);
        Frames(1);
        const Vector3 from = w->transform()->position();
        Input::SetVirtualAxis("Vertical", 1.f);
        Frames(60);
        EXPECT_NEAR(r.unitsPerSecond, w->transform()->position().z - from.z, 0.01f) << r.why;
        EXPECT_NEAR(0.f, w->transform()->position().x, 1e-4f) << r.why;
    }
}

TEST_F(WalkerTest, FollowsTheGroundAheadAndKeepsItsHeightOverAGap) {
    struct Row {
        bool ground;
        float expectedHeight;
        const char* why;
    };
    // The walker starts at height 3. With the surface at 1 it is placed at 1; with nothing below
    // it keeps 3.
    const Row rows[] = {{true, 1.f, "steps down onto the ground"},
                        {false, 3.f, "no ground: no fall to zero"}};
    for (const Row& r : rows) {
        TearDown();
        SetUp();
        if (r.ground) Ground(1.f);
        PlayerControl* w = Walker(Vector3(0.f, 3.f, 0.f));
        Frames(2);
        // Within the physics world's contact margin.
        EXPECT_NEAR(r.expectedHeight, w->transform()->position().y, 0.01f) << r.why;
    }
}

// ---------------------------------------------------------------- Looking

TEST_F(CameraTest, LookingFacesTheMainCamera) {
    BuildRig();
    director->transform()->setPosition(Vector3(0.f, 0.f, -10.f));
    engine::GameObject* label = engine::GameObject::Create("Label");
    label->transform()->setPosition(Vector3(10.f, 0.f, 0.f));
    label->AddComponent<Looking>();
    Frames(1);
    // The forward axis points from the label to the camera: (0, 0, -10) - (10, 0, 0) = (-10, 0,
    // -10).
    EXPECT_VEC_NEAR(Vector3(-10.f, 0.f, -10.f).normalized(), label->transform()->forward(), 1e-3f);
}

// ---------------------------------------------------------------- TouchDragArea

TEST_F(CameraTest, DragAreaReportsDragSpeed) {
    engine::GameObject::Create("Drag Area")->AddComponent<TouchDragArea>();
    struct Row {
        const char* why;
        void (*feed)();
        float h, v;
    };
    // The rows build on each other: each starts at the pointer position the row before left, so
    // their order matters. 600 pixels per second reads as 1, which makes 5 pixels in one frame 300
    // pixels per second and 0.5.
    const Row rows[] = {
        {"mouse dragged 10 pixels in a 1/60 s frame: 600 px/s, full deflection",
         [] { Input::FeedMousePosition(Vector2(110.f, 100.f)); }, 1.f, 0.f},
        {"half the speed upwards", [] { Input::FeedMousePosition(Vector2(110.f, 105.f)); }, 0.f, 0.5f},
        {"held still", [] {}, 0.f, 0.f},
        {"released while moving",
         [] {
             Input::FeedMouseButton(0, false);
             Input::FeedMousePosition(Vector2(200.f, 200.f));
         },
         0.f, 0.f},
    };
    Input::FeedMousePosition(Vector2(100.f, 100.f));
    Input::FeedMouseButton(0, true);
    // The press frame only gives the drag its start position; the first row measures its 10 pixels
    // from there.
    Frames(1);
    for (const Row& r : rows) {
        r.feed();
        Frames(1);
        EXPECT_NEAR(r.h, Input::GetAxis("HorizontalTouch"), 1e-3f) << r.why;
        EXPECT_NEAR(r.v, Input::GetAxis("VerticalTouch"), 1e-3f) << r.why;
    }

    // Fingers: one drags, two pinch (no drag).
    Input::FeedTouch(0, TouchPhase::Began, Vector2(300.f, 300.f));
    Frames(1);
    Input::FeedTouch(0, TouchPhase::Moved, Vector2(280.f, 300.f));
    Frames(1);
    // 20 pixels left in a 1/60 s frame are -1200 pixels per second, and -1200 / 600 = -2: the axis
    // is not limited to -1..1.
    EXPECT_NEAR(-2.f, Input::GetAxis("HorizontalTouch"), 1e-3f) << "a fast finger reads beyond 1";
    Input::FeedTouch(1, TouchPhase::Began, Vector2(500.f, 300.f));
    // The first finger moves by the same 20 pixels again, so the zero below comes from the second
    // finger and not from a finger at rest.
    Input::FeedTouch(0, TouchPhase::Moved, Vector2(260.f, 300.f));
    Frames(1);
    EXPECT_FLOAT_EQ(0.f, Input::GetAxis("HorizontalTouch")) << "two fingers";
}

}  // namespace
}  // namespace toyfront::test
