#pragma once
// Places the daily reward and the prize wheel in the classic menu scene: a button for each on
// the main menu (the daily one with a red dot while a reward waits), and their two panels over
// the whole menu, hidden until opened. The wheel's panel is the menu controller's rewardSpinGO.
namespace engine {
class Transform;
}

namespace toyfront {

class MenuController;

class PluginMenuPanels {
public:
    static constexpr const char* kDailyButton = "DailyRewardBtn";
    static constexpr const char* kWheelButton = "RewardSpinBtn";
    static constexpr const char* kDailyPanel = "DailyRewardPanel";
    static constexpr const char* kWheelPanel = "RewardSpinPanel";

    // canvas: the menu canvas (the panels go on top of what it holds so far); mainMenu: the page
    // that gets the two buttons.
    static void Build(engine::Transform* canvas, engine::Transform* mainMenu, MenuController& mc);
};

}  // namespace toyfront
