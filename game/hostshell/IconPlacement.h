#pragma once
// Where the icon native-advert view puts its frame, from the advert's icon record: an anchor at
// the left, right or centre and the top, bottom or middle of the screen, an offset in pixels from
// that edge, and the frame kept on the screen whatever the offset.
#include "engine/math/Vector2.h"
#include "game/hostshell/TarnelIconAd.h"

namespace toyfront {

struct IconPlacement {
    engine::Vector2 anchor;    // both anchor corners, fractions of the screen
    engine::Vector2 position;  // the frame's anchored position (its centre), pixels

    // half: the frame's half width and height; screen: the screen size, pixels. The names
    // compare exactly: "Left" or "TOP" mean centre and middle.
    static IconPlacement Compute(engine::Vector2 half, const TarnelIconAd& icon, engine::Vector2 screen);
};

}  // namespace toyfront
