/*
 * Checks the render system's renderer list and overlay drawers, the fog settings and the mesh
 * renderer through their state alone, with no window opened. Each test constructs a Runtime before
 * it creates objects or touches RenderSettings. Frames are run only where a result depends on one,
 * such as destruction or overlay drawing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

MeshRenderer* MakeBox(const char* name, std::shared_ptr<Material> m = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>()->setSharedMesh(MeshFactory::Box());
    auto* r = go->AddComponent<MeshRenderer>();
    r->setSharedMaterial(std::move(m));
    return r;
}

TEST(RenderSystem, DrawsOnlyActiveEnabledRenderers) {
    Runtime rt;
    auto& rs = rt.GetSystem<RenderSystem>();
    MeshRenderer* a = MakeBox("a");
    MeshRenderer* b = MakeBox("b");
    GameObject* parent = GameObject::Create("parent");
    // Parenting lets b be switched off through its parent, while a is switched off through its own
    // component.
    b->transform()->SetParent(parent->transform());
    EXPECT_EQ(rs.renderers().size(), 2u);
    a->setEnabled(false);
    parent->SetActive(false);
    EXPECT_TRUE(rs.renderers().empty());
    parent->SetActive(true);
    // Reactivating the parent brings back b alone, because a is still disabled in its own right.
    EXPECT_EQ(rs.renderers(), std::vector<MeshRenderer*>{b});
    Object::Destroy(b->gameObject());
    rt.RunFrames(1);
    EXPECT_TRUE(rs.renderers().empty());
}

TEST(RenderSystem, WithoutADeviceItStillRunsTheOverlayDrawersInOrder) {
    Runtime rt;
    auto& rs = rt.GetSystem<RenderSystem>();
    std::vector<int> calls;
    // Declared before the drawers because one of them captures it by reference; it is assigned
    // below, before the frame that reads it.
    OverlayDrawerHandle late;
    // Registered first with order 5, yet expected to run after the drawer of order 0, so the order
    // number decides and not registration.
    rs.AddOverlayDrawer(
        [&](SpriteBatch& b) {
            calls.push_back(2);
            b.DrawRect(Rect(0, 0, 1, 1), Color::white());
        },
        5);
    rs.AddOverlayDrawer(
        [&](SpriteBatch&) {
            calls.push_back(1);
            // Removing a later drawer and adding one from inside a drawer are both safe.
            rs.RemoveOverlayDrawer(late);
            rs.AddOverlayDrawer([&](SpriteBatch&) { calls.push_back(9); }, 10);
        },
        0);
    late = rs.AddOverlayDrawer([&](SpriteBatch&) { calls.push_back(3); }, 7);
    rt.RunFrames(1);
    // 3 is missing because its drawer was removed before its turn, and 9 because a drawer added
    // during a pass must not run in that same pass.
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(rs.hasDevice());
    EXPECT_TRUE(rs.CaptureFrame().empty());
    EXPECT_EQ(rs.stats().drawCalls, 0);
    // The one quad is the DrawRect of the order 5 drawer, still readable after the frame.
    EXPECT_EQ(rs.overlay().size(), 1u);
    EXPECT_EQ(rs.overlay().screenSize(), rs.screenSize());
}

TEST(RenderSettings, BelongToTheRuntimeAndFogFollowsItsMode) {
    {
        // This runtime must be gone before the next one starts, so that the checks below prove the
        // changed settings went with it.
        Runtime rt;
        RenderSettings::setFog(true);
        RenderSettings::setAmbientLight(Color::red());
    }
    Runtime rt;
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_NE(RenderSettings::ambientLight(), Color::red());
    EXPECT_EQ(RenderSettings::FogFactor(100), 0.0f);  // fog off
    RenderSettings::setFog(true);
    // Density 0.1 at distance 10 gives exactly 1, where both exponential modes agree at about
    // 0.632. Distance 5 tells them apart: 0.5 squared is 0.25.
    RenderSettings::setFogDensity(0.1f);
    struct Case {
        FogMode mode;
        float distance;
        float expected;
    } cases[] = {
        {FogMode::Exponential, 10, 1 - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 10, 1 - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 5, 1 - std::exp(-0.25f)},
        {FogMode::Linear, 150, 0.5f},
        {FogMode::Linear, 400, 1.0f},
    };
    // Only the linear cases use the range: 150 of 300 is half fog, and 400 lies past the end and
    // clamps to 1.
    RenderSettings::setFogStartDistance(0);
    RenderSettings::setFogEndDistance(300);
    for (const auto& c : cases) {
        RenderSettings::setFogMode(c.mode);
        EXPECT_NEAR(RenderSettings::FogFactor(c.distance), c.expected, 1e-5f);
    }
}

TEST(MeshRenderer, OwnMaterialIsACopyAndSwappingTheSharedOneTakesEffect) {
    Runtime rt;
    auto shared = Material::Create(Color::red());
    MeshRenderer* a = MakeBox("a", shared);
    MeshRenderer* b = MakeBox("b", shared);
    // The first call to material() gives the renderer its own copy, which also replaces what
    // sharedMaterial() returns.
    a->material()->setColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_NE(a->sharedMaterial(), shared);
    EXPECT_EQ(a->material(), a->sharedMaterial().get());  // the copy is made once
    auto green = Material::Create(Color::green());
    b->setSharedMaterial(green);
    EXPECT_EQ(b->sharedMaterial(), green);
    // The copy now has to come from green, the latest shared material, and green itself must keep
    // its colour.
    b->material()->setColor(Color::white());
    EXPECT_EQ(green->color(), Color::green());
}

TEST(MeshRenderer, WorldBoundsFollowTheTransformAndTheMesh) {
    Runtime rt;
    MeshRenderer* r = MakeBox("a");
    r->transform()->setPosition({10, 0, 0});
    r->transform()->setLocalScale({2, 1, 1});
    // A quarter turn about y swaps the x and z extents, so the unit box scaled to 2 x 1 x 1
    // measures 1 x 1 x 2 in the world.
    r->transform()->setEulerAngles({0, 90, 0});
    const Bounds b = r->bounds();
    EXPECT_TRUE(Vector3::Approximately(b.center(), {10, 0, 0}, 1e-4f));
    EXPECT_TRUE(Vector3::Approximately(b.size(), {1, 1, 2}, 1e-4f));
    // Swapping the mesh must refresh the bounds without touching the transform: 4 x 4 x 4 scales
    // to 8 x 4 x 4 and turns to 4 x 4 x 8.
    r->GetComponent<MeshFilter>()->setSharedMesh(MeshFactory::Box({4, 4, 4}));
    EXPECT_TRUE(Vector3::Approximately(r->bounds().size(), {4, 4, 8}, 1e-4f));
}

}  // namespace
}  // namespace engine
