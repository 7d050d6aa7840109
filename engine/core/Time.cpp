/*
 * Reads and sets the clock fields of the current runtime. No value is kept here, so a fresh
 * runtime begins with its own defaults and earlier settings do not carry over.
 */
#include "engine/core/Time.h"

#include "engine/core/RuntimeImpl.h"

namespace engine {
namespace {
Runtime::Impl& M() {
    return Runtime::Current().impl();
}
}  // namespace

float Time::deltaTime() {
    return M().inFixedStep ? M().fixedDeltaTime : M().deltaTime;
}
float Time::unscaledDeltaTime() {
    return M().unscaledDeltaTime;
}
float Time::timeScale() {
    return M().timeScale;
}
void Time::setTimeScale(float s) {
    // Negative values and NaN both fail the comparison and become 0, so scaled time cannot run
    // backwards.
    M().timeScale = s > 0.f ? s : 0.f;
}
float Time::time() {
    // Narrowing costs precision as time grows: past 262144 s neighbouring floats are 1/32 s apart,
    // more than a 1/60 s frame. Use timeAsDouble() for long runs.
    return static_cast<float>(M().time);
}
float Time::unscaledTime() {
    return static_cast<float>(M().unscaledTime);
}
double Time::timeAsDouble() {
    return M().time;
}
double Time::unscaledTimeAsDouble() {
    return M().unscaledTime;
}
float Time::fixedDeltaTime() {
    return M().fixedDeltaTime;
}
void Time::setFixedDeltaTime(float s) {
    if (s > 0.f) M().fixedDeltaTime = s;
}
float Time::fixedTime() {
    return static_cast<float>(M().fixedTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(M().unscaledTime);
}
long long Time::frameCount() {
    return M().frameCount;
}
float Time::maximumDeltaTime() {
    return M().maximumDeltaTime;
}
void Time::setMaximumDeltaTime(float s) {
    if (s > 0.f) M().maximumDeltaTime = s;
}

}  // namespace engine
