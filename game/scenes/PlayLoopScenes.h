#pragma once
// The scenes of the road around the battle, registered by name and build index: the start scene
// (0: loading screen and privacy consent), "MenuScene" (1: home), "LoadScene" (3: into a battle)
// and "LoadHomeScene" (4: back home). The battle scene "GameScene" (2) is BattleScene's. Each scene
// carries its start-up component and the host-shell widgets that belong to it: the consent screen
// on the start scene, the promotion opener and the advert mask on the menu scene.
namespace toyfront {

class PlayLoopScenes {
public:
    static constexpr int kStartIndex = 0, kMenuIndex = 1, kLoadIndex = 3, kLoadHomeIndex = 4;
    // Above the panels' canvas, below the desktop host's own.
    static constexpr int kConsentSortingOrder = 500;

    // In the current runtime. The panel templates come from PanelTemplates::Register.
    static void Register();

    static void BuildStart();
    static void BuildMenu();
    static void BuildLoad();
    static void BuildLoadHome();
};

}  // namespace toyfront
