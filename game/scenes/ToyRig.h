#pragma once
// The visual side of one drawn unit, beside its animator: it moves the muzzle flash to the tip
// of the gun the toy holds, and when the unit dies it lets the toy fall as one piece (the turret
// joins the hull), plays the fall for kinds the battle does not animate itself, colours the
// flying chips like the toy and leaves a scorch mark under ground wrecks. It only ever touches
// visual parts, and the turret once its unit is dead, so the battle plays as it would headless.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Transform;
}

namespace toyfront {

class Bot;

class ToyRig : public engine::Behaviour {
public:
    engine::Transform* flashPoint = nullptr;  // where the muzzle flash shows (the gun's tip)
    engine::Transform* body = nullptr;        // the toy's moulded body, which the animator moves
    engine::Transform* turret = nullptr;      // turns with the aim while the unit lives
    float flashSize = 1.f;                    // vehicles' guns flash bigger than rifles
    float flashSeconds = 1.f;                 // a flame lasts longer than a flash
    engine::Color colour = engine::Color::gray();
    float scorchSize = 1.5f;  // world units across the wreck's mark; 0 = none (planes)

    bool fallen() const { return _fallen; }

    void Start() override;
    void LateUpdate() override;

private:
    void Fall();
    Bot* _bot = nullptr;
    bool _fallen = false;
};

}  // namespace toyfront
