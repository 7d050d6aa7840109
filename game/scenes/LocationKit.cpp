#include "game/scenes/LocationKit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BattleField.h"
#include "game/battle/DestroyableObject.h"
#include "game/battle/Location.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/LampGlow.h"
#include "game/scenes/StaticScenery.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {
// Landscape props take the scenery material, which the toys' night fill leaves out.
GameObject* AsScenery(GameObject* go) {
    if (auto* r = go ? go->GetComponent<engine::MeshRenderer>() : nullptr)
        if (r->sharedMaterial() == UnitLookRenderer::Plastic())
            r->setSharedMaterial(UnitLookRenderer::Scenery());
    return go;
}
}  // namespace

GameObject* LocationKit::Block(Transform* parent, const char* name, const char* layer, const Vector3& centre,
                               const Vector3& size, const Color& colour, bool trigger, float yaw) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(centre);
    if (yaw != 0.f) go->transform()->setLocalEulerAngles(Vector3(0.f, yaw, 0.f));
    go->setLayer(engine::LayerMask::NameToLayer(layer));
    auto* col = go->AddComponent<engine::BoxCollider>();
    col->setSize(size);
    col->setIsTrigger(trigger);
    auto* look = go->AddComponent<PartLook>();
    look->size = size;
    look->colour = colour;
    UnitLookRenderer::Dress(go);
    return AsScenery(go);
}

GameObject* LocationKit::Piece(Transform* parent, const char* name, PartLook::Mesh mesh,
                               const Vector3& localPosition, const Vector3& size, const Color& colour) {
    return AsScenery(UnitLookRenderer::AddPart(parent, name, mesh, localPosition, size, colour));
}

Transform* LocationKit::Marker(Transform* parent, const char* name, const Vector3& at, float yaw) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(at);
    go->transform()->setLocalEulerAngles(Vector3(0.f, yaw, 0.f));
    return go->transform();
}

GameObject* LocationKit::Zone(Transform* parent, const char* name, float x, float zFrom, float zTo,
                              float halfWidth) {
    GameObject* go = Block(parent, name, "SpawnZone", Vector3(x, 0.1f, (zFrom + zTo) * 0.5f),
                           Vector3(halfWidth * 2.f, 0.2f, zTo - zFrom), Color(0.3f, 0.6f, 1.f, 0.35f), true);
    go->SetActive(false);
    return go;
}

GameObject* LocationKit::Ground(Transform* parent, const char* name, float width, float depth,
                                const Color& colour) {
    // Deep, so that a wreck pressed into it by the crowd is pushed back out of the top.
    GameObject* go =
        Block(parent, name, "Terrain", Vector3(0.f, -10.f, 0.f), Vector3(width, 20.f, depth), colour);
    // It only receives shadows: the slab's own faces would shade its top in stripes.
    if (auto* r = go->GetComponent<engine::MeshRenderer>()) r->setCastShadows(false);
    return go;
}

void LocationKit::Detail(GameObject* block, GroundTextures::Kind kind, float tile) {
    auto* renderer = block ? block->GetComponent<engine::MeshRenderer>() : nullptr;
    auto* look = block ? block->GetComponent<PartLook>() : nullptr;
    if (!renderer || !look) return;
    // The detail picture is lighter than mid-grey on average, so the tint is raised to keep the
    // ground's overall colour.
    const Color c = look->colour;
    auto material = engine::Material::Create(
        Color(std::min(1.f, c.r * 1.12f), std::min(1.f, c.g * 1.12f), std::min(1.f, c.b * 1.12f), c.a));
    material->setName(std::string("Ground/") + block->name());
    material->setMainTexture(GroundTextures::Get(kind));
    material->setTextureScale(engine::Vector2(look->size.x / tile, look->size.z / tile));
    material->setSpecular(kind == GroundTextures::Kind::Floorboards ? 0.25f : 0.04f);
    renderer->setSharedMaterial(material);
}

namespace {
// A soft round spot, white in the middle fading to nothing at the rim: the lamp's pool of light.
std::shared_ptr<engine::Texture> PoolTexture() {
    static std::shared_ptr<engine::Texture> tex = [] {
        const int n = 64;
        std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float v = d >= 1.f ? 0.f : (1.f - d) * (1.f - d);
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
                p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v * 255.f);
                p[3] = 255;
            }
        auto t = engine::Texture::FromPixels(n, n, px.data(), px.size());
        t->setFilter(engine::TextureFilter::Linear);
        return t;
    }();
    return tex;
}
}  // namespace

GameObject* LocationKit::Lamp(Transform* parent, const Vector3& at, float height, float poolRadius,
                              const Color& post) {
    const float width = std::max(0.4f, height * 0.05f);
    GameObject* lamp = Block(parent, "Lamp", "Obstacle", at + Vector3(0.f, height * 0.5f, 0.f),
                             Vector3(width, height, width), post);
    if (!UnitLookRenderer::enabled()) return lamp;
    Transform* t = lamp->transform();
    // The head: a cap over a glowing globe.
    Piece(t, "LampCap", PartLook::Mesh::Cone, Vector3(0.f, height * 0.5f + width * 2.2f, 0.f),
          Vector3(width * 4.f, width * 1.6f, width * 4.f), post);
    auto* glow = lamp->AddComponent<LampGlow>();
    // Every lamp shares its bulb and pool materials, so all lamps of a landscape are two draws.
    glow->bulb = UnitLookRenderer::Shared("LampBulb", [] {
        return engine::Material::Create(Color(1.f, 0.9f, 0.7f, 1.f), engine::ShadingModel::Unlit);
    });
    GameObject* bulb = GameObject::Create("LampBulb");
    bulb->transform()->SetParent(t, false);
    bulb->transform()->setLocalPosition(Vector3(0.f, height * 0.5f + width * 1.2f, 0.f));
    bulb->AddComponent<engine::MeshFilter>()->setSharedMesh(engine::MeshFactory::Sphere(width * 1.4f));
    auto* br = bulb->AddComponent<engine::MeshRenderer>();
    br->setSharedMaterial(glow->bulb);
    br->setCastShadows(false);

    glow->pool = UnitLookRenderer::Shared("LampPool", [] {
        auto m = engine::Material::Create(Color::black(), engine::ShadingModel::Unlit);
        m->setBlendMode(engine::BlendMode::Additive);
        m->setMainTexture(PoolTexture());
        return m;
    });
    GameObject* pool = GameObject::Create("LampPool");
    pool->transform()->SetParent(t, false);
    // Just above the ground (and a rug) so it never fights with it for depth.
    pool->transform()->setLocalPosition(Vector3(0.f, -height * 0.5f + 0.35f, 0.f));
    pool->AddComponent<engine::MeshFilter>()->setSharedMesh(
        engine::MeshFactory::Plane(poolRadius * 2.f, poolRadius * 2.f));
    auto* pr = pool->AddComponent<engine::MeshRenderer>();
    pr->setSharedMaterial(glow->pool);
    pr->setCastShadows(false);
    return lamp;
}

void LocationKit::Surroundings(Transform* parent, float size, float fieldWidth, float fieldDepth,
                               const std::function<float(float, float)>& heightAt,
                               const std::function<Color(const Vector3&, float)>& colourAt) {
    if (!UnitLookRenderer::enabled()) return;
    const int n = 97;
    std::vector<float> heights(static_cast<std::size_t>(n) * n);
    for (int zi = 0; zi < n; ++zi)
        for (int xi = 0; xi < n; ++xi) {
            const float x = (static_cast<float>(xi) / (n - 1) - 0.5f) * size;
            const float z = (static_cast<float>(zi) / (n - 1) - 0.5f) * size;
            // Distance outside the field rectangle; the hills grow from its edge.
            const float dx = std::max(0.f, std::abs(x) - fieldWidth * 0.5f);
            const float dz = std::max(0.f, std::abs(z) - fieldDepth * 0.5f);
            const float out = std::sqrt(dx * dx + dz * dz);
            const float rise = engine::Mathf::SmoothStep(0.f, 1.f, out / 60.f);
            // Sunk a little under the field, so the box's top is the surface there.
            heights[static_cast<std::size_t>(zi) * n + xi] = rise * heightAt(x, z) - 0.05f;
        }
    auto mesh = engine::MeshFactory::Terrain(n, n, size, size, heights, colourAt);
    auto material = engine::Material::Create(Color::white());
    material->setName("Ground");
    material->setSpecular(0.05f);
    GameObject* go = GameObject::Create("Surroundings");
    go->transform()->SetParent(parent, false);
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(mesh);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->setSharedMaterial(material);
    r->setCastShadows(false);
}

GameObject* LocationKit::Water(Transform* parent, const char* name, const Vector3& centre,
                               const Vector3& size, const Color& colour) {
    return Block(parent, name, "Water", centre, size, colour);
}

GameObject* LocationKit::Tree(Transform* parent, const Vector3& at, float height, const Color& leaves,
                              bool pine, bool snow) {
    // The trunk's collider carries the tree; crowns are looks only.
    const float trunkHeight = pine ? height * 0.3f : height * 0.45f;
    const float trunkWidth = std::max(0.6f, height * 0.07f);
    GameObject* tree = Block(parent, "Tree", "Obstacle", at + Vector3(0.f, trunkHeight * 0.5f, 0.f),
                             Vector3(trunkWidth, trunkHeight, trunkWidth), Color(0.45f, 0.3f, 0.18f, 1.f));
    Transform* t = tree->transform();
    const Color white(0.95f, 0.97f, 1.f, 1.f);
    if (pine) {
        // Three stacked cones, each smaller and higher.
        for (int i = 0; i < 3; ++i) {
            const float w = height * (0.55f - 0.13f * i), h = height * (0.42f - 0.06f * i);
            const float y = trunkHeight * 0.5f + height * (0.12f + 0.2f * i) + h * 0.2f;
            Piece(t, "Crown", PartLook::Mesh::Cone, Vector3(0.f, y, 0.f), Vector3(w, h, w), leaves);
            if (snow)
                Piece(t, "Snow", PartLook::Mesh::Cone, Vector3(0.f, y + h * 0.3f, 0.f),
                      Vector3(w * 0.52f, h * 0.42f, w * 0.52f), white);
        }
    } else {
        const float r = height * 0.5f;
        Piece(t, "Crown", PartLook::Mesh::Sphere, Vector3(0.f, trunkHeight * 0.5f + r * 0.7f, 0.f),
              Vector3(r, r * 0.9f, r) * 1.3f, leaves);
        Piece(t, "Crown", PartLook::Mesh::Sphere,
              Vector3(r * 0.45f, trunkHeight * 0.5f + r * 0.45f, r * 0.2f), Vector3(r, r, r) * 0.8f,
              Color(leaves.r * 1.1f, leaves.g * 1.1f, leaves.b, 1.f));
    }
    return tree;
}

GameObject* LocationKit::Breakable(Transform* parent, const char* name, const Vector3& at,
                                   const Vector3& size, const Color& colour, PartLook::Mesh mesh) {
    GameObject* go =
        Block(parent, name, "Default", at + Vector3(0.f, size.y * 0.5f + 0.05f, 0.f), size, colour,
              /*trigger=*/true);
    go->GetComponent<PartLook>()->mesh = mesh;
    if (auto* filter = go->GetComponent<engine::MeshFilter>())
        filter->setSharedMesh(UnitLookRenderer::MeshFor(mesh, size, Vector3::zero()));
    go->AddComponent<DestroyableObject>();
    return go;
}

BattleField* LocationKit::Field(Transform* parent, const char* name, const FieldLayout& l) {
    GameObject* fieldGo = GameObject::Create(name);
    fieldGo->transform()->SetParent(parent, false);
    auto* field = fieldGo->AddComponent<BattleField>();
    Transform* f = fieldGo->transform();
    // The teams face each other; team 1's start point is turned to look at team 0.
    field->startPoints = {Marker(f, "StartPoint0", Vector3(l.x - l.sideOffset, 0.f, -l.startZ), 0.f),
                          Marker(f, "StartPoint1", Vector3(l.x + l.sideOffset, 0.f, l.startZ), 180.f)};
    field->startCameraPositionTransform =
        Marker(f, "StartCamera", Vector3(l.x - l.sideOffset, l.cameraHeight, -l.startZ - l.cameraBack));
    field->startCameraPositionTransform->LookAt(Vector3(l.x, 0.f, 0.f));
    field->objectToLookCameraTransform = Marker(f, "CameraLook", Vector3(l.x, 0.f, 0.f));
    field->spawnZoneGO = Zone(f, "SpawnZone", l.x - l.sideOffset, -l.startZ - l.zoneBack,
                              -l.startZ + l.zoneFront, l.zoneHalfWidth);
    field->sandboxSpawnZoneGOs = {Zone(f, "SandboxZone0", l.x, -l.startZ - 30.f, -20.f, l.sandboxHalfWidth),
                                  Zone(f, "SandboxZone1", l.x, 20.f, l.startZ + 30.f, l.sandboxHalfWidth)};
    return field;
}

Location* LocationKit::Finish(GameObject* root, std::vector<BattleField*> fields) {
    auto* location = root->AddComponent<Location>();
    location->battleFields = std::move(fields);
    auto* surface = root->AddComponent<engine::NavMeshSurface>();
    engine::NavMeshBuildSettings settings;
    settings.cellSize = 0.5f;
    // Small tiles: a wreck's carve rebuilds only the few tiles it touches.
    settings.tileSize = 32;
    settings.cellHeight = 0.2f;
    settings.agentRadius = 0.5f;
    // Every wreck carves, and a unit leaves one wreck at most: room for a wreck of every unit
    // both teams may field, and some to spare. No more than that: Detour walks every obstacle
    // slot each time it rebuilds a tile, at set-up and at every carve.
    const int units = 2 * std::max(1, BattleScene::options().unitsPerTeam) + 100;
    int room = 64;
    while (room < units) room *= 2;
    settings.maxObstacles = room;
    surface->setSettings(settings);
    // After the navigation surface, so the mesh is built from the colliders, which merging keeps.
    root->AddComponent<StaticScenery>();
    return location;
}

}  // namespace toyfront
