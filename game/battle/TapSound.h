#pragma once
// Gives the button on its object the click sound of the sound manager: the start sound when
// `start` is set, the tap sound otherwise.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace toyfront {

class TapSound : public engine::Behaviour {
public:
    bool start = false;

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Button> _button;
    engine::EventHandle _click;
};

}  // namespace toyfront
