/*
 * Draws the reward panel from the script's state and passes its button clicks back to the script.
 * Refresh is the full redraw: it runs the check, then sets stars, frames, ticks, texts, collect
 * button and countdown from the result, while UpdateUI touches just the stars and the
 * congratulation texts. Opening never pays; the payment happens in OnCloseClick. No reward state
 * is kept here beyond countDay, the number of stars last drawn by Start or Refresh.
 */
#include "game/plugins/DailyRewardUIHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuController.h"
#include "game/panels/LanguageManager.h"
#include "game/plugins/DailyRewardScript.h"

namespace toyfront {

DailyRewardUIHandler* DailyRewardUIHandler::instance() {
    if (!_instance) _instance = engine::Object::FindObjectOfType<DailyRewardUIHandler>(true);
    return _instance;
}

void DailyRewardUIHandler::Awake() {
    if (!_instance) _instance = this;
}

DailyRewardUIHandler::~DailyRewardUIHandler() {
    if (_instance == this) _instance = nullptr;
}

void DailyRewardUIHandler::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void DailyRewardUIHandler::Start() {
    // This reads the stored day without checking the date, so a broken streak shows its old day
    // until a check has run.
    if (DailyRewardScript* script = DailyRewardScript::instance()) countDay = script->rewardDaysCount();
    UpdateUI(countDay);
}

std::string DailyRewardUIHandler::Format(const std::string& pattern, int value) {
    std::string s = pattern;
    const auto at = s.find("{0}");
    // Only the first {0} is replaced, and a pattern without one comes back unchanged: 300 turns
    // the English come-back line into "COME BACK TOMORROW FOR 300 COINS".
    if (at != std::string::npos) s.replace(at, 3, std::to_string(value));
    return s;
}

void DailyRewardUIHandler::SetActive(bool active) {
    engine::GameObject* p = panel.get();
    if (!p) return;
    p->SetActive(active);
    if (!active) return;
    // Each call with true plays the sound again, even if the panel was already open.
    if (engine::AudioSource* sound = audioSource.get(); sound && sound->clip()) sound->Play();
}

void DailyRewardUIHandler::UpdateUI() {
    UpdateUI(countDay);
}

void DailyRewardUIHandler::UpdateUI(int day) {
    SetStars(day);
    // Without a SubTitle the DailyCount text is not updated from here either.
    if (SubTitle.get()) SetReward(day);
}

void DailyRewardUIHandler::SetStars(int count) {
    // Star indexes start at 0, so a count of 3 lights indexes 0 to 2. Empty slots are skipped
    // without shifting the days after them.
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        engine::Image* star = stars[static_cast<std::size_t>(i)].get();
        if (!star) continue;
        engine::Transform* parentT = star->transform()->parent();
        engine::GameObject* card = parentT ? parentT->gameObject() : nullptr;
        if (i < count) {
            star->setEnabled(true);
            if (card && i < countDayMax) card->SetActive(true);
        } else {
            star->setEnabled(false);
            if (card && i > countDayMax) card->SetActive(false);
        }
    }
}

void DailyRewardUIHandler::SetReward(int day) {
    DailyRewardScript* script = DailyRewardScript::instance();
    const int r = script ? script->GetRewardCount(day) : 0;
    const bool zh = LanguageManager::mLanguage == Language::Chinese;
    if (engine::Text* t = SubTitle.get()) t->setText(Format(zh ? subTitleValueZh : subTitleValue, r));
    if (engine::Text* t = DailyCount.get()) t->setText(std::to_string(r));
}

void DailyRewardUIHandler::Refresh() {
    DailyRewardScript* script = DailyRewardScript::instance();
    if (!script) return;
    // The check has to come before the two reads below: it stores day 1 for a broken streak, and
    // rewardDaysCount would otherwise return the old day.
    const bool available = script->CheckDailyReward();
    const int today = script->rewardDaysCount();
    const int collected = script->collectedDays();
    // Lit stars: the days of this streak collected so far, and today's when it is there to take.
    countDay = available ? today : collected;
    UpdateUI(countDay);
    // After collecting day 3 the frame moves to card 4; after day 7 it is 7 % 7 + 1 = 1. This wrap
    // agrees with rewardDaysCount only while countDayMax equals the week's length.
    const int highlighted = available ? today : (collected % countDayMax) + 1;
    for (int i = 0; i < static_cast<int>(dayFrames.size()); ++i)
        if (engine::Image* frame = dayFrames[static_cast<std::size_t>(i)].get())
            frame->gameObject()->SetActive(i + 1 == highlighted);
    for (int i = 0; i < static_cast<int>(dayChecks.size()); ++i)
        if (engine::GameObject* check = dayChecks[static_cast<std::size_t>(i)].get())
            check->SetActive(i < collected);
    // This must follow UpdateUI, which has just written the congratulation line and the coins of
    // the day already paid; both are replaced by those of the next day.
    if (!available) {
        const bool zh = LanguageManager::mLanguage == Language::Chinese;
        const int next = script->GetRewardCount(highlighted);
        if (engine::Text* t = SubTitle.get()) t->setText(Format(zh ? comeBackValueZh : comeBackValue, next));
        if (engine::Text* t = DailyCount.get()) t->setText(std::to_string(next));
    }
    if (engine::Button* b = collectBtn.get()) b->gameObject()->SetActive(available);
    if (engine::GameObject* c = countdown.get()) c->SetActive(!available);
}

void DailyRewardUIHandler::OnOpenClick() {
    SetActive(true);
    Refresh();
}

void DailyRewardUIHandler::OnClaimClick() {
    DailyRewardScript* script = DailyRewardScript::instance();
    // Nothing is paid here, the panel is only shown; the coins follow in OnCloseClick.
    if (script && script->CheckDailyReward()) {
        SetActive(true);
        Refresh();
    }
}

void DailyRewardUIHandler::OnCloseClick() {
    DailyRewardScript* script = DailyRewardScript::instance();
    // ApplyReward decides again by itself, so a repeated click pays nothing. The panel closes
    // whether or not it paid, and an unpaid reward stays due.
    if (script && script->ApplyReward()) {
        if (MenuController* mc = MenuController::instance) mc->UpdateMoneyTexts();
    }
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

void DailyRewardUIHandler::OnHideClick() {
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
}

void DailyRewardUIHandler::OnClearPrefs() {
    if (DailyRewardScript* script = DailyRewardScript::instance()) script->OnClearPrefs();
    // The script's OnClearPrefs does not redraw the panel, so it is done here; the other three
    // debug actions refresh through the script's own handler reference.
    Refresh();
}
void DailyRewardUIHandler::OnResetClick() {
    if (DailyRewardScript* script = DailyRewardScript::instance()) script->OnResetClick();
}
void DailyRewardUIHandler::OnAddDayClick() {
    if (DailyRewardScript* script = DailyRewardScript::instance()) script->OnAddDayClick();
}
void DailyRewardUIHandler::OnAddHourClick() {
    if (DailyRewardScript* script = DailyRewardScript::instance()) script->OnAddHourClick();
}

}  // namespace toyfront
