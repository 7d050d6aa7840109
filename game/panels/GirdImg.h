#pragma once
// The prize picture under one box of the nine-box draw; it grows in when its box opens.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace toyfront {

class GirdImg final : public engine::Behaviour {
public:
    int id = 0;
    int type = 0;  // 1 coins, 2 stamina
    int state = 0;
    engine::Ref<engine::Image> reward;
};

}  // namespace toyfront
