#pragma once
// The soft fill light that keeps the toys readable when the battle is dark: as the sun weakens
// (evening, the moon at night) the toys' plastic and their wrecks get a light of their own,
// multiplied by their colour, so they keep their hue and most of their brightness while the
// landscape around them sinks into the night. It sits on the sun and follows its strength the way
// the lamps do.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Light;
}

namespace toyfront {

class ToyFill : public engine::Behaviour {
public:
    // The fill at full night; less as the sun gets stronger, none in daylight.
    engine::Color night = engine::Color(0.42f, 0.4f, 0.33f, 1.f);

    // The fill under a sun of this strength and colour.
    engine::Color FillFor(float sunIntensity, const engine::Color& sunColour) const;

    void LateUpdate() override;

private:
    engine::Ref<engine::Light> _sun;
    float _shownIntensity = -1.f;
    engine::Color _shownColour;
};

}  // namespace toyfront
