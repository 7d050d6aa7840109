// Building the navigation mesh from the static colliders of the walkable layers.
#include "NavFixture.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;
using engine::test::NavTest;

TEST_F(NavTest, OnlyWalkableLayersBecomeGroundAndBlockingLayersCutIt) {
    Ground();
    // Fills y 0 to 0.5, so its top stands half a unit above the ground; the 0.25 height tolerance
    // below can tell the two apart.
    Block("raft", {10, 0.25f, 10}, {4, 0.5f, 4}, "RaycastObjects");
    Block("rock", {-8, 1, 0}, {3, 2, 3}, "Obstacle");
    Block("pond", {8, -0.2f, -8}, {5, 0.4f, 5}, "Water");
    Block("prop", {0, 1, 8}, {2, 2, 2}, "Default");
    ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
    struct Row {
        Vector3 probe;
        // For the rows that must find nothing, the reach has to end before open mesh begins: the
        // rock's middle is 1.5 from its side plus 0.5 of agent radius, 2.0 in total, so 1.0 does
        // not get out.
        float reach;
        bool found;
        float y;  // expected height of the point found
        const char* why;
    };
    const Row rows[] = {
        {{0, 0, 0}, 0.3f, true, 0.0f, "open ground"},
        {{10, 0.5f, 10}, 0.3f, true, 0.5f, "top of a RaycastObjects raft"},
        {{-8, 2, 0}, 0.5f, false, 0, "top of an Obstacle is not walkable"},
        {{-8, 0, 0}, 1.0f, false, 0, "nor the ground under it"},
        {{8, 0, -8}, 1.0f, false, 0, "ground under water"},
        {{0, 0, 8}, 0.3f, true, 0.0f, "a Default prop is not part of the mesh at all"},
        {{0, 0, 20}, 1.0f, false, 0, "beyond the ground"},
    };
    for (const Row& r : rows) {
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(r.probe, &hit, r.reach), r.found)
            << r.why << " at " << hit.position;
        if (r.found) {
            EXPECT_NEAR(hit.position.y, r.y, 0.25f) << r.why;
            EXPECT_LE(hit.distance, r.reach) << r.why;
        }
    }
    // Agents keep their radius from the rock: the mesh stops 0.5 short of its side at x -6.5.
    NavMeshHit hit;
    // The probe is 0.2 from the rock's side, inside the strip kept free for the radius, so it has
    // no mesh under it and the nearest point lies near x = -6.0.
    ASSERT_TRUE(NavMesh::SamplePosition({-6.3f, 0, 0}, &hit, 2.0f));
    EXPECT_GT(hit.position.x, -6.3f) << "pulled back from the rock";
    EXPECT_NEAR(hit.position.x, -6.0f, 0.3f);
}

TEST_F(NavTest, NothingWalkableOrBadSettingsBuildNothingAndSaySo) {
    Block("rock", {0, 1, 0}, {3, 2, 3}, "Obstacle");
    struct Row {
        NavMeshBuildSettings settings;
        const char* needle;
        const char* why;
    };
    // Each bad setting changes one field of the working Settings(), so the refusal can be put down
    // to that field.
    NavMeshBuildSettings zeroCell = Settings();
    zeroCell.cellSize = 0.0f;
    NavMeshBuildSettings hugeTile = Settings();
    hugeTile.tileSize = 1000;
    NavMeshBuildSettings flatSlope = Settings();
    flatSlope.agentSlope = 90.0f;
    const Row rows[] = {
        {Settings(), "no walkable", "only an obstacle in the scene"},
        {zeroCell, "unusable settings", "zero cell size"},
        {hugeTile, "unusable settings", "tile larger than a layer can hold"},
        {flatSlope, "unusable settings", "slope of 90 degrees"},
    };
    for (const Row& r : rows) {
        // A fresh capture for each row, so a message from an earlier row cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(NavMeshBuilder::Build(r.settings)) << r.why;
        EXPECT_TRUE(log.Contains(r.needle)) << r.why;
        EXPECT_FALSE(NavMesh::hasData()) << r.why;
    }
}

TEST_F(NavTest, DynamicBodiesTriggersAndBoundsAreLeftOut) {
    Ground();
    // RaycastObjects is a walkable layer, as the raft test shows, so crate and zone are left out
    // for their body and trigger, not for their layer.
    GameObject* crate = Block("crate", {0, 1, 0}, {2, 2, 2}, "RaycastObjects");
    crate->AddComponent<Rigidbody>();
    GameObject* zone = Block("zone", {5, 1, 0}, {2, 2, 2}, "RaycastObjects");
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    Block("far", {40, 0, 0}, {4, 1, 4}, "Terrain");
    ASSERT_TRUE(NavMeshBuilder::Build(Settings(), Bounds(Vector3::zero(), {32, 10, 32})));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, &hit, 0.3f)) << "a dynamic crate does not block";
    // Starts at the crate's top, y 2, with reach enough for the ground 2 below. Were the crate
    // walkable, the nearer point at y 2 would be found instead.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 2, 0}, &hit, 2.5f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.25f) << "nor is it ground";
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 0}, &hit, 0.3f)) << "a trigger is not ground or wall";
    EXPECT_FALSE(NavMesh::SamplePosition({40, 0.5f, 0}, &hit, 1.0f)) << "outside the bounds";
}

TEST_F(NavTest, ASurfaceBuildsItsLocationWhenActivatedAndDropsItWhenDeactivated) {
    GameObject* location = GameObject::Create("location");
    // Inactive first, so that adding the surface builds nothing; the settings and the child ground
    // are in place before activation starts the build.
    location->SetActive(false);
    GameObject* ground = Block("ground", {0, -0.5f, 0}, {30, 1, 30}, "Terrain");
    ground->transform()->SetParent(location->transform());
    Block("elsewhere", {60, -0.5f, 0}, {10, 1, 10}, "Terrain");  // not under the location
    auto* surface = location->AddComponent<NavMeshSurface>();
    surface->setSettings(Settings());
    EXPECT_FALSE(NavMesh::hasData());
    // No frame runs between activation and the checks: the build is finished when SetActive
    // returns.
    location->SetActive(true);
    EXPECT_TRUE(surface->hasData());
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, &hit, 0.5f));
    EXPECT_FALSE(NavMesh::SamplePosition({60, 0, 0}, &hit, 0.5f)) << "only the location's children";
    location->SetActive(false);
    EXPECT_FALSE(NavMesh::hasData());
}

TEST_F(NavTest, CalculatePathAndRaycastFollowTheMesh) {
    Ground();
    Block("wall", {0, 1, 0}, {16, 2, 1}, "Obstacle");
    ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::kAllAreas, &path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners().size(), 3u) << "it bends round the wall";
    // The wall ends at 8 and the radius adds 0.5, so the way goes out to 8.5 and back: two legs of
    // about 9.86, 19.7 in total, less 0.5 of slack. The straight line is 10.
    EXPECT_GT(path.length(), 2.0f * std::sqrt(8.5f * 8.5f + 5.0f * 5.0f) - 0.5f);
    NavMeshHit hit;
    // Raycast returns true when it is blocked. The wall's face is at z -0.5 and the radius takes
    // another 0.5, so the mesh ends at -1.
    EXPECT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, 5}, &hit)) << "the wall cuts the straight line";
    EXPECT_NEAR(hit.position.z, -1.0f, 0.3f) << "stopped at the mesh edge in front of the wall";
    EXPECT_FALSE(NavMesh::Raycast({-12, 0, -5}, {-12, 0, 5}, &hit)) << "clear beside the wall";
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, 0, &path)) << "no area allowed";
}
