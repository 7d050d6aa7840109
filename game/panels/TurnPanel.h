#pragma once
// The turntable: eight prize sectors of 45 degrees, one spin for 500 panel coins or five spins in
// a row for a rewarded video. A spin turns the wheel for four seconds, stops on the drawn sector
// and pays its prize through the reward notice; the buttons stay disabled until the notice is
// closed. The draw comes from the engine's seeded random stream, so a seeded run spins the same.
//
// A spin is never started over a running one (the one running would be lost with its price) and
// the buttons stay disabled for the whole of a five-spin series.
#include <functional>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class TurnPanel final : public BasePanel {
public:
    static constexpr const char* kVideoTag = "Draws";
    static constexpr int kVideoSpins = 5;
    static constexpr float kSpinSeconds = 4.f;

    // The wheel, turned about its z axis; at angle 45 * (k - 1) sector k is under the pointer.
    engine::Ref<engine::GameObject> turnTable;
    engine::Ref<engine::Button> adDrawBtn;
    engine::Ref<engine::Button> coinDrawBtn;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Text> price;
    int drawPrice = 500;
    engine::Tween sequence;
    // The drawn sector, 1 to 7 (sector 8 is on the wheel but never drawn).
    int dwId = 0;
    // The player has closed the notice of the last spin.
    bool Drawflag = false;

    void Init() override;
    // The entrance animation, then the host's in-game advert.
    void ShowPanel() override;
    // The exit animation, then the host's home advert.
    void HidePanel(std::function<void()> cellBack) override;

    // One spin for drawPrice coins; without enough coins the coin pop-up opens instead.
    void PlayTurn();
    // Five spins for a rewarded video.
    void AdPlayTurn();
    // Pays the drawn sector's prize and shows the notice.
    void OnTurnFinished();

    // The prize of a sector: coins for 1, 3, 5, 7 (100 to 400), stamina for 2, 4, 6, 8 (1 to 4).
    struct Prize {
        int type = 0;  // RewardNotice::kCoins or kBrawns
        int amount = 0;
    };
    static Prize PrizeOf(int sector);

    // A spin or its notice is under way, or a video series has spins left.
    bool busy() const;
    // The wheel's angle about z, degrees.
    float wheelAngle() const;

    // The template "UI/TurnPanel".
    static void BuildTemplate(engine::GameObject& root);

private:
    void PlayDraw();
    void SetButtons(bool interactable);
    engine::Coroutine VideoSpins();
    void StartVideoSpins();

    bool _spinning = false;  // from the start of a spin until its notice is closed
    int _seriesLeft = 0;     // spins a video series still owes
    float _angle = 0;
};

}  // namespace toyfront
