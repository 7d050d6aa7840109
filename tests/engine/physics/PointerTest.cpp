// OnMouseDown / OnMouseUp from an injected pointer ray.
#include "PhysicsFixture.h"
#include "engine/physics/PointerRaycaster.h"

using namespace engine;
using engine::test::HookProbe;
using engine::test::PhysicsTest;

TEST_F(PhysicsTest, PointerGoesDownOnTheFirstColliderAndUpOnTheSameOne) {
    auto* nearProbe = Box("near", {0, 0, 5})->gameObject()->AddComponent<HookProbe>();
    auto* farProbe = Box("far", {0, 0, 10})->gameObject()->AddComponent<HookProbe>();
    auto* hidden =
        Box("hidden", {3, 0, 3}, Vector3::one(), "Ignore Raycast")->gameObject()->AddComponent<HookProbe>();
    Collider* down = PointerRaycaster::PointerDown(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->name(), "near");
    EXPECT_EQ(nearProbe->mouseDown, 1);
    EXPECT_EQ(farProbe->mouseDown, 0);
    // Released with the pointer elsewhere: still the object it went down on.
    PointerRaycaster::PointerUp();
    EXPECT_EQ(nearProbe->mouseUp, 1);
    EXPECT_EQ(farProbe->mouseUp, 0);
    // Missing everything (or only Ignore Raycast) sends nothing, on down or up.
    EXPECT_EQ(PointerRaycaster::PointerDown(Ray({3, 0, 0}, {0, 0, 1})), nullptr);
    PointerRaycaster::PointerUp();
    EXPECT_EQ(hidden->mouseDown, 0);
    EXPECT_EQ(hidden->mouseUp, 0);
    EXPECT_EQ(nearProbe->mouseUp, 1) << "a release after a miss is not sent to the last object";
}

TEST_F(PhysicsTest, PointerUpAfterThePressedObjectIsGoneSendsNothing) {
    BoxCollider* box = Box("box", {0, 0, 5});
    auto* probe = box->gameObject()->AddComponent<HookProbe>();
    ASSERT_NE(PointerRaycaster::PointerDown(Ray({0, 0, 0}, {0, 0, 1})), nullptr);
    probe->setEnabled(false);
    PointerRaycaster::PointerUp();
    EXPECT_EQ(probe->mouseUp, 0) << "disabled behaviours get no hooks";
    probe->setEnabled(true);
    ASSERT_NE(PointerRaycaster::PointerDown(Ray({0, 0, 0}, {0, 0, 1})), nullptr);
    Object::DestroyImmediate(box->gameObject());
    PointerRaycaster::PointerUp();  // must not touch the destroyed object (the sanitizer watches)
    // The next press starts clean on whatever is hit now.
    auto* next = Box("next", {0, 0, 7})->gameObject()->AddComponent<HookProbe>();
    ASSERT_NE(PointerRaycaster::PointerDown(Ray({0, 0, 0}, {0, 0, 1})), nullptr);
    PointerRaycaster::PointerUp();
    EXPECT_EQ(next->mouseDown, 1);
    EXPECT_EQ(next->mouseUp, 1);
}
