#include "game/scenes/LampGlow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace toyfront {

float LampGlow::Strength(float sunIntensity, const engine::Color& c) {
    const float sun = sunIntensity * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
    // A full day sun (about 0.95) leaves the lamps off; the moon (about 0.7) turns them fully on.
    return std::clamp((0.92f - sun) / 0.22f, 0.f, 1.f);
}

void LampGlow::LateUpdate() {
    if (!_sun.get()) _sun = engine::Ref<engine::Light>(engine::Object::FindObjectOfType<engine::Light>());
    const engine::Light* sun = _sun.get();
    const float k = sun ? Strength(sun->intensity(), sun->color()) : 0.f;
    if (std::abs(k - _shown) < 0.01f) return;
    _shown = k;
    if (pool) pool->setColor(engine::Color(colour.r * k, colour.g * k, colour.b * k, 1.f));
    if (bulb) {
        // The bulb reads as a lamp by day too, only dimmer.
        const float b = 0.55f + 0.45f * k;
        bulb->setColor(engine::Color(std::min(1.f, colour.r * b + 0.2f), std::min(1.f, colour.g * b + 0.2f),
                                     std::min(1.f, colour.b * b + 0.2f), 1.f));
    }
}

}  // namespace toyfront
