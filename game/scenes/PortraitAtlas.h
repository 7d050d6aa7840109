#pragma once
// The unit cards' pictures: every unit type of every side photographed from its own toy model,
// in the side's colour, into one picture atlas, each registered as the sprite its content names
// ("Avatars/<side>/<name>"). Made once per runtime, the first time a drawn battle is built with a
// GL device; without one (headless runs, the simulator) nothing is made and the cards keep their
// plain icons.
#include <string>

#include "engine/core/EngineSystem.h"

namespace toyfront {

struct GameContent;

class PortraitAtlas final : public engine::EngineSystem {
public:
    static constexpr int kTile = 128;  // pixels per portrait

    // Makes the atlas unless it exists; false when nothing could be drawn.
    static bool Build(const GameContent& content);
    static bool built();

private:
    bool _built = false;
};

}  // namespace toyfront
