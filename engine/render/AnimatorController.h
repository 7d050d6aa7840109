#pragma once
// A small state machine for an Animator: states play clips; transitions fire on int parameters or
// triggers, optionally only after the current clip has played for a fraction of its length, and
// crossfade over a blend time. A transition from a state to itself restarts that state. Shared between
// animators (the per-object values live in each Animator). Transitions from "any state" are checked first, in
// the order added.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddState("Idle", idle); c->AddState("Run", run); c->AddState("Death", death);
//   c->AddTransition("Idle", "Run", {{"State", AnimatorCondition::Mode::Equals, 1}});
//   c->AddTransition(AnimatorController::kAnyState, "Death", {{"Die", AnimatorCondition::Mode::Trigger}});
#include <memory>
#include <string>
#include <vector>

#include "engine/render/AnimationClip.h"

namespace engine {

struct AnimatorCondition {
    enum class Mode { Equals, NotEqual, Greater, Less, Trigger };
    std::string parameter;
    Mode mode = Mode::Equals;
    int threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // kAnyState for any
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold; none = leaves when exitTime is reached
    float exitTime = -1;  // < 0: at any moment; else normalised time (0..1 of the clip) reached
    float blendSeconds = 0.1f;
    bool canTransitionToSelf = false;  // any-state transitions into the current state
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
};

class AnimatorController {
public:
    static constexpr const char* kAnyState = "*";

    // The first state added is the default.
    void AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    void AddTransition(const std::string& from, const std::string& to,
                       std::vector<AnimatorCondition> conditions, float exitTime = -1,
                       float blendSeconds = 0.1f);
    void AddTransition(AnimatorTransition transition);
    void setDefaultState(const std::string& name) { _default = name; }
    const std::string& defaultState() const { return _default; }

    const AnimatorState* FindState(const std::string& name) const;
    const std::vector<AnimatorState>& states() const { return _states; }
    const std::vector<AnimatorTransition>& transitions() const { return _transitions; }

private:
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::string _default;
};

}  // namespace engine
