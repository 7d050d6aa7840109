#pragma once
// --fps: the frame rate in the top-left corner of the window, over every scene, and once a
// second in the log. Measured on the wall clock from frame to frame, so it includes rendering
// and the wait for the display.
#include <chrono>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace toyfront {

class FpsCounter : public engine::Behaviour {
public:
    // A surviving canvas with the counter; call once after the runtime exists.
    static FpsCounter* Create();

    void Update() override;

    // Frames per second over the last whole second (0 until one has passed).
    double framesPerSecond() const { return _fps; }

private:
    engine::Ref<engine::Text> _text;
    std::chrono::steady_clock::time_point _windowStart{};
    int _frames = -1;
    double _fps = 0;
    double _worstMs = 0;
    std::chrono::steady_clock::time_point _last{};
};

}  // namespace toyfront
