#pragma once
// What the game knows of a loaded scene: its name and build index.
#include <string>

namespace engine {

struct Scene {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

}  // namespace engine
