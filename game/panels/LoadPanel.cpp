#include "game/panels/LoadPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void LoadPanel::ShowPanel() {
    gameObject()->SetActive(true);
    AdShow::AdHome();
}

void LoadPanel::Init() {
    if (engine::Slider* s = slider.get()) s->setValue(0);
    PickBackground();
}

void LoadPanel::GoMain(std::function<void()> action) {
    _action = std::move(action);
    AdShow::AdLoad();
    // Init resets the bar when the panel starts; a bar started before that would lose its steps,
    // so the first step waits for the panel's start.
    if (engine::Slider* s = slider.get()) s->setValue(0);
    StartBar();
}

void LoadPanel::OnBarFull() {
    std::function<void()> action = std::move(_action);
    _action = nullptr;
    if (action) action();
    UIManager::Instance().HidePanel<LoadPanel>();
    AdShow::AdLoadEnd();
}

void LoadPanel::BuildTemplate(engine::GameObject& root) {
    BuildLoadingScreen(root, *root.AddComponent<LoadPanel>());
}

}  // namespace toyfront
