// The landscape of a drawn battle is merged when it is first shown: its still props draw as a few
// merged meshes, and its breakable props as one that loses a prop whenever one bursts.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/DestroyableObject.h"
#include "game/battle/Location.h"
#include "game/scenes/StaticScenery.h"
#include "tests/looks/LooksFixture.h"

namespace toyfront::looks {
namespace {

using SceneryBatchTest = LooksFixture;

const engine::Mesh* BreakablesMesh(engine::GameObject* location) {
    engine::Transform* t = location->transform()->Find("Breakables");
    if (!t) return nullptr;
    auto* filter = t->gameObject()->GetComponent<engine::MeshFilter>();
    return filter ? filter->mesh() : nullptr;
}

TEST_F(SceneryBatchTest, TheShownLandscapeIsMergedAndABurstPropLeavesTheMergedMesh) {
    LocationController* lc = gc->locationController;
    Location* shown = lc->locations[static_cast<std::size_t>(lc->selectedLocationId)];
    auto* scenery = shown->GetComponent<StaticScenery>();
    ASSERT_NE(scenery, nullptr);
    EXPECT_GT(scenery->merged, 50) << "the props of the landscape";
    EXPECT_GE(scenery->batches, 1);
    EXPECT_LT(scenery->batches, 6) << "a few meshes, one per material";
    // The hidden landscapes were never merged.
    for (Location* l : lc->locations) {
        auto* other = l->GetComponent<StaticScenery>();
        if (l != shown && other) {
            EXPECT_EQ(0, other->merged) << l->name();
        }
    }

    const int before = scenery->breakablesShown();
    ASSERT_GE(before, 2) << "the landscape has breakable props";
    const engine::Mesh* mesh = BreakablesMesh(shown->gameObject());
    ASSERT_NE(mesh, nullptr);
    const std::size_t triangles = mesh->triangleCount();
    DestroyableObject* prop = shown->GetComponentsInChildren<DestroyableObject>(false).front();
    // The prop and its pieces (a snowman's head, a block's letters).
    std::size_t own = 0;
    int pieces = 0;
    for (engine::MeshRenderer* r : prop->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        EXPECT_FALSE(r->enabled()) << "drawn by the merged mesh";
        own += r->GetComponent<engine::MeshFilter>()->mesh()->triangleCount();
        ++pieces;
    }
    ASSERT_GE(pieces, 1);
    engine::Object::Destroy(prop->gameObject());
    runtime->RunFrames(2);
    EXPECT_EQ(before - pieces, scenery->breakablesShown());
    const engine::Mesh* after = BreakablesMesh(shown->gameObject());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(triangles - own, after->triangleCount()) << "the burst prop no longer shows";
}

}  // namespace
}  // namespace toyfront::looks
