#pragma once
// Moves the objects of a unit's colliders to another physics layer; a destroyed unit goes to
// "DestroyedBot", where projectile and placement rays (which test "Bot") no longer find it.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Collider;
}

namespace toyfront {

class ChangeLayer : public engine::Behaviour {
public:
    std::vector<engine::Collider*> colliders;

    void Change(int value);
    void Awake() override;
};

}  // namespace toyfront
