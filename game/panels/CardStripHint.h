#pragma once
// Tells the player that the card strip scrolls: while cards lie beyond an end of the strip, an
// arrow shows at that end, and pressing it slides the strip by about one card. When every card
// fits, both arrows stay hidden.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class ScrollRect;
}  // namespace engine

namespace toyfront {

class CardStripHint : public engine::Behaviour {
public:
    engine::Ref<engine::ScrollRect> scroll;
    engine::Ref<engine::Button> left;
    engine::Ref<engine::Button> right;
    float step = 122.f;  // canvas units per press: one card

    // Whether the content is wider than the strip by more than a pixel's worth.
    bool overflows() const;
    // Slides the strip by step towards the left (-1) or right (+1) end.
    void Slide(int direction);

    void Start() override;
    void LateUpdate() override;
};

}  // namespace toyfront
