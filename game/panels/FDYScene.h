#pragma once
// On the object the host's "Lucky bag rain" event creates: shows the lucky-bag-rain panel when it
// starts.
#include "engine/core/Behaviour.h"

namespace toyfront {

class FDYScene final : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace toyfront
