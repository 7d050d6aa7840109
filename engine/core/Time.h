#pragma once
// The game clock of the current runtime. Values change once per frame, at its start.
//   deltaTime          scaled seconds since the last frame (fixedDeltaTime inside FixedUpdate)
//   unscaledDeltaTime  real seconds since the last frame (the fixed frame time when headless)
//   timeScale          0 pauses scaled time; Update still runs with a zero delta
//   time / unscaledTime  seconds since the runtime started, scaled and unscaled
//   fixedDeltaTime     the physics step, 0.02 s
namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static float time();
    static float unscaledTime();
    static double timeAsDouble();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float fixedTime();
    static float realtimeSinceStartup();
    static long long frameCount();
    // Longest scaled step the fixed-step loop catches up in one frame (seconds).
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
};

}  // namespace engine
