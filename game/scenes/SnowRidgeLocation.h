#pragma once
// Location 1, the snowy northern ridge: a snow field under a ridge of white hills to the north,
// a frozen stream along the west edge, snow-capped pines, boulders, log piles and snowmen.
// Two battlefields; the navigation mesh is built when the location is activated.
#include "game/profile/MaxValue.h"

namespace toyfront {

class Location;

class SnowRidgeLocation {
public:
    // Builds the location (inactive) in the scene being built and returns its Location.
    static Location* Build();
    // How far the battle camera pans from the battlefields' start camera placements.
    static MaxValue PanRectangle();
};

}  // namespace toyfront
