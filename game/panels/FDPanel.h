#pragma once
// The random-props challenge, opened by the host's "Random props" event: a picture (lucky bag,
// gift box, balloon or shake) over one tap button. Taps fill a bar that drains by one tap a
// second; reaching a random target of 3 to 7 taps asks the host for a rewarded video and closes
// the panel at once; a watched video pays a small prize (LuckyBagReward). The game is frozen
// while the panel is open, so its waits and animations run on the unscaled clock.
#include <functional>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
}  // namespace engine

namespace toyfront {

class FDPanel final : public BasePanel {
public:
    static constexpr const char* kVideoTag = "Random props";
    static constexpr const char* kTag = "FD";
    static constexpr const char* kTapSound = "Sounds/FDBtn";

    // 0 lucky bag, 1 gift box, 2 balloon, 3 shake; each one's first child is the animated part.
    std::vector<engine::Ref<engine::GameObject>> FdTypeObj;
    engine::Ref<engine::Button> closeBtn;
    engine::Ref<engine::Button> openBtn;
    engine::Ref<engine::Text> fdBtnText;
    engine::Ref<engine::Text> fdContext;
    engine::Ref<engine::Slider> fdSlider;
    float btnNum = 0;      // taps of progress
    int btnMax = 5;        // tap target, drawn in Init
    int closeBtnTime = 5;  // seconds before the close button shows
    int fdIndex = 0;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;
    // A panel destroyed while still holding the freeze gives it back.
    void OnDestroy() override;
    // One tap.
    void onBtn();
    // The video was watched: pays, closes the panel if still open, shows the notice.
    static void GetReward();

    // The template "UI/FDPanel".
    static void BuildTemplate(engine::GameObject& root);

private:
    engine::Coroutine ReduceProgress();
    bool _requested = false;  // the video was asked for: taps no longer count
    bool _frozen = false;
};

}  // namespace toyfront
