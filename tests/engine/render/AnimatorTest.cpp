/*
 * Checks keyframe sampling on its own, then drives an animator through a small state graph and
 * reads the result from the transforms. The fixture builds a three-level model and a controller
 * whose clips address parts by path; tests set parameters or triggers, advance time and look at
 * the current state and the arm's pose. Time moves either through whole runtime frames or through
 * direct calls to Advance, where a test needs exact steps. Parameters take effect when time is
 * next advanced, so a state is read only after that.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"

namespace engine {
namespace {

TEST(AnimationClip, InterpolatesBetweenKeysAndHoldsOutside) {
    AnimationClip clip("c");
    // Keys may be added in any order: sampling and length must behave as if they were sorted by
    // time. Sorted, the arm goes from {0, 0, 0} at 0 s to {0, 2, 0} at 1 s and {4, 2, 0} at 2 s.
    clip.AddKey("Arm", AnimatedProperty::LocalPosition, 1.0f, {0, 2, 0});
    clip.AddKey("Arm", AnimatedProperty::LocalPosition, 0.0f, {0, 0, 0});  // out of order on purpose
    clip.AddKey("Arm", AnimatedProperty::LocalPosition, 2.0f, {4, 2, 0});
    const AnimationTrack& t = clip.tracks().at(0);
    struct Case {
        float time;
        Vector3 value;
    } cases[] = {{-1, {0, 0, 0}}, {0.5f, {0, 1, 0}}, {1.5f, {2, 2, 0}}, {9, {4, 2, 0}}};
    // At 0.5 s the value is half-way through the first pair, y 1; at 1.5 s half-way through the
    // second, x 2. Times before the first key or after the last hold that key's value.
    for (const auto& c : cases) EXPECT_EQ(AnimationClip::Sample(t, c.time), c.value) << c.time;
    EXPECT_EQ(clip.length(), 2.0f);
}

// A model with a body and an arm; clips move the arm.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* root = GameObject::Create("Soldier");
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(root->transform(), false);
        arm = GameObject::Create("Arm")->transform();
        arm->SetParent(body->transform(), false);
        arm->setLocalPosition({0.5f, 1, 0});  // rest pose

        auto idle = std::make_shared<AnimationClip>("Idle");
        // Paths start below the object that carries the Animator, so the root's own name is not
        // part of them.
        idle->AddKey("Body/Arm", AnimatedProperty::LocalPosition, 0, {0.5f, 1, 0});
        idle->AddKey("Body/Arm", AnimatedProperty::LocalPosition, 1, {0.5f, 1.2f, 0});
        // Run drives only the arm's rotation, while Idle and Attack drive only its position. A
        // switch between them therefore shows whether a property that the new clip leaves alone
        // returns to its rest value.
        auto run = std::make_shared<AnimationClip>("Run");
        run->AddKey("Body/Arm", AnimatedProperty::LocalRotation, 0, {0, 0, 0});
        run->AddKey("Body/Arm", AnimatedProperty::LocalRotation, 0.5f, {90, 0, 0});
        // The false makes the clip play once rather than loop, so Death can stay at its last key.
        auto attack = std::make_shared<AnimationClip>("Attack", false);
        attack->AddKey("Body/Arm", AnimatedProperty::LocalPosition, 0, {0.5f, 1, 1});
        attack->AddKey("Body/Arm", AnimatedProperty::LocalPosition, 0.4f, {0.5f, 1, 0});
        auto death = std::make_shared<AnimationClip>("Death", false);
        death->AddKey("Body", AnimatedProperty::LocalRotation, 0, {0, 0, 0});
        death->AddKey("Body", AnimatedProperty::LocalRotation, 0.5f, {0, 0, 90});

        auto c = std::make_shared<AnimatorController>();
        c->AddState("Idle", idle);
        c->AddState("Run", run);
        c->AddState("Attack", attack);
        c->AddState("Death", death);
        // The -1 sets no required point in the clip, so these transitions wait for their condition
        // alone. Attack back to Idle is the reverse: no condition, but the clip must have reached
        // 1.0, one full play.
        c->AddTransition("Idle", "Run", {{"State", AnimatorCondition::Mode::Equals, 1}}, -1, 0);
        c->AddTransition("Run", "Idle", {{"State", AnimatorCondition::Mode::Equals, 0}}, -1, 0);
        c->AddTransition("Idle", "Attack", {{"Attack", AnimatorCondition::Mode::Trigger}}, -1, 0);
        c->AddTransition("Attack", "Idle", {}, 1.0f, 0);  // when the clip has played once
        c->AddTransition(AnimatorController::kAnyState, "Death", {{"Die", AnimatorCondition::Mode::Trigger}},
                         -1, 0);
        animator = root->AddComponent<Animator>();
        animator->setController(c);
    }
    Runtime rt;
    Transform* arm = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, IntParameterAndTriggersDriveTheStatesAndTheParts) {
    // Nothing has called Play: setting the controller already enters the state that was added
    // first.
    EXPECT_EQ(animator->currentStateName(), "Idle");
    rt.RunFrames(30);  // half a second of idle
    // 30 frames are 0.5 s, half-way from y 1 to y 1.2.
    EXPECT_NEAR(arm->localPosition().y, 1.1f, 0.01f);

    animator->SetInteger("State", 1);
    rt.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Run");
    rt.RunFrames(15);  // a quarter second into the swing
    // 15 frames are 0.25 s of a 0.5 s swing to 90 degrees, hence about 45.
    EXPECT_NEAR(arm->localEulerAngles().x, 45.0f, 2.0f);
    // Run does not move the arm's position: it is back at rest.
    EXPECT_NEAR(arm->localPosition().y, 1.0f, 1e-4f);

    animator->SetInteger("State", 0);
    // Run has no transition to Attack, so the trigger cannot be used at once. The first frame
    // takes Run to Idle and the second Idle to Attack: one transition per frame, and the trigger
    // has to survive the frame in between.
    animator->SetTrigger("Attack");
    rt.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_TRUE(animator->IsTriggerSet("Attack"));  // kept until a transition uses it
    rt.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_FALSE(animator->IsTriggerSet("Attack"));
    EXPECT_NEAR(arm->localRotation().w, 1.0f, 1e-4f);  // rotation back at rest too
    rt.RunFrames(30);                                  // the 0.4 s attack has played: back to idle
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTriggerFiresOnceAndDoesNotRestartItself) {
    animator->SetInteger("State", 1);
    // Leaves Idle for Run first, so that Death is entered from a state with no transition of its
    // own to it.
    rt.RunFrames(2);
    animator->SetTrigger("Die");
    rt.RunFrames(1);
    EXPECT_EQ(animator->currentStateName(), "Death");
    // 20 frames are 0.33 s of the 0.5 s clip, about 0.67 in normalized time.
    rt.RunFrames(20);
    const float t = animator->normalizedTime();
    EXPECT_GT(t, 0.6f);
    animator->SetTrigger("Die");  // no self-transition: keeps dying, the trigger waits
    // Together with the 20 before, this makes 32 frames or 0.53 s, just past the end, so the body
    // holds the last key's 90 degrees. A restart would have put normalized time back to about 0.4,
    // below t.
    rt.RunFrames(12);
    EXPECT_GT(animator->normalizedTime(), t);
    EXPECT_TRUE(animator->IsTriggerSet("Die"));
    EXPECT_NEAR(animator->transform()->Find("Body")->localEulerAngles().z, 90.0f, 0.5f);
}

TEST_F(AnimatorTest, CrossfadeBlendsFromTheOldPose) {
    AnimatorTransition t;
    t.from = "Idle";
    t.to = "Attack";
    // A separate trigger is used because the existing Idle to Attack transition has no blend;
    // setting "Attack" would take that one instead.
    t.conditions = {{"Go", AnimatorCondition::Mode::Trigger}};
    t.blendSeconds = 0.2f;
    auto c = std::make_shared<AnimatorController>(*animator->controller());
    c->AddTransition(t);
    animator->setController(c);
    animator->Play("Idle");
    animator->SetTrigger("Go");
    // A zero step lets the transition start without using up any of its 0.2 s.
    animator->Advance(0.0f);
    EXPECT_TRUE(animator->isInTransition() || animator->currentStateName() == "Attack");
    // At 0.1 s the attack clip itself has moved from z 1 to 0.75, and half of that is about 0.375,
    // well inside the two limits.
    animator->Advance(0.1f);  // half-way: between idle's z 0 and attack's z 0.75
    EXPECT_GT(arm->localPosition().z, 0.2f);
    EXPECT_LT(arm->localPosition().z, 0.6f);
    // 0.1 + 0.15 = 0.25 s, past the 0.2 s blend.
    animator->Advance(0.15f);
    EXPECT_FALSE(animator->isInTransition());
}

TEST_F(AnimatorTest, MissingPartsAndUnknownStatesAreHarmless) {
    auto clip = std::make_shared<AnimationClip>("Ghost");
    clip->AddKey("No/Such/Part", AnimatedProperty::LocalScale, 0, {2, 2, 2});
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Ghost", clip);
    animator->setController(c);
    // The clip's path matches no child, so these frames must pass without a part to move.
    rt.RunFrames(3);
    // Capturing starts just before the bad Play call. That call must log the name and leave the
    // current state as it was.
    LogCapture log;
    animator->Play("Nowhere");
    EXPECT_TRUE(log.Contains("no state Nowhere"));
    EXPECT_EQ(animator->currentStateName(), "Ghost");
    // A transition that could never end is refused when added.
    c->AddTransition("Ghost", "Ghost", {});
    EXPECT_TRUE(c->transitions().empty());
}

}  // namespace
}  // namespace engine
