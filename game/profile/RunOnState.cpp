#include "game/profile/RunOnState.h"

namespace toyfront {

void RunOnState::Awake() {
    if (Run == RunType::OnCreate) RunMethod();
}

void RunOnState::OnEnable() {
    if (Run == RunType::OnActivate) RunMethod();
    // A periodic text on a panel that was hidden and shown again keeps refreshing: the first
    // start begins the sequence, every later enabling resumes it.
    if (Run == RunType::Periodically && startCalled()) BeginPeriodic();
}

void RunOnState::Start() {
    if (Run == RunType::Periodically)
        BeginPeriodic();
    else if (Run == RunType::OnFirstFrame)
        RunMethod();
}

void RunOnState::Update() {
    if (Run == RunType::OnEveryFrame) RunMethod();
}

void RunOnState::FixedUpdate() {
    if (Run == RunType::OnPhysicsStep) RunMethod();
}

void RunOnState::OnDisable() {
    // Disabling the component alone would leave an engine sequence running; the periodic run
    // belongs to the enabled component only.
    if (_periodic) StopCoroutine(_periodic);
    _periodic = {};
}

void RunOnState::BeginPeriodic() {
    if (_periodic) StopCoroutine(_periodic);
    _periodic = StartCoroutine(Periodic());
}

engine::Coroutine RunOnState::Periodic() {
    for (;;) {
        RunMethod();
        co_await engine::WaitForSeconds(RunFrequency);
    }
}

}  // namespace toyfront
