#pragma once
// The light a lamp throws: a warm pool on the ground and a glowing bulb, bright at night and
// faded out in full daylight. The scene has one sun, so lamps are drawn as glows; their strength
// follows how weak the sun is under the battle's time of day.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

namespace toyfront {

class LampGlow : public engine::Behaviour {
public:
    // The glow materials are shared by every lamp of the runtime; all lamps use this colour.
    engine::Color colour = engine::Color(1.f, 0.78f, 0.45f, 1.f);
    std::shared_ptr<engine::Material> pool;  // additive, on the ground
    std::shared_ptr<engine::Material> bulb;  // unlit

    // 0 in full daylight .. 1 at night, from the sun's strength times its brightness.
    static float Strength(float sunIntensity, const engine::Color& sunColour);

    void LateUpdate() override;

private:
    engine::Ref<engine::Light> _sun;
    float _shown = -1.f;
};

}  // namespace toyfront
