/*
 * Turns the first trigger contact into at most one burst from the shared pool, then requests the
 * prop's own removal.
 */
#include "game/battle/DestroyableObject.h"

#include "engine/core/GameObject.h"
#include "game/battle/GameController.h"
#include "game/battle/GunWithObjectPooling.h"
#include "game/battle/LocationController.h"
#include "game/battle/ProjectileWithObjectPooling.h"

namespace toyfront {

void DestroyableObject::OnTriggerEnter(engine::Collider* /*other*/) {
    // A prop already marked for destruction can still be touched, and a second contact would take
    // another copy from the pool.
    if (gameObject()->destroyRequested()) return;
    GunWithObjectPooling* pool = nullptr;
    if (GameController* gc = GameController::instance; gc && gc->locationController)
        pool = gc->locationController->destroyParticlesPool;
    tempGO = nullptr;
    if (pool)
        if (ProjectileWithObjectPooling* next = pool->GetNextAvailiableInstance()) {
            next->Initialize(transform(), 0.f);
            // Set after Initialize, so the raised position is the one that holds.
            next->transform()->setPosition(transform()->position() + engine::Vector3(0.f, 1.f, 0.f));
            tempGO = next->gameObject();
        }
    engine::Object::Destroy(gameObject());
}

}  // namespace toyfront
