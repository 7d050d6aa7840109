#pragma once
// Location 3, the living-room floor by a couch: a plank floor with a rug, the couch along the
// back wall, a coffee table the toys drive under, a potted plant, spilled water and building blocks.
// Two battlefields; the navigation mesh is built when the location is activated.
#include "game/profile/MaxValue.h"

namespace toyfront {

class Location;

class LivingRoomLocation {
public:
    // Builds the location (inactive) in the scene being built and returns its Location.
    static Location* Build();
    // How far the battle camera pans from the battlefields' start camera placements.
    static MaxValue PanRectangle();
};

}  // namespace toyfront
