#pragma once
// The root of one landscape with its battlefields.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace toyfront {

class BattleField;

class Location : public engine::Behaviour {
public:
    std::vector<BattleField*> battleFields;

    // Shows or hides the whole landscape.
    void SetActive(bool value) { gameObject()->SetActive(value); }
};

}  // namespace toyfront
