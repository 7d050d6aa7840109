#pragma once
// A self-refreshing clock text: the device's local time, the network time, or both (then also
// logging whether the endpoint is reachable). Usually run periodically, once a second; a network
// answer that comes after its text is gone is dropped.
#include <string>

#include "engine/core/Ref.h"
#include "game/profile/RunOnState.h"

namespace engine {
class Text;
}

namespace toyfront {

class UTimeText final : public RunOnState {
public:
    enum class TypeTime : int { local = 0, internet = 1, all = 2 };

    TypeTime currentType = TypeTime::local;
    engine::Ref<engine::Text> TimeText;

    void RunMethod() override;
};

}  // namespace toyfront
