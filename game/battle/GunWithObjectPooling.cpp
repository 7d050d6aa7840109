/*
 * Builds all copies in Awake and afterwards only reuses them. A copy's own active flag is the sole
 * record of whether it is free, so there is no return call: a projectile or effect goes back to
 * the pool by deactivating its object. Shoot finds a free copy and launches it, while other users
 * call GetNextAvailiableInstance and initialize the copy themselves.
 */
#include "game/battle/GunWithObjectPooling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/GameController.h"
#include "game/battle/ProjectileWithObjectPooling.h"

namespace toyfront {

void GunWithObjectPooling::Awake() {
    instances.clear();
    if (!projectileTemplate) return;
    if (projectileTemplate->storedActive())
        engine::Log::Warning("Projectile template ", projectileTemplate->name(),
                             " is stored active: its copies start busy and the weapon never fires");
    engine::Transform* parent = transform();
    if (isBullet) {
        GameController* gc = GameController::instance;
        parent = gc && gc->bulletsParent ? gc->bulletsParent : nullptr;
    }
    // A negative count cast straight to size_t would ask for an enormous reservation.
    instances.reserve(static_cast<std::size_t>(maximumInstanceCount > 0 ? maximumInstanceCount : 0));
    for (int i = 0; i < maximumInstanceCount; ++i) {
        engine::GameObject* copy = engine::Object::Instantiate(*projectileTemplate, stackPosition,
                                                               engine::Quaternion::identity(), parent);
        auto* body = copy->GetComponent<ProjectileWithObjectPooling>();
        if (!body) {
            engine::Log::Error("Projectile template ", projectileTemplate->name(), " has no pooled body");
            engine::Object::Destroy(copy);
            continue;
        }
        body->setEnabled(false);
        instances.emplace_back(body);
    }
}

void GunWithObjectPooling::OnDestroy() {
    // The copies belong to this weapon even though they live under the projectiles' parent.
    if (!isBullet) return;
    for (auto& ref : instances)
        if (ProjectileWithObjectPooling* p = ref.get()) engine::Object::Destroy(p->gameObject());
}

ProjectileWithObjectPooling* GunWithObjectPooling::GetNextAvailiableInstance() const {
    // Lowering maximumInstanceCount later limits the search, so 10 copies with a limit of 4 offer
    // the first 4; raising it creates no new ones.
    const std::size_t n =
        std::min(instances.size(), static_cast<std::size_t>(std::max(maximumInstanceCount, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        ProjectileWithObjectPooling* p = instances[i].get();
        // The search reserves nothing: until the copy is activated, another call returns the same
        // one.
        if (p && !p->gameObject()->activeSelf()) return p;
    }
    return nullptr;
}

engine::GameObject* GunWithObjectPooling::Shoot(engine::Transform* weaponEnd) {
    ProjectileWithObjectPooling* p = GetNextAvailiableInstance();
    if (!p || !weaponEnd) return nullptr;
    instance = p;
    p->Initialize(weaponEnd, power);
    return p->gameObject();
}

}  // namespace toyfront
