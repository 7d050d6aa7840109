#pragma once
// A hook on the unit's attack state: when the animator leaves it, the trigger "SetIdle" sends the
// unit back to idle (an attack state returns to idle). A unit that died meanwhile stays dead.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Animator;
}

namespace toyfront {

class AttackSquid1 : public engine::Behaviour {
public:
    std::string stateName = "Attack";  // the state this hook watches

    void OnEnable() override;
    void OnDisable() override;

private:
    void Left(const std::string& state);
    engine::Animator* _anim = nullptr;
    engine::EventHandle _handle;
};

}  // namespace toyfront
