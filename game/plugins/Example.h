#pragma once
// A demonstration of the network time: when it starts it asks once and shows the answer on its
// text in the two-line form of UTimeText's "all" mode (or the error), and logs whether the
// endpoint is reachable.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace toyfront {

class Example final : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Time;

    void Start() override;
};

}  // namespace toyfront
