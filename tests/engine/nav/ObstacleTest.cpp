// Carving obstacles: agents path round them while they are enabled.
#include <cmath>

#include "NavFixture.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;
using engine::test::NavTest;

namespace {

class ObstacleTest : public NavTest {
protected:
    // The mesh is built on bare ground, so obstacles made later cut it by carving and not through
    // the build.
    void SetUp() override {
        Ground();
        ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
    }
    // Sends a fresh agent from (0, 0, -8) to (0, 0, 8) and returns how far it strayed in x.
    float Cross(const std::string& name) {
        NavMeshAgent* agent = Agent(name, {0, 0, -8});
        EXPECT_TRUE(agent->SetDestination({0, 0, 8}));
        float stray = 0.0f;
        for (int i = 0; i < 60 * 10 && Flat(agent->transform()->position(), {0, 0, 8}) > 0.1f; ++i) {
            rt.RunFrames(1);
            stray = std::max(stray, std::fabs(agent->transform()->position().x));
        }
        EXPECT_LT(Flat(agent->transform()->position(), {0, 0, 8}), 0.1f) << name << " arrived";
        // Takes the agent out of the crowd so that it does not stand in the way of the next one,
        // which is sent to the same spot.
        agent->setEnabled(false);
        return stray;
    }
    // Shape and size are set after the component is added but before a frame runs, so the first
    // carve already uses them.
    NavMeshObstacle* Wreck(NavMeshObstacleShape shape, const Vector3& size, float yaw = 0.0f) {
        GameObject* go = GameObject::Create("wreck");
        go->transform()->setPosition({0, 0.5f, 0});
        go->transform()->setEulerAngles({0, yaw, 0});
        auto* o = go->AddComponent<NavMeshObstacle>();
        o->setShape(shape);
        o->setSize(size);
        return o;
    }
};

}  // namespace

TEST_F(ObstacleTest, AnEnabledObstacleOnThePathMakesTheNextAgentGoAround) {
    struct Row {
        NavMeshObstacleShape shape;
        Vector3 size;
        float yaw;
        float minStray;  // half the obstacle across the path plus the agent radius
        const char* why;
    };
    // The box and cylinder limits sit 0.1 under the geometry: half of a 6 wide box plus the radius
    // is 3 + 0.5 = 3.5, tested as 3.4; the cylinder gives 2 + 0.5 = 2.5, tested as 2.4.
    const Row rows[] = {
        {NavMeshObstacleShape::Box, {6, 1, 1}, 0.0f, 3.4f, "box across the path"},
        {NavMeshObstacleShape::Box, {1, 1, 6}, 90.0f, 3.4f, "box turned a quarter: long side across"},
        {NavMeshObstacleShape::Box, {6, 1, 1}, 45.0f, 2.4f, "box turned 45 degrees"},
        {NavMeshObstacleShape::Capsule, {4, 1, 4}, 0.0f, 2.4f, "cylinder"},
    };
    EXPECT_LT(Cross("first"), 0.1f) << "nothing in the way: straight across";
    for (const Row& r : rows) {
        NavMeshObstacle* o = Wreck(r.shape, r.size, r.yaw);
        EXPECT_EQ(NavigationWorld::Current().obstacleCount(), 0) << "carved at the next crowd update";
        rt.RunFrames(1);
        EXPECT_TRUE(o->isCarved()) << r.why;
        EXPECT_GT(Cross("next"), r.minStray) << r.why;
        o->setEnabled(false);
        // The flag drops as soon as the obstacle is disabled, with no frame between; the mesh has
        // to be open again by the time the next agent crosses.
        EXPECT_FALSE(o->isCarved());
        EXPECT_LT(Cross("after"), 0.1f) << r.why << ": disabled, the way is open again";
        Object::DestroyImmediate(o->gameObject());
    }
}

TEST_F(ObstacleTest, AWalkingAgentReplansWhenAnObstacleAppearsAhead) {
    NavMeshAgent* agent = Agent("unit", {0, 0, -8});
    ASSERT_TRUE(agent->SetDestination({0, 0, 8}));
    rt.RunFrames(30);
    ASSERT_LT(agent->transform()->position().z, -3.0f) << "still well short of the middle";
    Wreck(NavMeshObstacleShape::Box, {8, 1, 1});
    float stray = 0.0f;
    // Does not stop at arrival, so the wreck's footprint (8 by 1, hence 4 and 0.5) is checked on
    // each of the 600 frames after it appears.
    for (int i = 0; i < 60 * 10; ++i) {
        rt.RunFrames(1);
        const Vector3 p = agent->transform()->position();
        stray = std::max(stray, std::fabs(p.x));
        EXPECT_FALSE(std::fabs(p.x) < 4.0f && std::fabs(p.z) < 0.5f) << "walked through the wreck at " << p;
    }
    EXPECT_GT(stray, 4.4f);
    EXPECT_LT(Flat(agent->transform()->position(), {0, 0, 8}), 0.1f);
}

TEST_F(ObstacleTest, AMovingObstacleCarvesAgainOnlyOnceItStandsStill) {
    NavMeshObstacle* o = Wreck(NavMeshObstacleShape::Box, {2, 1, 2});
    // A new obstacle that stands still carves on its first frame; the wait of half a second
    // applies once it has moved.
    rt.RunFrames(1);
    ASSERT_TRUE(o->isCarved());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, &hit, 0.3f)) << "carved where it stands";
    // Tumbling: moved every frame for a while.
    for (int i = 0; i < 30; ++i) {
        // Thirty steps of 0.2 move it 6 along x, so its box ends over x 5 to 7, where the last
        // probe looks at 6.
        o->transform()->setPosition(o->transform()->position() + Vector3(0.2f, 0, 0));
        rt.RunFrames(1);
        EXPECT_FALSE(o->isCarved()) << "frame " << i;
    }
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, &hit, 0.3f)) << "the old place is open";
    rt.RunFor(0.4f);
    EXPECT_FALSE(o->isCarved()) << "not yet still for half a second";
    rt.RunFor(0.2f);
    ASSERT_TRUE(o->isCarved());
    EXPECT_FALSE(NavMesh::SamplePosition({6, 0, 0}, &hit, 0.3f)) << "carved where it came to rest";
}

TEST_F(ObstacleTest, ManyObstaclesAtOnceAreAllCarved) {
    // More changes in one frame than Detour's request queue holds.
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-12, 0, -12}, &hit, 0.3f));
    ASSERT_TRUE(NavMesh::SamplePosition({10.5f, 0, 10.5f}, &hit, 0.3f));
    std::vector<NavMeshObstacle*> all;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("post");
        // A 10 by 10 grid, 2.5 apart: i % 10 picks x and i / 10 picks z. Post 0 stands at (-12,
        // -12) and post 99 at -12 + 9 * 2.5 = 10.5 in both, the two places probed.
        go->transform()->setPosition(
            {-12.0f + static_cast<float>(i % 10) * 2.5f, 0.5f, -12.0f + static_cast<float>(i / 10) * 2.5f});
        auto* o = go->AddComponent<NavMeshObstacle>();
        o->setShape(NavMeshObstacleShape::Capsule);
        // Radius 0.2 plus 0.5 for the agent makes a hole of about 0.7, wider than the probe's
        // reach of 0.3.
        o->setSize({0.4f, 1, 0.4f});
        all.push_back(o);
    }
    rt.RunFrames(1);
    EXPECT_EQ(NavigationWorld::Current().obstacleCount(), 100);
    for (NavMeshObstacle* o : all) EXPECT_TRUE(o->isCarved());
    EXPECT_FALSE(NavMesh::SamplePosition({-12, 0, -12}, &hit, 0.3f));
    EXPECT_FALSE(NavMesh::SamplePosition({10.5f, 0, 10.5f}, &hit, 0.3f)) << "the last one too";
}

TEST_F(ObstacleTest, ACarvedBoxCoversItsTurnedFootprint) {
    // A 6 x 1 box: its long side lies along the object's x axis, which yaw turns towards -z
    // (yaw 45: x axis = (0.71, 0, -0.71) in this left-handed space).
    struct Row {
        float yaw;
        Vector3 probe;
        bool open;
        const char* why;
    };
    // At 45 degrees the probe (1.8, -1.8) lies 2.55 from the centre on the long axis, inside the
    // half length of 3. The mirrored one is as far out but across the box, where the hole ends
    // near 0.5 + 0.5 = 1.0.
    const Row rows[] = {
        {45.0f, {1.8f, 0, -1.8f}, false, "along the long side"},
        {45.0f, {1.8f, 0, 1.8f}, true, "across it, beyond the short side"},
        {-45.0f, {1.8f, 0, 1.8f}, false, "turned the other way"},
        {-45.0f, {1.8f, 0, -1.8f}, true, "open where the +45 box was"},
        {90.0f, {0, 0, -2.5f}, false, "quarter turn: long side along z"},
        {90.0f, {2.5f, 0, 0}, true, "and no longer along x"},
    };
    for (const Row& r : rows) {
        NavMeshObstacle* o = Wreck(NavMeshObstacleShape::Box, {6, 1, 1}, r.yaw);
        rt.RunFrames(1);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(r.probe, &hit, 0.3f), r.open) << r.why << " (yaw " << r.yaw << ")";
        Object::DestroyImmediate(o->gameObject());
        // Runs a frame after the destruction so that the old hole is closed before the next row's
        // wreck is carved.
        rt.RunFrames(1);
    }
}

TEST_F(ObstacleTest, AWreckLeavesTheCrowdTumblesAndCarvesWhereItComesToRest) {
    // A unit as the battle builds one: an agent with a box collider on the Bot layer.
    NavMeshAgent* unit = Agent("tank", {0, 0, 0});
    unit->gameObject()->setLayer(LayerMask::NameToLayer("Bot"));
    auto* hull = unit->gameObject()->AddComponent<BoxCollider>();
    hull->setCenter({0, 0.5f, 0});
    rt.RunFrames(5);
    // Destroyed: out of the crowd, thrown up as a body, carving as a wreck.
    unit->setEnabled(false);
    // The agent is disabled before the body is added, so the crowd no longer moves the transform
    // that physics now drives.
    auto* body = unit->gameObject()->AddComponent<Rigidbody>();
    body->AddForce({2, 6, 0}, ForceMode::VelocityChange);
    body->AddTorque({0, 0, 4}, ForceMode::VelocityChange);
    auto* wreck = unit->gameObject()->AddComponent<NavMeshObstacle>();
    wreck->setCenter({0, 0.5f, 0});
    EXPECT_EQ(NavigationWorld::Current().agentCount(), 0);
    rt.RunFor(0.3f);
    EXPECT_GT(unit->transform()->position().y, 0.5f) << "in the air";
    EXPECT_FALSE(wreck->isCarved()) << "no carving while it tumbles";
    // Has to cover the fall, the body going to sleep and then the half second of standing still
    // before it carves.
    rt.RunFor(4.0f);
    ASSERT_TRUE(body->IsSleeping()) << "came to rest";
    ASSERT_TRUE(wreck->isCarved());
    const Vector3 rest = unit->transform()->position();
    // Must be well away from the origin, or the new hole could cover the spot that the last probe
    // expects to be open.
    ASSERT_GT(rest.x, 1.5f) << "thrown clear of where it died: " << rest;
    NavMeshHit hit;
    // The body may have rolled, so the transform's origin need not lie under the box; the
    // collider's centre is used, lowered by 0.5 towards the ground.
    EXPECT_FALSE(NavMesh::SamplePosition(hull->bounds().center() - Vector3(0, 0.5f, 0), &hit, 0.3f))
        << "carved where it lies";
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, &hit, 0.3f)) << "and not where it died";
}
