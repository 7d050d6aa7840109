/*
 * Collects the colliders once when created, so a collider added to the unit later is not moved by
 * Change.
 */
#include "game/battle/ChangeLayer.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace toyfront {

void ChangeLayer::Awake() {
    colliders = GetComponentsInChildren<engine::Collider>(true);
}

void ChangeLayer::Change(int value) {
    for (engine::Collider* c : colliders)
        if (c) c->gameObject()->setLayer(value);
}

}  // namespace toyfront
