#pragma once
// The menu scene's start-up component: opens the home panel, the starter pack above it until the
// pack has been taken, and half a second later tells the host shell that the menu is up
// ("onReqOperate" 1), which may answer with a promotion.
#include <string>

#include "engine/core/Behaviour.h"

namespace toyfront {

class MenuScene final : public engine::Behaviour {
public:
    static constexpr const char* kName = "MenuScene";
    static constexpr int kMenuOperateCode = 1;
    static constexpr float kOperateDelay = 0.5f;  // seconds of game time

    std::string SavePackGetState = "KorvessaPackGetState";

    void Start() override;
};

}  // namespace toyfront
