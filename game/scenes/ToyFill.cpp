/*
 * Turns the sun's strength, by way of LampGlow::Strength, into a scaled night colour and sets it
 * as the fill of the three shared unit materials.
 */
#include "game/scenes/ToyFill.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "game/scenes/LampGlow.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

engine::Color ToyFill::FillFor(float sunIntensity, const engine::Color& sunColour) const {
    const float k = LampGlow::Strength(sunIntensity, sunColour);
    return engine::Color(night.r * k, night.g * k, night.b * k, 1.f);
}

void ToyFill::LateUpdate() {
    if (!UnitLookRenderer::enabled()) return;
    if (!_sun.get()) _sun = engine::Ref<engine::Light>(GetComponent<engine::Light>());
    const engine::Light* sun = _sun.get();
    if (!sun) return;
    // _shownIntensity starts at -1, so the first frame with an ordinary sun sets the fill. Later a
    // change to night alone shows only once the sun changes too.
    if (sun->intensity() == _shownIntensity && sun->color() == _shownColour) return;
    _shownIntensity = sun->intensity();
    _shownColour = sun->color();
    const engine::Color fill = FillFor(sun->intensity(), sun->color());
    UnitLookRenderer::Plastic()->setFill(fill);
    UnitLookRenderer::Translucent()->setFill(fill);
    UnitLookRenderer::Burnt()->setFill(fill);
}

}  // namespace toyfront
