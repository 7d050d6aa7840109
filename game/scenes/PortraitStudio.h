#pragma once
// Photographs the unit portraits as the battle scene wakes (objects made while a scene is being
// built only come alive once it is complete, so the pictures cannot be taken during the build),
// then removes itself. Put it first in the scene: the cards look their pictures up later.
#include "engine/core/Behaviour.h"

namespace toyfront {

class PortraitStudio : public engine::Behaviour {
public:
    void Awake() override;
};

}  // namespace toyfront
