#pragma once
// Keeps its object facing the main camera (labels, sprites over units).
#include "engine/core/Behaviour.h"

namespace toyfront {

class Looking : public engine::Behaviour {
public:
    void Update() override;
};

}  // namespace toyfront
