/*
 * Builds the list of states and the ordered list of transitions that animators read. Order carries
 * meaning: an Animator takes the first transition that fits, so both AddTransition forms end in
 * the one that places any-state entries ahead of the rest. State names in transitions are not
 * checked here.
 */
#include "engine/render/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

void AnimatorController::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float speed) {
    for (auto& s : _states)
        if (s.name == name) {
            Log::Warning("AnimatorController: state ", name, " added twice; the later clip is used");
            s.clip = std::move(clip);
            s.speed = speed;
            return;
        }
    // Growing the vector may move the stored states, so a pointer from FindState must not be kept
    // across this call.
    _states.push_back(AnimatorState{name, std::move(clip), speed});
    if (_default.empty()) _default = name;
}

void AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                       std::vector<AnimatorCondition> conditions, float exitTime,
                                       float blendSeconds) {
    // canTransitionToSelf keeps its default of false on this path; to set it, pass a whole
    // AnimatorTransition.
    AnimatorTransition t;
    t.from = from;
    t.to = to;
    t.conditions = std::move(conditions);
    t.exitTime = exitTime;
    t.blendSeconds = blendSeconds;
    AddTransition(std::move(t));
}

void AnimatorController::AddTransition(AnimatorTransition transition) {
    if (transition.conditions.empty() && transition.exitTime < 0) {
        Log::Warning("AnimatorController: transition ", transition.from, " -> ", transition.to,
                     " has neither conditions nor an exit time; it would fire every frame and is ignored");
        return;
    }
    // Any-state transitions are checked first, so keep them in front, in the order added.
    if (transition.from == kAnyState) {
        // With two any-state entries in front, a third goes in at index 2.
        auto at = _transitions.begin();
        while (at != _transitions.end() && at->from == kAnyState) ++at;
        _transitions.insert(at, std::move(transition));
    } else {
        _transitions.push_back(std::move(transition));
    }
}

const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const auto& s : _states)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace engine
