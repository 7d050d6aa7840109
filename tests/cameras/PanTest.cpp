// The pan controller: the joystick slides the look target relative to the view, slower as the
// camera closes in, and never out of the location's pan rectangle; SetTarget picks the rectangle
// and the zoom limits for the battle mode.
#include "engine/input/Input.h"
#include "game/battle/LocationController.h"
#include "tests/cameras/CameraFixture.h"

namespace toyfront::test {
namespace {

using engine::Input;
using engine::Vector3;

// The fixture inherits the rig parts (move, orbit, look) from CameraTest. Each test here calls
// SetUpPan first and then moves the target through input, so the results are read from
// look->position().
class PanTest : public CameraTest {
protected:
    // The rig with one wide rectangle (location 0) and a small one (location 1), the look target
    // at `at`, the rectangle centred on `centre`, zoomed out fully (speed factor 1).
    void SetUpPan(const Vector3& at, const Vector3& centre, int location = 0) {
        // The order of a MaxValue follows from the second one: around a centre of 10, {5, 8, 6, 3}
        // gives x 10 - 8 = 2 to 10 + 5 = 15 and z 10 - 3 = 7 to 10 + 6 = 16, so it is right, left,
        // up, down.
        BuildRig({MaxValue{100.f, 100.f, 100.f, 100.f}, MaxValue{5.f, 8.f, 6.f, 3.f}});
        look->setPosition(at);
        orbit->target = look;
        move->target = look;
        move->startPosition = centre;
        move->index = location;
        orbit->maxDist = 40.f;
        orbit->distance = 40.f;
        // This frame has to run before panning starts: the pan directions come from the view, and
        // a target not yet turned to the orbit's yaw would slide along the wrong axis.
        Frames(1);  // the orbit turns the look target to its yaw
        move->isCanMove = true;
    }
    void Push(float h, float v, float seconds) {
        Input::SetVirtualAxis("Horizontal", h);
        Input::SetVirtualAxis("Vertical", v);
        // Turns seconds into whole frames at 60 per second; the 0.5 rounds to nearest, since the
        // cast alone would cut 5.99 down to 5. A push of 0.1 s becomes 6 frames.
        Frames(static_cast<int>(seconds * 60.f + 0.5f));
        // Both axes go back to zero so that a later Push or plain Frames call starts without
        // left-over input.
        Input::SetVirtualAxis("Horizontal", 0.f);
        Input::SetVirtualAxis("Vertical", 0.f);
    }
};

TEST_F(PanTest, SpeedScalesWithZoomButNeverBelowATenth) {
    struct Row {
        float distance;
        float expectedUnitsPerSecond;
        const char* why;
    };
    // The expected speed is 15 * max(distance / maxDist, 0.1) with maxDist 40. Distance 20 gives
    // 15 * 0.5 = 7.5; distance 2 gives a ratio of 0.05, which is raised to 0.1 and so gives 1.5.
    const Row rows[] = {
        {40.f, 15.f, "zoomed out fully: full speed"},
        {20.f, 7.5f, "half way in: half speed"},
        {0.f, 1.5f, "closed in to 0: a tenth of the speed"},
        {2.f, 1.5f, "below a tenth of maxDist: still a tenth"},
    };
    for (const Row& r : rows) {
        SetUpPan(Vector3(), Vector3());
        // Must follow SetUpPan, which sets the distance back to 40. The push lasts one second, so
        // the x reached equals the speed.
        orbit->distance = r.distance;
        Push(1.f, 0.f, 1.f);
        EXPECT_NEAR(r.expectedUnitsPerSecond, look->position().x, 1e-3f) << r.why;
        EXPECT_NEAR(0.f, look->position().z, 1e-4f) << r.why;
    }
}

TEST_F(PanTest, StaysInsideTheRectangleOneAxisAtATime) {
    // Rectangle of location 1 around (10, 0, 10): x 2..15, z 7..16.
    struct Row {
        Vector3 from;
        float h, v, seconds;
        Vector3 expected;
        const char* why;
    };
    // Two seconds at 15 units per second would cover 30 units, far past each edge, so these rows
    // end on the clamp. In the diagonal row x would reach 14 + 7.5 and stops at 15, while z gets
    // 15 * 0.5 * 0.5 = 3.75. The last row has no input at all: the clamp also runs on a target
    // that is not being moved.
    const Row rows[] = {
        {{10, 0, 10}, 1.f, 0.f, 2.f, {15, 0, 10}, "right stops at +maxHRMove"},
        {{10, 0, 10}, -1.f, 0.f, 2.f, {2, 0, 10}, "left stops at -maxHLMove"},
        {{10, 0, 10}, 0.f, 1.f, 2.f, {10, 0, 16}, "forward stops at +maxVUMove"},
        {{10, 0, 10}, 0.f, -1.f, 2.f, {10, 0, 7}, "back stops at -maxVDMove"},
        {{14, 0, 10}, 1.f, 0.5f, 0.5f, {15, 0, 13.75f}, "on the x edge the z movement goes on"},
        {{10, 9, 10}, 1.f, 0.f, 2.f, {15, 9, 10}, "the height is never clamped"},
        {{30, 0, 10}, 0.f, 0.f, 0.1f, {15, 0, 10}, "a target outside is brought to the edge"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        SetUpPan(r.from, Vector3(10.f, 0.f, 10.f), 1);
        Push(r.h, r.v, r.seconds);
        EXPECT_VEC_NEAR(r.expected, look->position(), 1e-3f);
    }
}

TEST_F(PanTest, FollowsTheCameraYaw) {
    SetUpPan(Vector3(), Vector3());
    // Panning is locked while the orbit takes the new yaw, so the frame that turns the view cannot
    // also move the target.
    move->isCanMove = false;
    orbit->x = 90.f;  // looking along +x: right is -z
    Frames(1);
    move->isCanMove = true;
    Push(1.f, 0.f, 1.f);
    EXPECT_VEC_NEAR(Vector3(0.f, 0.f, -15.f), look->position(), 1e-3f);
    // Starts where the first push ended: forward is now +x, which adds 15 to x and leaves z at
    // -15.
    Push(0.f, 1.f, 1.f);
    EXPECT_VEC_NEAR(Vector3(15.f, 0.f, -15.f), look->position(), 1e-3f);
}

TEST_F(PanTest, LockedUntilAllowedAndKeyboardDrivesTheSameAxes) {
    SetUpPan(Vector3(), Vector3());
    move->isCanMove = false;
    Push(1.f, 1.f, 1.f);
    EXPECT_VEC_NEAR(Vector3(), look->position());

    move->isCanMove = true;
    // Real key events instead of SetVirtualAxis. The bounds are loose (more than 5 where full
    // speed would give 15) because only the direction matters here, not how fast the axis builds
    // up.
    Input::FeedKey(engine::KeyCode::D, true);
    Frames(60);
    Input::FeedKey(engine::KeyCode::D, false);
    // Lets the axis come to rest after the release. The x saved below must not drift any more, or
    // the comparison at the end would fail.
    Frames(60);
    EXPECT_GT(look->position().x, 5.f) << "D pans right";
    EXPECT_NEAR(0.f, look->position().z, 1e-4f);
    const float x = look->position().x;
    Input::FeedKey(engine::KeyCode::UpArrow, true);
    Frames(30);
    Input::FeedKey(engine::KeyCode::UpArrow, false);
    Frames(60);
    EXPECT_GT(look->position().z, 2.f) << "the up arrow pans forward";
    EXPECT_FLOAT_EQ(x, look->position().x);
}

TEST_F(PanTest, NoRectangleForTheLocationLogsAndDoesNotClamp) {
    SetUpPan(Vector3(), Vector3(), 5);
    // Location 5 is past the two rectangles of the rig. Two seconds at 15 give x = 30, which
    // rectangle 0 would allow too, so the log message is needed to show that no rectangle was
    // found.
    engine::LogCapture log;
    Push(1.f, 0.f, 2.f);
    EXPECT_NEAR(30.f, look->position().x, 1e-3f);
    EXPECT_TRUE(log.Contains("no pan rectangle for location 5"));
}

TEST_F(CameraTest, SetTargetPicksRectangleAndZoomLimitsByMode) {
    struct Row {
        GameType mode;
        int missionLocation;
        int sandboxLocation;
        int expectedIndex;
        float expectedMaxDist;
        const char* why;
    };
    const Row rows[] = {
        {GameType::Deafult, 1, 2, 1, 30.f, "campaign: the mission's location; location 1 is small"},
        {GameType::Deafult, 2, 1, 2, 40.f, "campaign: any other location zooms out to 40"},
        {GameType::Deafult, 0, 1, 0, 40.f, "campaign: the test location"},
        {GameType::Sandbox, 2, 1, 1, 30.f, "sandbox: the location controller's location"},
        {GameType::Sandbox, 1, 3, 3, 40.f, "sandbox: the mission's location does not count"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // GoogleTest calls SetUp once per test, not per row, so each row tears the world down and
        // builds it again by hand.
        TearDown();
        SetUp();
        // The list holds one location per mission and the last argument picks mission 1, so the
        // mission's location is the second entry; the leading 0 would show up if the wrong mission
        // were read.
        BuildProfile(r.mode, {0, r.missionLocation}, 1);
        // A battle controller that never woke: only its link to the location controller matters.
        engine::GameObject* battle = engine::GameObject::Create("GameController");
        // Has to come before AddComponent: components added to an inactive object do not wake. The
        // instance pointer is therefore set by hand below.
        battle->SetActive(false);
        auto* locations = battle->AddComponent<LocationController>();
        locations->selectedLocationId = r.sandboxLocation;
        auto* gc = battle->AddComponent<GameController>();
        gc->locationController = locations;
        GameController::instance = gc;

        BuildRig();
        // A value other than 0, so the check below proves that SetTarget resets it.
        orbit->minDist = 7.f;
        engine::Transform* lookTarget = Marker("Look", Vector3(1.f, 0.f, 1.f));
        move->SetTarget(lookTarget, Vector3(4.f, 5.f, 6.f));
        EXPECT_EQ(r.expectedIndex, move->index);
        // currentLocation keeps the mission's location in sandbox mode too, where index differs:
        // the last row ends with index 3 and currentLocation 1.
        EXPECT_EQ(r.missionLocation, move->currentLocation);
        EXPECT_FLOAT_EQ(0.f, orbit->minDist);
        EXPECT_FLOAT_EQ(r.expectedMaxDist, orbit->maxDist);
        EXPECT_EQ(lookTarget, move->target.get());
        EXPECT_EQ(lookTarget, freeCam->target.get());
        EXPECT_VEC_NEAR(Vector3(4.f, 5.f, 6.f), move->startPosition);
        EXPECT_VEC_NEAR(Vector3(1.f, 0.f, 1.f), lookTarget->position())
            << "SetTarget does not move the target";
    }
}

// When no mission can be found, SetTarget logs the reason and leaves index alone, but still sets
// the zoom limit from the index it kept: index 1 gives 30.
TEST_F(CameraTest, SetTargetWithoutMissionKeepsTheIndex) {
    struct Row {
        bool withProfile;
        int mission;
        const char* expectedLog;
    };
    const Row rows[] = {
        {false, 0, "no profile store"},
        {true, 7, "has no mission 7"},
    };
    for (const Row& r : rows) {
        TearDown();
        SetUp();
        // The first row runs with no profile at all; the second has a single mission and selects
        // number 7, which does not exist.
        if (r.withProfile) BuildProfile(GameType::Deafult, {1}, r.mission);
        BuildRig();
        move->index = 1;
        engine::LogCapture log;
        move->SetTarget(look, Vector3());
        EXPECT_EQ(1, move->index) << r.expectedLog;
        EXPECT_FLOAT_EQ(30.f, orbit->maxDist) << r.expectedLog;
        EXPECT_TRUE(log.Contains(r.expectedLog)) << r.expectedLog;
    }
}

}  // namespace
}  // namespace toyfront::test
