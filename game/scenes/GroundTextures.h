#pragma once
// Tiling detail for the locations' floors, made in code once per process: grass blades for the
// lawn, woven pile for the rug, floorboards with grain, wind-packed snow. Each is a light, nearly
// neutral 256 x 256 picture that repeats seamlessly; the ground's material colour gives the hue.
// They use their own hash, never the game's random stream, so dressing a location cannot change
// a seeded battle.
#include <memory>

#include "engine/render/Texture.h"

namespace toyfront {

class GroundTextures {
public:
    enum class Kind { Grass, Carpet, Floorboards, Snow };
    static constexpr int kSize = 256;

    // The shared picture of a kind (mipmapped, repeating).
    static std::shared_ptr<engine::Texture> Get(Kind kind);
    // Builds it afresh (what Get caches).
    static std::shared_ptr<engine::Texture> Make(Kind kind);
};

}  // namespace toyfront
