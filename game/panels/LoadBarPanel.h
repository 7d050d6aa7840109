#pragma once
// What the two loading screens share (StartPanel on the start scene, LoadPanel on the loading
// scenes): a progress bar that fills by `speed` every 0.1 s of real time, so it keeps filling while
// the game's time scale is 0, and a background picked at random from `sprites`. When the bar is full
// the screen runs its own OnBarFull().
#include <memory>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Sprite;
}  // namespace engine

namespace toyfront {

class LoadBarPanel : public BasePanel {
public:
    // Real seconds between two steps of the bar.
    static constexpr float kStepSeconds = 0.1f;

    engine::Ref<engine::Slider> slider;  // 0 to 1
    engine::Ref<engine::Image> bgImg;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // The bar's step.
    float speed = 0.1f;

    // Starts filling the bar from its current value (the screen sets it to 0 when shown).
    void StartBar();
    // Shows one of sprites, uniformly at random; an empty list keeps the background.
    void PickBackground();
    bool barFull() const;

protected:
    LoadBarPanel() = default;
    virtual void OnBarFull() = 0;
    // The template both screens share: full-screen background, title and the bar near the bottom.
    static void BuildLoadingScreen(engine::GameObject& root, LoadBarPanel& panel);

private:
    engine::Coroutine SliderUpdate();
    engine::CoroutineHandle _filling;
};

}  // namespace toyfront
