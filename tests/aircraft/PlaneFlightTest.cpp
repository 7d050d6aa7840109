// Planes in the battle scene: the level approach to a point above the target, the banked circle
// of radius 180 / pi through it whatever the speed, the next target, hovering, and the obstacle
// ray that destroys a plane flying into something.
#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/battle/BattleField.h"
#include "game/battle/Plane.h"
#include "tests/support/BattleFixture.h"

using namespace toyfront;
using engine::Vector3;

namespace {

constexpr float kCircleRadius = 180.f / 3.14159265f;  // 57.30

Vector3 Flat(const Vector3& v) {
    return Vector3(v.x, 0.f, v.z);
}

class PlaneFlightTest : public test::BattleTest {
protected:
    // A sandbox field with no army and no zone open.
    void LoadEmptyField() {
        Load(GameType::Sandbox);
        gc->currentBattleField()->sandboxSpawnZoneGOs[0]->SetActive(false);
    }

    Bot* SpawnPlane(const Vector3& at, float speed) {
        Bot* b = Spawn(0, 0, TypeOf(0, BotType::Plane), at);
        Plane* p = b->GetComponent<Plane>();
        EXPECT_NE(p, nullptr) << "plane templates carry the flight";
        if (p) p->speed = speed;
        return b;
    }

    // A ground unit of team 1 that outlasts every shot of the test.
    Bot* SpawnTarget(const Vector3& at) {
        Bot* b = Spawn(1, 1, TypeOf(1, BotType::Tank), at);
        b->maxArmor = b->curArmor = 1e7f;
        return b;
    }

    // Steps frames until the plane circles; the game seconds that took, or -1 past the limit.
    double SecondsUntilCircling(Plane* p, double limit) {
        const double start = engine::Time::timeAsDouble();
        while (!p->isGetTarget) {
            if (engine::Time::timeAsDouble() - start > limit) return -1.0;
            RunFrames(1);
        }
        return engine::Time::timeAsDouble() - start;
    }

    engine::GameObject* Wall(const Vector3& centre, const Vector3& size) {
        engine::GameObject* go = engine::GameObject::Create("Wall");
        go->setLayer(engine::LayerMask::NameToLayer("Obstacle"));
        go->transform()->setPosition(centre);
        go->AddComponent<engine::BoxCollider>()->setSize(size);
        return go;
    }
};

TEST_F(PlaneFlightTest, APlaneFliesLevelAndStraightUntilItIsFiveUnitsFromThePointAboveItsTarget) {
    struct Row {
        const char* why;
        float speed;
        Vector3 offset;  // target from the plane, on the ground
        double seconds;  // (distance - 5) / speed
    };
    const Row rows[] = {
        {"the worked example: 100 units at 20", 20.f, Vector3(0.f, -20.f, 100.f), 4.75},
        {"faster planes arrive sooner", 45.f, Vector3(0.f, -20.f, 100.f), 95.0 / 45.0},
        {"a target behind and to the side", 20.f, Vector3(60.f, -20.f, -80.f), 4.75},
    };
    for (const Row& r : rows) {
        Restart();
        LoadEmptyField();
        const Vector3 from(-100.f, 20.f, -40.f);
        Bot* plane = SpawnPlane(from, r.speed);
        Bot* target = SpawnTarget(from + r.offset);
        RunFrames(1);
        Plane* p = plane->GetComponent<Plane>();
        plane->SetTarget(target->transform());
        RunFrames(10);
        const Vector3 aim(target->transform()->position().x, from.y, target->transform()->position().z);
        EXPECT_NEAR(plane->transform()->position().y, from.y, 1e-3f) << r.why << ": level";
        EXPECT_GT(Vector3::Dot(plane->transform()->forward(), (aim - from).normalized()), 0.9999f)
            << r.why << ": heading for the point above the target";
        EXPECT_FALSE(p->isGetTarget) << r.why;

        const double t = SecondsUntilCircling(p, 30.0) + 10.0 * runtime->frameSeconds();
        EXPECT_NEAR(t, r.seconds, 2.0 * runtime->frameSeconds()) << r.why;
        EXPECT_LT(Vector3::Distance(plane->transform()->position(), aim), Plane::kTargetZone) << r.why;
        // The approach kept to the straight line from the start.
        const Vector3 flown = plane->transform()->position() - from;
        EXPECT_LT(Vector3::Cross(flown, (aim - from).normalized()).magnitude(), 0.01f) << r.why;
    }
}

TEST_F(PlaneFlightTest, OverItsTargetAPlaneCirclesWithRadiusFiftySevenWhateverItsSpeed) {
    struct Row {
        const char* why;
        float speed;
        int turn;  // rotateModif
    };
    const Row rows[] = {
        {"the content's fighter speed", 20.f, 1},
        {"a fast plane", 45.f, 1},
        {"a slow plane turning the other way", 12.f, -1},
    };
    for (const Row& r : rows) {
        Restart();
        LoadEmptyField();
        Bot* plane = SpawnPlane(Vector3(-60.f, 18.f, -60.f), r.speed);
        Bot* target = SpawnTarget(Vector3(-60.f, 0.f, 0.f));
        RunFrames(1);
        Plane* p = plane->GetComponent<Plane>();
        p->rotateModif = r.turn;
        plane->SetTarget(target->transform());
        ASSERT_GT(SecondsUntilCircling(p, 30.0), 0.0) << r.why;

        // One full turn takes 360 / speed seconds; the samples of a constant-rate turn centre on
        // the circle's centre.
        const int frames = static_cast<int>(std::lround(360.0 / r.speed / runtime->frameSeconds()));
        std::vector<Vector3> track;
        float rightOfCentre = 0.f;
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            track.push_back(plane->transform()->position());
            if (i == frames / 3) {
                // The bank: level pitch, a roll of -20 degrees times the turn.
                const Vector3 e = plane->transform()->eulerAngles();
                EXPECT_NEAR(std::fmod(e.x + 180.f, 360.f) - 180.f, 0.f, 0.01f) << r.why;
                EXPECT_NEAR(std::fmod(e.z + 180.f, 360.f) - 180.f, -20.f * static_cast<float>(r.turn), 0.01f)
                    << r.why;
            }
        }
        Vector3 centre;
        for (const Vector3& v : track) centre = centre + v;
        centre = centre / static_cast<float>(track.size());
        float worst = 0.f;
        for (const Vector3& v : track) {
            worst = std::max(worst, std::fabs(Vector3::Distance(Flat(v), Flat(centre)) - kCircleRadius));
            EXPECT_NEAR(v.y, 18.f, 1e-3f) << r.why << ": the circle is level";
        }
        EXPECT_LT(worst, 0.3f) << r.why << ": radius " << kCircleRadius << " everywhere on the turn";
        // The circle passes (within the 5-unit zone) through the point above the target: it is
        // not centred on it.
        EXPECT_NEAR(Vector3::Distance(Flat(centre), Flat(target->transform()->position())), kCircleRadius,
                    5.f)
            << r.why;
        // +1 turns right (clockwise seen from above), -1 left.
        rightOfCentre = Vector3::Dot(centre - plane->transform()->position(), plane->transform()->right());
        EXPECT_GT(rightOfCentre * static_cast<float>(r.turn), kCircleRadius * 0.9f) << r.why;
    }
}

TEST_F(PlaneFlightTest, WhenItsTargetDiesWhileItCirclesThePlaneFliesStraightToTheNextOne) {
    LoadEmptyField();
    Bot* plane = SpawnPlane(Vector3(-60.f, 20.f, -60.f), 20.f);
    Bot* first = SpawnTarget(Vector3(-60.f, 0.f, -20.f));
    Bot* second = SpawnTarget(Vector3(80.f, 0.f, 60.f));
    RunFrames(1);
    Plane* p = plane->GetComponent<Plane>();
    plane->SetTarget(first->transform());
    ASSERT_GT(SecondsUntilCircling(p, 10.0), 0.0);
    RunSeconds(2.f);
    ASSERT_TRUE(p->isGetTarget);

    first->AddArmor(-1e9f);
    // The fire loop sees the wreck after its next shot, then asks for a new target.
    RunSeconds(plane->reload + 0.1f);
    EXPECT_EQ(plane->targetBot.get(), second);
    EXPECT_FALSE(p->isGetTarget) << "the fire loop sends the plane on its way";

    RunFrames(2);
    const Vector3 aim(second->transform()->position().x, 20.f, second->transform()->position().z);
    const Vector3 leaving = plane->transform()->position();
    EXPECT_GT(Vector3::Dot(plane->transform()->forward(), (aim - leaving).normalized()), 0.9999f)
        << "it turns towards the next target at once";
    RunSeconds(2.f);
    const Vector3 flown = plane->transform()->position() - leaving;
    EXPECT_NEAR(flown.magnitude(), 40.f, 0.5f);
    EXPECT_LT(Vector3::Cross(flown, (aim - leaving).normalized()).magnitude(), 0.01f) << "in a straight line";
    ASSERT_GT(SecondsUntilCircling(p, 20.0), 0.0);
    EXPECT_LT(Vector3::Distance(plane->transform()->position(), aim), Plane::kTargetZone);
}

TEST_F(PlaneFlightTest, APlaneWithoutATargetHoversWithItsPropellersTurningEveryFrame) {
    LoadEmptyField();
    Bot* plane = SpawnPlane(Vector3(40.f, 20.f, -40.f), 20.f);
    RunFrames(1);
    Plane* p = plane->GetComponent<Plane>();
    ASSERT_FALSE(p->propellerTransforms.empty()) << "the template names its propeller";
    ASSERT_EQ(p->propellerRotations.size(), p->propellerTransforms.size());
    const Vector3 at = plane->transform()->position();
    const Vector3 spun = p->propellerRotations[0];
    // Paused time stops the flight but not the propellers: their step is per frame.
    engine::Time::setTimeScale(0.f);
    RunFrames(5);
    engine::Time::setTimeScale(1.f);
    RunFrames(55);
    EXPECT_EQ(plane->transform()->position(), at);
    EXPECT_FALSE(p->isGetTarget);
    const Vector3 expected = spun + p->propellerRotationVector * (p->speed * 60.f);
    EXPECT_NEAR(p->propellerRotations[0].z, expected.z, 1e-2f);
    const float shown = p->propellerTransforms[0]->localEulerAngles().z;
    EXPECT_NEAR(std::fmod(shown - std::fmod(expected.z, 360.f) + 540.f, 360.f) - 180.f, 0.f, 0.05f);
}

TEST_F(PlaneFlightTest, AnythingBetweenThreeAndFourUnitsAheadDestroysAPlaneOnceTheBattleRuns) {
    LoadEmptyField();
    struct Row {
        const char* why;
        float ahead;  // where a thin wall stands in front of the plane
        bool destroyed;
    };
    const Row rows[] = {
        {"2 units ahead: before the ray", 2.f, false},
        {"3.5 units ahead: on the ray", 3.5f, true},
        {"5 units ahead: beyond it", 5.f, false},
    };
    std::vector<Bot*> planes;
    float x = -90.f;
    for (const Row& r : rows) {
        Bot* b = SpawnPlane(Vector3(x += 15.f, 20.f, -40.f), 20.f);
        Wall(b->transform()->position() + b->transform()->forward() * r.ahead, Vector3(6.f, 6.f, 0.2f));
        planes.push_back(b);
    }
    RunFrames(5);
    for (Bot* b : planes) EXPECT_FALSE(b->isDestroyed()) << "planes waiting for the start are left alone";

    gc->StartBattle();  // nobody to fight: the planes hover
    RunFrames(2);
    for (std::size_t i = 0; i < planes.size(); ++i)
        EXPECT_EQ(planes[i]->isDestroyed(), rows[i].destroyed) << rows[i].why;
}

TEST_F(PlaneFlightTest, APlaneFlyingAtAWallIsDestroyedThreeToFourUnitsBeforeIt) {
    LoadEmptyField();
    Bot* plane = SpawnPlane(Vector3(-60.f, 20.f, -60.f), 20.f);
    SpawnTarget(Vector3(-60.f, 0.f, 60.f));
    Wall(Vector3(-60.f, 20.f, 0.f), Vector3(10.f, 10.f, 1.f));  // its near face at z = -0.5
    RunFrames(1);
    gc->StartBattle();  // the target is the only enemy
    float z = plane->transform()->position().z;
    for (int i = 0; i < 600 && !plane->isDestroyed(); ++i) {
        z = plane->transform()->position().z;
        RunFrames(1);
    }
    ASSERT_TRUE(plane->isDestroyed());
    EXPECT_GE(z, -0.5f - 4.f - 20.f * runtime->frameSeconds()) << "not before the ray reaches the wall";
    EXPECT_LE(z, -0.5f - 3.f) << "but before it gets there";
    EXPECT_FALSE(plane->GetComponent<Plane>()->enabled()) << "the wreck no longer flies";
}

}  // namespace
