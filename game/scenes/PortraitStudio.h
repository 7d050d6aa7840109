#pragma once
// Photographs the unit portraits for the cards, as soon as a frame can be drawn: objects made
// while a scene is being built only come alive once it is complete, and the window's GL device
// may only exist from the first frame on. Once the pictures exist it tells the battle HUD to show
// them and removes itself. Put it first in the scene.
#include "engine/core/Behaviour.h"

namespace toyfront {

class PortraitStudio : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;

private:
    bool TryBuild();
};

}  // namespace toyfront
