/*
 * Decides whether the rating dialog appears and carries out its answers. ShowRatePrompt opens the
 * panel unless a stored flag is set; Rate and Never set that flag through MarkDone, Later does
 * not, and all three close the panel.
 */
#include "game/panels/RateUsPrompt.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/store/Settings.h"
#include "game/panels/RateUsPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

RateUsPrompt& RateUsPrompt::Instance() {
    // Created on the first call and kept until the program ends, so the pointer that Install hands
    // out stays valid between runs.
    static RateUsPrompt prompt;
    return prompt;
}

void RateUsPrompt::Install() {
    BattleLinks::ratePrompt = &Instance();
}

bool RateUsPrompt::done() {
    // A missing key reads as 0, so a new player is asked.
    return engine::Settings::GetInt(kDoneKey, 0) == 1;
}

void RateUsPrompt::ShowRatePrompt() {
    if (done()) {
        engine::Log::Debug("RateUsPrompt: the player has answered for good; no prompt");
        return;
    }
    UIManager::Instance().ShowPanel<RateUsPanel>();
}

std::string RateUsPrompt::StoreUrl() {
    const std::string& id = engine::Application::identifier();
    return engine::Application::platform() == engine::RuntimePlatform::Android
               ? "market://details?id=" + id
               : "https://play.google.com/store/apps/details?id=" + id;
}

void RateUsPrompt::MarkDone() {
    engine::Settings::SetInt(kDoneKey, 1);
    // Saving right after the change means the answer does not depend on some later save.
    engine::Settings::Save();
}

void RateUsPrompt::Rate() {
    if (!engine::Application::OpenURL(StoreUrl()))
        engine::Log::Warning("RateUsPrompt: the store page could not be opened");
    // Asked once more after rating would nag; a failed opening is no reason to ask again either.
    MarkDone();
    UIManager::Instance().HidePanel<RateUsPanel>();
}

void RateUsPrompt::Later() {
    UIManager::Instance().HidePanel<RateUsPanel>();
}

void RateUsPrompt::Never() {
    MarkDone();
    UIManager::Instance().HidePanel<RateUsPanel>();
}

}  // namespace toyfront
