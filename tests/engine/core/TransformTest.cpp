// Hierarchy and placement: world/local conversion, re-parenting, sibling order, look-up by name.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// Puts a parent and a child transform in known poses and compares world and local values with
// results worked out by hand, then checks tree edits, look-ups by path and inherited activity.
// ExpectNear allows a distance of 1e-4, since rotations leave small rounding errors. The fixture
// creates the two as separate roots, and each test links them when it needs to. No frame is run
// here, so a change must show on the very next read.
void ExpectNear(const Vector3& a, const Vector3& b, const char* why) {
    EXPECT_LT(Vector3::Distance(a, b), 1e-4f) << why << ": " << a << " vs " << b;
}
class TransformTest : public ::testing::Test {
protected:
    // Declared first, because the initialisers below create objects that need a Runtime.
    Runtime rt;
    Transform* parent = GameObject::Create("parent")->transform();
    Transform* child = GameObject::Create("child")->transform();
};
}  // namespace

TEST_F(TransformTest, ChildFollowsParentPositionRotationAndScale) {
    parent->setPosition({10, 0, 0});
    parent->setRotation(Quaternion::Euler(0, 90, 0));
    parent->setLocalScale({2, 2, 2});
    child->SetParent(parent, false);
    child->setLocalPosition({0, 0, 1});
    // Local forward of a parent turned 90° about y points along +x; scale 2 doubles the offset.
    ExpectNear(child->position(), {12, 0, 0}, "world position");
    ExpectNear(child->forward(), {1, 0, 0}, "world forward");
    ExpectNear(child->lossyScale(), {2, 2, 2}, "lossy scale");
    // The child's world position has been read already, so a stale cached value would show here.
    // The offset (2, 0, 0) now starts from (0, 5, 0).
    parent->setPosition({0, 5, 0});
    ExpectNear(child->position(), {2, 5, 0}, "moving the parent moves the cached child");
    // The parent's turn and doubled scale both apply, so the inverse has to undo each of them.
    ExpectNear(child->InverseTransformPoint(child->TransformPoint({1, 2, 3})), {1, 2, 3}, "round trip");
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPlacement) {
    parent->setPosition({3, 0, 0});
    parent->setRotation(Quaternion::Euler(0, 180, 0));
    child->setPosition({1, 1, 1});
    // The world offset is (1, 1, 1) - (3, 0, 0) = (-2, 1, 1). Undoing the half turn about y
    // negates x and z, giving (2, 1, -1).
    child->SetParent(parent, true);
    ExpectNear(child->position(), {1, 1, 1}, "worldPositionStays keeps the world position");
    ExpectNear(child->localPosition(), {2, 1, -1}, "local position is relative to the turned parent");
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), {1, 1, 1}, "unparenting keeps it too");
    child->setLocalPosition({1, 0, 0});
    // Local (1, 0, 0) becomes (-1, 0, 0) through the half turn, and adding the parent's x of 3
    // gives (2, 0, 0).
    child->SetParent(parent, false);
    ExpectNear(child->position(), {2, 0, 0}, "without stays the local values are kept");
}

TEST_F(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
    child->SetParent(parent);
    // Would close a loop in which each is the other's ancestor. The call changes nothing, so the
    // existing link stays.
    parent->SetParent(child);
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(child->parent(), parent);
}

TEST_F(TransformTest, SiblingOrderAndFind) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->SetParent(parent);
    b->SetParent(parent);
    // Moves child below a, leaving parent with exactly two children: a at 0 and b at 1.
    child->SetParent(a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    a->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(0), b);
    EXPECT_EQ(parent->GetChild(1), a);
    // With two children the highest index is 1, so 5 puts b last and a moves back to 0.
    b->SetSiblingIndex(5);  // clamped to the end
    EXPECT_EQ(parent->GetChild(1), b);
    EXPECT_EQ(parent->Find("a/child"), child);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(parent->Find("a/child"), child) << "Find sees inactive children";
    EXPECT_EQ(parent->Find("a/none"), nullptr);
    EXPECT_EQ(GameObject::Find("parent/a/child"), nullptr) << "GameObject::Find only sees active objects";
}

TEST_F(TransformTest, EulerAnglesAreReportedInZeroTo360) {
    // Negative angles come back one full turn higher: -30 as 330 and -90 as 270.
    child->setEulerAngles({-30, -90, 0});
    const Vector3 e = child->eulerAngles();
    EXPECT_NEAR(e.x, 330, 1e-3);
    EXPECT_NEAR(e.y, 270, 1e-3);
    // The child sits at the origin, so the direction to the target is simply (0, 0, -1).
    child->LookAt(Vector3{0, 0, -5});
    ExpectNear(child->forward(), {0, 0, -1}, "LookAt turns forward to the target");
    // The pivot is the child's own position, so only the facing changes: a quarter turn about y
    // takes -z to -x.
    child->RotateAround(Vector3::zero(), Vector3::up(), 90);
    ExpectNear(child->forward(), {-1, 0, 0}, "RotateAround turns the facing too");
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    parent->gameObject()->SetActive(false);
    child->SetParent(parent);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The child's own flag is untouched; only the combined state follows the parent. That is why
    // unparenting makes it active again without a SetActive call.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    child->SetParent(nullptr);
    EXPECT_TRUE(child->gameObject()->activeInHierarchy());
}
