#pragma once
// One row of the achievements list: name, progress, reward and the collect button, coloured by
// the achievement's state (open, reward to collect, collected).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class Achievement;
class GUIAchievementsMenu;

class GUIAchievementEntry : public engine::Behaviour {
public:
    engine::Ref<engine::Text> achievementText;
    engine::Ref<engine::Text> achievementCountText;
    engine::Ref<engine::Text> goldText;
    engine::Ref<engine::Image> goldImage;
    engine::Ref<engine::Image> goldPanel;
    engine::Ref<engine::Image> backImage;
    engine::Ref<engine::Button> achievementButton;
    engine::Color colorTextCompletedAchievement = engine::Color(0.36f, 0.22f, 0.02f);
    engine::Color colorOpenedAchievement = engine::Color(0.99f, 0.80f, 0.30f);
    engine::Color colorCompletedAchievement = engine::Color(0.27f, 0.52f, 0.33f);
    engine::Color colorClosedAchievement = engine::Color(0.22f, 0.26f, 0.33f);
    std::vector<engine::GameObject*> instanceatedObjects;
    // The icon medal and its symbol, and the collect button's caption.
    engine::Ref<engine::Image> medalImage;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> buttonText;

    engine::Text* GoldText() const;
    engine::Text* AchievementText() const;
    engine::Text* AchievementCountText() const;

    void SetAchievementState(Achievement& achievement, GUIAchievementsMenu& menu);
};

}  // namespace toyfront
