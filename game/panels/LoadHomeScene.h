#pragma once
// The loading scene on the way home ("LoadHomeScene"): clears the panels of the battle (result,
// pause, HUD), shows the loading screen and then loads "MenuScene". The way home costs nothing.
#include "engine/core/Behaviour.h"

namespace toyfront {

class LoadHomeScene final : public engine::Behaviour {
public:
    static constexpr const char* kName = "LoadHomeScene";
    static constexpr const char* kMenuScene = "MenuScene";

    void Start() override;
};

}  // namespace toyfront
