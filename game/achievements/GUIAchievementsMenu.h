#pragma once
// The achievements screen of the classic menus: every achievement with its name, progress and
// coin reward, those with a reward to collect first, then the completed ones, then the open ones
// (each group in list order). Collecting pays the reward and rebuilds the list at once.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
class Template;
}  // namespace engine

namespace toyfront {

class Achievement;
class AchievementsData;
class GUIAchievementEntry;

class GUIAchievementsMenu : public engine::Behaviour {
public:
    // Content height of one row, canvas units.
    static constexpr float kRowHeight = 130.f;

    engine::Ref<engine::RectTransform> achievementsContainer;
    const engine::Template* achievementEntryTemplate = nullptr;
    std::vector<engine::Ref<GUIAchievementEntry>> instanceatedObjects;
    AchievementsData* achievementsData = nullptr;

    void Init();
    void SetupAchievementsContainer();
    void ClearAchievementsContainers();
    void FillAchievementsContainer();
    // The collect action of an entry.
    void Collect(Achievement& achievement);

    // The shown order (pending, completed, open; stable): indices into the list.
    static std::vector<int> DisplayOrder(const AchievementsData& data);

    void OnEnable() override;
};

}  // namespace toyfront
