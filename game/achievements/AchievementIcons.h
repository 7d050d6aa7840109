#pragma once
// The icons an achievement may name in the content ("Coin", "Star", ...): drawn in code like the
// rest of the interface's symbols, each on a medal of its own colour.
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
};

}  // namespace toyfront
