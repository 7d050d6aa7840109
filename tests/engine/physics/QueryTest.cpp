// Ray, line, sphere and overlap queries: what they find, with which masks, and the values a
// hit carries.
#include <algorithm>
#include <cmath>
#include <set>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

using namespace engine;
using engine::test::PhysicsTest;

namespace {

// Returns a set, so the order of the hits does not matter and duplicates vanish. A test that cares
// about one hit per collider must also compare the count.
std::set<std::string> Names(const std::vector<RaycastHit>& hits) {
    std::set<std::string> out;
    for (const RaycastHit& h : hits) out.insert(h.collider->name());
    return out;
}
std::set<std::string> Names(const std::vector<Collider*>& cs) {
    std::set<std::string> out;
    for (Collider* c : cs) out.insert(c->name());
    return out;
}

// Unit boxes along +z, one per layer, with the ray starting at the origin.
class LaneTest : public PhysicsTest {
protected:
    // Each box is 1 deep, so the near faces lie at z 4.5, 9.5, 14.5 and 19.5. The distances in the
    // tests below follow from these.
    void SetUp() override {
        Box("default5", {0, 0, 5});
        Box("bot10", {0, 0, 10}, Vector3::one(), "Bot");
        Box("obstacle15", {0, 0, 15}, Vector3::one(), "Obstacle");
        Box("ignore20", {0, 0, 20}, Vector3::one(), "Ignore Raycast");
    }
    const Ray ray{Vector3::zero(), Vector3::forward()};
};

}  // namespace

// Varies the mask and the reach of one ray down the lane. A collider outside the mask must neither
// be reported nor block the ones behind it.
TEST_F(LaneTest, RaycastFindsTheNearestColliderTheMaskAllows) {
    struct Row {
        int mask;
        float maxDistance;
        // Also tells the loop whether a hit is expected at all.
        const char* expected;  // null: no hit
        const char* why;
    };
    // The rows at 4.4 and 4.6 lie on either side of the first face at 4.5, so they pin down where
    // the reach ends.
    const Row rows[] = {
        {LayerMask::kDefaultRaycastLayers, Mathf::Infinity, "default5", "nearest of all"},
        {LayerMask::GetMask("Bot"), Mathf::Infinity, "bot10", "skips the nearer Default box"},
        {LayerMask::GetMask("Obstacle", "Bot"), Mathf::Infinity, "bot10", "nearest of two layers"},
        {LayerMask::GetMask("Ignore Raycast"), Mathf::Infinity, "ignore20", "named explicitly it is found"},
        {LayerMask::GetMask("Water"), Mathf::Infinity, nullptr, "no collider on the layer"},
        {LayerMask::kDefaultRaycastLayers, 4.4f, nullptr, "first face is at 4.5"},
        {LayerMask::kDefaultRaycastLayers, 4.6f, "default5", "just reaches the first face"},
        {0, Mathf::Infinity, nullptr, "empty mask"},
    };
    for (const Row& r : rows) {
        // A new hit for each row keeps a result from an earlier row from passing for this one.
        RaycastHit hit;
        const bool found = Physics::Raycast(ray, &hit, r.maxDistance, r.mask);
        ASSERT_EQ(found, r.expected != nullptr) << r.why;
        if (r.expected) {
            EXPECT_EQ(hit.collider->name(), r.expected) << r.why;
        }
    }
}

// Compares names and count together: the set shows that the right colliders were found, and the
// count that none was reported twice.
TEST_F(LaneTest, RaycastAllReturnsEveryColliderTheMaskAllowsOnceEach) {
    struct Row {
        int mask;
        std::set<std::string> expected;
        const char* why;
    };
    const Row rows[] = {
        {LayerMask::kDefaultRaycastLayers,
         {"default5", "bot10", "obstacle15"},
         "default mask leaves Ignore Raycast out"},
        {LayerMask::kAllLayers, {"default5", "bot10", "obstacle15", "ignore20"}, "all layers"},
        {LayerMask::GetMask("Bot", "Ignore Raycast"), {"bot10", "ignore20"}, "two chosen layers"},
        {LayerMask::GetMask("Water"), {}, "nothing on the layer"},
    };
    for (const Row& r : rows) {
        const std::vector<RaycastHit> hits = Physics::RaycastAll(ray, Mathf::Infinity, r.mask);
        EXPECT_EQ(Names(hits), r.expected) << r.why;
        EXPECT_EQ(hits.size(), r.expected.size()) << r.why << ": one hit per collider";
        // The ray starts at z 0 and runs along z, so the distance to a box is the z of its near
        // face, half a unit before its centre.
        for (const RaycastHit& h : hits)
            EXPECT_NEAR(h.distance, h.transform()->position().z - 0.5f, 1e-3f) << h.collider->name();
    }
    // The non-allocating form fills the caller's vector with the same hits.
    std::vector<RaycastHit> reuse(7);
    // A reach of 12 takes in the faces at 4.5 and 9.5 but not the one at 14.5. The vector arrives
    // with seven entries, which the call must replace and not append to.
    EXPECT_EQ(Physics::RaycastNonAlloc(ray, reuse, 12.0f), 2);
    // Names reads each element, so the five surplus entries must be gone as well.
    EXPECT_EQ(Names(reuse), (std::set<std::string>{"default5", "bot10"}));
}

// No frame runs and no sync is called between the layer change and the queries, so the change has
// to reach the physics world at once.
TEST_F(LaneTest, AColliderMovedToAnotherLayerIsFoundOnlyThereFromTheNextQuery) {
    const int defaultMask = LayerMask::GetMask("Default");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, &hit, 100.0f, defaultMask));
    // Kept apart because the next successful query overwrites the hit.
    GameObject* box = hit.gameObject();
    box->setLayer(Layer("Bot"));
    EXPECT_FALSE(Physics::Raycast(ray, 100.0f, defaultMask));
    EXPECT_TRUE(Physics::RaycastAll(ray, 100.0f, defaultMask).empty());
    // The moved box has its face at 4.5, in front of the original Bot box at 9.5, so it becomes
    // the nearest on that layer.
    ASSERT_TRUE(Physics::Raycast(ray, &hit, 100.0f, LayerMask::GetMask("Bot")));
    EXPECT_EQ(hit.gameObject(), box) << "now the nearest Bot";
}

// Removes the nearest box in two ways, by disabling its collider and by deactivating the next
// one's object, and expects the ray to pass on to the box behind each time.
TEST_F(LaneTest, DisabledCollidersAndInactiveObjectsAreNotFound) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    // The cast is valid because SetUp places nothing but box colliders.
    auto* first = static_cast<BoxCollider*>(hit.collider);
    first->setEnabled(false);
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_EQ(hit.collider->name(), "bot10");
    hit.gameObject()->SetActive(false);
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_EQ(hit.collider->name(), "obstacle15");
    // Enabling the collider again brings it back as the nearest, while bot10 stays inactive.
    first->setEnabled(true);
    ASSERT_TRUE(Physics::Raycast(ray, &hit));
    EXPECT_EQ(hit.collider->name(), "default5");
}

TEST_F(LaneTest, LinecastStopsAtItsEndPoint) {
    RaycastHit hit;
    // The line ends at z 4, half a unit short of the first face.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 4}));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 30}, &hit, LayerMask::GetMask("Obstacle")));
    EXPECT_EQ(hit.collider->name(), "obstacle15");
    // The distance is in world units from the start, not a fraction of the line's length of 30.
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0})) << "a zero-length line finds nothing";
}

TEST_F(PhysicsTest, AHitNamesPointNormalAndDistance) {
    struct Row {
        Vector3 origin, direction;
        Vector3 point, normal;
        float distance;
        const char* why;
    };
    // A size of 2 puts the faces one unit from the origin, so each ray starting 10 away travels 9.
    Box("box", {0, 0, 0}, {2, 2, 2});
    // The third direction has length 2. Its distance must still be 9; counted in multiples of the
    // direction it would be 4.5.
    const Row rows[] = {
        {{0, 0, -10}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}, 9.0f, "front face"},
        {{0, 10, 0}, {0, -1, 0}, {0, 1, 0}, {0, 1, 0}, 9.0f, "top face"},
        {{10, 0.5f, 0.5f}, {-2, 0, 0}, {1, 0.5f, 0.5f}, {1, 0, 0}, 9.0f, "direction need not be unit"},
    };
    for (const Row& r : rows) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(r.origin, r.direction, &hit)) << r.why;
        EXPECT_TRUE(Vector3::Approximately(hit.point, r.point, 0.02f)) << r.why << " point " << hit.point;
        EXPECT_TRUE(Vector3::Approximately(hit.normal, r.normal, 0.02f)) << r.why << " normal " << hit.normal;
        EXPECT_NEAR(hit.distance, r.distance, 0.02f) << r.why;
        EXPECT_EQ(hit.transform(), hit.collider->transform());
    }
    // A zero vector has no direction to normalize, so the query must report a miss instead of
    // returning NaN values.
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, Vector3::zero())) << "zero direction";
    // Bullet reports no hit for a ray that starts inside a convex shape; callers rely on that
    // to cast out of their own collider.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

// Places one object of each shape about 10 units apart along x, so that each ray can meet only the
// shape its row names.
TEST_F(PhysicsTest, EveryShapeIsHitWhereItsSurfaceIs) {
    struct Row {
        Collider* collider;
        Vector3 origin, direction;
        float distance;
        const char* why;
    };
    auto* sphere = Sphere("sphere", {0, 0, 0}, 1.5f);
    GameObject* capsuleObject = GameObject::Create("capsule");
    capsuleObject->transform()->setPosition({10, 0, 0});
    auto* capsule = capsuleObject->AddComponent<CapsuleCollider>();
    capsule->setRadius(0.5f);
    // The height includes both round caps: 4 gives a top at y 2 and a straight part from y -1.5 to
    // 1.5. The side ray at y 0.7 therefore meets the full radius of 0.5, after 9.5 units.
    capsule->setHeight(4.0f);
    GameObject* meshObject = GameObject::Create("mesh");
    meshObject->transform()->setPosition({20, 1, 0});
    auto* mesh = meshObject->AddComponent<MeshCollider>();
    // The plane lies at the object's height of y 1. It is hit from above after 9 units and from
    // below after 11, so a ray finds a triangle from either side.
    ASSERT_TRUE(mesh->SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 1, 2, 0, 2, 3}));
    GameObject* terrainObject = GameObject::Create("terrain");
    // The grid grows from this corner over x 30 to 40 and z -5 to 5, which puts the ray at x 34, z
    // 0 inside it.
    terrainObject->transform()->setPosition({30, 0, -5});
    auto* terrain = terrainObject->AddComponent<TerrainCollider>();
    // A ramp: height = x / 2 over a 10 x 10 patch.
    std::vector<float> heights;
    // Heights are stored row by row with x changing fastest. The columns at x 0, 5 and 10 get 0,
    // 2.5 and 5; swapping the loops would make the ramp climb along z.
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) heights.push_back(static_cast<float>(x) * 2.5f);
    ASSERT_TRUE(terrain->SetHeights(3, 3, heights, 10.0f, 10.0f));
    const Row rows[] = {
        {sphere, {0, 10, 0}, Vector3::down(), 8.5f, "sphere radius 1.5"},
        {capsule, {10, 10, 0}, Vector3::down(), 8.0f, "capsule cap at y 2"},
        {capsule, {10, 0.7f, -10}, Vector3::forward(), 9.5f, "capsule side"},
        {mesh, {20, 10, 0}, Vector3::down(), 9.0f, "mesh plane at y 1"},
        {mesh, {20, -10, 0}, Vector3::up(), 11.0f, "mesh seen from below"},
        {terrain, {34, 10, 0}, Vector3::down(), 8.0f, "ramp is 2 high at x + 4"},
    };
    for (const Row& r : rows) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(r.origin, r.direction, &hit)) << r.why;
        EXPECT_EQ(hit.collider, r.collider) << r.why;
        EXPECT_NEAR(hit.distance, r.distance, 0.03f) << r.why;
    }
    // Local x 4 lies between the samples at 0 and 5, so the height is interpolated: 4 / 5 * 2.5 =
    // 2.
    EXPECT_NEAR(terrain->SampleHeight({34, 0, 0}), 2.0f, 1e-4f);
    EXPECT_NEAR(terrain->SampleHeight({100, 0, 0}), 0.0f, 1e-4f) << "outside the grid: the object's height";
}

// Gives mesh and terrain colliders one kind of bad input per row and expects a false result, a log
// line, and no shape left behind.
TEST_F(PhysicsTest, BadShapeDataIsRefusedWithALogLine) {
    GameObject* go = GameObject::Create("bad");
    auto* mesh = go->AddComponent<MeshCollider>();
    auto* terrain = go->AddComponent<TerrainCollider>();
    struct Row {
        bool ok;
        const char* why;
    };
    // Must exist before the table, because the calls are made while the rows are being built.
    LogCapture log;
    // Each first entry is the result of a call that has already run, in row order; the loop below
    // only checks the answers.
    const Row rows[] = {
        {mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}), "index past the vertices"},
        {mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}), "not a multiple of three"},
        {terrain->SetHeights(2, 2, {0, 0, 0}, 1, 1), "too few heights"},
        {terrain->SetHeights(1, 2, {0, 0}, 1, 1), "grid narrower than 2"},
        {terrain->SetHeights(2, 2, {0, 0, 0, 0}, 0, 1), "zero size"},
        {terrain->SetHeights(2, 2, {0, 0, std::nanf(""), 0}, 1, 1), "height not finite"},
    };
    for (const Row& r : rows) EXPECT_FALSE(r.ok) << r.why;
    // A lower bound, so a refusal may write more than one line.
    EXPECT_GE(log.lines().size(), 6u);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down())) << "refused data leaves nothing to hit";
}

// Follows one box through a move, a resize and a rescale, and shows which changes need a step or a
// sync before queries see them.
TEST_F(PhysicsTest, MovedAndResizedCollidersAreFoundWhereTheyAreNow) {
    BoxCollider* box = Box("box", {0, 0, 5});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    box->transform()->setPosition({5, 0, 5});
    // One fixed step passes the new transform on to the physics world.
    Step();
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward())) << "picked up at the next phase";
    EXPECT_TRUE(Physics::Raycast({5, 0, 0}, Vector3::forward()));
    // Inside one hook a move is seen after SyncTransforms.
    box->transform()->setPosition({0, 0, 5});
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    // Now 4 deep around z 5, the box has its near face at z 3.
    box->setSize({1, 1, 4});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), &hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f) << "size changes need no sync call";
    // The scale doubles the depth from 4 to 8, so the near face moves to 5 - 4 = 1. This is a
    // transform change, so it needs the sync below.
    box->transform()->setLocalScale({1, 1, 2});
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), &hit));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f) << "scaled by the transform";
    EXPECT_TRUE(Vector3::Approximately(box->bounds().size(), {1, 1, 8}, 1e-3f));
}

// Sweeps a sphere through two boxes it already overlaps, one in its path and one beside it, then
// compares with the form that returns a single hit.
TEST_F(PhysicsTest, SphereCastAllReportsCollidersOverlappingTheStartAtDistanceZero) {
    // Reaches 1.5 in each direction, so the starting sphere of radius 0.5 lies wholly inside it.
    Box("around", {0, 0, 0}, {3, 3, 3});
    Box("touching", {0.7f, 0, 0}, {0.5f, 0.5f, 0.5f});  // reaches in to x 0.45
    Box("ahead", {0, 0, 10});
    // Its nearest side is at x 4.5, while the swept sphere reaches only x 0.5.
    Box("aside", {5, 0, 10});
    const std::vector<RaycastHit> hits = Physics::SphereCastAll({0, 0, 0}, 0.5f, Vector3::forward(), 20.0f);
    ASSERT_EQ(Names(hits), (std::set<std::string>{"around", "touching", "ahead"}));
    for (const RaycastHit& h : hits) {
        if (h.collider->name() == "ahead") {
            // The distance is how far the centre travels: the face at 9.5 less the radius of 0.5.
            EXPECT_NEAR(h.distance, 9.0f, 0.02f) << "sphere front meets the face at 9.5";
            EXPECT_TRUE(Vector3::Approximately(h.normal, {0, 0, -1}, 0.05f));
        } else {
            // Compared exactly, since an overlap at the start is reported as zero and not as a
            // small measured distance.
            EXPECT_EQ(h.distance, 0.0f) << h.collider->name();
            EXPECT_EQ(h.point, Vector3::zero());
        }
    }
    // The nearest-hit form ignores what it starts in, like a ray does.
    RaycastHit hit;
    // Two of the boxes contain or touch the start, yet the answer must be the one further on.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward(), &hit, 20.0f));
    EXPECT_EQ(hit.collider->name(), "ahead");
    EXPECT_FALSE(
        Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::forward(), &hit, 20.0f, LayerMask::GetMask("Bot")));
}

TEST_F(PhysicsTest, AConeOfElevenRaysFindsTheCollidersInsideIt) {
    // Targets 10 units out at yaw -20, 0 and +15 degrees; a fourth in the cone is on Ignore
    // Raycast and one is outside the cone. Rays are 5 degrees apart from -25 to +25.
    auto at = [](float yaw) { return Quaternion::Euler(0, yaw, 0) * Vector3(0, 0, 10); };
    // At 10 units out, neighbouring rays are about 0.87 apart and a box is 0.6 wide, so each
    // target in the cone meets exactly one ray.
    Box("left", at(-20), {0.6f, 0.6f, 0.6f});
    Box("centre", at(0), {0.6f, 0.6f, 0.6f});
    Box("right", at(15), {0.6f, 0.6f, 0.6f});
    // Stands right on the last ray, so the miss recorded there comes from the layer mask and not
    // from aim.
    Box("ignored", at(25), {0.6f, 0.6f, 0.6f}, "Ignore Raycast");
    Box("outside", at(40), {0.6f, 0.6f, 0.6f});
    // One entry per ray, with "-" for a miss, so the test checks which ray hit and not only what
    // was found.
    std::vector<std::string> perRay;
    std::set<std::string> found;
    for (int i = 0; i < 11; ++i) {
        const float yaw = -25.0f + 5.0f * static_cast<float>(i);
        RaycastHit hit;
        if (Physics::Raycast(Vector3::zero(), Quaternion::Euler(0, yaw, 0) * Vector3::forward(), &hit,
                             30.0f)) {
            perRay.push_back(hit.collider->name());
            found.insert(hit.collider->name());
        } else {
            perRay.push_back("-");
        }
    }
    // Entry i is the ray at -25 + 5 * i degrees: entry 1 is -20, entry 5 is 0 and entry 8 is 15.
    EXPECT_EQ(perRay,
              (std::vector<std::string>{"-", "left", "-", "-", "-", "centre", "-", "-", "right", "-", "-"}));
    EXPECT_EQ(found, (std::set<std::string>{"left", "centre", "right"}));
}

// Runs each sphere through both the listing and the yes-or-no query; the second must be true
// exactly when the first finds something.
TEST_F(PhysicsTest, OverlapAndCheckFindTouchingCollidersOnly) {
    Box("near", {2, 0, 0});
    Sphere("ball", {0, 0, 3}, 1.0f, "Bot");
    Box("far", {10, 0, 0});
    struct Row {
        Vector3 center;
        float radius;
        int mask;
        std::set<std::string> expected;
        const char* why;
    };
    // From the origin the box begins at 1.5 and the ball at 2. Radii of 1.4, 1.6 and 2.1 therefore
    // find neither, the box alone, and both.
    const Row rows[] = {
        {{0, 0, 0}, 1.6f, LayerMask::kAllLayers, {"near"}, "reaches the box face at 1.5"},
        {{0, 0, 0}, 1.4f, LayerMask::kAllLayers, {}, "stops short of both (margins do not count)"},
        {{0, 0, 0}, 2.1f, LayerMask::kAllLayers, {"near", "ball"}, "sphere surface at 2"},
        {{0, 0, 0}, 2.1f, LayerMask::GetMask("Bot"), {"ball"}, "mask"},
        {{10, 0, 0}, 0.1f, LayerMask::kAllLayers, {"far"}, "inside a box"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Names(Physics::OverlapSphere(r.center, r.radius, r.mask)), r.expected) << r.why;
        EXPECT_EQ(Physics::CheckSphere(r.center, r.radius, r.mask), !r.expected.empty()) << r.why;
    }
    // The second argument holds half extents: the region spans x -0.2 to 2.2 and z 0.3 to 2.7.
    // Read as full sizes, it would stop at z 0.9 and miss the near box.
    EXPECT_EQ(Names(Physics::OverlapBox({1, 0, 1.5f}, {1.2f, 0.2f, 1.2f})),
              (std::set<std::string>{"near", "ball"}));
    // Unturned, the region covers only x 3.6 to 4.2, between the near box ending at 2.5 and the
    // far one starting at 9.5. The quarter turn below stretches it to x 1.9 to 5.9.
    EXPECT_FALSE(Physics::CheckBox({3.9f, 0, 0}, {0.3f, 0.3f, 2.0f}));
    EXPECT_TRUE(Physics::CheckBox({3.9f, 0, 0}, {0.3f, 0.3f, 2.0f}, Quaternion::Euler(0, 90, 0)))
        << "turned a quarter, the long side reaches the box at x 2.5";
}

// A trigger stands in front of a solid wall, so the name of the nearest hit tells whether the
// trigger was counted.
TEST_F(PhysicsTest, TriggersAreHitUnlessTheQueryOrTheGlobalSettingSaysNot) {
    BoxCollider* zone = Box("zone", {0, 0, 5});
    zone->setIsTrigger(true);
    Box("wall", {0, 0, 10});
    struct Row {
        QueryTriggerInteraction q;
        bool global;
        const char* expected;
        const char* why;
    };
    // The global setting matters only for UseGlobal. Ignore and Collide are each paired with the
    // opposite global value, to show that the query's own choice wins.
    const Row rows[] = {
        {QueryTriggerInteraction::UseGlobal, true, "zone", "default hits triggers"},
        {QueryTriggerInteraction::Ignore, true, "wall", "ignored by the query"},
        {QueryTriggerInteraction::UseGlobal, false, "wall", "ignored by the global setting"},
        {QueryTriggerInteraction::Collide, false, "zone", "the query overrides the setting"},
    };
    for (const Row& r : rows) {
        // The setting outlasts a query, so each row sets it again before casting.
        Physics::setQueriesHitTriggers(r.global);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), &hit, 50.0f,
                                     LayerMask::kDefaultRaycastLayers, r.q))
            << r.why;
        EXPECT_EQ(hit.collider->name(), r.expected) << r.why;
    }
}
