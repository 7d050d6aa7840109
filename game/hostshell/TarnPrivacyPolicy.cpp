#include "game/hostshell/TarnPrivacyPolicy.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/store/Settings.h"
#include "engine/ui/CanvasScaler.h"
#include "game/hostshell/ClientIdeSystem.h"

namespace toyfront {

void TarnPrivacyPolicy::FitScaler(engine::CanvasScaler& s, int screenWidth, int screenHeight) {
    s.setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    s.setScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    if (screenWidth > screenHeight) {
        s.setMatchWidthOrHeight(1);
        s.setReferenceResolution({1024, 576});
    } else {
        s.setMatchWidthOrHeight(0);
        s.setReferenceResolution({576, 1024});
    }
}

void TarnPrivacyPolicy::Start() {
    if (engine::GameObject* v = view.get()) v->SetActive(false);
    engine::CanvasScaler* s = scaler.get();
    if (!s) s = GetComponentInParent<engine::CanvasScaler>(true);
    if (s) FitScaler(*s, engine::Screen::width(), engine::Screen::height());
    openGame();
}

void TarnPrivacyPolicy::showPPScene() {
    if (engine::Settings::GetString(kConsentKey) == kAgreed) {
        openGame();
        return;
    }
    if (engine::GameObject* v = view.get()) v->SetActive(true);
}

void TarnPrivacyPolicy::openGame() {
    engine::SceneManager::LoadScene(kGameSceneIndex);
}

void TarnPrivacyPolicy::onEnter() {
    engine::Settings::SetString(kConsentKey, kAgreed);
    engine::Settings::Save();
    openGame();
}

void TarnPrivacyPolicy::onExit() {
    ClientIdeSystem::Control("ADShowQuit");
}

void TarnPrivacyPolicy::showPP() {
    ClientIdeSystem::Control("YinSiZhengCe");
}

}  // namespace toyfront
