// A navigation mesh built from the tiles of an earlier build is the same mesh, byte for byte,
// before and after a wreck carves it: every tile in the same slot, with the same links.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/nav/NavigationWorld_impl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"

namespace engine {
namespace {

// One slot of the mesh: which tile index it is, its salt and every byte of its data (links
// included, since a neighbour added later writes links into the tiles already there).
struct Slot {
    int index = 0;
    unsigned salt = 0;
    std::vector<unsigned char> bytes;
    bool operator==(const Slot&) const = default;
};

std::vector<Slot> Slots() {
    std::vector<Slot> out;
    const dtNavMesh& mesh = *NavigationWorld::Current().impl().data->mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (!t->header) continue;
        out.push_back(Slot{i, t->salt, std::vector<unsigned char>(t->data, t->data + t->dataSize)});
    }
    return out;
}

void Block(const Vector3& centre, const Vector3& size, const char* layer) {
    GameObject* go = GameObject::Create(layer);
    go->setLayer(LayerMask::NameToLayer(layer));
    go->transform()->setPosition(centre);
    go->AddComponent<BoxCollider>()->setSize(size);
}

struct Built {
    bool reused = false;
    std::vector<Slot> afterBuild, afterCarve, afterLift;
};

// A 30 x 30 field of 16 tiles with a rock; a wreck is dropped across a tile border, then taken
// away again.
Built BuildAndCarve() {
    Runtime rt;
    Block({0, -0.5f, 0}, {30, 1, 30}, "Terrain");
    Block({-6, 1, 5}, {3, 2, 3}, "Obstacle");
    NavMeshBuildSettings s;
    s.cellSize = 0.25f;
    s.tileSize = 32;
    const int before = NavMeshBuilder::reusedBuilds();
    Built b;
    EXPECT_TRUE(NavMeshBuilder::Build(s));
    b.reused = NavMeshBuilder::reusedBuilds() > before;
    b.afterBuild = Slots();
    GameObject* wreck = GameObject::Create("wreck");
    wreck->transform()->setPosition({1, 0.5f, 1});  // tiles meet at x = 1 and z = 1
    auto* o = wreck->AddComponent<NavMeshObstacle>();
    o->setSize({3, 1, 3});
    rt.RunFrames(2);
    EXPECT_TRUE(o->isCarved());
    b.afterCarve = Slots();
    o->setEnabled(false);
    rt.RunFrames(2);
    b.afterLift = Slots();
    return b;
}

TEST(MeshTileReuseTest, AReusedBuildHoldsTheFreshBuildsTilesInTheSameSlotsThroughACarve) {
    Log::setLevel(LogLevel::Warning);
    NavMeshBuilder::ForgetEarlierBuilds();
    const Built fresh = BuildAndCarve();
    ASSERT_FALSE(fresh.reused);
    ASSERT_GT(fresh.afterBuild.size(), 4u) << "a mesh of several tiles, so neighbours link";
    EXPECT_NE(fresh.afterCarve, fresh.afterBuild) << "the wreck changed the tiles it stands on";

    // Twice: the second reuse must not see what the first one's carve did to its copies.
    for (int round = 1; round <= 2; ++round) {
        const Built reused = BuildAndCarve();
        EXPECT_TRUE(reused.reused) << "round " << round;
        EXPECT_TRUE(reused.afterBuild == fresh.afterBuild) << "round " << round << ": as built";
        EXPECT_TRUE(reused.afterCarve == fresh.afterCarve) << "round " << round << ": carved";
        EXPECT_TRUE(reused.afterLift == fresh.afterLift) << "round " << round << ": the carve lifted";
    }
}

}  // namespace
}  // namespace engine
