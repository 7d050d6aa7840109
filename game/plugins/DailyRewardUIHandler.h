#pragma once
// The daily reward's panel: seven day cards with their stars, the congratulation line and the
// coins of today, a collect button while a reward is there and a countdown to the next one
// otherwise. Opening it plays its sound.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class DailyRewardUIHandler : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> debugPanel;  // not driven by the code
    engine::Ref<engine::AudioSource> audioSource;
    // One star per day; each star's parent is that day's card.
    std::vector<engine::Ref<engine::Image>> stars;
    engine::Ref<engine::Text> SubTitle;
    engine::Ref<engine::Text> DailyCount;
    // {0} takes the coins; the panel shows the current language's text.
    std::string subTitleValue = "CONGRATULATIONS, TODAY YOU HAVE WON {0}!";
    std::string subTitleValueZh = "恭喜!今天你赢得了 {0} 金币!";
    std::string comeBackValue = "COME BACK TOMORROW FOR {0} COINS";
    std::string comeBackValueZh = "明天再来领取 {0} 金币";
    int countDay = 1;  // the day shown
    int countDayMax = 7;

    // What the panel shows besides the Part of it every day has: the highlight of today's card,
    // the collect and close buttons, the countdown line.
    std::vector<engine::Ref<engine::Image>> dayFrames;
    std::vector<engine::Ref<engine::GameObject>> dayChecks;
    engine::Ref<engine::Button> collectBtn;
    engine::Ref<engine::GameObject> countdown;

    static DailyRewardUIHandler* instance();
    static void setInstance(DailyRewardUIHandler* handler) { _instance = handler; }

    // true shows the panel and plays its sound; false hides it.
    void SetActive(bool active);
    void UpdateUI();
    void UpdateUI(int day);
    void SetStars(int count);
    void SetReward(int day);

    // The menu's daily-reward button: opens the panel on today's state, reward or countdown.
    void OnOpenClick();
    // Shows the panel when a reward is there to collect.
    void OnClaimClick();
    // Collects today's reward and closes the panel.
    void OnCloseClick();
    // Closes the panel without collecting.
    void OnHideClick();
    // Shows the stored state again: today's reward, or the days collected and the countdown.
    void Refresh();

    // Debug builds only: what the debug buttons do (see DailyRewardScript).
    void OnClearPrefs();
    void OnResetClick();
    void OnAddDayClick();
    void OnAddHourClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A component destroyed before it ever woke gets no OnDestroy: the shared slot is freed here too.
    ~DailyRewardUIHandler() override;

private:
    static std::string Format(const std::string& pattern, int value);
    static inline DailyRewardUIHandler* _instance = nullptr;
};

}  // namespace toyfront
