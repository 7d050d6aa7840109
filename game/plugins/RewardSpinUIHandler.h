#pragma once
// The reward wheel's panel: the buttons that open it, the coin display, the spin button (one
// spin each time the menu scene is entered), and the win and no-prize pop-ups. The panel cannot
// be closed while the wheel turns: the prize is paid when it stops.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class RewardSpinUIHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Button>> spinWheelBtn;  // open the panel
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Button> spinBtn;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> popupWin;
    engine::Ref<engine::Text> textTitle;
    engine::Ref<engine::Text> textCount;
    // Win titles with {0} for the coins: [0] for prize 0, [1] for every other; per language.
    std::string formatTitle[2] = {"JACKPOT! {0} COINS!", "YOU WON {0} COINS!"};
    std::string formatTitleZh[2] = {"大奖!{0} 金币!", "你赢得了 {0} 金币!"};
    engine::Ref<engine::GameObject> popupLose;
    engine::Ref<engine::AudioSource> soundCoins;

    static RewardSpinUIHandler* instance();
    static void setInstance(RewardSpinUIHandler* handler) { _instance = handler; }

    void Init();
    // Opens the panel for a spin.
    void InitSpin();
    void OnEnabled();
    // The spin button: it stays off after one spin.
    void OnClickSpin();
    // Spins when the wheel's panel is open in the menu scene.
    void ActivateSpin();
    void SpinCompleted();
    void SetReward(int idItem, int count);
    // Pays the prize and refreshes every coin label.
    void AddMoney(int count);
    void SetActive(bool active);
    // Closes a result pop-up first, then the panel; does nothing while the wheel turns.
    void OnCloseClick();

    void OnDestroy() override;
    // A component destroyed before it ever woke gets no OnDestroy: the shared slot is freed here too.
    ~RewardSpinUIHandler() override;

private:
    void RefreshMoney();
    static inline RewardSpinUIHandler* _instance = nullptr;
};

}  // namespace toyfront
