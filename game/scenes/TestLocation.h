#pragma once
// Location 0, the test location: flat ground, a few crates, a strip of water along one edge, one
// battlefield with two start points facing each other, the campaign spawn zone, two sandbox
// spawn zones and the camera placements. It builds its navigation mesh when it is activated.
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class Location;

class TestLocation {
public:
    // Ground extent, world units (centred on the origin).
    static constexpr float kWidth = 400.f;  // x
    static constexpr float kDepth = 320.f;  // z
    static constexpr float kStartZ = 50.f;  // team 0 starts at -kStartZ, team 1 at +kStartZ

    // Builds the location in the scene being built and returns its Location component.
    static Location* Build();
};

}  // namespace toyfront
