#pragma once
// The start scene's loading screen: the bar fills in about a second and then the game leaves for
// "MenuScene" — once the start scene's way on is open (the privacy consent; see StartScene).
#include "game/panels/LoadBarPanel.h"

namespace toyfront {

class StartPanel final : public LoadBarPanel {
public:
    // Activates at once (no entrance animation) with the bar at 0.
    void ShowPanel() override;
    // Tells the host that loading began, starts the bar, picks the background.
    void Init() override;
    // Leaves for "MenuScene", hides this panel and tells the host that loading ended.
    void GoMain();

    static void BuildTemplate(engine::GameObject& root);

protected:
    void OnBarFull() override;

private:
    bool _initDone = false;
};

}  // namespace toyfront
