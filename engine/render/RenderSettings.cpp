/*
 * Gives static access to the lighting and fog state held by the current runtime's RenderSystem,
 * and computes fog on the CPU. Each getter and setter fetches that state anew through S(), so
 * switching the current runtime switches the values too.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
RenderSettings::State& S() {
    return Runtime::Current().GetSystem<RenderSystem>().settings();
}
}  // namespace

Color RenderSettings::ambientLight() {
    return S().ambientLight;
}
void RenderSettings::setAmbientLight(const Color& c) {
    S().ambientLight = c;
}
bool RenderSettings::fog() {
    return S().fog;
}
void RenderSettings::setFog(bool on) {
    S().fog = on;
}
Color RenderSettings::fogColor() {
    return S().fogColor;
}
void RenderSettings::setFogColor(const Color& c) {
    S().fogColor = c;
}
FogMode RenderSettings::fogMode() {
    return S().fogMode;
}
void RenderSettings::setFogMode(FogMode m) {
    S().fogMode = m;
}
float RenderSettings::fogDensity() {
    return S().fogDensity;
}
void RenderSettings::setFogDensity(float d) {
    // Negative densities become 0, which leaves the exponential modes without fog.
    S().fogDensity = std::max(d, 0.0f);
}
float RenderSettings::fogStartDistance() {
    return S().fogStartDistance;
}
void RenderSettings::setFogStartDistance(float d) {
    S().fogStartDistance = d;
}
float RenderSettings::fogEndDistance() {
    return S().fogEndDistance;
}
void RenderSettings::setFogEndDistance(float d) {
    S().fogEndDistance = d;
}
std::shared_ptr<Material> RenderSettings::skybox() {
    return S().skybox;
}
void RenderSettings::setSkybox(std::shared_ptr<Material> m) {
    S().skybox = std::move(m);
}
Light* RenderSettings::sun() {
    // Returns just the explicit choice, which may be null; RenderSystem::sun() applies the
    // fallback.
    return S().sun;
}
void RenderSettings::setSun(Light* light) {
    // The pointer is not owned. RenderSystem clears it when that light is removed from its list.
    S().sun = light;
}

float RenderSettings::FogFactor(float distance) {
    const State& s = S();
    if (!s.fog) return 0.0f;
    distance = std::max(distance, 0.0f);
    float visible = 1.0f;
    switch (s.fogMode) {
        case FogMode::Linear: {
            const float span = s.fogEndDistance - s.fogStartDistance;
            // With start 0 and end 300, a point at 75 is 0.75 visible, giving a factor of 0.25. If
            // the end is not beyond the start, fog becomes a hard step at the end distance, which
            // also avoids dividing by zero.
            visible =
                span > 0 ? (s.fogEndDistance - distance) / span : (distance < s.fogEndDistance ? 1.0f : 0.0f);
            break;
        }
        case FogMode::Exponential:
            visible = std::exp(-s.fogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            // Squaring keeps near points clearer: at density 0.01 and distance 50 the factor is
            // about 0.22, against 0.39 in the plain exponential mode. Both reach about 0.63 at
            // 100.
            const float d = s.fogDensity * distance;
            visible = std::exp(-d * d);
            break;
        }
    }
    // Linear visibility exceeds 1 before the start and drops below 0 past the end, hence the
    // clamp.
    return 1.0f - std::clamp(visible, 0.0f, 1.0f);
}

}  // namespace engine
