#pragma once
// The loading scene's controller: after a two-second pause it loads the scene the profile names
// in loadSceneName in the background and shows the progress on its slider.
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
}

namespace toyfront {

class Loading : public engine::Behaviour {
public:
    static constexpr float kPauseSeconds = 2.f;

    engine::Ref<engine::Slider> loadingSlider;
    std::shared_ptr<engine::AsyncOperation> asyncO;

    void LoadMenuScene();

    void Start() override;
    void Update() override;

private:
    // Real time: the pause must end even if a caller left the game paused.
    engine::Coroutine PauseThenLoad();
};

}  // namespace toyfront
