/*
 * Fills a reward notice and runs the reward's follow-up when its button is pressed. BuildTemplate
 * makes the widgets and the two stock pictures, Init wires the button, and an UpdateContext
 * overload then sets the content. The follow-up waits in GetAction between UpdateContext and the
 * press.
 */
#include "game/panels/TipsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/PopupLook.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

void TipsPanel::Init() {
    if (engine::Button* b = getBtn.get()) {
        engine::Ref<TipsPanel> self(this);
        b->onClick += [self] {
            if (TipsPanel* panel = self.get()) {
                // Taken out first: the follow-up may open this notice again with a new one.
                std::function<void()> action = std::move(panel->GetAction);
                // A moved-from std::function has no guaranteed state, so it is emptied explicitly;
                // a second press then finds nothing to run.
                panel->GetAction = nullptr;
                if (action) action();
            }
            UIManager::Instance().HidePanel<TipsPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    }
}

void TipsPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

// Type 2 picks sprites[1] and any other type sprites[0]. If that entry does not exist, the picture
// stays as it was while the count still changes. The new callback replaces one that has not run
// yet, and an empty one is allowed because the button tests it.
void TipsPanel::UpdateContext(int type, int count, std::function<void()> cellBack) {
    if (engine::Text* t = countText.get()) t->setText(std::to_string(count));
    const std::size_t index = type == kStaminaType ? 1 : 0;
    if (engine::Image* picture = image.get(); picture && index < sprites.size()) {
        picture->setSprite(sprites[index]);
        picture->SetNativeSize();
        // The two code-drawn pictures are white shapes: coins in gold, stamina in red.
        picture->setColor(index == 1 ? PopupLook::kRed : PopupLook::kGold);
    }
    GetAction = std::move(cellBack);
}

// A null icon changes the text alone. The picture is not resized here, so it keeps the size it
// already has.
void TipsPanel::UpdateContext(const std::string& name, std::shared_ptr<engine::Sprite> icon) {
    if (engine::Text* t = countText.get()) t->setText(name);
    if (engine::Image* picture = image.get(); picture && icon) {
        picture->setSprite(std::move(icon));
        // White removes the gold or red tint left by the other overload, which would otherwise
        // colour the item's own picture.
        picture->setColor(Color::white());
    }
}

void TipsPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<TipsPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    constexpr float kHeight = 380;
    engine::Transform* window = PopupLook::AddWindow(form, Vector2(560, kHeight));
    PopupLook::AddRibbon(window, kHeight, PopupLook::kGold, "恭喜获得", "YOU GOT");

    engine::Image* glow = PanelTemplates::AddBox(window, "Glow", Vector2(0, 50), Vector2(180, 180),
                                                 Color(1, 0.85f, 0.3f, 0.18f), 90);
    glow->setRaycastTarget(false);
    // The two reward pictures, drawn at 128 pixels: SetNativeSize shows them at that size.
    panel->sprites = {engine::SpriteFactory::Icon(engine::IconKind::Coin, 128),
                      engine::SpriteFactory::Icon(engine::IconKind::Heart, 128)};
    auto* picture = PanelTemplates::AddChild(window, "Image", Vector2(0, 50), Vector2(128, 128))
                        ->AddComponent<engine::Image>();
    // Starts as a gold coin, matching index 0, so the notice has a valid picture before
    // UpdateContext is called.
    picture->setSprite(panel->sprites[0]);
    picture->setColor(PopupLook::kGold);
    picture->setPreserveAspect(true);
    picture->setRaycastTarget(false);
    panel->image = picture;
    panel->countText =
        PopupLook::AddValue(window, "CountText", Vector2(0, -58), Vector2(480, 60), 44, PopupLook::kGoldText);

    panel->getBtn = PopupLook::AddPillButton(window, "GetBtn", Vector2(0, -140), Vector2(240, 76),
                                             PopupLook::kGreen, "领取", "Collect", 34);
}

}  // namespace toyfront
