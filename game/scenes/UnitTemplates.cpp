/*
 * Registers the templates a battle spawns from: four shared effects, then a projectile and a unit
 * for each unit type of each side. Each template holds a recipe that fills an empty root object
 * with parts and components. The order matters, because a projectile recipe captures an effect's
 * pointer and a unit recipe captures the pointers of its projectile and effects. Inside a unit
 * recipe the part hierarchy comes first, and the transforms it yields are then handed to the
 * animation rig and the weapon. Without drawing, the aiming hierarchy and the battle components
 * are still built, while the animator, rig and plane banking are left out.
 */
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
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/Animation_Controller.h"
#include "game/battle/Artillery.h"
#include "game/battle/AttackSquid1.h"
#include "game/battle/Bot.h"
#include "game/battle/Bullet.h"
#include "game/battle/ChangeLayer.h"
#include "game/battle/DestroyObject.h"
#include "game/battle/GunWithObjectPooling.h"
#include "game/battle/Plane.h"
#include "game/battle/ProjectileWithObjectPooling.h"
#include "game/battle/Weapon.h"
#include "game/scenes/PartLook.h"
#include "game/scenes/PlaneBank.h"
#include "game/scenes/ShellTrail.h"
#include "game/scenes/ToyModels.h"
#include "game/scenes/ToyRig.h"
#include "game/scenes/UnitAnimations.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Template;
using engine::Transform;
using engine::Vector3;

namespace {

// The recipe captures its arguments by value, so it can run long after this call has returned. The
// effects that are reused pass hideOnly as true, and the explosion, made anew for each death,
// passes false.
std::shared_ptr<Template> EffectTemplate(const char* name, bool hideOnly, float seconds,
                                         UnitLookRenderer::Effect kind) {
    return std::make_shared<Template>(name, [=](GameObject& root) {
        auto* hide = root.AddComponent<DestroyObject>();
        hide->isNeedDeactivate = hideOnly;
        hide->delay = seconds;
        UnitLookRenderer::DressEffect(&root, kind);
    });
}

// Each model returns from its own case; the value after the switch only serves a model that has no
// case yet.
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

// Scale that stretches a model of size b to size a, axis by axis: a wanted length of 3 over a
// model length of 2 gives 1.5. No component of b may be zero, so callers pass the toy model's own
// dimensions as the divisor.
Vector3 Ratio(const Vector3& a, const Vector3& b) {
    return Vector3(a.x / b.x, a.y / b.y, a.z / b.z);
}

// The placements the battle aims and fires from (turret, barrel, muzzle), and the toy's visual
// parts: "body" (the moulded model the animator moves) and the parts that hang on it.
struct Parts {
    // A child of the root rather than of the body, so the animator can move the body without
    // disturbing the aim.
    Transform* turret;
    Transform* barrel;
    Transform* muzzle;
    // Carries the scale that fits the moulded model to the unit's size, and whatever hangs on it
    // is stretched along.
    Transform* body;
    Transform* flash;  // where the muzzle flash shows
};

// Builds two branches under the root: the drawn body, and the chain turret, barrel, muzzle that
// aiming uses. The chain exists for every model; a soldier's has no mesh, since his visible gun
// hangs on the body. A new model needs a case in both switches: without one the turret stays at
// the default position and body is still null where it is dereferenced at the end.
Parts BuildModel(GameObject& root, const UnitTypeContent& unit, const Color& colour) {
    const UnitLook& look = unit.look;
    Transform* r = root.transform();
    const Vector3 b = look.body;
    const Vector3 t = look.turret;
    const float w = look.barrelWidth, len = look.barrelLength;
    // Ground units have their origin at the feet, planes at the centre of the body. A tank hull 1
    // high with a turret 0.5 high puts the turret's centre at 1.25, so it rests on the hull. A
    // plane body 1 high with a turret 0.4 high gives -0.7, so the turret hangs right under the
    // belly.
    Vector3 turretAt;
    switch (look.model) {
        case UnitLook::Model::Soldier:
            turretAt = Vector3(0.f, b.y * 0.72f, 0.f);
            break;
        case UnitLook::Model::Tank:
        case UnitLook::Model::Artillery:
            turretAt = Vector3(0.f, b.y + t.y * 0.5f, 0.f);
            break;
        case UnitLook::Model::Plane:
            turretAt = Vector3(0.f, -(b.y + t.y) * 0.5f, b.z * 0.2f);
            break;
    }
    // Zeroed so that a flash point still null at the end means the model has none of its own.
    Parts p{};
    GameObject* body = nullptr;
    switch (look.model) {
        case UnitLook::Model::Soldier: {
            const ToyModels::Gun gun = ToyModels::GunFor(unit.sound);
            const ToyModels::Pose pose = ToyModels::PoseFor(gun);
            // One factor for both x and z keeps the figure's proportions seen from above; only the
            // height is scaled separately. The look's depth plays no part in the drawn soldier.
            const float girth = b.x / ToyModels::kSoldierWidth;
            body = UnitLookRenderer::AddModel(r, "body", std::string("soldier/") + ToyModels::Name(pose),
                                              Vector3::zero(),
                                              Vector3(girth, b.y / ToyModels::kSoldierHeight, girth), colour);
            UnitLookRenderer::AddModel(body->transform(), "base",
                                       pose == ToyModels::Pose::Prone ? "base/long" : "base/round",
                                       Vector3::zero(), Vector3::one(), colour);
            // The grip position is in the model's own units, as the body's scale applies to this
            // child too.
            GameObject* g = UnitLookRenderer::AddModel(body->transform(), "gun",
                                                       std::string("gun/") + ToyModels::Name(gun),
                                                       ToyModels::GripOf(pose), Vector3::one(), colour);
            // Follows the gun through the soldier's animation, so the flash shows at the drawn
            // gun, while shots leave from the muzzle on the aiming chain.
            GameObject* tip = GameObject::Create("tip");
            tip->transform()->SetParent(g->transform(), false);
            tip->transform()->setLocalPosition(ToyModels::MuzzleOf(gun));
            p.flash = tip->transform();
            break;
        }
        case UnitLook::Model::Tank:
            body = UnitLookRenderer::AddModel(r, "body", "tank/hull", Vector3::zero(),
                                              Ratio(b, ToyModels::TankHull()), colour);
            break;
        case UnitLook::Model::Plane:
            body = UnitLookRenderer::AddModel(r, "body", "plane/body", Vector3::zero(),
                                              Ratio(b, ToyModels::PlaneBody()), colour);
            // Placed in unscaled model units, just ahead of the nose: a model 4 long gives 2.06,
            // which a body scale of 1.5 turns into 3.09. The unit recipe finds this part by the
            // path "body/propeller", so both names must stay in step with it.
            UnitLookRenderer::AddModel(body->transform(), "propeller", "plane/propeller",
                                       Vector3(0.f, 0.f, ToyModels::PlaneBody().z * 0.5f + 0.06f),
                                       Vector3::one(), colour);
            break;
        case UnitLook::Model::Artillery:
            body = UnitLookRenderer::AddModel(r, "body", "artillery/carriage", Vector3::zero(),
                                              Ratio(b, ToyModels::Carriage()), colour);
            break;
    }
    GameObject* turret = GameObject::Create("turret");
    turret->transform()->SetParent(r, false);
    turret->transform()->setLocalPosition(turretAt);
    // Only tanks and artillery draw something at the turret; for the other models it is a bare
    // pivot.
    if (look.model == UnitLook::Model::Tank)
        UnitLookRenderer::AddModel(turret->transform(), "shell", "tank/turret", Vector3::zero(),
                                   Ratio(t, ToyModels::TankTurret()), colour);
    if (look.model == UnitLook::Model::Artillery)
        UnitLookRenderer::AddModel(turret->transform(), "shell", "artillery/shield", Vector3::zero(),
                                   Ratio(t, ToyModels::Shield()), colour);
    // The barrel turns about its rear end, at the turret's front.
    GameObject* barrel = GameObject::Create("barrel");
    barrel->transform()->SetParent(turret->transform(), false);
    barrel->transform()->setLocalPosition(Vector3(0.f, 0.f, t.z * 0.5f));
    if (look.model != UnitLook::Model::Soldier)
        UnitLookRenderer::AddModel(barrel->transform(), "tube", "tube", Vector3::zero(), Vector3(w, w, len),
                                   colour);
    GameObject* muzzle = GameObject::Create("muzzle");
    muzzle->transform()->SetParent(barrel->transform(), false);
    // Slightly beyond the barrel's end. With a turret 1.6 deep and a barrel 3 long, the muzzle
    // lies 0.8 + 3 + 0.05 = 3.85 ahead of the turret's centre.
    muzzle->transform()->setLocalPosition(Vector3(0.f, 0.f, len + 0.05f));
    p.turret = turret->transform();
    p.barrel = barrel->transform();
    p.muzzle = muzzle->transform();
    p.body = body->transform();
    if (!p.flash) p.flash = p.muzzle;
    return p;
}

// The drawn side of a unit: its animator with the animation front's hooks and the rig.
void AddMotion(GameObject& root, const UnitTypeContent& unit, const Parts& parts, const Color& colour) {
    // Headless units stop here and get none of the components below, so battle code can't count on
    // finding them.
    if (!UnitLookRenderer::enabled()) return;
    // Derived from unit.sound just as in BuildModel, so the animations match the pose the figure
    // was moulded in. Both places must keep using the same source.
    const ToyModels::Pose pose = ToyModels::PoseFor(ToyModels::GunFor(unit.sound));
    auto* animator = root.AddComponent<engine::Animator>();
    animator->setController(UnitAnimations::For(unit.look.model, pose, parts.body->localScale()));
    root.AddComponent<AttackSquid1>();
    auto* rig = root.AddComponent<ToyRig>();
    rig->flashPoint = parts.flash;
    rig->body = parts.body;
    rig->turret = parts.turret;
    rig->colour = colour;
    // Only the values that differ per model are set; fields not mentioned in a case keep the rig's
    // defaults.
    switch (unit.look.model) {
        case UnitLook::Model::Soldier:
            rig->scorchSize = 1.4f;
            if (ToyModels::GunFor(unit.sound) == ToyModels::Gun::Flamethrower) rig->flashSeconds = 4.f;
            if (ToyModels::GunFor(unit.sound) == ToyModels::Gun::Grenade) rig->flashSize = 0.4f;
            break;
        case UnitLook::Model::Tank:
            rig->scorchSize = 5.f;
            rig->flashSize = 2.6f;
            rig->blastSize = 2.4f;
            break;
        case UnitLook::Model::Artillery:
            rig->scorchSize = 3.5f;
            rig->flashSize = 2.8f;
            rig->blastSize = 1.9f;
            break;
        case UnitLook::Model::Plane:
            rig->scorchSize = 0.f;
            rig->flashSize = 1.4f;
            rig->blastSize = 1.9f;
            break;
    }
}

// What flies: a glowing tracer streak for bullets, a hot shell trailing smoke for bombs.
void DressProjectile(GameObject& root, bool bomb) {
    // The tracer is 1.4 long and shifted back by half of that, so its front end sits at the
    // projectile's position and the streak trails behind. The shell is centred on it.
    GameObject* shot =
        bomb ? UnitLookRenderer::AddPart(root.transform(), "shell", PartLook::Mesh::Sphere, Vector3::zero(),
                                         Vector3(0.32f, 0.32f, 0.32f), Color(1.f, 0.62f, 0.25f, 1.f))
             : UnitLookRenderer::AddPart(root.transform(), "tracer", PartLook::Mesh::Box, Vector3::zero(),
                                         Vector3(0.09f, 0.09f, 1.4f), Color(1.f, 0.9f, 0.5f, 1.f),
                                         Vector3(0.f, 0.f, -0.7f));
    if (!UnitLookRenderer::enabled()) return;
    // AddPart dresses the part in the shared plastic, so the glowing material has to be set
    // afterwards.
    if (auto* r = shot->GetComponent<engine::MeshRenderer>()) {
        r->setSharedMaterial(UnitLookRenderer::Tracer());
        r->setCastShadows(false);
    }
    if (!bomb) return;
    GameObject* trail = GameObject::Create("Trail");
    trail->transform()->SetParent(root.transform(), false);
    auto* ps = trail->AddComponent<engine::ParticleSystem>();
    ps->setLoop(true);
    ps->setDuration(1.f);
    // With lifetimes of 0.45 to 0.7 seconds, this rate keeps roughly 13 to 20 puffs alive per
    // shell.
    ps->setEmissionRate(28.f);
    ps->setShape(engine::ParticleShape::Sphere);
    ps->setShapeRadius(0.05f);
    ps->setStartSpeed(0.f, 0.3f);
    ps->setStartLifetime(0.45f, 0.7f);
    ps->setStartSize(0.25f, 0.4f);
    // Puffs swell as they fade, from 0.25–0.4 to 0.75–1.2 across.
    ps->setEndSizeMultiplier(3.f);
    ps->setStartColor(Color(0.75f, 0.74f, 0.72f, 0.55f), Color(0.55f, 0.54f, 0.52f, 0.5f));
    root.AddComponent<ShellTrail>();
}

}  // namespace

// Side 1, type 2 gives "Units/1/2". The numbers are positions in the content's lists, so
// reordering sides or units changes which template a path names.
std::string UnitTemplates::UnitPath(int side, int type) {
    return "Units/" + std::to_string(side) + "/" + std::to_string(type);
}
std::string UnitTemplates::ProjectilePath(int side, int type) {
    return "Projectiles/" + std::to_string(side) + "/" + std::to_string(type);
}

// The model alone, without collider, weapon or other battle components; the returned placements
// aren't needed here.
void UnitTemplates::BuildLook(GameObject& root, const UnitTypeContent& unit, const Color& colour) {
    BuildModel(root, unit, colour);
}

// The recipes keep bare pointers to the templates registered before them, so those must stay alive
// for as long as units or projectiles can still be created.
void UnitTemplates::Register(const GameContent& content) {
    using engine::Resources;
    auto* muzzle = Resources::Register<Template>(
        kMuzzleEffect, EffectTemplate("MuzzleFlash", true, 0.1f, UnitLookRenderer::Effect::Muzzle));
    auto* impact = Resources::Register<Template>(
        kImpactEffect, EffectTemplate("Impact", true, 1.2f, UnitLookRenderer::Effect::Impact));
    auto* burst = Resources::Register<Template>(
        kBurstEffect, EffectTemplate("Burst", true, 2.2f, UnitLookRenderer::Effect::Burst));
    auto* death = Resources::Register<Template>(
        kDeathEffect, EffectTemplate("Explosion", false, 4.f, UnitLookRenderer::Effect::Explosion));

    const int botLayer = engine::LayerMask::NameToLayer("Bot");
    for (std::size_t s = 0; s < content.sides.size(); ++s) {
        const SideContent& side = content.sides[s];
        for (std::size_t u = 0; u < side.units.size(); ++u) {
            // Copied, as the recipes below capture it by value and so don't depend on content
            // after this function returns.
            const UnitTypeContent unit = side.units[u];
            const Color colour = side.colour;
            // The side's index keeps the names apart when both armies field a unit with the same
            // name.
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
                    // Enough chips, dust and fire in each system to read from the default camera.
                    b->emitRate = unit.attack.isBomb ? 9 : 4;
                    DressProjectile(root, unit.attack.isBomb);
                },
                /*storedActive=*/false);
            // Registered before the unit's template, whose recipe hands this pointer to the unit's
            // gun pool.
            const Template* projectileTemplate = Resources::Register<Template>(
                ProjectilePath(static_cast<int>(s), static_cast<int>(u)), projectile);

            auto unitTemplate = std::make_shared<Template>(baseName, [=](GameObject& root) {
                root.setLayer(botLayer);
                const Parts parts = BuildModel(root, unit, colour);
                // Has to follow BuildModel, because it works on parts that are already dressed.
                UnitLookRenderer::DressWreck(&root);
                const Vector3 b = unit.look.body;
                const bool flying = unit.kind == BotType::Plane;
                // Matches the origins used in BuildModel: a ground unit 2 high gets its box
                // centred at 1, spanning 0 to 2, while a plane's box is centred on the root.
                const Vector3 centre = flying ? Vector3::zero() : Vector3(0.f, b.y * 0.5f, 0.f);

                auto* col = root.AddComponent<engine::BoxCollider>();
                col->setCenter(centre);
                // A plane's hit box is three times as wide as its body, so a width of 1.2 becomes
                // 3.6. The obstacle below keeps the plain body size.
                col->setSize(flying ? Vector3(b.x * 3.f, b.y, b.z) : b);
                auto* body = root.AddComponent<engine::Rigidbody>();
                // The unit is moved by code, not by forces.
                body->setIsKinematic(true);
                body->setMass(BodyMass(unit.look.model));
                auto* obstacle = root.AddComponent<engine::NavMeshObstacle>();
                obstacle->setShape(engine::NavMeshObstacleShape::Box);
                obstacle->setCenter(centre);
                obstacle->setSize(b);
                // Starts switched off, so a fresh unit doesn't act as an obstacle until something
                // enables it.
                obstacle->setEnabled(false);
                // Behaviour follows unit.kind, whereas the parts follow look.model; the content
                // sets the two separately.
                if (unit.kind == BotType::Tank) {
                    auto* agent = root.AddComponent<engine::NavMeshAgent>();
                    agent->setSpeed(unit.moveSpeed);
                    // Half the larger ground side, kept within limits: 2.2 by 3.6 gives 1.8, a 0.5
                    // wide figure is raised from 0.25 to 0.3, and anything over 6 is held at 3.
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
                    // The drawn model leans into the turns; headless runs have nothing to lean.
                    if (UnitLookRenderer::enabled()) root.AddComponent<PlaneBank>();
                }
                // The animator before the animation front, which finds it when enabled.
                AddMotion(root, unit, parts, colour);
                root.AddComponent<Animation_Controller>();
                root.AddComponent<ChangeLayer>();

                auto* bot = root.AddComponent<Bot>();
                bot->botType = unit.kind;
                bot->typeForSound = unit.sound;
                bot->isPlane = flying;
                // The order is fixed: armour, defence, damage, reload, detection radius. The
                // content must supply at least these five values, and a unit starts with full
                // armour.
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
                // These point into the hierarchy BuildModel has just made for this same root, so
                // each unit aims its own turret and barrel.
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
