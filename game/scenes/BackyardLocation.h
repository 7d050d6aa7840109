#pragma once
// Location 2, the backyard garden: a lawn inside a wooden fence, a garden pond, apple trees,
// a flower bed, stepping stones and flower pots.
// Two battlefields; the navigation mesh is built when the location is activated.
#include "game/profile/MaxValue.h"

namespace toyfront {

class Location;

class BackyardLocation {
public:
    // Builds the location (inactive) in the scene being built and returns its Location.
    static Location* Build();
    // How far the battle camera pans from the battlefields' start camera placements.
    static MaxValue PanRectangle();
};

}  // namespace toyfront
