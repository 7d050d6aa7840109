#pragma once
// The loading scenes' screen: GoMain(action) fills the bar and runs action (loading the next
// scene) when it is full, then hides itself and tells the host that loading ended.
#include <functional>

#include "game/panels/LoadBarPanel.h"

namespace toyfront {

class LoadPanel final : public LoadBarPanel {
public:
    // Activates at once (no entrance animation), then the host's home advert.
    void ShowPanel() override;
    // Sets the bar to 0 and picks the background.
    void Init() override;
    // Tells the host that loading began and fills the bar; action runs when it is full.
    void GoMain(std::function<void()> action);

    static void BuildTemplate(engine::GameObject& root);

protected:
    void OnBarFull() override;

private:
    std::function<void()> _action;
};

}  // namespace toyfront
