/*
 * Runs the screens around a battle, driven by calls from the battle and from the scene's buttons.
 * Awake claims the slot the battle calls through; Start then fits the captions and the panel
 * layer's level choice to the battle being fought. A result call slows time, opens its panel and
 * adopts that panel's label and x2 button, so later reward counts and button switches reach them
 * too. The reward field is the shared figure: the tween writes it, WriteReward copies it to the
 * labels and AddX2 pays from it. Restart and next level leave through the scene name stored in the
 * profile.
 */
#include "game/menus/GameMenuController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/GameController.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ChannelObj.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/LanguageManager.h"
#include "game/panels/LostPanel.h"
#include "game/panels/PausePanel.h"
#include "game/panels/UIManager.h"
#include "game/panels/WinPanel.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleRecorder.h"

namespace toyfront {

GameMenuController* GameMenuController::instance = nullptr;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.get()) o->SetActive(shown);
}

// Keeps the rate-us dialog, when one is up, above the result panel that opened after it.
void KeepRateDialogOnTop() {
    // Looks the dialog up by its key and does nothing when it is not there, so this never opens
    // one. The last sibling is drawn over the others.
    auto& panels = UIManager::Instance().panelDic;
    if (auto it = panels.find("RateUsPanel"); it != panels.end())
        if (BasePanel* p = it->second.get()) p->transform()->SetAsLastSibling();
}

}  // namespace

// The newest controller becomes the instance, but the battle's slot is taken only when empty.
// _linked remembers whether this object took it.
void GameMenuController::Awake() {
    instance = this;
    if (!BattleLinks::menus) {
        BattleLinks::menus = this;
        _linked = true;
    }
}

void GameMenuController::OnDestroy() {
    if (instance == this) instance = nullptr;
    // Gives up only a slot this object took itself and still holds; clearing it blindly would cut
    // off another receiver.
    if (_linked && BattleLinks::menus == this) BattleLinks::menus = nullptr;
    _linked = false;
}

void GameMenuController::Start() {
    // The joystick sits at the left edge: a safe-area inset from the host moves it in with the
    // panels' content, so a notch never covers it.
    engine::Ref<GameMenuController> self(this);
    // The host may answer after the scene is gone, so the callback goes through a Ref and drops
    // the answer when the controller no longer exists.
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([self](const ChannelObj& channel) {
                                 if (GameMenuController* me = self.get())
                                     me->ApplySafeSize(channel.safeSize());
                             }));

    PlayerData* pd = PlayerData::instance;
    if (!pd) return;
    if (pd->gameType == GameType::Sandbox) {
        const bool chinese = LanguageManager::mLanguage == Language::Chinese;
        if (engine::Text* t = leftSideText.get()) t->setText(chinese ? "第1面 " : "SIDE 1");
        if (engine::Text* t = rightSideText.get()) t->setText(chinese ? "第2面 " : "SIDE 2");
    }
    // The panel layer's choice follows the battle actually being fought, so that a replay, the
    // next level and the level unlock count from it also when the battle was opened directly
    // (the command line) rather than through the loading scene, which sets both.
    BrawnManager& bm = BrawnManager::Instance();
    bm.tempModeId = pd->gameType == GameType::Sandbox ? 2 : 1;
    // Battles count from 0 in the profile and levels from 1 here: selectedBattleId 4 becomes level
    // 5. A sandbox battle leaves the level alone.
    if (pd->gameType == GameType::Deafult) bm.tempLevelId = pd->selectedBattleId + 1;
}

void GameMenuController::ApplySafeSize(int safeSize) {
    engine::GameObject* stick = cameraControlJoystickGO.get();
    auto* rt = stick ? engine::RectTransform::Of(stick->transform()) : nullptr;
    if (!rt) return;
    // The rest position is read once, before the first shift, and each inset is added to it rather
    // than to the current position. With a rest x of 100, insets of 40 and then 60 give 140 and
    // then 160, not 200.
    if (!_joystickRestKnown) {
        _joystickRest = rt->anchoredPosition();
        _joystickRestKnown = true;
    }
    // A negative inset counts as 0 and puts the stick back at its rest position.
    rt->setAnchoredPosition(_joystickRest + engine::Vector2(static_cast<float>(std::max(safeSize, 0)), 0));
}

// Hides every menu before showing one, so an id outside the list leaves them all hidden.
void GameMenuController::ShowMenu(int id) {
    for (const auto& m : menus) SetShown(m, false);
    if (id >= 0 && id < static_cast<int>(menus.size())) SetShown(menus[static_cast<std::size_t>(id)], true);
}

void GameMenuController::ShowGameMenu() {
    engine::Time::setTimeScale(1);
    ShowMenu(0);
}

// The pause panel belongs to the panel layer and is not in menus, so ShowMenu cannot hide it; it
// has to be closed separately.
void GameMenuController::OnResumeButtonClick() {
    UIManager::Instance().HidePanel<PausePanel>();
    ShowGameMenu();
}

void GameMenuController::ShowPauseMenuMenu() {
    AdShow::AdCom();
    engine::Time::setTimeScale(0);
    ShowMenu(1);
    // The battle has one pause screen, the panel layer's: a pause menu object of the scene, when
    // there is one, only adds to it.
    UIManager::Instance().ShowPanel<PausePanel>();
}

void GameMenuController::OnStartBattleClick() {
    PlayerData* pd = PlayerData::instance;
    GameController* gc = GameController::instance;
    if (!pd || !gc) return;
    // A sandbox battle hides the two team markers, while a campaign battle puts the chosen side's
    // picture on both. The recorder is told in either case, by a different call.
    if (pd->gameType == GameType::Sandbox) {
        BattleRecorder::SandboxStep();
        if (engine::Image* i = team1.get()) i->gameObject()->SetActive(false);
        if (engine::Image* i = team2.get()) i->gameObject()->SetActive(false);
    } else if (pd->gameType == GameType::Deafult) {
        BattleRecorder::Start();
        const int side = pd->selectedCountry;
        // A side with no picture in the list leaves the markers as they are.
        if (side >= 0 && side < static_cast<int>(sprites.size())) {
            for (engine::Image* marker : {team1.get(), team2.get()})
                if (marker) marker->setSprite(sprites[static_cast<std::size_t>(side)]);
        }
    }
}

// The panel and the slow motion come first because they need no profile; the progress part below
// may return early without affecting them.
void GameMenuController::ShowWinMenu() {
    engine::Time::setTimeScale(0.5f);
    if (WinPanel* panel = UIManager::Instance().ShowPanel<WinPanel>())
        AdoptResultPanel(panel->rewardText.get(),
                         panel->x2Btn.get() ? panel->x2Btn.get()->gameObject() : nullptr);
    // Has to follow ShowPanel, or the new result panel could cover the dialog again.
    KeepRateDialogOnTop();

    PlayerData* pd = PlayerData::instance;
    if (!pd) return;
    const bool campaign = pd->gameType == GameType::Deafult;
    // The last campaign battle takes the other branch and leaves the stored progress alone. With
    // allBattlesCount 10, winning campaign battle 8 can advance it, and winning battle 9 raises
    // the event instead.
    if (pd->selectedBattleId < pd->allBattlesCount - 1 || !campaign) {
        if (pd->selectedCountry < 0 || pd->selectedCountry >= static_cast<int>(pd->countrys.size())) return;
        auto& missions = pd->countrys[static_cast<std::size_t>(pd->selectedCountry)].complitedMissions;
        if (pd->enemyCountry < 0 || pd->enemyCountry >= static_cast<int>(missions.size())) return;
        // Progress is kept per pair of own side and enemy, as the index of the newest open battle.
        // With 4 stored, winning battle 4 stores 5 and saves, while winning battle 2 changes
        // nothing.
        int& m = missions[static_cast<std::size_t>(pd->enemyCountry)];
        // A replayed earlier battle never moves the progress.
        if (pd->selectedBattleId == m) {
            m = pd->selectedBattleId + 1;
            pd->SaveData();
        }
    } else if (OnAllBattlesWin.HasListeners()) {
        OnAllBattlesWin.Invoke();
    }
}

void GameMenuController::ShowLoseMenu() {
    checkLoop = StartCoroutine(CheckIncentivized());
    engine::Time::setTimeScale(0.5f);
    if (LostPanel* panel = UIManager::Instance().ShowPanel<LostPanel>())
        AdoptResultPanel(panel->rewardText.get(),
                         panel->x2Btn.get() ? panel->x2Btn.get()->gameObject() : nullptr);
}

engine::Coroutine GameMenuController::CheckIncentivized() {
    while (enabled()) co_await engine::WaitForSeconds(checkDelay);
}

// The label gets the current figure at once, so a panel opened during or after a count does not
// show its old text until the next write. Either argument may be null and is then skipped.
void GameMenuController::AdoptResultPanel(engine::Text* rewardLabel, engine::GameObject* x2Button) {
    if (rewardLabel) {
        rewardTexts.push_back(rewardLabel);
        rewardLabel->setText(std::to_string(reward));
    }
    if (x2Button) x2ButtonGOs.push_back(x2Button);
}

void GameMenuController::SetRewardText(int value) {
    // Ends a count still running, since two tweens writing reward would pull the figure in
    // different directions. The new one carries on from the value reached.
    _rewardTween.Kill();
    engine::Ref<GameMenuController> self(this);
    // The accessors go through the Ref because the tween can outlive the controller. At the
    // result's time scale of 0.5, the 0.5 seconds of game time last one real second.
    _rewardTween = engine::Tween::To(
                       std::function<int()>([self] { return self ? self->reward : 0; }),
                       [self](int v) {
                           if (GameMenuController* me = self.get()) me->reward = v;
                       },
                       value, kRewardCountSeconds)
                       .SetTarget(this)
                       .OnUpdate([self] {
                           if (GameMenuController* me = self.get()) me->WriteReward();
                       })
                       .OnComplete([self] {
                           // Written once more at the end so that the labels finish on the final
                           // figure.
                           if (GameMenuController* me = self.get()) me->WriteReward();
                       });
}

void GameMenuController::WriteReward() {
    const std::string figure = std::to_string(reward);
    for (const auto& label : rewardTexts)
        if (engine::Text* t = label.get()) t->setText(figure);
}

void GameMenuController::AddX2() {
    engine::Log::Info("-----------------------------x2--------------------");
    if (PlayerData* pd = PlayerData::instance) {
        // Pays before the count-up starts, because that changes reward. A figure of 150 adds 150
        // to the money and then counts to 300.
        pd->AddMoney(reward);
        pd->SaveData();
    }
    SetRewardText(reward * 2);
    SetActiveX2ButtonGOs(false);
}

void GameMenuController::OnX2ButtonClick() {
    engine::Ref<GameMenuController> self(this);
    // Once per battle: the buttons go as the video is asked for, so a second tap while it plays
    // cannot ask twice; a video not watched to the end gives them back.
    SetActiveX2ButtonGOs(false);
    ClientIdeSystem::Control("ADShowVideo", kX2VideoTag, true, VideoCallback([self](bool watched) {
                                 GameMenuController* me = self.get();
                                 // The failure message appears even when the controller is gone;
                                 // only giving the buttons back needs it alive.
                                 if (!watched) {
                                     AdShow::AdAlert("领取双倍奖励失败!", "Failed to double the reward!");
                                     if (me) me->SetActiveX2ButtonGOs(true);
                                     return;
                                 }
                                 // The battle scene may be gone by now; its reward went with it.
                                 if (!me) return;
                                 me->AddX2();
                                 AdShow::AdAlert("恭喜成功领取双倍奖励!",
                                                 "Congratulations, your reward is doubled!");
                             }));
}

void GameMenuController::SetActiveX2ButtonGOs(bool value) {
    for (const auto& go : x2ButtonGOs) SetShown(go, value);
}

void GameMenuController::SetWinSideText(const std::string& text, bool enable) {
    // The text is set even when enable is false, which then just hides the line.
    if (engine::Text* t = winSideText.get()) {
        t->setText(text);
        t->gameObject()->SetActive(enable);
    }
}

// Touches only the in-battle menu; the pause menu and the time scale stay as they are.
void GameMenuController::HideGameMenu() {
    if (!menus.empty()) SetShown(menus[0], false);
}

void GameMenuController::SetActiveCameraControlJoystick(bool value) {
    SetShown(cameraControlJoystickGO, value);
    engine::Log::Info("显示控制", value ? "True" : "False");
}

void GameMenuController::LoadScene(const std::string& name) {
    // Done while the battle scene still exists. The sound link is optional, so a battle without
    // one simply skips this.
    if (BattleLinks::sound) BattleLinks::sound->ClearVehicleAudios();
    engine::Time::setTimeScale(1);
    // Must be stored before the loading scene starts, because that scene reads the name to learn
    // where to go.
    if (PlayerData* pd = PlayerData::instance) pd->loadSceneName = name;
    // Without a loading scene the battle stays on screen and the error is logged, though the time
    // scale is already back at 1.
    if (!engine::SceneManager::HasScene(kLoadingScene)) {
        engine::Log::Error("GameMenuController: this run has no scene \"", kLoadingScene, "\"");
        return;
    }
    engine::SceneManager::LoadScene(kLoadingScene);
}

// selectedBattleId is left alone, so the same battle is fought again.
void GameMenuController::OnRestartButtonClick() {
    LoadScene(kGameScene);
}

// The index moves before the load, so the new scene reads the next battle. With allBattlesCount
// 10, battle 3 leads to 4 and battle 9 to 0.
void GameMenuController::OnNextLevelButtonClick() {
    // After the last battle there is no next one: the campaign starts over, as the panel layer's
    // next level does.
    if (PlayerData* pd = PlayerData::instance)
        pd->selectedBattleId = pd->selectedBattleId + 1 < pd->allBattlesCount ? pd->selectedBattleId + 1 : 0;
    LoadScene(kGameScene);
}

// Goes straight to the menu scene, bypassing the loading scene, so loadSceneName keeps its value.
void GameMenuController::OnMenuButtonClick() {
    if (!engine::SceneManager::HasScene(kMenuScene)) {
        engine::Log::Error("GameMenuController: this run has no scene \"", kMenuScene, "\"");
        return;
    }
    engine::SceneManager::LoadScene(kMenuScene);
}

}  // namespace toyfront
