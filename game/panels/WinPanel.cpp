/*
 * Runs the victory panel: showing it may open the next campaign level, and its next button leaves
 * for the following battle. Two campaigns share it. The classic one leaves progress to the battle
 * menus, while the panel layer's own goes through BrawnManager, which also charges for the next
 * battle.
 */
#include "game/panels/WinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/menus/GameMenuController.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PopupLook.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

namespace {

bool Campaign() {
    // Without player data the battle counts as a campaign battle.
    PlayerData* pd = PlayerData::instance;
    return !pd || pd->gameType == GameType::Deafult;
}

}  // namespace

int WinPanel::NextLevelId(int levels) {
    // With 29 levels open the answer is 29; with 30 it wraps round to 1.
    return levels >= kLevelCount ? 1 : levels;
}

void WinPanel::Init() {
    WireCommonButtons();
    if (engine::Button* b = nextBtn.get()) {
        b->onClick += [] {
            Next();
            PanelSound::Play(PanelSound::kButton);
        };
        b->gameObject()->SetActive(Campaign());
    }
}

void WinPanel::ShowPanel() {
    BasePanel::ShowPanel();
    ShowWatchButton();
    PanelSound::Play("Sounds/Win");
    if (Campaign() && ClassicBattle()) {
        // The classic layer keeps its own progress (the battle menus advance it).
        if (engine::Button* b = nextBtn.get()) b->gameObject()->SetActive(true);
    } else if (Campaign()) {
        if (engine::Button* b = nextBtn.get()) b->gameObject()->SetActive(true);
        BrawnManager& bm = BrawnManager::Instance();
        engine::Log::Info("关卡:", bm.tempLevelId, ":", bm.Levels());
        // Only a win on the newest open level advances progress: with 5 open, winning level 5
        // opens another, while replaying level 3 changes nothing.
        if (bm.tempLevelId >= bm.Levels()) {
            engine::Log::Info("通过!已解锁下一关");
            bm.NextLevel();
        }
    } else if (engine::Button* b = nextBtn.get()) {
        b->gameObject()->SetActive(false);
    }
    AdShow::AdWin();
    ClientIdeSystem::Control("onReqOperate", 3);
}

void WinPanel::Next() {
    // The time scale is global, so it is restored before any of the ways out below.
    engine::Time::setTimeScale(1);
    if (ClassicBattle()) {
        // The classic campaign goes on to its next mission; after the last one, back to its menus.
        PlayerData* pd = PlayerData::instance;
        // Ids count from zero: with 10 battles, id 8 goes on to 9, while id 9 goes back to the
        // menus, as does missing player data.
        if (pd && pd->selectedBattleId + 1 < pd->allBattlesCount)
            GameMenuController::instance->OnNextLevelButtonClick();
        else
            GameMenuController::instance->OnMenuButtonClick();
        return;
    }
    // Tested before SpendBrawnToPlay(), so no stamina is spent and no level is changed when the
    // scene does not exist.
    if (!engine::SceneManager::HasScene(kBattleLoadScene)) {
        LoadLoadingScene(kBattleLoadScene);
        return;
    }
    BrawnManager& bm = BrawnManager::Instance();
    // A refusal leaves the player on this panel with tempLevelId untouched.
    if (!bm.SpendBrawnToPlay()) return;
    bm.tempLevelId = NextLevelId(bm.Levels());
    LoadLoadingScene(kBattleLoadScene);
    AdShow::AdInGame();
}

void WinPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<WinPanel>();
    engine::Transform* window = BuildCommon(root, *panel, PopupLook::kGold, "胜利!", "VICTORY!");
    // Three stars over the ribbon.
    const struct { float x, y, size; } stars[] = {{-150, 292, 70}, {0, 312, 92}, {150, 292, 70}};
    for (const auto& s : stars)
        PopupLook::AddIcon(window, "Star", engine::IconKind::Star, engine::Vector2(s.x, s.y), s.size,
                           PopupLook::kGold);
    panel->nextBtn =
        PopupLook::AddRoundButton(window, "NextBtn", engine::Vector2(200, -72), engine::IconKind::ArrowRight,
                                  PopupLook::kGreen, "下一关", "Next");
}

}  // namespace toyfront
