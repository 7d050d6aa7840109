/*
 * Wakes a projectile copy at the muzzle: Initialize places it, then activates it and its children,
 * while Awake caches the Bullet and the child list.
 */
#include "game/battle/ProjectileWithObjectPooling.h"

#include "engine/core/GameObject.h"
#include "game/battle/Bullet.h"

namespace toyfront {

void ProjectileWithObjectPooling::Awake() {
    _bullet = GetComponent<Bullet>();
    childsGOs.clear();
    for (engine::Transform* child : transform()->children()) childsGOs.emplace_back(child->gameObject());
}

void ProjectileWithObjectPooling::Initialize(engine::Transform* parent, float /*speed*/) {
    if (!_bullet) _bullet = GetComponent<Bullet>();
    // Placement comes before activation, so whatever starts on waking already sees the muzzle's
    // position and rotation.
    transform()->SetPositionAndRotation(parent->position(), parent->rotation());
    gameObject()->SetActive(true);
    // The copy's first activation collected the children just now.
    for (auto& child : childsGOs)
        if (engine::GameObject* go = child.get()) go->SetActive(true);
}

}  // namespace toyfront
