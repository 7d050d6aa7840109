// Rigid bodies: falling and resting, forces, constraints, kinematic bodies, compound bodies.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainCollider.h"

using namespace engine;
using engine::test::PhysicsTest;

namespace {

// The body goes on the object that already carries the collider, so the shape must be attached
// first. Gravity and mass are set before the caller runs a frame, so the first step already uses
// them.
Rigidbody* Dynamic(Collider* c, bool gravity = true, float mass = 1.0f) {
    auto* rb = c->gameObject()->AddComponent<Rigidbody>();
    rb->setUseGravity(gravity);
    rb->setMass(mass);
    return rb;
}

}  // namespace

// Drops one item onto one kind of ground per row and checks it twice: once on the way down and
// once after it has had time to settle.
TEST_F(PhysicsTest, ADynamicBodyFallsOntoTheGroundAndRests) {
    enum class Ground { Box, Terrain, Mesh };
    enum class Shape { Box, Sphere, Capsule };
    struct Row {
        Ground ground;
        Shape shape;
        // When set, the item spends five frames as a collider without a body, then gets one, so
        // the change from static to dynamic is covered too.
        bool bodyAddedLater;
        float restY;  // of the object's origin
        const char* why;
    };
    // Each rest height is the ground's top plus half the item's height: 0 + 0.5 for the crate, 2 +
    // 0.5 for the ball, 0 + 1 for the capsule.
    const Row rows[] = {
        {Ground::Box, Shape::Box, false, 0.5f, "crate on a slab"},
        {Ground::Terrain, Shape::Sphere, false, 2.5f, "ball on a height field 2 high"},
        {Ground::Mesh, Shape::Capsule, false, 1.0f, "capsule on a triangle floor"},
        {Ground::Box, Shape::Box, true, 0.5f, "static box that becomes a body (a wreck)"},
    };
    for (const Row& r : rows) {
        Runtime local;  // a fresh world per row
        GameObject* ground = GameObject::Create("ground");
        if (r.ground == Ground::Box) {
            // The slab is 1 thick, so a centre at y -0.5 puts its top at y 0.
            ground->transform()->setPosition({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>()->setSize({20, 1, 20});
        } else if (r.ground == Ground::Terrain) {
            // A height field extends from its object's corner, not its centre. Starting at -10
            // with a size of 20 puts the middle of the grid under the item.
            ground->transform()->setPosition({-10, 0, -10});
            ground->AddComponent<TerrainCollider>()->SetHeights(5, 5, std::vector<float>(25, 2.0f), 20, 20);
        } else {
            // The indices run so that both triangles face up, towards the falling capsule.
            ground->AddComponent<MeshCollider>()->SetMesh(
                {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
        }
        GameObject* item = GameObject::Create("item");
        item->transform()->setPosition({0, 6, 0});
        Collider* c = nullptr;
        if (r.shape == Shape::Box)
            c = item->AddComponent<BoxCollider>();
        else if (r.shape == Shape::Sphere)
            c = item->AddComponent<SphereCollider>();
        else
            c = item->AddComponent<CapsuleCollider>();
        // Running frames before the body exists gives the item a chance to move; the exact
        // comparison below then shows that it did not.
        if (r.bodyAddedLater) local.RunFrames(5, 0.02f);
        EXPECT_EQ(item->transform()->position().y, 6.0f)
            << r.why << ": nothing moves it before it has a body";
        Rigidbody* rb = Dynamic(c);
        // Fifty steps of 0.02 s are one second. Free fall under ordinary gravity covers about 4.9
        // units in that time, from y 6 to about 1.1, or to the ground if that is higher.
        local.RunFrames(50, 0.02f);
        EXPECT_LT(item->transform()->position().y, 2.0f + r.restY) << r.why << ": it falls";
        // Four more seconds let the bounce and the remaining motion die out, which the speed and
        // sleep checks below depend on.
        local.RunFrames(200, 0.02f);
        const Vector3 p = item->transform()->position();
        EXPECT_NEAR(p.y, r.restY, 0.05f) << r.why;
        EXPECT_NEAR(p.x, 0.0f, 0.05f) << r.why;
        EXPECT_LT(rb->velocity().magnitude(), 0.05f) << r.why;
        EXPECT_LT(Quaternion::Angle(item->transform()->rotation(), Quaternion::identity()), 2.0f) << r.why;
        EXPECT_TRUE(rb->IsSleeping()) << r.why << ": a resting body goes to sleep";
    }
}

// Pushes a 2 kg body once in each mode and compares the speed after one step, then again after ten
// more, when a push that was still acting would have raised it.
TEST_F(PhysicsTest, EachForceModeChangesVelocityByItsRule) {
    struct Row {
        ForceMode mode;
        float expectedDeltaV;  // for a push of 10 on a 2 kg body over one 0.02 s step
        const char* why;
    };
    // With mass 2 and a step of 0.02 s the four speeds are 0.1, 0.2, 5 and 10, far enough apart
    // that no mode can pass for another.
    const Row rows[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f, "F / m * dt"},
        {ForceMode::Acceleration, 10.0f * 0.02f, "a * dt, mass ignored"},
        {ForceMode::Impulse, 10.0f / 2.0f, "J / m"},
        {ForceMode::VelocityChange, 10.0f, "dv, mass ignored"},
    };
    // A slanted direction has two unequal parts, so a swapped or dropped axis would show.
    const Vector3 dir = Vector3(1, 0, 2).normalized();
    for (const Row& r : rows) {
        Runtime local;
        // Gravity is off so that the push is the only thing that changes the velocity.
        Rigidbody* rb = Dynamic(Box("crate", {0, 0, 0}), false, 2.0f);
        rb->AddForce(dir * 10.0f, r.mode);
        local.RunFrames(1, 0.02f);
        const Vector3 v = rb->velocity();
        // The tolerance is a thousandth of the expected speed because the rows differ by a factor
        // of 100.
        EXPECT_NEAR(v.magnitude(), r.expectedDeltaV, r.expectedDeltaV * 1e-3f) << r.why;
        EXPECT_TRUE(Vector3::Approximately(v.normalized(), dir, 1e-4f)) << r.why << ": along the push";
        // A force acts for one step only; the body then coasts.
        local.RunFrames(10, 0.02f);
        EXPECT_NEAR(rb->velocity().magnitude(), r.expectedDeltaV, r.expectedDeltaV * 1e-3f) << r.why;
        // The crate started at the origin, so its position is also its displacement.
        const Vector3 moved = rb->transform()->position();
        EXPECT_TRUE(Vector3::Approximately(moved.normalized(), dir, 1e-3f)) << r.why << ": moved along it";
    }
}

// Applies the same two impulses under different constraints. Turning must depend on the frozen
// axes, while the forward motion must survive in each row.
TEST_F(PhysicsTest, FrozenRotationKeepsAPushedBodyUpright) {
    struct Row {
        RigidbodyConstraints constraints;
        bool turns;
        const char* why;
    };
    // Both impulses turn the crate about y only, so freezing x and z does not stop it; the first
    // and third rows must both turn.
    const Row rows[] = {
        {RigidbodyConstraints::None, true, "free body spins"},
        {RigidbodyConstraints::FreezeRotation, false, "rotation frozen"},
        {RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ, true,
         "yaw still free"},
    };
    for (const Row& r : rows) {
        Runtime local;
        Rigidbody* rb = Dynamic(Box("crate", {0, 0, 0}), false);
        rb->setConstraints(r.constraints);
        rb->AddTorque({0, 5, 0}, ForceMode::Impulse);
        // Pushing along z at x 0.5 gives a turning impulse of -2.5 about y. The torque above gives
        // +5, so 2.5 remains and the two do not cancel out.
        rb->AddForceAtPosition({0, 0, 5}, {0.5f, 0, 0}, ForceMode::Impulse);  // also yaws
        local.RunFrames(10, 0.02f);
        const float angle = Quaternion::Angle(rb->transform()->rotation(), Quaternion::identity());
        EXPECT_EQ(angle > 1.0f, r.turns) << r.why << " (angle " << angle << ")";
        // An impulse of 5 on 1 kg gives 5 units per second, which over 0.2 s is about 1 unit,
        // twice the bound.
        EXPECT_GT(rb->transform()->position().z, 0.5f) << r.why << ": still pushed forward";
    }
}

// Moves a kinematic box through its transform and checks that it ignores gravity, shoves a dynamic
// crate, and is found by a ray at its new place.
TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Box("ground", {0, -0.5f, 0}, {40, 1, 40});
    BoxCollider* pusher = Box("pusher", {-3, 0.5f, 0});
    auto* kin = pusher->gameObject()->AddComponent<Rigidbody>();
    kin->setIsKinematic(true);
    Rigidbody* crate = Dynamic(Box("crate", {0, 0.5f, 0}));
    Step(20);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-6f) << "gravity does not move a kinematic body";
    // The pusher travels 100 * 0.05 = 5 units, from x -3 to x 2. Its front face closes the gap of
    // 2 to the crate and ends at x 2.5. Small moves with a step after each let contact build up
    // instead of placing one box inside the other.
    for (int i = 0; i < 100; ++i) {
        pusher->transform()->setPosition(pusher->transform()->position() + Vector3(0.05f, 0, 0));
        Step(1);
    }
    EXPECT_GT(crate->transform()->position().x, 1.0f) << "pushed along";
    RaycastHit hit;
    // The pusher now spans x 1.5 to 2.5 and the crate has been pushed beyond it, so a ray straight
    // down at x 2 meets the pusher.
    ASSERT_TRUE(Physics::Raycast({2, 5, 0}, Vector3::down(), &hit, 10.0f));
    EXPECT_EQ(hit.collider, pusher) << "queries see it where its transform is";
}

TEST_F(PhysicsTest, AHitOnACompoundBodyNamesTheChildCollider) {
    GameObject* tank = GameObject::Create("tank");
    auto* rb = tank->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    // The collider is added last, when the object already has its layer, parent and local
    // position, so it joins the tank's body in its final place.
    auto child = [&](const char* name, const Vector3& local, const char* layer) {
        GameObject* go = GameObject::Create(name);
        go->setLayer(Layer(layer));
        go->transform()->SetParent(tank->transform(), false);
        go->transform()->setLocalPosition(local);
        return go->AddComponent<BoxCollider>();
    };
    BoxCollider* hull = child("hull", {0, 0, 0}, "Bot");
    BoxCollider* turret = child("turret", {0, 1, 0}, "Default");
    EXPECT_EQ(hull->attachedRigidbody(), rb);
    RaycastHit hit;
    // The turret spans y 0.5 to 1.5 and sits on the hull, so a ray from above reaches it first.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), &hit));
    EXPECT_EQ(hit.collider, turret);
    EXPECT_EQ(hit.rigidbody(), rb);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), &hit, 20.0f, LayerMask::GetMask("Bot")));
    EXPECT_EQ(hit.collider, hull) << "the turret's layer is not in the mask";
    // Two child colliders share the one body on their parent and add none of their own.
    EXPECT_EQ(PhysicsWorld::Current().bodyCount(), 1);
    // Moving the body moves both children.
    rb->setVelocity({0, 0, 10});
    // At 10 units per second, ten steps of 0.02 s carry the tank 2 units, so the ray at z 2 now
    // finds what stood at z 0.
    Step(10);
    ASSERT_TRUE(Physics::Raycast({0, 10, 2}, Vector3::down(), &hit));
    EXPECT_EQ(hit.collider, turret);
    // Without the body the colliders stay where they are, as static ones.
    rb->setEnabled(false);
    EXPECT_EQ(hull->attachedRigidbody(), nullptr);
    Step(10);
    EXPECT_TRUE(Physics::Raycast({0, 10, 2}, Vector3::down()));
}

// Puts a falling crate to sleep above nothing, so only the sleep state can hold it up.
TEST_F(PhysicsTest, SleepAndWakeUp) {
    Rigidbody* rb = Dynamic(Box("crate", {0, 5, 0}));
    Step(1);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    // Compared exactly below: a sleeping body must not drift even by a rounding error.
    const float y = rb->transform()->position().y;
    Step(10);
    EXPECT_EQ(rb->transform()->position().y, y) << "asleep in mid air until woken";
    rb->WakeUp();
    Step(10);
    EXPECT_LT(rb->transform()->position().y, y);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(PhysicsTest, BadBodySettingsAreRefusedWithALogLine) {
    Rigidbody* rb = Dynamic(Box("crate", {0, 0, 0}), false, 3.0f);
    // Capturing starts after the body is set up, so the count below covers the three refused
    // masses alone.
    LogCapture log;
    rb->setMass(0.0f);
    rb->setMass(-1.0f);
    // NaN is false in every ordered comparison, so a test for mass <= 0 alone would let it
    // through.
    rb->setMass(std::nanf(""));
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(log.lines().size(), 3u);
}

// Uses no fixture, since each run makes its own Runtime and must start from an empty scene.
TEST(PhysicsDeterminismTest, TheSameSceneGivesTheSameMotion) {
    auto run = [] {
        Runtime rt;
        GameObject* ground = GameObject::Create("ground");
        ground->transform()->setPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->setSize({20, 1, 20});
        std::vector<Transform*> crates;
        // The offsets and tilts make the stack topple, so the crates strike the ground and each
        // other and the result depends on the order in which contacts are solved.
        for (int i = 0; i < 6; ++i) {
            GameObject* go = GameObject::Create("crate");
            go->transform()->setPosition({0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i),
                                          0.1f * static_cast<float>(i)});
            go->transform()->setEulerAngles({10.0f * static_cast<float>(i), 0, 5});
            go->AddComponent<BoxCollider>();
            go->AddComponent<Rigidbody>();
            crates.push_back(go->transform());
        }
        rt.RunFrames(120);
        std::vector<float> out;
        for (Transform* t : crates)
            out.insert(out.end(), {t->position().x, t->position().y, t->position().z});
        return out;
    };
    // The floats are compared exactly, without a tolerance, because the claim is identical motion
    // and not similar motion.
    EXPECT_EQ(run(), run());
}
