#pragma once
// An endless pulse on a control that wants attention (a free reward, a video button): from
// minScale up to maxScale and back, duration seconds each way, for as long as the object lives.
#include "engine/core/Behaviour.h"

namespace toyfront {

class ButtonScaler final : public engine::Behaviour {
public:
    float maxScale = 1.2f;
    float minScale = 0.9f;
    // Seconds of one swing.
    float duration = 0.5f;

    void Start() override;
};

}  // namespace toyfront
