#pragma once
// The privacy-consent screen of the start scene. It lays its canvas out for the screen's
// orientation and opens the game at once; the host shell may bring the consent view up with
// "callSHowPP" (anything but "jump"), which shows it unless the player agreed in an earlier run.
// The choice is kept in the settings store under kConsentKey.
#include "engine/core/Behaviour.h"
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
    // The scene the game opens with (build index).
    static constexpr int kGameSceneIndex = 1;

    engine::Ref<engine::GameObject> view;
    // The consent screen's scaler; found on this object or above it when not set.
    engine::Ref<engine::CanvasScaler> scaler;

    void Start() override;
    // Landscape screens match height at 1024 x 576, portrait ones width at 576 x 1024.
    static void FitScaler(engine::CanvasScaler& scaler, int screenWidth, int screenHeight);

    void showPPScene();
    void openGame();
    void onEnter();  // accept button
    void onExit();   // decline button
    void showPP();   // policy link
};

}  // namespace toyfront
