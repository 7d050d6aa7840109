#include "game/scenes/UnitLookRenderer.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/ChangeMaterial.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshFactory;
using engine::Vector3;

namespace {

std::string Key(PartLook::Mesh kind, const Vector3& s, const Vector3& o) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d %.3f %.3f %.3f %.3f %.3f %.3f", static_cast<int>(kind), s.x, s.y, s.z,
                  o.x, o.y, o.z);
    return buf;
}

}  // namespace

UnitLookRenderer* UnitLookRenderer::Current() {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    UnitLookRenderer* r = rt ? rt->FindSystem<UnitLookRenderer>() : nullptr;
    return r && r->_enabled ? r : nullptr;
}

void UnitLookRenderer::Enable() {
    engine::Runtime::Current().GetSystem<UnitLookRenderer>()._enabled = true;
}

bool UnitLookRenderer::enabled() {
    return Current() != nullptr;
}

std::shared_ptr<Material> UnitLookRenderer::Plastic() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._plastic) {
        r._plastic = Material::Create(Color::white());
        r._plastic->setName("Plastic");
        r._plastic->setSpecular(0.45f);
        r._plastic->setGlossiness(0.7f);
    }
    return r._plastic;
}

std::shared_ptr<Material> UnitLookRenderer::Translucent() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._translucent) {
        r._translucent = Material::Create(Color::white());
        r._translucent->setName("Translucent");
        r._translucent->setBlendMode(engine::BlendMode::Transparent);
        r._translucent->setSpecular(0.6f);
    }
    return r._translucent;
}

std::shared_ptr<Material> UnitLookRenderer::Glow() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._glow) {
        r._glow = Material::Create(Color::white(), engine::ShadingModel::Unlit);
        r._glow->setName("Glow");
        r._glow->setBlendMode(engine::BlendMode::Additive);
    }
    return r._glow;
}

std::shared_ptr<Material> UnitLookRenderer::Burnt() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._burnt) {
        // Multiplied by the part's own colour: a charred copy of the toy that still shows its side.
        r._burnt = Material::Create(Color(0.3f, 0.27f, 0.25f, 1.f));
        r._burnt->setName("Burnt");
        r._burnt->setSpecular(0.05f);
    }
    return r._burnt;
}

std::shared_ptr<engine::Mesh> UnitLookRenderer::MeshFor(PartLook::Mesh kind, const Vector3& size,
                                                        const Vector3& offset) {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    const std::string key = Key(kind, size, offset);
    if (auto it = r._meshes.find(key); it != r._meshes.end()) return it->second;

    std::shared_ptr<engine::Mesh> unit;
    engine::Quaternion turn = engine::Quaternion::identity();
    Vector3 scale = size;
    switch (kind) {
        case PartLook::Mesh::Box:
            unit = MeshFactory::Box();
            break;
        case PartLook::Mesh::Sphere:
            unit = MeshFactory::Sphere(0.5f, 16, 10);
            break;
        case PartLook::Mesh::Quad:
            unit = MeshFactory::Quad();
            break;
        case PartLook::Mesh::Cone:
            unit = MeshFactory::Cone(0.5f, 1.f, 16);
            break;
        case PartLook::Mesh::Cylinder:
            unit = MeshFactory::Cylinder(0.5f, 1.f, 16);
            // Barrels and fuselages are longer than they are tall: their axis runs forward.
            if (size.z > size.y) {
                turn = engine::Quaternion::Euler(90.f, 0.f, 0.f);
                scale = Vector3(size.x, size.z, size.y);
            }
            break;
    }
    auto mesh = MeshFactory::Combine({{unit, engine::Matrix4x4::TRS(offset, turn, scale), Color::white()}});
    r._meshes.emplace(key, mesh);
    return mesh;
}

engine::GameObject* UnitLookRenderer::AddPart(engine::Transform* parent, const char* name,
                                              PartLook::Mesh mesh, const engine::Vector3& localPosition,
                                              const engine::Vector3& size, const engine::Color& colour,
                                              const engine::Vector3& offset) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(localPosition);
    auto* look = go->AddComponent<PartLook>();
    look->mesh = mesh;
    look->size = size;
    look->offset = offset;
    look->colour = colour;
    Dress(go);
    return go;
}

void UnitLookRenderer::Dress(GameObject* go) {
    if (!go || !Current()) return;
    auto* look = go->GetComponent<PartLook>();
    if (!look || go->GetComponent<engine::MeshRenderer>()) return;
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(MeshFor(look->mesh, look->size, look->offset));
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    const bool seeThrough = look->colour.a < 0.999f;
    renderer->setSharedMaterial(seeThrough ? Translucent() : Plastic());
    renderer->setTint(look->colour);
    if (seeThrough) renderer->setCastShadows(false);
}

void UnitLookRenderer::DressEffect(GameObject* root, Effect effect) {
    if (!root || !Current()) return;
    auto* look = root->GetComponent<PartLook>();
    if (!look) return;
    if (!root->GetComponent<engine::MeshRenderer>()) {
        root->AddComponent<engine::MeshFilter>()->setSharedMesh(
            MeshFor(look->mesh, look->size, look->offset));
        auto* renderer = root->AddComponent<engine::MeshRenderer>();
        renderer->setSharedMaterial(effect == Effect::Explosion ? Plastic() : Glow());
        renderer->setTint(look->colour);
        renderer->setCastShadows(false);
    }
    if (effect == Effect::Muzzle) return;
    // Sparks and smoke: a burst every time the pooled effect is shown again.
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform()->SetParent(root->transform(), false);
    sparks->transform()->setLocalEulerAngles(Vector3(-90.f, 0.f, 0.f));
    auto* ps = sparks->AddComponent<engine::ParticleSystem>();
    ps->setLoop(false);
    ps->setPlayOnAwake(true);
    ps->setEmissionRate(0.f);
    ps->setShape(engine::ParticleShape::Cone);
    ps->setShapeAngle(effect == Effect::Impact ? 40.f : 60.f);
    ps->setMaterial(Glow());
    switch (effect) {
        case Effect::Impact:
            ps->setDuration(0.4f);
            ps->AddBurst(0.f, 10);
            ps->setStartLifetime(0.2f, 0.4f);
            ps->setStartSpeed(3.f, 6.f);
            ps->setStartSize(0.15f, 0.3f);
            ps->setStartColor(Color(1.f, 0.9f, 0.5f), Color(0.9f, 0.6f, 0.3f));
            ps->setGravityModifier(1.f);
            break;
        case Effect::Burst:
            ps->setDuration(0.8f);
            ps->AddBurst(0.f, 30);
            ps->setStartLifetime(0.4f, 0.8f);
            ps->setStartSpeed(5.f, 10.f);
            ps->setStartSize(0.4f, 0.9f);
            ps->setStartColor(Color(1.f, 0.8f, 0.3f), Color(1.f, 0.35f, 0.1f));
            ps->setGravityModifier(0.6f);
            break;
        case Effect::Explosion:
            ps->setDuration(1.5f);
            ps->AddBurst(0.f, 40);
            ps->setStartLifetime(0.6f, 1.4f);
            ps->setStartSpeed(4.f, 9.f);
            ps->setStartSize(0.6f, 1.4f);
            ps->setStartColor(Color(1.f, 0.7f, 0.2f), Color(1.f, 0.3f, 0.05f));
            ps->setGravityModifier(0.4f);
            ps->setDrag(1.f);
            ps->setEndAlpha(0.f);
            break;
        case Effect::Muzzle:
            break;
    }
    ps->setEndSizeMultiplier(0.4f);
}

void UnitLookRenderer::DressWreck(GameObject* root) {
    if (!root || !Current() || root->GetComponent<ChangeMaterial>()) return;
    auto* change = root->AddComponent<ChangeMaterial>();
    change->startMaterials = {Plastic()};
    change->destroyedMaterials = {Burnt()};
}

}  // namespace toyfront
