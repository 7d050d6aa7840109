#pragma once
// The privacy-consent screen of the start scene. The game may only go on once the consent is
// settled, so the screen leaves at once only when the player agreed in an earlier run; otherwise
// it waits for the host shell's "callSHowPP": "jump" opens the game (the host settled consent
// itself), anything else shows the consent view unless the player already agreed. A host that
// never answers gets the view after kHostAnswerSeconds of real time, so a first start never hangs
// and never passes without consent. The choice is kept in the settings store under kConsentKey.
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class CanvasScaler;
class GameObject;
}  // namespace engine

namespace toyfront {

class TarnPrivacyPolicy final : public engine::Behaviour {
public:
    static constexpr const char* kConsentKey = "Agree to the privacy policy";
    static constexpr const char* kAgreed = "Agreed";
    // The scene the game opens with (build index), when openAction is not set.
    static constexpr int kGameSceneIndex = 1;
    // Real seconds to wait for the host's answer before showing the view ourselves.
    static constexpr float kHostAnswerSeconds = 3.f;

    engine::Ref<engine::GameObject> view;
    // The consent screen's scaler; found on this object or above it when not set.
    engine::Ref<engine::CanvasScaler> scaler;
    // What opening the game does; by default loading kGameSceneIndex. The start scene sets it to
    // its own gate, which also waits for the loading bar.
    std::function<void()> openAction;

    void Start() override;
    // Landscape screens match height at 1024 x 576, portrait ones width at 576 x 1024.
    static void FitScaler(engine::CanvasScaler& scaler, int screenWidth, int screenHeight);
    static bool consentGiven();

    void showPPScene();
    // Once per screen: later calls do nothing.
    void openGame();
    void onEnter();  // accept button
    void onExit();   // decline button
    void showPP();   // policy link

    bool opened() const { return _opened; }
    bool viewShown() const;

private:
    engine::Coroutine WaitForHost();
    bool _opened = false;
    bool _answered = false;  // the host (or the time-out) has spoken
};

}  // namespace toyfront
