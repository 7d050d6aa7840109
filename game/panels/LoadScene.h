#pragma once
// The loading scene on the way into a battle ("LoadScene"): clears the panels of the scene left,
// shows the loading screen and, when its bar is full, writes the mode and level picked in the menu
// (BrawnManager::tempModeId / tempLevelId) into the profile and loads "GameScene". The stamina point
// is spent by whoever loads this scene, never here.
#include "engine/core/Behaviour.h"

namespace toyfront {

class LoadScene final : public engine::Behaviour {
public:
    static constexpr const char* kName = "LoadScene";
    static constexpr const char* kBattleScene = "GameScene";

    // The panels a loading scene removes, in this order.
    static constexpr const char* kPanelsLeft[] = {"SelectPanel", "SelectSoldierPanel", "SoldierLevelPanel",
                                                  "LevelPanel",  "WinPanel",           "LostPanel",
                                                  "PausePanel",  "MainPanel",          "GamePanel"};

    void Start() override;

    // What both loading scenes do: time scale 1, the panels above hidden, the loading screen
    // shown and filling; action runs when its bar is full.
    static void OpenLoading(void (*action)());
    // The battle choice into the profile, then "GameScene".
    static void EnterBattle();
};

}  // namespace toyfront
