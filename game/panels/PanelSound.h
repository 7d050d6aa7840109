#pragma once
// The sounds of the panel layer ("Sounds/Button" with every panel button's action). They are
// played by the game's sound manager, which installs itself as the player; until one is
// installed a request only leaves a debug line.
#include <functional>
#include <string>

namespace toyfront {

class PanelSound {
public:
    static constexpr const char* kButton = "Sounds/Button";

    // Plays the clip at resource path res once.
    static void Play(const std::string& res);

    // The sound manager's PlaySound(res).
    static inline std::function<void(const std::string& res)> player;
};

}  // namespace toyfront
