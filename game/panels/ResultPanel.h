#pragma once
// What the victory and defeat panels share: the reward figure that the battle menus count up, the
// button that doubles the reward for a rewarded video, and the two ways on — the same battle
// again (one stamina point, through "LoadScene") or home (through "LoadHomeScene").
//
// Both ways set the time scale back to 1 first (the battle runs at half speed behind the panel).
// Without stamina, the stamina pop-up opens over the panel and no scene is loaded.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class ResultPanel : public BasePanel {
public:
    // The loading scenes the panels lead to.
    static constexpr const char* kBattleLoadScene = "LoadScene";
    static constexpr const char* kHomeLoadScene = "LoadHomeScene";

    engine::Ref<engine::Button> restartBtn;
    engine::Ref<engine::Button> homeBtn;
    // The reward figure; the battle menus write it while it counts up.
    engine::Ref<engine::Text> rewardText;
    // Doubles the reward for a rewarded video (the battle menus hide it once taken).
    engine::Ref<engine::Button> x2Btn;
    // Opens the battle report over the panel.
    engine::Ref<engine::Button> reportBtn;
    // Opens the replay viewer on the battle just fought (an addition to the panels, beside the
    // report); hidden, with watchNote saying why, when the battle's replay was not saved.
    engine::Ref<engine::Button> watchBtn;
    engine::Ref<engine::Text> watchNote;

    // The default exit, then the host's in-game advert.
    void HidePanel(std::function<void()> cellBack) override;

    // Time scale 1, then one stamina point and "LoadScene" with the mode and level unchanged.
    static void Restart();
    // Time scale 1, then "LoadHomeScene" and the host's home advert.
    static void Home();
    // Loads one of the two loading scenes; false (with an error in the log) when the run has none.
    static bool LoadLoadingScene(const std::string& name);
    // The battle was entered from the classic menus (scene "game"): its result leads back there,
    // through the battle menus, and spends no stamina.
    static bool ClassicBattle();

protected:
    ResultPanel() = default;
    // Wires restart, home, x2, the report and the watch button (each then plays the button sound).
    void WireCommonButtons();
    // As the panel shows: the watch button when the battle's replay is there to watch, else the
    // note; neither where the platform has no viewer.
    void ShowWatchButton();
    // The window of a result panel: ribbon, reward row with the x2 button, restart and home
    // buttons, and the report and watch buttons under them; a third round button fits at x = 200 of the
    // window. Returns the window's transform.
    static engine::Transform* BuildCommon(engine::GameObject& root, ResultPanel& panel, engine::Color ribbon,
                                          const std::string& chinese, const std::string& english);
};

}  // namespace toyfront
