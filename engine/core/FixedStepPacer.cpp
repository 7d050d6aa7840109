/*
 * Banks real time and spends it in whole steps through Runtime::Step, whose second argument is
 * true only for the last step planned in a call.
 */
#include "engine/core/FixedStepPacer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Real clocks jitter by microseconds; a frame a hair short of a step still counts as one.
constexpr double kSlack = 1e-6;
}  // namespace

FixedStepPacer::FixedStepPacer(float stepSeconds, int maxStepsPerFrame)
    : _step(stepSeconds > 0.f && std::isfinite(stepSeconds) ? stepSeconds : 0.02f),
      _maxSteps(std::max(1, maxStepsPerFrame)) {}

int FixedStepPacer::Advance(Runtime& rt, double realSeconds) {
    if (std::isfinite(realSeconds) && realSeconds > 0.0) _carried += realSeconds;
    const double step = _step;
    // With a step of 0.02, a cap of 3 and 0.11 banked, 5 steps are due: 3 run, 2 are dropped and
    // 0.01 stays.
    long long due = static_cast<long long>(std::floor((_carried + kSlack) / step));
    if (due <= 0) return 0;
    _carried -= static_cast<double>(due) * step;
    // The slack can grant a step slightly early, which would leave a tiny negative remainder.
    if (_carried < 0.0) _carried = 0.0;
    if (due > _maxSteps) {
        _stepsDropped += due - _maxSteps;
        due = _maxSteps;
    }
    const int steps = static_cast<int>(due);
    for (int i = 0; i < steps && !rt.quitRequested(); ++i) {
        rt.Step(_step, i + 1 == steps);
        ++_stepsRun;
    }
    return steps;
}

double FixedStepPacer::secondsToNextStep() const {
    return std::max(0.0, static_cast<double>(_step) - _carried);
}

}  // namespace engine
