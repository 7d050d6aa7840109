#pragma once
// The classic menu scene ("menu") and its loading scene ("loading"): the builders that assemble
// the menu controller, its eight menus, the achievements list and the loading bar on a
// 1280 x 720 canvas in the look of the battle HUD.
namespace toyfront {

class ClassicMenuScene {
public:
    static constexpr const char* kName = "menu";
    static constexpr const char* kLoadingName = "loading";
    static constexpr int kBuildIndex = 10;
    static constexpr int kLoadingBuildIndex = 11;
    // The panel layer's way home, where the main menu's home button leads when it exists.
    static constexpr const char* kHomeScene = "LoadHomeScene";

    // Registers both scenes and the pop-up's template in the current runtime.
    static void Register();
    static void Build();
    static void BuildLoading();
};

}  // namespace toyfront
