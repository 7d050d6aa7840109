#pragma once
// On the object the host's "Random props" event creates: shows the random-props panel when it
// starts.
#include "engine/core/Behaviour.h"

namespace toyfront {

class FDScene final : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace toyfront
