#include "game/scenes/UnitAnimations.h"

#include "engine/math/Quaternion.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimatorController.h"

namespace toyfront {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::AnimatorController;
using engine::Quaternion;
using engine::Vector3;

namespace {

using Clip = std::shared_ptr<AnimationClip>;
constexpr AnimatedProperty kPos = AnimatedProperty::LocalPosition;
constexpr AnimatedProperty kRot = AnimatedProperty::LocalRotation;

// Keys that turn "body" by roll degrees about z around the point edge (in its parent's space),
// so that the model pivots on the rim of its base or the edge of its tracks instead of its centre.
void Tip(AnimationClip& c, float t, const Vector3& edge, float roll, float lift = 0.f) {
    const Quaternion q = Quaternion::Euler(0.f, 0.f, roll);
    c.AddKey("body", kPos, t, edge - q * edge + Vector3(0.f, lift, 0.f));
    c.AddKey("body", kRot, t, Vector3(0.f, 0.f, roll));
}

Clip Still(const char* name) {
    auto c = std::make_shared<AnimationClip>(name, true);
    c->AddKey("body", kPos, 0.f, Vector3::zero());
    c->AddKey("body", kRot, 0.f, Vector3::zero());
    return c;
}

}  // namespace

std::shared_ptr<AnimatorController> UnitAnimations::For(UnitLook::Model model, ToyModels::Pose pose,
                                                        const Vector3& s) {
    const bool soldier = model == UnitLook::Model::Soldier;
    const bool plane = model == UnitLook::Model::Plane;

    auto idle = std::make_shared<AnimationClip>(kIdle, true);
    auto run = std::make_shared<AnimationClip>(kRun, true);
    Clip aim = Still(kAim);
    auto attack = std::make_shared<AnimationClip>(kAttack, false);
    auto death = std::make_shared<AnimationClip>(kDeath, false);

    if (soldier) {
        idle->AddKey("body", kPos, 0.f, Vector3::zero());
        idle->AddKey("body", kPos, 1.2f, Vector3(0.f, 0.012f * s.y, 0.f));
        idle->AddKey("body", kPos, 2.4f, Vector3::zero());
        idle->AddKey("body", kRot, 0.f, Vector3::zero());
        idle->AddKey("body", kRot, 1.2f, Vector3(0.f, 0.f, 1.2f));
        idle->AddKey("body", kRot, 2.4f, Vector3::zero());
        // Plastic army men cannot walk: they hop, base and all, leaning into each jump.
        const float h = pose == ToyModels::Pose::Prone ? 0.08f : 0.17f;
        run->AddKey("body", kPos, 0.f, Vector3::zero());
        run->AddKey("body", kPos, 0.09f, Vector3(0.f, h * 0.8f * s.y, 0.f));
        run->AddKey("body", kPos, 0.18f, Vector3(0.f, h * s.y, 0.f));
        run->AddKey("body", kPos, 0.3f, Vector3(0.f, h * 0.35f * s.y, 0.f));
        run->AddKey("body", kPos, 0.36f, Vector3::zero());
        run->AddKey("body", kRot, 0.f, Vector3(2.f, 0.f, 0.f));
        run->AddKey("body", kRot, 0.18f, Vector3(9.f, 0.f, 0.f));
        run->AddKey("body", kRot, 0.36f, Vector3(2.f, 0.f, 0.f));
        const Vector3 grip = ToyModels::GripOf(pose);
        attack->AddKey("body/gun", kPos, 0.f, grip);
        attack->AddKey("body/gun", kPos, 0.04f, grip + Vector3(0.f, 0.02f, -0.09f));
        attack->AddKey("body/gun", kPos, 0.28f, grip);
        attack->AddKey("body", kRot, 0.f, Vector3::zero());
        attack->AddKey("body", kRot, 0.05f, Vector3(-4.f, 0.f, 0.f));
        attack->AddKey("body", kRot, 0.28f, Vector3::zero());
        attack->AddKey("body", kPos, 0.f, Vector3::zero());
        attack->AddKey("body", kPos, 0.28f, Vector3::zero());
        // Over onto the right side around the rim of the base, a small bounce, and still.
        const float rim = (pose == ToyModels::Pose::Prone ? 0.36f : 0.35f) * s.x;
        const Vector3 edge(rim, 0.f, 0.f);
        Tip(*death, 0.f, edge, 0.f);
        Tip(*death, 0.12f, edge, -12.f);
        Tip(*death, 0.26f, edge, -40.f);
        Tip(*death, 0.4f, edge, -90.f);
        Tip(*death, 0.48f, edge, -80.f);
        Tip(*death, 0.58f, edge, -90.f);
    } else if (plane) {
        idle->AddKey("body", kRot, 0.f, Vector3::zero());
        run->AddKey("body", kRot, 0.f, Vector3::zero());
        attack->AddKey("turret/barrel/tube", kPos, 0.f, Vector3::zero());
        attack->AddKey("turret/barrel/tube", kPos, 0.04f, Vector3(0.f, 0.f, -0.25f));
        attack->AddKey("turret/barrel/tube", kPos, 0.2f, Vector3::zero());
        // Rolls over and noses down while physics drops the wreck.
        // Keys a quarter turn apart: rotations blend along the shorter way.
        for (int i = 0; i <= 8; ++i)
            death->AddKey("body", kRot, 0.2f * static_cast<float>(i),
                          Vector3(5.f * static_cast<float>(i), 0.f, -80.f * static_cast<float>(i)));
    } else {
        const bool tank = model == UnitLook::Model::Tank;
        idle->AddKey("body", kPos, 0.f, Vector3::zero());
        idle->AddKey("body", kRot, 0.f, Vector3::zero());
        run->AddKey("body", kPos, 0.f, Vector3::zero());
        run->AddKey("body", kPos, 0.1f, Vector3(0.f, 0.025f, 0.f));
        run->AddKey("body", kPos, 0.2f, Vector3::zero());
        run->AddKey("body", kRot, 0.f, Vector3::zero());
        run->AddKey("body", kRot, 0.1f, Vector3(0.7f, 0.f, 0.f));
        run->AddKey("body", kRot, 0.2f, Vector3::zero());
        // The shot kicks the barrel back and rocks the hull on its suspension.
        const float rock = tank ? 5.f : 3.f;
        attack->AddKey("turret/barrel/tube", kPos, 0.f, Vector3::zero());
        attack->AddKey("turret/barrel/tube", kPos, 0.05f, Vector3(0.f, 0.f, -0.18f));
        attack->AddKey("turret/barrel/tube", kPos, 0.4f, Vector3::zero());
        attack->AddKey("body", kRot, 0.f, Vector3::zero());
        attack->AddKey("body", kRot, 0.08f, Vector3(-rock, 0.f, 0.f));
        attack->AddKey("body", kRot, 0.22f, Vector3(rock * 0.35f, 0.f, 0.f));
        attack->AddKey("body", kRot, 0.4f, Vector3::zero());
        attack->AddKey("body", kPos, 0.f, Vector3::zero());
        attack->AddKey("body", kPos, 0.4f, Vector3::zero());
        // Flung up by the blast, landing askew on one side.
        const Vector3 edge((tank ? 1.3f : 0.95f) * s.x, 0.f, 0.f);
        Tip(*death, 0.f, edge, 0.f);
        Tip(*death, 0.15f, edge, -14.f, 0.9f);
        Tip(*death, 0.32f, edge, -30.f, 1.3f);
        Tip(*death, 0.55f, edge, -26.f, 0.3f);
        Tip(*death, 0.65f, edge, -22.f);
        Tip(*death, 0.75f, edge, -25.f);
    }

    auto c = std::make_shared<AnimatorController>();
    c->AddState(kIdle, idle);
    c->AddState(kRun, run);
    c->AddState(kAim, aim);
    c->AddState(kAttack, attack);
    c->AddState(kDeath, death);
    using Mode = AnimatorCondition::Mode;
    c->AddTransition(AnimatorController::kAnyState, kDeath, {{"Death", Mode::Trigger}}, -1, 0.05f);
    // A stray "SetIdle" in Idle is used up by restarting Idle, so it cannot pull the unit out of
    // the next state it enters.
    c->AddTransition(kIdle, kIdle, {{"SetIdle", Mode::Trigger}}, -1, 0.1f);
    c->AddTransition(kRun, kIdle, {{"SetIdle", Mode::Trigger}}, -1, 0.15f);
    c->AddTransition(kAim, kIdle, {{"SetIdle", Mode::Trigger}}, -1, 0.15f);
    for (const char* from : {kIdle, kRun, kAim})
        c->AddTransition(from, kAttack, {{"Fire", Mode::Trigger}}, -1, 0.04f);
    c->AddTransition(kIdle, kRun, {{"State", Mode::Equals, 1}}, -1, 0.12f);
    c->AddTransition(kAim, kRun, {{"State", Mode::Equals, 1}}, -1, 0.12f);
    c->AddTransition(kIdle, kAim, {{"State", Mode::Equals, 2}}, -1, 0.15f);
    c->AddTransition(kRun, kAim, {{"State", Mode::Equals, 2}}, -1, 0.15f);
    // The shot is over: back to idle (the attack hook then fires "SetIdle"), and on to aiming.
    c->AddTransition(kAttack, kIdle, {}, 1.f, 0.1f);
    return c;
}

}  // namespace toyfront
