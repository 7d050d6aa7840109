// A plane's model leans into its turns: it rolls while the approach turns it, levels out on a
// straight leg, carries the circle's bank without a jump, and never moves the flight itself.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector3.h"
#include "game/battle/Plane.h"
#include "game/scenes/PlaneBank.h"
#include "tests/looks/LooksFixture.h"

namespace toyfront::looks {
namespace {

using engine::Vector3;

// Roll of t about its forward direction in degrees: 0 when its up lies in the vertical plane.
float RollOf(const engine::Transform* t) {
    const Vector3 f = t->forward();
    const Vector3 level = (Vector3::up() - f * Vector3::Dot(Vector3::up(), f)).normalized();
    return Vector3::SignedAngle(level, t->up(), f);
}

class PlaneBankTest : public LooksFixture {
protected:
    Bot* SpawnPlane(const Vector3& at, int rotateModif) {
        for (int type = 0; type < 16; ++type) {
            Bot* bot = Spawn(0, type, at);
            if (!bot) break;
            if (auto* plane = bot->GetComponent<Plane>()) {
                plane->rotateModif = rotateModif;
                return bot;
            }
            engine::Object::DestroyImmediate(bot->gameObject());
        }
        return nullptr;
    }
    engine::Transform* Target(const Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Target");
        go->transform()->setPosition(at);
        return go->transform();
    }
};

TEST_F(PlaneBankTest, TheModelRollsIntoTurnsAndCarriesTheCirclesBank) {
    struct Case {
        int rotateModif;
        float circleBank;  // the flight's own roll while circling
    };
    for (const Case c : {Case{1, -20.f}, Case{-1, 20.f}}) {
        SCOPED_TRACE(c.rotateModif);
        TearDown();
        SetUp();
        const Vector3 from = spot + Vector3(0.f, 20.f, 0.f);
        Bot* bot = SpawnPlane(from, c.rotateModif);
        ASSERT_NE(bot, nullptr) << "side 0 has a plane";
        ASSERT_NE(bot->GetComponent<PlaneBank>(), nullptr) << "drawn planes bank";
        engine::Transform* body = bot->transform()->Find("body");
        ASSERT_NE(body, nullptr);
        Plane* plane = bot->GetComponent<Plane>();
        runtime->RunFrames(2);
        // Off to the right: the approach swings the plane round towards it.
        bot->target = Target(spot + Vector3(70.f, 0.f, 25.f));
        float deepest = 0.f, flightRoll = 0.f;
        for (int f = 0; f < 36; ++f) {
            runtime->RunFrames(1);
            deepest = std::min(deepest, RollOf(body));
            flightRoll = std::max(flightRoll, std::abs(RollOf(bot->transform())));
            if (f == 18) {
                // Paused mid-swing: the animator keeps posing the model, which keeps its lean.
                const float leaning = RollOf(body);
                engine::Time::setTimeScale(0.f);
                runtime->RunFrames(5);
                EXPECT_NEAR(leaning, RollOf(body), 0.5f) << "a paused battle holds the bank";
                engine::Time::setTimeScale(1.f);
            }
        }
        EXPECT_LT(deepest, -10.f) << "leans right into the right-hand swing";
        EXPECT_LT(flightRoll, 0.01f) << "the approach itself flies level";
        // The straight leg to the target: level again before the circle begins.
        Seconds(1.5f);
        ASSERT_FALSE(plane->isGetTarget) << "still approaching";
        EXPECT_NEAR(0.f, RollOf(body), 3.f);
        // Over the target the model carries the circle's bank, which the flight now sets itself.
        Seconds(3.f);
        ASSERT_TRUE(plane->isGetTarget);
        EXPECT_NEAR(c.circleBank, RollOf(bot->transform()), 0.1f);
        EXPECT_NEAR(c.circleBank, RollOf(body), 3.f);
        EXPECT_NEAR(0.f, bot->GetComponent<PlaneBank>()->modelRoll(), 3.f);
        // No target: the plane hovers on its heading and the model rolls level, without any of
        // the roll of the frames before left over.
        bot->target = engine::Ref<engine::Transform>();
        Seconds(2.f);
        EXPECT_NEAR(0.f, RollOf(body), 1.f);
    }
}

TEST_F(PlaneBankTest, BankingLeavesTheFlightPathAsItWas) {
    const Vector3 from = spot + Vector3(0.f, 20.f, 0.f);
    Bot* banked = SpawnPlane(from, 1);
    Bot* plain = SpawnPlane(from, 1);
    ASSERT_NE(banked, nullptr);
    ASSERT_NE(plain, nullptr);
    plain->GetComponent<PlaneBank>()->setEnabled(false);
    runtime->RunFrames(1);
    engine::Transform* target = Target(spot + Vector3(-60.f, 0.f, 40.f));
    banked->target = target;
    plain->target = target;
    float apart = 0.f, modelsApart = 0.f;
    for (int f = 0; f < 360; ++f) {
        runtime->RunFrames(1);
        apart = std::max(apart,
                         Vector3::Distance(banked->transform()->position(), plain->transform()->position()));
        apart = std::max(apart, engine::Quaternion::Angle(banked->transform()->rotation(),
                                                          plain->transform()->rotation()));
        modelsApart = std::max(modelsApart, std::abs(RollOf(banked->transform()->Find("body")) -
                                                     RollOf(plain->transform()->Find("body"))));
    }
    EXPECT_LT(apart, 1e-3f) << "same positions and headings, frame by frame";
    EXPECT_GT(modelsApart, 10.f) << "only the drawn model leaned";
}

}  // namespace
}  // namespace toyfront::looks
