#pragma once
// The icons an achievement may name in the content ("coin", "star", "trophy", ...): the interface
// art's pictures of those names, each on a medal of its own colour (symbols drawn in code when the
// art is not loaded).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {
class Sprite;
}

namespace toyfront {

class AchievementIcons {
public:
    static const std::vector<std::string>& Names();
    // The symbol of an icon name (a star for a name that is not listed).
    static std::shared_ptr<engine::Sprite> Symbol(const std::string& name);
    static engine::Color MedalColor(const std::string& name);
    // The picture comes from the art (in its own colours) rather than a white symbol to tint.
    static bool HasArt(const std::string& name);
};

}  // namespace toyfront
