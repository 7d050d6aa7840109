#pragma once
// Scene-wide lighting and atmosphere of the current runtime: ambient colour, fog and the sky.
// Values belong to the runtime's RenderSystem, so each runtime (each test) starts from defaults.
#include <memory>

#include "engine/math/Color.h"

namespace engine {

class Light;
class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    struct State {
        Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
        bool fog = false;
        Color fogColor{0.72f, 0.8f, 0.88f, 1.0f};
        FogMode fogMode = FogMode::ExponentialSquared;
        float fogDensity = 0.01f;
        float fogStartDistance = 0.0f;  // linear fog, world units
        float fogEndDistance = 300.0f;
        std::shared_ptr<Material> skybox;
        Light* sun = nullptr;
    };

    // Light from every direction; the renderer brightens it a little from above and dims it from
    // below so that shapes read even in shadow.
    static Color ambientLight();
    static void setAmbientLight(const Color& c);
    static bool fog();
    static void setFog(bool on);
    static Color fogColor();
    static void setFogColor(const Color& c);
    static FogMode fogMode();
    static void setFogMode(FogMode m);
    // Exponential modes: fraction per world unit.
    static float fogDensity();
    static void setFogDensity(float d);
    static float fogStartDistance();
    static void setFogStartDistance(float d);
    static float fogEndDistance();
    static void setFogEndDistance(float d);
    // A material with ShadingModel::Sky, or null for the default gradient.
    static std::shared_ptr<Material> skybox();
    static void setSkybox(std::shared_ptr<Material> m);
    // The light used as the sun; null picks the first enabled directional light.
    static Light* sun();
    static void setSun(Light* light);

    // How much fog hides a point at this distance (0 clear .. 1 all fog), as the shaders compute it.
    static float FogFactor(float distance);
};

}  // namespace engine
