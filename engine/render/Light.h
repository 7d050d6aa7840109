#pragma once
// The directional light (the sun): parallel rays along the transform's forward, a colour and an
// intensity, and a shadow map covering the first shadowDistance world units in front of the main
// camera. One is used: the first enabled directional light (RenderSettings::sun overrides).
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    const Color& color() const { return _color; }
    void setColor(const Color& c) { _color = c; }
    float intensity() const { return _intensity; }
    void setIntensity(float i) { _intensity = i; }

    LightShadows shadows() const { return _shadows; }
    void setShadows(LightShadows s) { _shadows = s; }
    // 0 no darkening .. 1 full darkness where shadowed (ambient light still reaches).
    float shadowStrength() const { return _shadowStrength; }
    void setShadowStrength(float s) { _shadowStrength = s; }
    // World units of view covered by the shadow map.
    float shadowDistance() const { return _shadowDistance; }
    void setShadowDistance(float d) { _shadowDistance = d; }
    // Depth bias in shadow-map texels (against acne) and push along the normal, world units.
    float shadowBias() const { return _shadowBias; }
    void setShadowBias(float b) { _shadowBias = b; }
    float shadowNormalBias() const { return _shadowNormalBias; }
    void setShadowNormalBias(float b) { _shadowNormalBias = b; }
    // Shadow map side in texels (clamped to [256, 4096]).
    int shadowResolution() const { return _shadowResolution; }
    void setShadowResolution(int texels);

    // World direction the light travels (the transform's forward).
    Vector3 direction() const;

    int registryIndex = -1;  // kept by the render system

private:
    Color _color{1.0f, 0.96f, 0.88f, 1.0f};
    float _intensity = 1.0f;
    LightShadows _shadows = LightShadows::Soft;
    float _shadowStrength = 0.8f;
    float _shadowDistance = 60.0f;
    float _shadowBias = 1.5f;
    float _shadowNormalBias = 0.03f;
    int _shadowResolution = 2048;
};

}  // namespace engine
