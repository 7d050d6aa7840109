#pragma once
// The red dot on the menu's daily-reward button: shown while a reward is there to collect,
// looked at again every second.
#include "engine/core/Ref.h"
#include "game/profile/RunOnState.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class DailyRewardBadge : public RunOnState {
public:
    DailyRewardBadge() { Run = RunType::Periodically; }
    engine::Ref<engine::GameObject> dot;
    void RunMethod() override;
};

}  // namespace toyfront
