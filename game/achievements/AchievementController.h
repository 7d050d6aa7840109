#pragma once
// Wires the achievement list to the events of its scene while the component is active: the open
// achievements attach when it starts and detach when it is disabled, and every completion in
// between is announced on the shared pop-up.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace toyfront {

class Achievement;
class AchievementsData;

class AchievementController : public engine::Behaviour {
public:
    AchievementsData* achievementsData = nullptr;

    // The announcement; both arguments are the completed achievement's and are not shown: every
    // completion reads the same, and the list screen tells which one it was.
    void ShowAchievement(const std::string& sprite, const std::string& name);

    void Start() override;
    void OnDisable() override;

private:
    void AchievementController_Completed(Achievement& achievement);
    std::vector<engine::EventHandle> _completedHandles;
};

}  // namespace toyfront
