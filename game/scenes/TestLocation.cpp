#include "game/scenes/TestLocation.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/battle/BattleField.h"
#include "game/battle/Location.h"
#include "game/scenes/LocationKit.h"
#include "game/scenes/PartLook.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {
GameObject* Block(engine::Transform* parent, const char* name, const char* layer, const Vector3& centre,
                  const Vector3& size, const Color& colour, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(centre);
    go->setLayer(engine::LayerMask::NameToLayer(layer));
    auto* col = go->AddComponent<engine::BoxCollider>();
    col->setSize(size);
    col->setIsTrigger(trigger);
    auto* look = go->AddComponent<PartLook>();
    look->size = size;
    look->colour = colour;
    UnitLookRenderer::Dress(go);
    return go;
}

engine::Transform* Marker(engine::Transform* parent, const char* name, const Vector3& at, float yaw = 0.f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(at);
    go->transform()->setLocalEulerAngles(Vector3(0.f, yaw, 0.f));
    return go->transform();
}

// A placement zone: a thin trigger slab just above the ground, hidden until the battle opens it.
GameObject* Zone(engine::Transform* parent, const char* name, float zFrom, float zTo, float halfWidth) {
    GameObject* go = Block(parent, name, "SpawnZone", Vector3(0.f, 0.1f, (zFrom + zTo) * 0.5f),
                           Vector3(halfWidth * 2.f, 0.2f, zTo - zFrom), Color(0.3f, 0.6f, 1.f, 0.35f), true);
    go->SetActive(false);
    return go;
}
}  // namespace

Location* TestLocation::Build() {
    GameObject* root = GameObject::Create("Location0");
    engine::Transform* r = root->transform();

    // Deep, so that a wreck pressed into it by the crowd is pushed back out of the top.
    Block(r, "Ground", "Terrain", Vector3(0.f, -10.f, 0.f), Vector3(kWidth, 20.f, kDepth),
          Color(0.55f, 0.6f, 0.45f, 1.f));
    // A strip of water along the east edge.
    Block(r, "Water", "Water", Vector3(kWidth * 0.5f - 12.f, 0.f, 0.f), Vector3(24.f, 0.2f, kDepth),
          Color(0.25f, 0.45f, 0.7f, 1.f));
    // Crates in no man's land.
    const Color crate(0.6f, 0.45f, 0.3f, 1.f);
    Block(r, "Crate0", "Obstacle", Vector3(-30.f, 1.5f, 6.f), Vector3(6.f, 3.f, 6.f), crate);
    Block(r, "Crate1", "Obstacle", Vector3(0.f, 1.5f, -4.f), Vector3(5.f, 3.f, 5.f), crate);
    Block(r, "Crate2", "Obstacle", Vector3(32.f, 2.f, 8.f), Vector3(8.f, 4.f, 4.f), crate);
    Block(r, "Crate3", "Obstacle", Vector3(-60.f, 1.f, -12.f), Vector3(4.f, 2.f, 10.f), crate);

    GameObject* fieldGo = GameObject::Create("BattleField0");
    fieldGo->transform()->SetParent(r, false);
    auto* field = fieldGo->AddComponent<BattleField>();
    engine::Transform* f = fieldGo->transform();
    // The teams face each other; team 1's start point is turned to look at team 0.
    field->startPoints = {Marker(f, "StartPoint0", Vector3(-40.f, 0.f, -kStartZ), 0.f),
                          Marker(f, "StartPoint1", Vector3(40.f, 0.f, kStartZ), 180.f)};
    field->startCameraPositionTransform = Marker(f, "StartCamera", Vector3(0.f, 40.f, -100.f));
    field->objectToLookCameraTransform = Marker(f, "CameraLook", Vector3(0.f, 0.f, -25.f));
    field->spawnZoneGO = Zone(f, "SpawnZone", -75.f, -30.f, 60.f);
    // Room for thousands of units a side in a sandbox battle.
    field->sandboxSpawnZoneGOs = {Zone(f, "SandboxZone0", -150.f, -40.f, 150.f),
                                  Zone(f, "SandboxZone1", 40.f, 150.f, 150.f)};

    // The navigation surface goes on last, so that its colliders exist when the mesh is built.
    return LocationKit::Finish(root, {field});
}

}  // namespace toyfront
