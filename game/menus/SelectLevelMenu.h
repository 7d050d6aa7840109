#pragma once
// The level choice (menu 4): the battles of one group (page) against the chosen enemy, the ones
// up to the next open mission unlocked. Arrows page through the groups of the campaign.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace toyfront {

class SelectLevelUIElement;

class SelectLevelMenu : public engine::Behaviour {
public:
    engine::Ref<engine::Image> BattleMapImage;
    engine::Ref<engine::Text> BattleMapText;
    std::vector<engine::Ref<SelectLevelUIElement>> elements;
    engine::Ref<engine::Button> prevGroupButton;
    engine::Ref<engine::Button> nextGroupButton;

    void UpdateInfo();
    // Moves to the group before (-1) or after (+1), within the campaign.
    void ChangeGroup(int turn);
    int groupCount() const;
    static std::string LanguageEnToCh(std::string_view name);

    void Start() override;
    void OnEnable() override { UpdateInfo(); }
};

}  // namespace toyfront
