// The camera director: the start placement, handing over the look target, the opening move (its
// wait, its glide and the pull-back and close-in of the zoom), the sandbox calling order, the
// observation move and the closing shot.
#include <utility>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "game/battle/LocationController.h"
#include "tests/cameras/CameraFixture.h"

namespace toyfront::test {
namespace {

using engine::Vector3;

// The start camera stands 40 units up and 75 behind kLookStart. Turned towards it, its view ray
// meets the plane y = 0 exactly at kLookStart, which the observation move test relies on.
const Vector3 kStartCamera(0.f, 40.f, -100.f);
const Vector3 kLookStart(0.f, 0.f, -25.f);
const Vector3 kSpawn(10.f, 0.f, -40.f);
// A pan rectangle that holds every point of these tests, so unlocking the pan moves nothing.
const MaxValue kWide{100.f, 100.f, 100.f, 100.f};

class DirectorTest : public CameraTest {
protected:
    // A campaign battle on `location`, set up in the battle controller's calling order up to the
    // opening move.
    void SetUpCampaign(int location) {
        BuildProfile(GameType::Deafult, {location}, 0);
        BuildRig({kWide, kWide, kWide}, Vector3(), kLookStart);
        startPlacement = Marker("StartCamera", kStartCamera);
        startPlacement->LookAt(kLookStart);
        director->SetCameraStartPosition(startPlacement);
        // The position handed over here becomes move->startPosition, the centre of the pan
        // rectangle; the look target itself stays at kLookStart.
        director->SetCameraTargetObject(look, startPlacement->position());
    }

    // What one opening move looked like, frame by frame.
    struct Trace {
        // The times start at -1, meaning the event has not happened. An event that never comes
        // leaves -1 behind, which fails the time checks in the tests.
        double firstMoved = -1;  // game time of the first frame the look target left its place
        double canMove = -1;     // game time pan was unlocked
        double peakTime = -1;    // game time of the largest distance
        float peak = 0.f;
        double menuShown = -1;                            // game time the unit list was shown
        std::vector<std::pair<double, float>> distances;  // (game time, orbit distance) per frame
        // Takes the first frame at or after the given time, with 1e-6 s of slack for rounding in
        // the summed frame times. If the trace ended earlier it gives -1, which fails the checks
        // for more than 20.
        float DistanceAt(double time) const {
            for (const auto& [at, d] : distances)
                if (at >= time - 1e-6) return d;
            return -1.f;
        }
    };
    // Steps one frame at a time and samples the state after the step. untilSeconds is an absolute
    // game time, not a length, so a move begun later needs the current time added. Game time must
    // be running, or the loop never ends.
    Trace RunOpeningMove(double untilSeconds) {
        Trace t;
        const Vector3 from = look->position();
        while (engine::Time::timeAsDouble() < untilSeconds - 1e-6) {
            runtime->Step(runtime->frameSeconds());
            const double now = engine::Time::timeAsDouble();
            // These checks record the first frame that meets a condition, so a pan already
            // unlocked or a list already shown on entry would be stamped with the first frame.
            if (t.firstMoved < 0 && Vector3::Distance(from, look->position()) > 1e-4f) t.firstMoved = now;
            if (t.canMove < 0 && move->isCanMove) t.canMove = now;
            if (t.menuShown < 0 && hud.shown > 0) t.menuShown = now;
            t.distances.emplace_back(now, orbit->distance);
            if (orbit->distance > t.peak) {
                t.peak = orbit->distance;
                t.peakTime = now;
            }
        }
        return t;
    }

    engine::Transform* startPlacement = nullptr;
};

TEST_F(DirectorTest, PlacesRigAndHandsOverTheLookTarget) {
    SetUpCampaign(0);
    EXPECT_EQ(startPlacement, director->firstObsevPositionTransform.get());
    EXPECT_VEC_NEAR(kStartCamera, director->transform()->position());
    EXPECT_LT(engine::Quaternion::Angle(startPlacement->rotation(), director->transform()->rotation()),
              0.01f);

    EXPECT_EQ(look, orbit->target.get());
    EXPECT_EQ(look, move->target.get());
    EXPECT_EQ(look, freeCam->target.get());
    EXPECT_VEC_NEAR(kStartCamera, move->startPosition);
    EXPECT_FLOAT_EQ(20.f, orbit->distance) << "minDist 0 (from SetTarget) + 20";
    EXPECT_VEC_NEAR(kLookStart, look->position()) << "the look target stays where the scene put it";

    director->SetCameraTargetObject_v2(look, kSpawn);
    EXPECT_VEC_NEAR(kSpawn, look->position()) << "the _v2 form moves the target to the position";
    EXPECT_VEC_NEAR(kSpawn, move->startPosition);
}

TEST_F(DirectorTest, OpeningMoveTiming) {
    struct Row {
        bool withDelay;
        double glideStart;
        const char* why;
    };
    const Row rows[] = {
        {true, 2.0, "the glide waits delayBeforeStartMoveCamera seconds"},
        {false, 0.0, "without the delay it starts at once"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // The expected times are absolute, so a row needs game time and hud.shown to begin at 0.
        // The calls stay paired: gtest's own SetUp ran before the loop and its TearDown follows
        // the last row.
        TearDown();
        SetUp();
        SetUpCampaign(0);
        director->MoveCameraToStartPosition(kSpawn, r.withDelay, true);
        const Trace t = RunOpeningMove(r.glideStart + 6.5);

        // Movement is seen only after a step, so without the delay the earliest possible time is
        // 1/60 s, not 0. The 0.03 s allowance is just under two frames.
        EXPECT_NEAR(r.glideStart, t.firstMoved, 0.03);
        // The glide and the unlocking of the pan take moveToStartPositionDuration (6 s).
        EXPECT_NEAR(r.glideStart + 6.0, t.canMove, 0.03);
        // Both times are copied from the same now, so exact equality means that pan and list open
        // in the same frame.
        EXPECT_DOUBLE_EQ(t.canMove, t.menuShown) << "the unit list opens with the pan";
        EXPECT_EQ(1, hud.shown);
        EXPECT_VEC_NEAR(kSpawn, look->position(), 1e-4f);
        // The camera pulls back to maxDist half way and closes in again.
        EXPECT_FLOAT_EQ(40.f, t.peak);
        EXPECT_NEAR(r.glideStart + 3.0, t.peakTime, 0.05);
        EXPECT_NEAR(20.f, orbit->distance, 1e-4f);
    }
}

TEST_F(DirectorTest, PullBackPeaksAtTheLocationsZoomLimit) {
    struct Row {
        int location;
        float peak;
        const char* why;
    };
    const Row rows[] = {
        {1, 30.f, "location 1 lets the camera back only to 30"},
        {0, 40.f, "the test location"},
        {2, 40.f, "every other location"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        TearDown();
        SetUp();
        SetUpCampaign(r.location);
        director->MoveCameraToStartPosition(kSpawn, false, true);
        // The glide starts at 0, so its halves run from 0 to 3 s and from 3 to 6 s; 1.5 and 4.5
        // are their middles.
        const Trace t = RunOpeningMove(6.5);
        EXPECT_FLOAT_EQ(r.peak, t.peak);
        // Half way through each half the distance is between its ends, and it never dips.
        EXPECT_GT(t.DistanceAt(1.5), 20.f);
        EXPECT_LT(t.DistanceAt(1.5), r.peak);
        EXPECT_GT(t.DistanceAt(4.5), 20.f);
        EXPECT_LT(t.DistanceAt(4.5), r.peak);
        for (const auto& [at, d] : t.distances) EXPECT_GE(d, 20.f - 1e-4f) << at;
        EXPECT_NEAR(20.f, orbit->distance, 1e-4f) << "both end at 20";
    }
}

TEST_F(DirectorTest, WithoutChooseMenuOnlyThePanIsUnlocked) {
    SetUpCampaign(0);
    director->MoveCameraToStartPosition(kSpawn, false, false);
    // 5.9 and 6.1 s lie on either side of the glide's 6 s, so an unlock that comes too early or
    // too late fails.
    RunUntil(5.9);
    EXPECT_FALSE(move->isCanMove);
    RunUntil(6.1);
    EXPECT_TRUE(move->isCanMove);
    EXPECT_EQ(0, hud.shown);
}

TEST_F(DirectorTest, OpeningMoveRunsOnGameTime) {
    SetUpCampaign(0);
    engine::Time::setTimeScale(0.f);
    director->MoveCameraToStartPosition(kSpawn, true, true);
    // 600 frames are 10 s of unscaled time, more than the 2 s wait and the 6 s glide together, so
    // a move that ignored the time scale would be over by now.
    Frames(600);
    EXPECT_VEC_NEAR(kLookStart, look->position()) << "paused: neither the wait nor the glide advance";
    engine::Time::setTimeScale(1.f);
    Frames(8 * 60 + 5);
    EXPECT_VEC_NEAR(kSpawn, look->position(), 1e-4f);
    EXPECT_TRUE(move->isCanMove);
}

TEST_F(DirectorTest, SandboxOrderAndTheNextSpawnPoint) {
    BuildProfile(GameType::Sandbox, {0}, 0);
    engine::GameObject* battle = engine::GameObject::Create("GameController");
    battle->SetActive(false);
    auto* locations = battle->AddComponent<LocationController>();
    // The profile says location 0 and the battle's LocationController says 1. The maxDist of 30
    // below therefore shows that the sandbox takes its zoom limit from the controller, not from
    // the mission.
    locations->selectedLocationId = 1;
    auto* gc = battle->AddComponent<GameController>();
    gc->locationController = locations;
    GameController::instance = gc;
    BuildRig({kWide, kWide}, Vector3(), kLookStart);
    startPlacement = Marker("StartCamera", kStartCamera);

    // The order matters: the _v2 form sets both the target's place and move->startPosition to
    // kSpawn, then the plain form overwrites startPosition alone. Swapped, the pan rectangle would
    // end up centred on the spawn point.
    director->SetCameraStartPosition(startPlacement);
    director->SetCameraTargetObject_v2(look, kSpawn);
    director->SetCameraTargetObject(look, startPlacement->position());
    director->SetCanMove(true);
    EXPECT_VEC_NEAR(kSpawn, look->position()) << "the camera starts over the first spawn point";
    EXPECT_VEC_NEAR(kStartCamera, move->startPosition) << "the rectangle is centred on the start placement";
    EXPECT_FLOAT_EQ(20.f, orbit->distance);
    EXPECT_FLOAT_EQ(30.f, orbit->maxDist) << "the sandbox's location 1";
    EXPECT_TRUE(move->isCanMove);
    // Half a second of play puts the start of the next move at game time 0.5, the offset in the
    // expected times below.
    Frames(30);

    const Vector3 next(-10.f, 0.f, -60.f);
    // The pan was unlocked above. Left open, it would be recorded as canMove in the trace's first
    // frame instead of at the end of the glide.
    director->SetCanMove(false);
    director->MoveCameraToStartPosition(next, false, true);
    const Trace t = RunOpeningMove(engine::Time::timeAsDouble() + 6.5);
    EXPECT_NEAR(0.5, t.firstMoved, 0.02) << "no wait before the glide";
    EXPECT_NEAR(0.5 + 6.0, t.canMove, 0.02);
    EXPECT_FLOAT_EQ(30.f, t.peak);
    EXPECT_EQ(1, hud.shown);
    EXPECT_VEC_NEAR(next, look->position(), 1e-4f);
}

TEST_F(DirectorTest, ObservationMoveGoesToTheGroundSeenFromTheStart) {
    struct Row {
        bool ground;
        Vector3 expected;
        const char* why;
    };
    const Row rows[] = {
        {true, kLookStart, "the ray from the start placement meets the ground where it looks"},
        {false, Vector3(20.f, 0.f, 20.f), "no ground: the look target stays, the zoom still runs"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        TearDown();
        SetUp();
        SetUpCampaign(0);
        if (r.ground) {
            engine::GameObject* ground = engine::GameObject::Create("Ground");
            ground->setLayer(engine::LayerMask::NameToLayer("Terrain"));
            // The box is 2 high and centred at y = -1, so its top is y = 0 and the start
            // placement's view ray hits it at (0, 0, -25), which is kLookStart.
            ground->transform()->setPosition(Vector3(0.f, -1.f, 0.f));
            ground->AddComponent<engine::BoxCollider>()->setSize(Vector3(400.f, 2.f, 400.f));
        }
        // With ground, the target starts away from the expected point so that a glide shows.
        // Without ground it already stands where it should stay, so the midway position check is
        // left to the ground row.
        look->setPosition(Vector3(20.f, 0.f, 20.f));
        director->MoveCameraToFirstObsevPosition();
        // 2.9 and 3.1 s bracket the end of a 3 s move, in which the distance grows from 20 to 40 -
        // 10 = 30.
        RunUntil(2.9);
        if (r.ground) {
            EXPECT_GT(Vector3::Distance(r.expected, look->position()), 0.01f);
        }
        EXPECT_LT(orbit->distance, 30.f);
        RunUntil(3.1);
        EXPECT_VEC_NEAR(r.expected, look->position(), 1e-3f);
        EXPECT_NEAR(30.f, orbit->distance, 1e-4f) << "maxDist - 10";
    }
}

TEST_F(DirectorTest, ClosingShotFollowsTheUnitAndNarrowsTheView) {
    SetUpCampaign(0);
    ASSERT_EQ(director, BattleLinks::cameras) << "the director is the battle's camera link";
    engine::Camera* cam = director->GetComponent<engine::Camera>();
    ASSERT_NE(nullptr, cam);
    const float fov = cam->fieldOfView();
    engine::Transform* wreck = Marker("Wreck", Vector3(3.f, 0.f, 3.f));
    engine::Time::setTimeScale(0.5f);
    // The view should reach 20 degrees after 1 s of game time. At half speed 60 frames give 0.5 s,
    // still on the way, and 122 frames give about 1.02 s, just past the end.
    BattleLinks::cameras->FollowDecidingUnit(wreck, 20.f, 1.f);
    EXPECT_EQ(wreck, orbit->target.get());
    Frames(60);  // half a second of game time
    EXPECT_LT(cam->fieldOfView(), fov);
    EXPECT_GT(cam->fieldOfView(), 20.f);
    Frames(62);
    EXPECT_FLOAT_EQ(20.f, cam->fieldOfView());
    const Vector3 aim = wreck->position() + Vector3(0.f, 2.f, 0.f);
    EXPECT_NEAR(orbit->distance, Vector3::Distance(aim, director->transform()->position()), 1e-3f);
}

TEST_F(DirectorTest, RigDestroyedDuringTheMove) {
    SetUpCampaign(0);
    director->MoveCameraToStartPosition(kSpawn, false, true);
    RunUntil(2.0);
    engine::Object::Destroy(director->gameObject());
    Frames(1);
    EXPECT_EQ(nullptr, BattleLinks::cameras) << "the link goes with the director";
    // The move would have ended at 6 s and opened the unit list, so running on to 7 s shows that
    // nothing of it outlives the director.
    RunUntil(7.0);
    EXPECT_EQ(0, hud.shown);
}

TEST_F(CameraTest, DirectorWithoutRigPartsLogsAndDoesNothing) {
    engine::GameObject* bare =
        Build("Bare", [](engine::GameObject& root) { root.AddComponent<CameraController>(); });
    auto* c = bare->GetComponent<CameraController>();
    engine::Transform* t = Marker("T", Vector3(1.f, 2.f, 3.f));
    engine::LogCapture log;
    c->SetCameraTargetObject_v2(t, Vector3(5.f, 5.f, 5.f));
    c->MoveCameraToStartPosition(Vector3(), false, true);
    c->SetCameraStartPosition(nullptr);
    c->SetCanMove(true);
    c->MoveCameraToFirstObsevPosition();
    Frames(10);
    EXPECT_TRUE(log.Contains("no orbit camera or pan controller"));
    EXPECT_TRUE(log.Contains("no look target"));
    EXPECT_TRUE(log.Contains("no start camera placement"));
    EXPECT_EQ(0, hud.shown);
}

}  // namespace
}  // namespace toyfront::test
