#pragma once
// The pooled body of a projectile copy: puts the copy at the muzzle and wakes it (which launches
// its Bullet), then shows its parts.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace toyfront {

class Bullet;

class ProjectileWithObjectPooling : public engine::Behaviour {
public:
    // The projectile's child objects, collected once.
    std::vector<engine::Ref<engine::GameObject>> childsGOs;

    // Moves the copy to the placement and rotation of parent and activates it; speed is unused.
    void Initialize(engine::Transform* parent, float speed);
    Bullet* bullet() const { return _bullet; }

    void Awake() override;

private:
    Bullet* _bullet = nullptr;
};

}  // namespace toyfront
