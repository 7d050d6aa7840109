#pragma once
// Registers the templates of the menu side of the panel layer: the two loading screens, the home
// panel, side and soldier selection, level select and unlock, settings, exit and logout.
namespace toyfront {

class MenuPanelTemplates {
public:
    static void Register();
};

}  // namespace toyfront
