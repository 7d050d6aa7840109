#pragma once
// Plays an AnimatorController on this object's named child parts. Game code sets int parameters
// and triggers; once a frame, after every Update, the animator advances the clip, takes the first
// transition whose conditions hold (consuming the triggers it used) and writes the sampled local
// position, rotation and scale of each animated part, crossfading during a transition. A part a
// clip does not move returns to its rest pose (its placement when the animator first moved it).
// Triggers that no transition used stay set until used or reset.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/AnimatorController.h"

namespace engine {

class Animator final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    const std::shared_ptr<AnimatorController>& controller() const { return _controller; }
    // Starts in the controller's default state.
    void setController(std::shared_ptr<AnimatorController> controller);

    void SetInteger(const std::string& name, int value);
    // Unknown parameters read as 0.
    int GetInteger(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // Jumps to a state at once (no blend). Unknown names log a warning.
    void Play(const std::string& stateName, float normalizedTime = 0);
    const std::string& currentStateName() const { return _current; }
    bool IsInState(const std::string& name) const { return _current == name; }
    bool isInTransition() const { return _blendTotal > 0; }
    // Time in the current state as a fraction of its clip (can pass 1 for looping clips).
    float normalizedTime() const;
    float speed() const { return _speed; }
    void setSpeed(float s) { _speed = s; }

    // Raised with the state's name each time the animator leaves a state (a transition or Play),
    // after the new state is current: state hooks ("when the shot is over, back to idle") listen.
    Event<const std::string&> OnStateExit;

    // One step: transitions, then pose (the render system calls this once a frame with deltaTime).
    void Advance(float seconds);

    int registryIndex = -1;  // kept by the render system

private:
    struct Part {
        Ref<Transform> target;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 restScale;
    };
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void Enter(const std::string& state, float blend);
    void ApplyPose();
    Part* Resolve(const std::string& path);

    std::shared_ptr<AnimatorController> _controller;
    std::map<std::string, int> _ints;
    std::map<std::string, bool> _triggers;
    std::string _current;
    float _time = 0;        // seconds in the current state
    std::string _previous;  // the state being blended out
    float _previousTime = 0;
    float _blendTotal = 0;
    float _blendElapsed = 0;
    float _speed = 1.0f;
    std::map<std::string, Part> _parts;
};

}  // namespace engine
