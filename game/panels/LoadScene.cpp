/*
 * Carries the menu's choice into a battle: Start hands EnterBattle to OpenLoading, which passes it
 * to the loading panel, and the panel calls it when its bar is full. The choice waits in
 * BrawnManager meanwhile.
 */
#include "game/panels/LoadScene.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/LoadPanel.h"
#include "game/panels/UIManager.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void LoadScene::OpenLoading(void (*action)()) {
    engine::Time::setTimeScale(1);
    UIManager& ui = UIManager::Instance();
    for (const char* key : kPanelsLeft) ui.HidePanel(key);
    if (LoadPanel* panel = ui.ShowPanel<LoadPanel>()) {
        panel->GoMain(action);
    } else {
        // A run without the loading screen's template still gets where it was going.
        action();
    }
}

void LoadScene::Start() {
    OpenLoading(&EnterBattle);
}

void LoadScene::EnterBattle() {
    BrawnManager& store = BrawnManager::Instance();
    PlayerData* pd = PlayerData::instance;
    // Modes other than 1 are played as sandbox and leave selectedBattleId alone.
    if (store.tempModeId != 1) {
        if (pd) pd->gameType = GameType::Sandbox;
        engine::Log::Info("沙盒模式");
    } else {
        if (pd) {
            pd->gameType = GameType::Deafult;
            // Levels count from 1 in the menu and from 0 in the profile, so level 1 is stored as
            // 0.
            pd->selectedBattleId = store.tempLevelId - 1;
        }
        engine::Log::Info("作战关卡:", store.tempLevelId);
    }
    if (!pd) engine::Log::Warning("LoadScene: no profile store; the battle keeps its earlier choice");
    engine::SceneManager::LoadScene(kBattleScene);
}

}  // namespace toyfront
