// A sync visits only transforms that moved since the last one; these cases move colliders in
// each way the world can learn of it and check that casts see the new place, not the old.
#include "engine/core/Object.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// Moves colliders through their transforms, syncs, and casts rays straight down to learn where the
// physics world has them. The table case drives several scene shapes through the same moves, each
// builder returning the transform to push; the other two cases destroy or disable a collider
// around a pending move. HitsAt is the shared probe, and as it looks along z = 0 only, the scenes
// differ in x alone. A move has to be followed by a sync or a step before the probe is asked.
struct MoveCase {
    const char* name;
    // Builds the scene under the ray at x = 0 and returns the transform to move.
    Transform* (*build)(PhysicsTest& t);
};

class MovedSyncTest : public PhysicsTest {
public:
    // A public way to Box for the table's builders, which are plain functions holding only a
    // reference to the fixture.
    BoxCollider* MakeBox(const std::string& name, const Vector3& p) { return Box(name, p); }
};

// The ray runs from y = 10 down to y = -10. On a miss, name keeps its old value.
bool HitsAt(float x, std::string* name = nullptr) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 10, 0}, Vector3::down(), &hit, 20.0f)) return false;
    if (name) *name = hit.collider->name();
    return true;
}

}  // namespace

TEST_F(MovedSyncTest, EveryKindOfMoveReachesTheCasts) {
    const MoveCase cases[] = {
        {"standalone collider",
         [](PhysicsTest& t) {
             // The builders capture nothing, so that they convert to function pointers. The cast
             // down holds because the loop passes *this, a MovedSyncTest.
             return static_cast<MovedSyncTest&>(t).MakeBox("box", {0, 0, 0})->transform();
         }},
        {"kinematic body",
         [](PhysicsTest& t) {
             BoxCollider* box = static_cast<MovedSyncTest&>(t).MakeBox("box", {0, 0, 0});
             box->gameObject()->AddComponent<Rigidbody>()->setIsKinematic(true);
             return box->transform();
         }},
        {"child collider of a moved kinematic body",
         [](PhysicsTest& t) {
             GameObject* root = GameObject::Create("root");
             root->AddComponent<Rigidbody>()->setIsKinematic(true);
             BoxCollider* box = static_cast<MovedSyncTest&>(t).MakeBox("box", {0, 0, 0});
             box->transform()->SetParent(root->transform());
             // The root is moved, not the box, so the move has to reach a collider on another
             // object.
             return root->transform();
         }},
        {"child collider of a moved plain parent",
         [](PhysicsTest& t) {
             // As above but with no Rigidbody on the parent, so no body can pass the move on.
             GameObject* root = GameObject::Create("root");
             BoxCollider* box = static_cast<MovedSyncTest&>(t).MakeBox("box", {0, 0, 0});
             box->transform()->SetParent(root->transform());
             return root->transform();
         }},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* moving = c.build(*this);
        std::string name;
        ASSERT_TRUE(HitsAt(0, &name));
        EXPECT_EQ(name, "box");
        // The third move returns to a place already left once, so a leftover from the first visit
        // or a move reported only once would show.
        for (float x : {5.0f, -7.0f, 5.0f}) {
            moving->setPosition({x, 0, 0});
            Physics::SyncTransforms();
            EXPECT_TRUE(HitsAt(x)) << "at " << x;
            // Looks at the other of the two places: at -7 that is 5, which the collider has just
            // left.
            EXPECT_FALSE(HitsAt(x == 5.0f ? -7.0f : 5.0f)) << "old place of " << x;
            EXPECT_FALSE(HitsAt(0));
        }
        // Stepping with nothing moved keeps it where it is.
        Step(2);
        EXPECT_TRUE(HitsAt(5.0f));
        // Destroys from the root, as the moved transform may have the box below it. The next case
        // puts its own box at x = 0 and must find the world empty.
        Object::DestroyImmediate(moving->root()->gameObject());
        EXPECT_FALSE(HitsAt(5.0f));
    }
}

TEST_F(MovedSyncTest, AnObjectDestroyedAfterMovingLeavesTheOthersSynced) {
    BoxCollider* doomed = Box("doomed", {0, 0, 0});
    BoxCollider* kept = Box("kept", {20, 0, 0});
    ASSERT_TRUE(HitsAt(0));
    doomed->transform()->setPosition({3, 0, 0});
    kept->transform()->setPosition({-3, 0, 0});
    // Destroyed between its move and the sync, so the sync has to pass over it and still reach the
    // other one.
    Object::DestroyImmediate(doomed->gameObject());
    Physics::SyncTransforms();
    EXPECT_FALSE(HitsAt(3));
    std::string name;
    ASSERT_TRUE(HitsAt(-3, &name));
    EXPECT_EQ(name, "kept");
    // The survivor must also be gone from where it was built, not merely be found at its new place
    // as well.
    EXPECT_FALSE(HitsAt(20));
}

TEST_F(MovedSyncTest, AColliderTurnedOffAndOnAgainIsFoundWhereItWasMoved) {
    BoxCollider* box = Box("box", {0, 0, 0});
    ASSERT_TRUE(HitsAt(0));
    box->setEnabled(false);
    // Moved while disabled: the sync after it must not bring the collider back into the casts.
    box->transform()->setPosition({4, 0, 0});
    Physics::SyncTransforms();
    EXPECT_FALSE(HitsAt(4));
    box->setEnabled(true);
    // Moved once more after being enabled and before any sync, so the cast must find the latest
    // place, 6, rather than 4.
    box->transform()->setPosition({6, 0, 0});
    Physics::SyncTransforms();
    EXPECT_TRUE(HitsAt(6));
    EXPECT_FALSE(HitsAt(0));
}

}  // namespace engine::test
