#pragma once
// The home panel, first screen of the menu scene: the coin balance, the stamina with its refill
// timer, and the ways on — the campaign (side and soldier selection), the sandbox (unlocked once
// by a rewarded video), the reward pop-ups, settings and the host's privacy and more-games pages.
// It runs the stamina regeneration tick every frame while it is live, and on the very first start
// of an installation writes the stamina store's starting values.
//
// Buttons whose panel this build does not have (no "UI/<Panel>" template) are hidden, and appear by
// themselves once the panel is registered.
#include <chrono>
#include <string>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class MainPanel final : public BasePanel {
public:
    static constexpr const char* kUnlockSandboxTag = "unLockSandBoxMode";
    // Where the classic campaign button leads.
    static constexpr const char* kClassicMenuScene = "menu";

    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> brawns;
    // Shown only while stamina is below the maximum.
    engine::Ref<engine::Text> brawnsTime;
    engine::Ref<engine::Button> playModeOneBtn;  // campaign
    engine::Ref<engine::Button> playModeTwoBtn;  // sandbox; child 1 is the lock icon
    engine::Ref<engine::Button> privacyBtn;
    engine::Ref<engine::Button> moveBtn;  // the host's more-games page
    engine::Ref<engine::Button> settingBtn, coinsBtn, brawnBtn, signBtn, shopBtn, turnBtn, packBtn, girdBtn;
    // The skin shop and the lucky bag: panels a later build adds.
    engine::Ref<engine::Button> skinBtn, luckyBtn;
    // Not placed in the template: one has no listener, the other's does nothing.
    engine::Ref<engine::Button> drawBtn, debugBtn;
    std::chrono::seconds timeSpan{0};
    std::string sandBoxMode = "SandBoxModeUnlock";
    std::string firstPlayGame = "FirstKorvessaValue";

    void Init() override;
    // Plain activation, then the host's home advert.
    void ShowPanel() override;
    // Deactivates at once, then the default exit.
    void HidePanel(std::function<void()> cellBack) override;
    void Update() override;

    void ChangeCoins();
    void ChangeBrawn();
    // The regeneration tick; writes the elapsed minutes and seconds into brawnsTime.
    void GetBrawn();
    // The sandbox button: start a sandbox battle when unlocked, else offer the unlock video.
    void OnSandbox();
    static bool sandboxUnlocked();

    static void BuildTemplate(engine::GameObject& root);

private:
    void SetSandboxLock(bool locked);
};

}  // namespace toyfront
