#include "bench/peer/PeerLocation.h"

#include "engine/core/GameObject.h"
#include "game/scenes/LocationKit.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using toyfront::LocationKit;

toyfront::Location* PeerLocation::Build() {
    GameObject* root = GameObject::Create("Location0");
    engine::Transform* r = root->transform();
    LocationKit::Ground(r, "Ground", kWidth, kDepth, Color(0.55f, 0.6f, 0.45f, 1.f));
    // Five columns of four boxes in the 80 m between the two first rows, so the armies meet
    // among them and the crowd paths around them.
    const Color crate(0.6f, 0.45f, 0.3f, 1.f);
    for (int i = 0; i < kBoxes; ++i) {
        const float x = -40.f + 20.f * static_cast<float>(i % 5);
        const float z = -24.f + 16.f * static_cast<float>(i / 5);
        LocationKit::Block(r, "Box", "Obstacle", Vector3(x, kBoxHeight * 0.5f, z),
                           Vector3(3.f, kBoxHeight, 3.f), crate);
    }
    LocationKit::FieldLayout layout;
    layout.startZ = 40.f;
    layout.sideOffset = 0.f;
    layout.sandboxHalfWidth = kWidth * 0.5f;
    // The zones reach the far end of the floor: 20 rows of a 1,000-unit team end at 154 m.
    auto* field = LocationKit::Field(r, "BattleField0", layout);
    return LocationKit::Finish(root, {field});
}
