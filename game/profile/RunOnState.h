#pragma once
// A component that runs one operation, RunMethod(), at the moment of its life chosen by `Run`:
// when created, when enabled, on its first frame, every frame, every physics step, or every
// `RunFrequency` seconds. Self-refreshing texts (a countdown, a clock) derive from it.
#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

namespace toyfront {

class RunOnState : public engine::Behaviour {
public:
    enum class RunType : int {
        None = 0,
        OnCreate = 1,
        OnActivate = 2,
        OnFirstFrame = 3,
        OnEveryFrame = 4,
        OnPhysicsStep = 5,
        Periodically = 100,
    };

    // When RunMethod runs. With OnCreate it must be set before the component wakes (in the
    // template that builds it, or by the subclass's constructor).
    RunType Run = RunType::None;
    // Seconds between two runs in the Periodically mode (scaled time); read again before every
    // wait, so a change takes effect from the next wait.
    float RunFrequency = 1.0f;

    // A subclass that overrides one of these hooks calls the base version from it.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // What the subclass does at the chosen moment.
    virtual void RunMethod() = 0;

protected:
    RunOnState() = default;

private:
    engine::Coroutine Periodic();
    void BeginPeriodic();

    engine::CoroutineHandle _periodic;
};

}  // namespace toyfront
