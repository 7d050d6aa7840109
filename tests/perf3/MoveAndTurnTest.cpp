// Moving and turning a transform in one call places it exactly as the two calls one after the
// other do, and what hangs below it and the casts follow.
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

struct Parent {
    const char* name;
    bool present;
    Vector3 position, euler, scale;
};

const Parent kParents[] = {
    {"no parent", false, {}, {}, {1, 1, 1}},
    {"a moved parent", true, {3, 1, -2}, {}, {1, 1, 1}},
    {"a turned and scaled parent", true, {-4, 0.5f, 6}, {10, 75, -20}, {2, 0.5f, 1.5f}},
};

Transform* Under(const Parent& p, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    if (p.present) {
        GameObject* parent = GameObject::Create(name + " parent");
        parent->transform()->setPosition(p.position);
        parent->transform()->setEulerAngles(p.euler);
        parent->transform()->setLocalScale(p.scale);
        go->transform()->SetParent(parent->transform(), false);
    }
    return go->transform();
}

class MoveAndTurnTest : public PhysicsTest {};

}  // namespace

TEST_F(MoveAndTurnTest, OneCallPlacesExactlyAsMovingThenTurning) {
    const Vector3 to(7.25f, 0.5f, -3.75f);
    const Quaternion turn = Quaternion::Euler(Vector3(5, 140, 0));
    for (const Parent& p : kParents) {
        SCOPED_TRACE(p.name);
        Transform* both = Under(p, "both");
        Transform* apart = Under(p, "apart");
        both->SetPositionAndRotation(to, turn);
        apart->setPosition(to);
        apart->setRotation(turn);
        // The same arithmetic, so the same bits: a battle replays the same either way.
        EXPECT_EQ(both->localPosition().x, apart->localPosition().x);
        EXPECT_EQ(both->localPosition().y, apart->localPosition().y);
        EXPECT_EQ(both->localPosition().z, apart->localPosition().z);
        EXPECT_EQ(both->localRotation().x, apart->localRotation().x);
        EXPECT_EQ(both->localRotation().y, apart->localRotation().y);
        EXPECT_EQ(both->localRotation().z, apart->localRotation().z);
        EXPECT_EQ(both->localRotation().w, apart->localRotation().w);
        EXPECT_LT(Vector3::Distance(both->position(), to), 1e-4f);
        EXPECT_GT(Quaternion::Dot(both->rotation(), turn), 1.f - 1e-6f);
    }
}

TEST_F(MoveAndTurnTest, WhatHangsBelowAndTheCastsFollowTheOneCall) {
    for (const Parent& p : kParents) {
        SCOPED_TRACE(p.name);
        Transform* mover = Under(p, "mover");
        mover->setPosition(Vector3(-20, 0, 0));
        // A box one unit ahead of the mover: where it ends up shows the turn as well as the move.
        BoxCollider* box = Box("ahead", Vector3::zero());
        box->transform()->SetParent(mover, false);
        box->transform()->setLocalPosition(Vector3(0, 0, 1));
        box->transform()->setLocalScale(Vector3(1, 1, 1));
        const Vector3 before = mover->TransformPoint(Vector3(0, 0, 1));
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(before + Vector3(0, 10, 0), Vector3::down(), &hit, 20.f))
            << "in place before";
        // Facing +x, so the box stands one unit east of the mover.
        mover->SetPositionAndRotation(Vector3(30, 0, 0), Quaternion::LookRotation(Vector3(1, 0, 0)));
        // A sync visits only what its watchers reported moved.
        Physics::SyncTransforms();
        const Vector3 expected = mover->TransformPoint(Vector3(0, 0, 1));
        EXPECT_LT(Vector3::Distance(box->transform()->position(), expected), 1e-4f);
        EXPECT_GT(expected.x, 30.f) << "the turn reached the child";
        ASSERT_TRUE(Physics::Raycast(expected + Vector3(0, 10, 0), Vector3::down(), &hit, 20.f))
            << "the cast finds the box where it now is";
        EXPECT_EQ(hit.collider, box);
        EXPECT_FALSE(Physics::Raycast(before + Vector3(0, 10, 0), Vector3::down(), &hit, 20.f))
            << "and not where it was";
        Object::DestroyImmediate(mover->gameObject());
    }
}

}  // namespace engine::test
