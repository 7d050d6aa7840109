#pragma once
// Builds the battle scene's menu layer: the in-battle menu controller on its own canvas under the
// panels, with the in-battle menu (the sandbox side captions, the winner line and the two team
// markers) and the on-screen camera joystick, which the battle HUD's start-up component also
// shows with the unit list. Installs the rate-us prompt for the battle to call.
namespace toyfront {

class GameMenuController;
class GameScene;

class BattleMenus {
public:
    // Canvas order of the menu layer: below the panel canvas, so result and pause panels cover it.
    static constexpr int kSortingOrder = -1;
    // Whether this run has the panel layer the menus open (its result templates).
    static bool Available();
    // Creates the menu layer in the scene being built; scene (may be null) gets the joystick.
    static GameMenuController* Build(GameScene* scene);
};

}  // namespace toyfront
