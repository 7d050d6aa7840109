#pragma once
// The cover of one box of the nine-box draw: closed (0) shows it, opened (1) hides it.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class GirdItem final : public engine::Behaviour {
public:
    int id = 0;
    int state = 0;  // 0 closed, 1 opened
    engine::Ref<engine::GameObject> box;

    void UpdateState(int newState);
};

}  // namespace toyfront
