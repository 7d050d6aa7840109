#include "game/panels/MenuScene.h"

#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/MainPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void MenuScene::Start() {
    engine::Time::setTimeScale(1);
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<MainPanel>();
    // The pack panel comes with the reward panels; a build without it opens the home panel alone.
    if (engine::Settings::GetInt(SavePackGetState) <= 0) ui.ShowPanel("PackPanel");
    Invoke([] { ClientIdeSystem::Control("onReqOperate", kMenuOperateCode); }, kOperateDelay);
}

}  // namespace toyfront
