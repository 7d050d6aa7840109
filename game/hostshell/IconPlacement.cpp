#include "game/hostshell/IconPlacement.h"

#include <algorithm>

namespace toyfront {

namespace {

// The range of the centre's offset from an anchor at fraction a of a side of length size that
// keeps a frame of half extent h inside [0, size]; an empty range (a frame larger than the
// screen) collapses to the point that centres it.
void Clamp(float& x, float a, float h, float size) {
    float lo = h - a * size, hi = size - h - a * size;
    if (lo > hi) lo = hi = size / 2 - a * size;
    x = std::clamp(x, lo, hi);
}

}  // namespace

IconPlacement IconPlacement::Compute(engine::Vector2 half, const TarnelIconAd& icon, engine::Vector2 screen) {
    IconPlacement p;
    const float w = half.x, h = half.y;
    if (icon.horizontal == "left") {
        p.anchor.x = 0;
        p.position.x = w + icon.horizontal_num;
    } else if (icon.horizontal == "right") {
        p.anchor.x = 1;
        p.position.x = -(w + icon.horizontal_num);
    } else {
        p.anchor.x = 0.5f;
        p.position.x = static_cast<float>(icon.horizontal_num);
    }
    if (icon.vertical == "top") {
        p.anchor.y = 1;
        p.position.y = -(h + icon.vertical_num);
    } else if (icon.vertical == "bottom") {
        p.anchor.y = 0;
        p.position.y = h + icon.vertical_num;
    } else {
        p.anchor.y = 0.5f;
        p.position.y = static_cast<float>(icon.vertical_num);
    }
    Clamp(p.position.x, p.anchor.x, w, screen.x);
    Clamp(p.position.y, p.anchor.y, h, screen.y);
    return p;
}

}  // namespace toyfront
