#pragma once
// One time of day a battle may be given: sun and ambient light, the chance of fog, the sky.
#include <memory>

#include "engine/math/Color.h"

namespace engine {
class Material;
}

namespace toyfront {

struct DayTimeState {
    engine::Color ambientColor = engine::Color::white();
    engine::Color lightColor = engine::Color::white();
    float intensity = 1.f;
    float lightRotation = 0.f;                 // degrees about the x axis
    float fogChance = 0.f;                     // 0 .. 1
    std::shared_ptr<engine::Material> skybox;  // the sky; none keeps the scene's sky
};

}  // namespace toyfront
