// A navigation mesh build reuses the voxelised tiles of an earlier build only when its ground is
// exactly the same, and then gives the same mesh.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"

namespace engine {
namespace {

// Builds navigation meshes for small box scenes and tells from the rise of a process-wide counter
// whether an earlier build was reused. Block and the scene functions fill whichever Runtime is
// current; Build gives each scene a Runtime of its own and keeps the reuse flag, the walkability
// of the centre and a path. Earlier builds outlive those runtimes, so the test forgets them first
// and depends on the order of its builds.
void Block(const Vector3& center, const Vector3& size, const char* layer) {
    GameObject* go = GameObject::Create(layer);
    go->setLayer(LayerMask::NameToLayer(layer));
    go->transform()->setPosition(center);
    go->AddComponent<BoxCollider>()->setSize(size);
}

// A 30 x 30 field; each scene below differs from it in one way.
void Field() {
    // Centred half a unit down and one unit high, so the top lies at y = 0, where Build samples
    // and starts its path.
    Block({0, -0.5f, 0}, {30, 1, 30}, "Terrain");
}
void FieldWithRock() {
    Field();
    // Covers x and z from -2 to 2, so it stands across the straight line at z = 0.5 that the path
    // would take.
    Block({0, 1, 0}, {4, 2, 4}, "Obstacle");
}
void FieldMovedABit() {
    // The shift of 0.1 is less than one cell of 0.25, so ground compared only to the nearest cell
    // could pass for the same.
    Block({0.1f, -0.5f, 0}, {30, 1, 30}, "Terrain");
}

struct Built {
    bool reused = false;
    bool centreWalkable = false;
    std::vector<Vector3> path;  // across the field, around whatever stands in the middle
};

Built Build(const std::function<void()>& scene) {
    // Has to exist before the scene is made, and ends with this function, so Built keeps copies
    // and no objects.
    Runtime rt;
    scene();
    NavMeshBuildSettings s;
    s.cellSize = 0.25f;
    s.tileSize = 32;
    // The counter runs on across builds, so only its rise over this one build tells anything.
    const int before = NavMeshBuilder::reusedBuilds();
    Built b;
    EXPECT_TRUE(NavMeshBuilder::Build(s));
    b.reused = NavMeshBuilder::reusedBuilds() > before;
    NavMeshHit hit;
    // The rock reaches 2 units out from the centre and 2 up, so a radius of 0.3 finds neither the
    // floor beside it nor its top.
    b.centreWalkable = NavMesh::SamplePosition({0, 0, 0}, &hit, 0.3f);
    NavMeshPath path;
    // With no way across, the path stays empty and the comparison of corner counts shows it.
    if (NavMesh::CalculatePath({-10, 0, 0.5f}, {10, 0, 0.5f}, NavMesh::kAllAreas, &path))
        b.path = path.corners();
    return b;
}

TEST(NavReuseTest, OnlyExactlyTheSameGroundReusesAnEarlierBuild) {
    Log::setLevel(LogLevel::Warning);
    // Another test in the same process may have built this very ground.
    NavMeshBuilder::ForgetEarlierBuilds();
    const Built field = Build(Field);
    EXPECT_FALSE(field.reused) << "nothing built before";
    EXPECT_TRUE(field.centreWalkable);
    const Built rock = Build(FieldWithRock);
    EXPECT_FALSE(rock.reused) << "a rock more is other ground";
    EXPECT_FALSE(rock.centreWalkable) << "the rock's mesh, not the open field's";
    EXPECT_GT(rock.path.size(), field.path.size()) << "the path goes round the rock";
    EXPECT_FALSE(Build(FieldMovedABit).reused) << "ten centimetres off is other ground";

    struct Row {
        const char* why;
        std::function<void()> scene;
        const Built& fresh;
    };
    // Three builds have been made by now, and both of these must still be remembered, not just the
    // newest.
    const Row rows[] = {
        {"the open field, built first and since pushed back by two others", Field, field},
        {"the field with its rock", FieldWithRock, rock},
    };
    for (const Row& r : rows) {
        const Built again = Build(r.scene);
        EXPECT_TRUE(again.reused) << r.why;
        EXPECT_EQ(again.centreWalkable, r.fresh.centreWalkable) << r.why;
        // Stops here on a mismatch, as the loop below indexes both paths by one count.
        ASSERT_EQ(again.path.size(), r.fresh.path.size()) << r.why;
        for (std::size_t i = 0; i < again.path.size(); ++i)
            EXPECT_EQ(again.path[i], r.fresh.path[i]) << r.why << ", corner " << i;
    }

    NavMeshBuilder::ForgetEarlierBuilds();
    EXPECT_FALSE(Build(Field).reused) << "forgotten builds are not reused";
}

}  // namespace
}  // namespace engine
