#include "game/panels/StartPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/StartScene.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void StartPanel::ShowPanel() {
    gameObject()->SetActive(true);
    if (engine::Slider* s = slider.get()) s->setValue(0);
    // Shown again while it was still leaving (a second start scene): Init does not run twice, so
    // the bar starts here.
    if (_initDone) {
        AdShow::AdLoad();
        StartBar();
    }
}

void StartPanel::Init() {
    _initDone = true;
    AdShow::AdLoad();
    StartBar();
    PickBackground();
}

void StartPanel::OnBarFull() {
    StartScene::BarFull();
}

void StartPanel::GoMain() {
    engine::SceneManager::LoadScene(StartScene::kMenuScene);
    UIManager::Instance().HidePanel<StartPanel>();
    AdShow::AdLoadEnd();
}

void StartPanel::BuildTemplate(engine::GameObject& root) {
    BuildLoadingScreen(root, *root.AddComponent<StartPanel>());
}

}  // namespace toyfront
