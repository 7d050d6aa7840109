/*
 * Binds each menu-side panel name to the static BuildTemplate function of its class.
 * PanelTemplates::Register calls in here after registering the canvas and the battle panels, and
 * every entry goes back through PanelTemplates::RegisterPanel, which wraps the function in a
 * template resource. No panel object is created by this code; it passes on names and function
 * pointers.
 */
#include "game/panels/MenuPanelTemplates.h"

#include "game/panels/ExitPanel.h"
#include "game/panels/LevelPanel.h"
#include "game/panels/LoadPanel.h"
#include "game/panels/LogoutPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/SelectPanel.h"
#include "game/panels/SelectSoldierPanel.h"
#include "game/panels/SettingPanel.h"
#include "game/panels/SoldierLevelPanel.h"
#include "game/panels/StartPanel.h"
#include "game/panels/UnlockPanel.h"

namespace toyfront {

void MenuPanelTemplates::Register() {
    // Names go in without the "UI/" prefix, which RegisterPanel adds: "StartPanel" ends up at
    // "UI/StartPanel".
    PanelTemplates::RegisterPanel("StartPanel", &StartPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("LoadPanel", &LoadPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("MainPanel", &MainPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("SelectSoldierPanel", &SelectSoldierPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("SelectPanel", &SelectPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("SoldierLevelPanel", &SoldierLevelPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("LevelPanel", &LevelPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("UnlockPanel", &UnlockPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("SettingPanel", &SettingPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("ExitPanel", &ExitPanel::BuildTemplate);
    PanelTemplates::RegisterPanel("LogoutPanel", &LogoutPanel::BuildTemplate);
}

}  // namespace toyfront
