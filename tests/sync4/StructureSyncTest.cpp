// Changes other than moves (a collider reshaped, added to a body, switched off, made a trigger;
// a body removed or made dynamic) reach the casts through the moved list, after the world has
// already been synced once; and forces queued on a body that turns kinematic are dropped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {
namespace {

// The name of what a ray straight down at x (from y = 10) hits first, "" for nothing.
std::string HitAt(float x, QueryTriggerInteraction q = QueryTriggerInteraction::Collide) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 10, 0}, Vector3::down(), &hit, 20.0f, Physics::kDefaultRaycastLayers, q))
        return "";
    return hit.collider->name();
}

BoxCollider* BoxOn(GameObject* go, const Vector3& size = Vector3::one()) {
    auto* box = go->AddComponent<BoxCollider>();
    box->setSize(size);
    return box;
}

GameObject* Child(const char* name, GameObject* parent, const Vector3& local) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->setLocalPosition(local);
    return go;
}

// A kinematic unit at the origin: its hull on the root, two side boxes 4 to the left and right.
struct Unit {
    GameObject* root = GameObject::Create("hull");
    Rigidbody* body = root->AddComponent<Rigidbody>();
    BoxCollider* hull = BoxOn(root);
    GameObject* left = Child("left", root, {-4, 0, 0});
    GameObject* right = Child("right", root, {4, 0, 0});
    Unit() {
        body->setIsKinematic(true);
        BoxOn(left);
        BoxOn(right);
    }
};

struct Change {
    const char* what;
    std::function<void(Unit&)> apply;
    // Expected first hit at x = -4, 0, 4 and 6 after the change, then after the unit moved 20
    // along z and back (so the changed parts must follow the unit from then on).
    const char* at[4];
};

TEST(StructureSyncTest, ChangesOtherThanMovesReachTheCasts) {
    const Change changes[] = {
        {"nothing", [](Unit&) {}, {"left", "hull", "right", ""}},
        {"hull grown to 13 wide and 3 high",
         [](Unit& u) {
             u.hull->setSize({13, 3, 1});
         },
         {"hull", "hull", "hull", "hull"}},
        {"a box added to the unit",
         [](Unit& u) {
             BoxOn(Child("gun", u.root, {6, 0, 0}));
         },
         {"left", "hull", "right", "gun"}},
        {"the right box switched off",
         [](Unit& u) { u.right->GetComponent<BoxCollider>()->setEnabled(false); },
         {"left", "hull", "", ""}},
        {"the left box destroyed",
         [](Unit& u) { Object::DestroyImmediate(u.left); },
         {"", "hull", "right", ""}},
        {"the body switched off (its boxes stay, each on its own)",
         [](Unit& u) { u.body->setEnabled(false); },
         {"left", "hull", "right", ""}},
        {"the body made dynamic (with no gravity it stays)",
         [](Unit& u) {
             u.body->setUseGravity(false);
             u.body->setIsKinematic(false);
         },
         {"left", "hull", "right", ""}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        Unit u;
        rt.RunFrames(1, 0.02f);  // the first sync has seen everything
        ASSERT_EQ(HitAt(0), "hull");
        c.apply(u);
        const float xs[4] = {-4, 0, 4, 6};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(HitAt(xs[i]), c.at[i]) << "at x = " << xs[i];
        rt.RunFrames(1, 0.02f);
        u.root->transform()->setPosition({0, 0, 20});
        rt.RunFrames(1, 0.02f);
        EXPECT_EQ(HitAt(0), "") << "the unit left";
        u.root->transform()->setPosition({0, 0, 0});
        rt.RunFrames(1, 0.02f);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(HitAt(xs[i]), c.at[i]) << "back, at x = " << xs[i];
    }
}

TEST(StructureSyncTest, ABoxMadeATriggerIsSkippedByCastsThatIgnoreTriggers) {
    Runtime rt;
    Unit u;
    rt.RunFrames(1, 0.02f);
    u.right->GetComponent<BoxCollider>()->setIsTrigger(true);
    EXPECT_EQ(HitAt(4, QueryTriggerInteraction::Ignore), "");
    EXPECT_EQ(HitAt(4, QueryTriggerInteraction::Collide), "right");
    u.right->GetComponent<BoxCollider>()->setIsTrigger(false);
    EXPECT_EQ(HitAt(4, QueryTriggerInteraction::Ignore), "right");
}

TEST(StructureSyncTest, ForcesQueuedBeforeABodyTurnsKinematicAreDropped) {
    for (const bool turnBack : {false, true}) {
        SCOPED_TRACE(turnBack ? "made dynamic again" : "left kinematic");
        Runtime rt;
        GameObject* crate = GameObject::Create("crate");
        BoxOn(crate);
        auto* rb = crate->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rt.RunFrames(1, 0.02f);
        rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
        rb->setIsKinematic(true);
        rt.RunFrames(1, 0.02f);
        if (turnBack) rb->setIsKinematic(false);
        rt.RunFrames(5, 0.02f);
        EXPECT_LT(rb->velocity().magnitude(), 1e-4f);
        EXPECT_LT(crate->transform()->position().magnitude(), 1e-4f);
        // A push given while dynamic still works.
        if (turnBack) {
            rb->AddForce({5, 0, 0}, ForceMode::VelocityChange);
            rt.RunFrames(1, 0.02f);
            EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
        }
    }
}

}  // namespace
}  // namespace engine::test
