#pragma once
// Turns the real time a window's frames take into whole frames of one fixed step, so that a
// battle advances exactly as it does headless and in the simulator whatever the display's pace.
// Each window frame runs as many steps as the real time since the last one asks, draws only the
// last of them, and carries the remainder; after a stall it catches up at most maxStepsPerFrame
// steps and lets the rest go (the game slows down rather than freezing in catch-up).
namespace engine {

class Runtime;

class FixedStepPacer {
public:
    // stepSeconds: the fixed frame (unscaled seconds, above 0); maxStepsPerFrame at least 1.
    FixedStepPacer(float stepSeconds, int maxStepsPerFrame);

    // Adds realSeconds of wall-clock time and runs the steps now due on rt. Returns how many ran
    // (0 when less than a step has built up: nothing new to draw).
    int Advance(Runtime& rt, double realSeconds);
    // Real seconds until the next step is due (0 when one is due already).
    double secondsToNextStep() const;

    float stepSeconds() const { return _step; }
    int maxStepsPerFrame() const { return _maxSteps; }
    // Steps run so far, and steps let go after stalls.
    long long stepsRun() const { return _stepsRun; }
    long long stepsDropped() const { return _stepsDropped; }

private:
    float _step;
    int _maxSteps;
    double _carried = 0.0;
    long long _stepsRun = 0;
    long long _stepsDropped = 0;
};

}  // namespace engine
