#include "game/scenes/UnitTemplates.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Animation_Controller.h"
#include "game/battle/Artillery.h"
#include "game/battle/Bot.h"
#include "game/battle/Bullet.h"
#include "game/battle/ChangeLayer.h"
#include "game/battle/DestroyObject.h"
#include "game/battle/GunWithObjectPooling.h"
#include "game/battle/Plane.h"
#include "game/battle/ProjectileWithObjectPooling.h"
#include "game/battle/Weapon.h"
#include "game/scenes/PartLook.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Template;
using engine::Transform;
using engine::Vector3;

namespace {

Color Darker(const Color& c, float f) {
    return Color(c.r * f, c.g * f, c.b * f, c.a);
}

std::shared_ptr<Template> EffectTemplate(const char* name, bool hideOnly, float seconds, PartLook::Mesh mesh,
                                         float size, const Color& colour, UnitLookRenderer::Effect kind) {
    return std::make_shared<Template>(name, [=](GameObject& root) {
        auto* hide = root.AddComponent<DestroyObject>();
        hide->isNeedDeactivate = hideOnly;
        hide->delay = seconds;
        auto* look = root.AddComponent<PartLook>();
        look->mesh = mesh;
        look->size = Vector3(size, size, size);
        look->colour = colour;
        UnitLookRenderer::DressEffect(&root, kind);
    });
}

float BodyMass(UnitLook::Model model) {
    switch (model) {
        case UnitLook::Model::Soldier:
            return 80.f;
        case UnitLook::Model::Tank:
            return 8000.f;
        case UnitLook::Model::Plane:
            return 1000.f;
        case UnitLook::Model::Artillery:
            return 1500.f;
    }
    return 100.f;
}

// The named parts of one toy model; returns the turret, barrel and muzzle placements.
struct Parts {
    Transform* turret;
    Transform* barrel;
    Transform* muzzle;
};

Parts BuildModel(GameObject& root, const UnitLook& look, const Color& colour) {
    Transform* r = root.transform();
    const Vector3 b = look.body;
    const Vector3 t = look.turret;
    const float w = look.barrelWidth, len = look.barrelLength;
    const Color dark = Darker(colour, 0.75f);
    Vector3 bodyAt, turretAt;
    switch (look.model) {
        case UnitLook::Model::Soldier:
            bodyAt = Vector3(0.f, b.y * 0.5f, 0.f);
            turretAt = Vector3(0.f, b.y * 0.72f, 0.f);
            break;
        case UnitLook::Model::Tank:
        case UnitLook::Model::Artillery:
            bodyAt = Vector3(0.f, b.y * 0.5f, 0.f);
            turretAt = Vector3(0.f, b.y + t.y * 0.5f, 0.f);
            break;
        case UnitLook::Model::Plane:
            bodyAt = Vector3::zero();
            turretAt = Vector3(0.f, -(b.y + t.y) * 0.5f, b.z * 0.2f);
            break;
    }
    GameObject* body = UnitLookRenderer::AddPart(
        r, "body", look.model == UnitLook::Model::Plane ? PartLook::Mesh::Cylinder : PartLook::Mesh::Box,
        bodyAt, b, colour);
    if (look.model == UnitLook::Model::Plane) {
        UnitLookRenderer::AddPart(body->transform(), "wings", PartLook::Mesh::Box,
                                  Vector3(0.f, 0.f, b.z * 0.1f), Vector3(b.x * 4.5f, 0.12f, b.z * 0.28f),
                                  dark);
        UnitLookRenderer::AddPart(body->transform(), "propeller", PartLook::Mesh::Box,
                                  Vector3(0.f, 0.f, b.z * 0.5f + 0.05f), Vector3(b.x * 1.6f, 0.12f, 0.05f),
                                  Color(0.2f, 0.2f, 0.2f, 1.f));
    }
    GameObject* turret = UnitLookRenderer::AddPart(r, "turret", PartLook::Mesh::Box, turretAt, t, dark);
    // The barrel turns about its rear end, at the turret's front.
    GameObject* barrel = UnitLookRenderer::AddPart(turret->transform(), "barrel", PartLook::Mesh::Cylinder,
                                                   Vector3(0.f, 0.f, t.z * 0.5f), Vector3(w, w, len),
                                                   Darker(colour, 0.55f), Vector3(0.f, 0.f, len * 0.5f));
    GameObject* muzzle = GameObject::Create("muzzle");
    muzzle->transform()->SetParent(barrel->transform(), false);
    muzzle->transform()->setLocalPosition(Vector3(0.f, 0.f, len + 0.05f));
    return {turret->transform(), barrel->transform(), muzzle->transform()};
}

}  // namespace

std::string UnitTemplates::UnitPath(int side, int type) {
    return "Units/" + std::to_string(side) + "/" + std::to_string(type);
}
std::string UnitTemplates::ProjectilePath(int side, int type) {
    return "Projectiles/" + std::to_string(side) + "/" + std::to_string(type);
}

void UnitTemplates::Register(const GameContent& content) {
    using engine::Resources;
    auto* muzzle = Resources::Register<Template>(
        kMuzzleEffect, EffectTemplate("MuzzleFlash", true, 0.1f, PartLook::Mesh::Sphere, 0.35f,
                                      Color(1.f, 0.85f, 0.3f, 1.f), UnitLookRenderer::Effect::Muzzle));
    auto* impact = Resources::Register<Template>(
        kImpactEffect, EffectTemplate("Impact", true, 0.4f, PartLook::Mesh::Sphere, 0.5f,
                                      Color(0.9f, 0.8f, 0.6f, 1.f), UnitLookRenderer::Effect::Impact));
    auto* burst = Resources::Register<Template>(
        kBurstEffect, EffectTemplate("Burst", true, 0.8f, PartLook::Mesh::Sphere, 2.5f,
                                     Color(1.f, 0.55f, 0.2f, 1.f), UnitLookRenderer::Effect::Burst));
    auto* death = Resources::Register<Template>(
        kDeathEffect, EffectTemplate("Explosion", false, 4.f, PartLook::Mesh::Sphere, 3.f,
                                     Color(0.35f, 0.3f, 0.28f, 1.f), UnitLookRenderer::Effect::Explosion));

    const int botLayer = engine::LayerMask::NameToLayer("Bot");
    for (std::size_t s = 0; s < content.sides.size(); ++s) {
        const SideContent& side = content.sides[s];
        for (std::size_t u = 0; u < side.units.size(); ++u) {
            const UnitTypeContent unit = side.units[u];
            const Color colour = side.colour;
            const std::string baseName = std::to_string(s) + "_" + unit.info.name;

            const Template* effect = unit.attack.isBomb ? burst : impact;
            auto projectile = std::make_shared<Template>(
                baseName + "_Projectile",
                [unit, effect](GameObject& root) {
                    root.AddComponent<ProjectileWithObjectPooling>();
                    auto* b = root.AddComponent<Bullet>();
                    b->attackType = unit.attack.type;
                    b->speed = unit.attack.speed;
                    b->isBomb = unit.attack.isBomb;
                    b->bombRadius = unit.attack.bombRadius;
                    b->explosions = {effect};
                    const float size = unit.attack.isBomb ? 0.35f : 0.12f;
                    UnitLookRenderer::AddPart(root.transform(), "shell", PartLook::Mesh::Sphere,
                                              Vector3::zero(), Vector3(size, size, size),
                                              Color(0.25f, 0.22f, 0.2f, 1.f));
                },
                /*storedActive=*/false);
            const Template* projectileTemplate = Resources::Register<Template>(
                ProjectilePath(static_cast<int>(s), static_cast<int>(u)), projectile);

            auto unitTemplate = std::make_shared<Template>(baseName, [=](GameObject& root) {
                root.setLayer(botLayer);
                const Parts parts = BuildModel(root, unit.look, colour);
                UnitLookRenderer::DressWreck(&root);
                const Vector3 b = unit.look.body;
                const bool flying = unit.kind == BotType::Plane;
                const Vector3 centre = flying ? Vector3::zero() : Vector3(0.f, b.y * 0.5f, 0.f);

                auto* col = root.AddComponent<engine::BoxCollider>();
                col->setCenter(centre);
                col->setSize(flying ? Vector3(b.x * 3.f, b.y, b.z) : b);
                auto* body = root.AddComponent<engine::Rigidbody>();
                body->setIsKinematic(true);
                body->setMass(BodyMass(unit.look.model));
                auto* obstacle = root.AddComponent<engine::NavMeshObstacle>();
                obstacle->setShape(engine::NavMeshObstacleShape::Box);
                obstacle->setCenter(centre);
                obstacle->setSize(b);
                obstacle->setEnabled(false);
                if (unit.kind == BotType::Tank) {
                    auto* agent = root.AddComponent<engine::NavMeshAgent>();
                    agent->setSpeed(unit.moveSpeed);
                    agent->setRadius(std::clamp(std::max(b.x, b.z) * 0.5f, 0.3f, 3.f));
                    agent->setHeight(b.y);
                    agent->setAngularSpeed(360.f);
                    agent->setAcceleration(12.f);
                }
                if (unit.kind == BotType::Artillery) root.AddComponent<Artillery>();
                if (flying) {
                    auto* plane = root.AddComponent<Plane>();
                    plane->speed = unit.moveSpeed;
                    if (Transform* propeller = root.transform()->Find("body/propeller"))
                        plane->propellerTransforms = {propeller};
                }
                root.AddComponent<Animation_Controller>();
                root.AddComponent<ChangeLayer>();

                auto* bot = root.AddComponent<Bot>();
                bot->botType = unit.kind;
                bot->typeForSound = unit.sound;
                bot->isPlane = flying;
                const auto& p = unit.info.startParams;
                bot->maxArmor = bot->curArmor = p[0];
                bot->defence = p[1];
                bot->damage = p[2];
                bot->reload = p[3];
                bot->detectRadius = p[4];
                bot->destroyExplosion = death;

                auto* pool = root.AddComponent<GunWithObjectPooling>();
                pool->projectileTemplate = projectileTemplate;
                pool->maximumInstanceCount = unit.poolSize;
                auto* weapon = root.AddComponent<Weapon>();
                weapon->turretTransform = parts.turret;
                weapon->turrentBarrelTransform = parts.barrel;
                weapon->weaponEndTransform = parts.muzzle;
                weapon->fireEffectGO = muzzle;
            });
            Resources::Register<Template>(UnitPath(static_cast<int>(s), static_cast<int>(u)), unitTemplate);
        }
    }
}

}  // namespace toyfront
