/*
 * Start moves the weapon's effect to the gun tip and scales its particles, then LateUpdate watches
 * the unit's armour and calls Fall once when it is used up. Fall relies on the Bot cached by
 * Start, so a rig without one never falls. The animator, the bot's explosion effect and
 * UnitLookRenderer then show the result.
 */
#include "game/scenes/ToyRig.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/Bot.h"
#include "game/battle/Weapon.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Vector3;

void ToyRig::Start() {
    _bot = GetComponent<Bot>();
    Weapon* weapon = GetComponent<Weapon>();
    engine::GameObject* effect = weapon ? weapon->tempExplosionGO.get() : nullptr;
    if (!effect) return;
    if (flashPoint) {
        effect->transform()->SetParent(flashPoint, false);
        effect->transform()->setLocalPosition(Vector3::zero());
        effect->transform()->setLocalRotation(engine::Quaternion::identity());
    }
    // With both factors at exactly 1 the effect keeps its own ranges; going on would replace them
    // even then.
    if (flashSize == 1.f && flashSeconds == 1.f) return;
    for (engine::ParticleSystem* ps : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) {
        // Both arguments are read before the setter runs, so a size of 0.8 with flashSize 2
        // becomes 0.88 to 1.6.
        ps->setStartSize(ps->startSize() * flashSize * 0.55f, ps->startSize() * flashSize);
        ps->setStartLifetime(ps->startLifetime() * flashSeconds * 0.6f, ps->startLifetime() * flashSeconds);
        if (flashSeconds > 1.f) ps->setStartSpeed(ps->startSpeed() * 2.5f * 0.6f, ps->startSpeed() * 2.5f);
    }
}

void ToyRig::LateUpdate() {
    if (_fallen || !_bot || _bot->curArmor > 0.f) return;
    Fall();
}

void ToyRig::Fall() {
    _fallen = true;
    // Nothing aims or fires from the turret of a dead unit: it may fall with the hull.
    if (turret && body) turret->SetParent(body, true);
    // A fall already playing or pending is left alone, since a second trigger could start it
    // again.
    if (auto* anim = GetComponent<engine::Animator>())
        if (!anim->IsInState("Death") && !anim->IsTriggerSet("Death")) anim->SetTrigger("Death");
    if (engine::GameObject* blast = _bot->tempExplosionGO.get())
        if (engine::Transform* chips = blast->transform()->Find("Debris"))
            if (auto* ps = chips->GetComponent<engine::ParticleSystem>())
                ps->setStartColor(colour,
                                  engine::Color(colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1.f));
    if (scorchSize <= 0.f) return;
    engine::GameObject* mark = engine::GameObject::Create("Scorch");
    const Vector3 at = transform()->position();
    mark->transform()->setPosition(Vector3(at.x, at.y + 0.03f, at.z));
    mark->transform()->setLocalScale(Vector3(scorchSize, 1.f, scorchSize));
    mark->transform()->setEulerAngles(Vector3(0.f, transform()->eulerAngles().y + 37.f, 0.f));
    auto* look = mark->AddComponent<PartLook>();
    look->mesh = PartLook::Mesh::Model;
    look->model = "scorch";
    look->colour = engine::Color::white();
    UnitLookRenderer::Dress(mark);
    // Dress adds no renderer while drawing is off, hence the check; the plastic it gives otherwise
    // is replaced here.
    if (auto* r = mark->GetComponent<engine::MeshRenderer>()) {
        r->setSharedMaterial(UnitLookRenderer::Scorch());
        r->setCastShadows(false);
    }
}

}  // namespace toyfront
