/*
 * Runs the reward wheel's panel from opening to payout. Init connects the opening buttons,
 * InitSpin shows the panel, ActivateSpin starts the wheel, and SpinCompleted turns the drawn prize
 * into a win or no-prize pop-up. Prize index and table live in RewardSpinScript, which this code
 * reaches through its shared instance, as it does the wheel and the menu controller. Showing a
 * result and paying it are separate calls: SetReward only displays, AddMoney changes the profile.
 */
#include "game/plugins/RewardSpinUIHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuController.h"
#include "game/panels/LanguageManager.h"
#include "game/plugins/RewardSpinScript.h"
#include "game/plugins/SpinWheel.h"

namespace toyfront {

namespace {
// Replaces the first {0} only: "YOU WON {0} COINS!" with 50 gives "YOU WON 50 COINS!". A pattern
// without {0} comes back unchanged.
std::string Format(const std::string& pattern, int value) {
    std::string s = pattern;
    const auto at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(value));
    return s;
}
// Looks at the object's own flag, so a pop-up left on inside a hidden panel still counts as shown.
bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go.get() && go.get()->activeSelf();
}
}  // namespace

RewardSpinUIHandler* RewardSpinUIHandler::instance() {
    return _instance;
}

RewardSpinUIHandler::~RewardSpinUIHandler() {
    if (_instance == this) _instance = nullptr;
}

void RewardSpinUIHandler::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void RewardSpinUIHandler::RefreshMoney() {
    RewardSpinScript* script = RewardSpinScript::instance();
    if (engine::Text* t = moneyText.get()) t->setText(std::to_string(script ? script->money() : 0));
}

// Call once per handler: each call adds another click listener to the opening buttons. Without a
// spin button they are not connected at all.
void RewardSpinUIHandler::Init() {
    RefreshMoney();
    if (!spinBtn.get()) return;
    for (const engine::Ref<engine::Button>& b : spinWheelBtn)
        if (engine::Button* button = b.get())
            button->onClick += [] {
                // Looks the handler up at click time instead of capturing this, so a button that
                // outlives the handler does nothing.
                if (RewardSpinUIHandler* ui = RewardSpinUIHandler::instance()) ui->InitSpin();
            };
}

void RewardSpinUIHandler::InitSpin() {
    if (engine::GameObject* p = panel.get()) p->SetActive(true);
    // Clears the last result, so the index stands at prize 0 until a spin sets it.
    if (RewardSpinScript* script = RewardSpinScript::instance()) script->itemNumber = 0;
    OnEnabled();
}

void RewardSpinUIHandler::OnEnabled() {
    RefreshMoney();
}

// Only locks the button; the wheel itself is started by ActivateSpin.
void RewardSpinUIHandler::OnClickSpin() {
    if (engine::Button* b = spinBtn.get()) b->setInteractable(false);
}

void RewardSpinUIHandler::ActivateSpin() {
    MenuController* mc = MenuController::instance;
    engine::GameObject* wheelPanel = mc ? mc->rewardSpinGO.get() : nullptr;
    // activeInHierarchy also requires every parent to be on, so a panel inside a hidden menu does
    // not spin.
    if (!wheelPanel || !wheelPanel->activeInHierarchy()) return;
    if (SpinWheel* wheel = SpinWheel::instance()) wheel->StartSpin();
}

void RewardSpinUIHandler::SpinCompleted() {
    RewardSpinScript* script = RewardSpinScript::instance();
    if (!script) return;
    SetReward(script->itemNumber, script->rewardCount());
}

void RewardSpinUIHandler::SetReward(int idItem, int count) {
    // A prize of 0 coins is the no-prize case: it shows the other pop-up and skips titles and coin
    // sound.
    if (count == 0) {
        if (engine::GameObject* w = popupWin.get()) w->SetActive(false);
        if (engine::GameObject* l = popupLose.get()) l->SetActive(true);
        return;
    }
    const RewardSpinScript* script = RewardSpinScript::instance();
    const int prizes = script ? static_cast<int>(script->spinWheelSetup.rewardsList.size()) : 0;
    // Index 0 takes the jackpot title, and so does an index outside the table. With 8 prizes, 3
    // selects title 1, while 0 and 8 select title 0.
    const int which = idItem >= 1 && idItem < prizes ? 1 : 0;
    const bool zh = LanguageManager::mLanguage == Language::Chinese;
    if (engine::Text* t = textTitle.get())
        t->setText(Format(zh ? formatTitleZh[which] : formatTitle[which], count));
    if (engine::Text* t = textCount.get()) t->setText(std::to_string(count));
    if (engine::GameObject* w = popupWin.get()) w->SetActive(true);
    if (engine::GameObject* l = popupLose.get()) l->SetActive(false);
    if (engine::AudioSource* s = soundCoins.get(); s && s->clip()) s->Play();
}

void RewardSpinUIHandler::AddMoney(int count) {
    // The profile must change first, because the labels refreshed below read their amount from it.
    if (RewardSpinScript* script = RewardSpinScript::instance()) script->AddMoney(count);
    if (MenuController* mc = MenuController::instance) mc->UpdateMoneyTexts();
    RefreshMoney();
}

void RewardSpinUIHandler::SetActive(bool active) {
    if (active) {
        if (engine::GameObject* p = panel.get()) p->SetActive(true);
        return;
    }
    // Switching off follows the close button's rules: it is ignored during a spin, and with a
    // pop-up showing it hides only that, so the panel needs a second call.
    OnCloseClick();
}

void RewardSpinUIHandler::OnCloseClick() {
    if (SpinWheel* wheel = SpinWheel::instance(); wheel && wheel->spinning) {
        // Closing would stop the turning wheel with its prize unpaid.
        engine::Log::Debug("reward wheel: close ignored while the wheel turns");
        return;
    }
    if (Shown(popupWin) || Shown(popupLose)) {
        if (engine::GameObject* w = popupWin.get()) w->SetActive(false);
        if (engine::GameObject* l = popupLose.get()) l->SetActive(false);
        return;
    }
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

}  // namespace toyfront
