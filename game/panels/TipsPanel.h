#pragma once
// The notice that shows what a reward gave: a picture (coins or stamina, or a named item's own
// picture), the count or the item's name, and a button that closes it and runs the reward's
// follow-up. Shown with ShowPanel and then filled through GetPanel.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace toyfront {

class TipsPanel final : public BasePanel {
public:
    // The reward kind UpdateContext shows with the stamina picture; every other kind shows coins.
    static constexpr int kStaminaType = 2;

    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Button> getBtn;
    // Index 0 coins, index 1 stamina.
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    // Runs once when the notice is closed.
    std::function<void()> GetAction;

    void Init() override;
    // The entrance, then the host's common advert.
    void ShowPanel() override;

    // count of a reward of kind type; cellBack runs when the notice is closed.
    void UpdateContext(int type, int count, std::function<void()> cellBack);
    // A named item with its own picture; GetAction stays as it is.
    void UpdateContext(const std::string& name, std::shared_ptr<engine::Sprite> icon);

    // The template "UI/TipsPanel".
    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
