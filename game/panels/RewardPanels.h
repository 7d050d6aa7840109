#pragma once
// Registers the templates of the reward panels (sign-in, turntable, nine-box draw, lucky bags,
// skin shop) and the rain button "UI/Btn/FDBtn" in the current runtime's resources.
namespace toyfront {

class RewardPanels {
public:
    static void Register();
};

}  // namespace toyfront
