#pragma once
// The animator graphs of the toy models. Every unit's animator has the states "Idle" (a slight
// sway), "Run" (a toy soldier's hop, a vehicle's rumble), "Aim" (holding still on the target),
// "Attack" (the recoil of one shot: the gun kicks back, a tank rocks on its tracks) and "Death"
// (a soldier topples onto its side, a vehicle is flung and lands askew, a plane rolls over).
// Parameters: the integer "State" (1 run, 2 aim) and the triggers "SetIdle", "Fire" (one shot)
// and "Death". Only visual parts move ("body" with what hangs under it, the soldier's "body/gun",
// the vehicles' "turret/barrel/tube"): the placements the battle aims and fires from never do, so
// a drawn battle plays exactly like a headless one.
#include <memory>

#include "engine/math/Vector3.h"
#include "game/profile/GameContent.h"
#include "game/scenes/ToyModels.h"

namespace engine {
class AnimatorController;
}

namespace toyfront {

class UnitAnimations {
public:
    static constexpr const char* kIdle = "Idle";
    static constexpr const char* kRun = "Run";
    static constexpr const char* kAim = "Aim";
    static constexpr const char* kAttack = "Attack";
    static constexpr const char* kDeath = "Death";

    // The graph for a model; bodyScale is the scale of its "body" part (the toppling edge and
    // the recoil follow the model's size), grip where a soldier's gun rests.
    static std::shared_ptr<engine::AnimatorController> For(UnitLook::Model model, ToyModels::Pose pose,
                                                           const engine::Vector3& bodyScale);
};

}  // namespace toyfront
