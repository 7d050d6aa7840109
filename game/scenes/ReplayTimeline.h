#pragma once
// The replay viewer's timeline over the battle: a bar of the whole battle with the moment shown
// filled in, the time, the speed and whether it is paused. The viewer writes its state; the bar
// draws it every frame. It survives the scene loads a seek makes.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace toyfront {

class ReplayTimeline : public engine::Behaviour {
public:
    struct State {
        double seconds = 0.0;       // game seconds since the battle scene was built
        double totalSeconds = 0.0;  // to the recorded result
        double speed = 1.0;
        bool paused = false;
    };
    static State& state();
    static ReplayTimeline* Create();

    void LateUpdate() override;

private:
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::RectTransform> _fill;
    static constexpr float kBarWidth = 900.f;
};

}  // namespace toyfront
