/*
 * Holds the game back until consent is settled. Start opens the game at once on stored consent,
 * otherwise it starts a timed wait that ends in showPPScene unless an answer came first. The
 * buttons, the host's answer and the time-out all end in showPPScene or openGame, which share
 * _answered and _opened, so they may come in any order.
 */
#include "game/hostshell/TarnPrivacyPolicy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/store/Settings.h"
#include "engine/ui/CanvasScaler.h"
#include "game/hostshell/ClientIdeSystem.h"

namespace toyfront {

void TarnPrivacyPolicy::FitScaler(engine::CanvasScaler& s, int screenWidth, int screenHeight) {
    s.setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    s.setScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // A square screen counts as portrait. At 1920 x 1080 the height decides, giving a scale of
    // 1080 / 576 = 1.875.
    if (screenWidth > screenHeight) {
        s.setMatchWidthOrHeight(1);
        s.setReferenceResolution({1024, 576});
    } else {
        s.setMatchWidthOrHeight(0);
        s.setReferenceResolution({576, 1024});
    }
}

bool TarnPrivacyPolicy::consentGiven() {
    return engine::Settings::GetString(kConsentKey) == kAgreed;
}

bool TarnPrivacyPolicy::viewShown() const {
    const engine::GameObject* v = view.get();
    return v && v->activeSelf();
}

void TarnPrivacyPolicy::Start() {
    // The host's answer may have come in before this first frame; a view it showed stays.
    if (!_answered)
        if (engine::GameObject* v = view.get()) v->SetActive(false);
    engine::CanvasScaler* s = scaler.get();
    if (!s) s = GetComponentInParent<engine::CanvasScaler>(true);
    if (s) FitScaler(*s, engine::Screen::width(), engine::Screen::height());
    if (consentGiven()) {
        openGame();
        return;
    }
    StartCoroutine(WaitForHost());
}

engine::Coroutine TarnPrivacyPolicy::WaitForHost() {
    co_await engine::WaitForSecondsRealtime{kHostAnswerSeconds};
    // The wait is not cancelled by an answer, so the flags are checked once it is over.
    if (_answered || _opened) co_return;
    engine::Log::Warning("privacy consent: no answer from the host shell; showing the consent");
    showPPScene();
}

void TarnPrivacyPolicy::showPPScene() {
    // Set even before Start has run, which is how Start knows not to hide the view again.
    _answered = true;
    if (consentGiven()) {
        openGame();
        return;
    }
    if (engine::GameObject* v = view.get()) v->SetActive(true);
}

void TarnPrivacyPolicy::openGame() {
    _answered = true;
    if (_opened) return;
    // Set before the action runs, so a call to openGame from inside it returns at once.
    _opened = true;
    if (engine::GameObject* v = view.get()) v->SetActive(false);
    if (openAction)
        openAction();
    else
        engine::SceneManager::LoadScene(kGameSceneIndex);
}

void TarnPrivacyPolicy::onEnter() {
    engine::Settings::SetString(kConsentKey, kAgreed);
    // Saved before the game opens, so the choice is already stored when the scene changes.
    engine::Settings::Save();
    openGame();
}

void TarnPrivacyPolicy::onExit() {
    // Only tells the host; consent stays unset and the view stays up.
    ClientIdeSystem::Control("ADShowQuit");
}

void TarnPrivacyPolicy::showPP() {
    ClientIdeSystem::Control("YinSiZhengCe");
}

}  // namespace toyfront
