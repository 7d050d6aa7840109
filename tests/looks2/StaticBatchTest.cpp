// Merging still scenery: the merged mesh draws the same surfaces in the same places and colours,
// the originals stop drawing but keep their colliders, and what must stay separate stays so.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatch.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshRenderer;
using engine::Vector3;

// The tests build small landscapes of unit boxes under one root, run StaticBatch::Combine on it,
// and look at both sides of the result: the batch objects added below the root, and the renderers
// of the original props. All props share one box mesh, so vertex counts, triangle counts and
// bounds can be worked out by hand. A runtime must exist before any object is created, so SetUp
// makes a new one for each test.
class StaticBatchTest : public ::testing::Test {
protected:
    void SetUp() override { runtime = std::make_unique<engine::Runtime>(); }
    void TearDown() override { runtime.reset(); }

    MeshRenderer* Prop(GameObject* parent, const char* name, const Vector3& at,
                       std::shared_ptr<engine::Material> material, const Color& tint) {
        GameObject* go = GameObject::Create(name);
        // Passing false keeps the local placement, so the position set next is relative to the
        // root even when the root itself has been moved.
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->setLocalPosition(at);
        go->AddComponent<engine::MeshFilter>()->setSharedMesh(box);
        go->AddComponent<engine::BoxCollider>();
        auto* r = go->AddComponent<MeshRenderer>();
        r->setSharedMaterial(std::move(material));
        r->setTint(tint);
        return r;
    }
    static std::vector<GameObject*> Batches(GameObject* root) {
        std::vector<GameObject*> out;
        for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(false))
            if (r->gameObject()->name().rfind("StaticBatch", 0) == 0) out.push_back(r->gameObject());
        return out;
    }

    std::unique_ptr<engine::Runtime> runtime;
    std::shared_ptr<engine::Mesh> box = engine::MeshFactory::Box();
};

TEST_F(StaticBatchTest, PropsOfOneMaterialBecomeOneMeshInTheirPlacesAndColours) {
    auto stone = engine::Material::Create(Color::white());
    stone->setName("Stone");
    auto glass = engine::Material::Create(Color::white());
    glass->setName("Glass");
    GameObject* root = GameObject::Create("Landscape");
    root->transform()->setPosition(Vector3(100.f, 0.f, 0.f));  // the root's own placement is undone
    // Three props share stone but differ in tint, which must not split them into separate batches;
    // the colour checks below rely on their order A, B, C.
    MeshRenderer* a = Prop(root, "A", Vector3(0.f, 0.f, 0.f), stone, Color::red());
    MeshRenderer* b = Prop(root, "B", Vector3(10.f, 0.f, 0.f), stone, Color::blue());
    MeshRenderer* c = Prop(root, "C", Vector3(0.f, 0.f, 10.f), stone, Color::white());
    MeshRenderer* lone = Prop(root, "Window", Vector3(5.f, 0.f, 5.f), glass, Color::white());
    // C grows to twice the size after it is placed, so the merge has to apply each prop's scale as
    // well as its position.
    c->transform()->setLocalScale(Vector3(2.f, 2.f, 2.f));

    const engine::StaticBatch::Result r = engine::StaticBatch::Combine(root);
    EXPECT_EQ(3, r.merged);
    EXPECT_EQ(1, r.batches) << "a material with a single prop is left alone";
    const auto batches = Batches(root);
    ASSERT_EQ(1u, batches.size());
    auto* merged = batches[0]->GetComponent<MeshRenderer>();
    // Compares pointers: the batch must use the very same material object, not a copy of it.
    EXPECT_EQ(stone, merged->sharedMaterial());
    const engine::Mesh* mesh = batches[0]->GetComponent<engine::MeshFilter>()->mesh();
    ASSERT_NE(mesh, nullptr);
    // Exactly three boxes' worth: no vertices are welded together and no faces dropped.
    EXPECT_EQ(3 * box->vertexCount(), mesh->vertexCount());
    EXPECT_EQ(3 * box->triangleCount(), mesh->triangleCount());
    // The merged surfaces cover what the three props covered, in world space.
    const engine::Bounds world = merged->bounds();
    // The root adds 100 to x. C is centred there with a half size of 1, so it reaches down to 99;
    // B is centred at 110 with a half size of 0.5 and reaches 110.5.
    EXPECT_NEAR(99.f, world.min().x, 1e-3f) << "prop C, twice the size";
    EXPECT_NEAR(110.5f, world.max().x, 1e-3f) << "prop B, ten units along";
    EXPECT_NEAR(11.f, world.max().z, 1e-3f) << "prop C";
    EXPECT_NEAR(1.f, world.max().y, 1e-3f);
    // Each prop's tint is baked into its own vertices.
    const auto& colours = mesh->colors();
    // The props' vertices lie one after another, n for each, so indices 0, n and 2n are the first
    // vertices of A, B and C.
    const std::size_t n = box->vertexCount();
    EXPECT_EQ(engine::Color32(255, 0, 0, 255), colours[0]);
    EXPECT_EQ(engine::Color32(0, 0, 255, 255), colours[n]);
    EXPECT_EQ(engine::Color32(255, 255, 255, 255), colours[2 * n]);

    // Only the renderer is switched off; the object and its collider must survive, or things would
    // pass through scenery that is still visible.
    for (MeshRenderer* p : {a, b, c}) {
        EXPECT_FALSE(p->enabled()) << p->name() << " no longer draws";
        EXPECT_NE(nullptr, p->GetComponent<engine::BoxCollider>()) << "but keeps its collider";
    }
    EXPECT_TRUE(lone->enabled());
}

// Every prop uses the same material, so each one left out is left out for its own reason. They
// stand 4 units apart along x, which lets the bounds of the batch show at the end which props went
// into it.
TEST_F(StaticBatchTest, WhatMustStaySeparateIsLeftAlone) {
    auto stone = engine::Material::Create(Color::white());
    GameObject* root = GameObject::Create("Landscape");
    MeshRenderer* still1 = Prop(root, "Rock", Vector3(0.f, 0.f, 0.f), stone, Color::white());
    MeshRenderer* still2 = Prop(root, "Rock", Vector3(4.f, 0.f, 0.f), stone, Color::white());
    MeshRenderer* breaks = Prop(root, "Vase", Vector3(8.f, 0.f, 0.f), stone, Color::white());
    MeshRenderer* hidden = Prop(root, "Marker", Vector3(12.f, 0.f, 0.f), stone, Color::white());
    // This one has an inactive object with an enabled renderer; the next has an active object with
    // its renderer off. Both must stay out, but only the first can later be shown by activating
    // it.
    hidden->gameObject()->SetActive(false);
    MeshRenderer* off = Prop(root, "Off", Vector3(16.f, 0.f, 0.f), stone, Color::white());
    off->setEnabled(false);
    MeshRenderer* far = Prop(root, "Detailed", Vector3(20.f, 0.f, 0.f), stone, Color::white());
    // Adds a second mesh for use from a distance of 30, which one merged mesh could not switch for
    // a single prop.
    far->GetComponent<engine::MeshFilter>()->setLod(engine::MeshFactory::Box(), 30.f);
    MeshRenderer* shadowless = Prop(root, "Flat", Vector3(24.f, 0.f, 0.f), stone, Color::white());
    shadowless->setCastShadows(false);

    const auto r =
        engine::StaticBatch::Combine(root, [](const GameObject& go) { return go.name() == "Vase"; });
    EXPECT_EQ(2, r.merged) << "only the two rocks";
    EXPECT_FALSE(still1->enabled());
    EXPECT_FALSE(still2->enabled());
    EXPECT_TRUE(breaks->enabled()) << "asked to keep";
    EXPECT_FALSE(off->enabled()) << "was off, stays off, not drawn by a batch";
    EXPECT_TRUE(far->enabled()) << "its far version would be lost";
    EXPECT_TRUE(shadowless->enabled()) << "other shadow settings, another group of one";
    // Activating the object shows that the merge left its renderer enabled; had it been switched
    // off, the prop would appear nowhere, since no batch contains it.
    hidden->gameObject()->SetActive(true);
    EXPECT_TRUE(hidden->enabled()) << "shown later, it draws on its own";
    const auto batches = Batches(root);
    ASSERT_EQ(1u, batches.size());
    // The second rock is centred at 4 with a half size of 0.5, hence 4.5. Had the vase at 8 been
    // merged too, this would be 8.5.
    EXPECT_NEAR(4.5f, batches[0]->GetComponent<MeshRenderer>()->bounds().max().x, 1e-3f);
}

TEST_F(StaticBatchTest, NothingToMergeChangesNothing) {
    // A null root is accepted and gives an empty result.
    EXPECT_EQ(0, engine::StaticBatch::Combine(nullptr).batches);
    GameObject* root = GameObject::Create("Empty");
    EXPECT_EQ(0, engine::StaticBatch::Combine(root).merged);
    // The two rocks added below would merge under an active root, so the zero comes from the root
    // being inactive.
    root->SetActive(false);
    auto stone = engine::Material::Create(Color::white());
    Prop(root, "Rock", Vector3(), stone, Color::white());
    Prop(root, "Rock", Vector3(), stone, Color::white());
    EXPECT_EQ(0, engine::StaticBatch::Combine(root).merged) << "a hidden landscape is merged when shown";
    EXPECT_TRUE(Batches(root).empty());
}

}  // namespace
