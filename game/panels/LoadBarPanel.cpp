/*
 * Fills a progress bar in a coroutine and calls the derived screen's OnBarFull at the end.
 * StartBar keeps one filling at a time through _filling, and SliderUpdate steps the slider until
 * barFull is true. BuildLoadingScreen makes the slider and the background image that the other
 * methods work on and stores them in the panel; those methods check for either one being absent.
 */
#include "game/panels/LoadBarPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/panels/MenuArt.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelTemplates.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

bool LoadBarPanel::barFull() const {
    const engine::Slider* s = slider.get();
    return s && s->value() >= s->maxValue();
}

void LoadBarPanel::StartBar() {
    // A second filling beside the first would step the bar at double speed and call OnBarFull
    // twice.
    if (_filling) StopCoroutine(_filling);
    _filling = StartCoroutine(SliderUpdate());
}

engine::Coroutine LoadBarPanel::SliderUpdate() {
    // Real time: a loading screen shown while the game is paused (time scale 0) still finishes.
    while (slider.get() && !barFull()) {
        co_await engine::WaitForSecondsRealtime{kStepSeconds};
        // Fetched again because the slider can go away during the wait.
        if (engine::Slider* s = slider.get()) s->setValue(s->value() + speed);
    }
    // Cleared first, so a StartBar call made from OnBarFull does not stop the coroutine it is
    // running in.
    _filling = {};
    OnBarFull();
}

void LoadBarPanel::PickBackground() {
    engine::Image* bg = bgImg.get();
    if (!bg || sprites.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(sprites.size()));
    bg->setSprite(sprites[static_cast<std::size_t>(pick)]);
}

void LoadBarPanel::BuildLoadingScreen(engine::GameObject& root, LoadBarPanel& panel) {
    engine::Transform* form =
        PanelTemplates::BuildPanelFrame(root, panel, Color(0.08f, 0.1f, 0.14f, 1))->transform();

    // The picture covers the whole screen, under the frame, so the inset never uncovers it.
    engine::GameObject* bgObject = engine::GameObject::Create("Background");
    bgObject->transform()->SetParent(root.transform()->GetChild(0), false);
    auto* bgRect = engine::RectTransform::Require(bgObject);
    // Anchors at opposite corners with a size delta of 0 make the picture exactly as large as its
    // parent.
    bgRect->setAnchorMin({0, 0});
    bgRect->setAnchorMax({1, 1});
    bgRect->setSizeDelta({0, 0});
    auto* bg = bgObject->AddComponent<engine::Image>();
    bg->setRaycastTarget(false);
    panel.sprites = MenuArt::LoadingBackgrounds();
    bg->setSprite(panel.sprites.front());
    panel.bgImg = bg;

    engine::Image* plate = PanelTemplates::AddBox(form, "TitlePlate", Vector2(0, 0), Vector2(560, 120),
                                                  MenuLayout::kPanelBlue, 24);
    MenuLayout::Pin(plate->gameObject(), MenuLayout::kTop, Vector2(0, -110));
    plate->setRaycastTarget(false);
    PanelTemplates::AddLabel(plate->transform(), "Title", Vector2(0, 0), Vector2(540, 100), "玩具前线",
                             "TOYFRONT", 64, MenuLayout::kGold);

    // The bar along the bottom.
    engine::GameObject* bar = PanelTemplates::AddChild(form, "Slider", Vector2(0, 0), Vector2(760, 34));
    MenuLayout::Pin(bar, MenuLayout::kBottom, Vector2(0, 90));
    engine::Image* back = PanelTemplates::AddBox(bar->transform(), "Background", Vector2(0, 0),
                                                 Vector2(760, 34), Color(0, 0, 0, 0.55f), 16);
    back->setRaycastTarget(false);
    engine::GameObject* fillArea =
        PanelTemplates::AddChild(bar->transform(), "Fill Area", Vector2(0, 0), Vector2(748, 24));
    engine::Image* fill = PanelTemplates::AddBox(fillArea->transform(), "Fill", Vector2(0, 0), Vector2(0, 0),
                                                 MenuLayout::kGold, 12);
    fill->setRaycastTarget(false);
    auto* s = bar->AddComponent<engine::Slider>();
    s->setFillRect(fill->rectTransform());
    s->setMinValue(0);
    s->setMaxValue(1);
    // The bar only displays progress: the player cannot drag it, and no transition tints it for
    // being disabled.
    s->setInteractable(false);
    s->setTransition(engine::Selectable::Transition::None);
    s->setValue(0);
    panel.slider = s;
    engine::GameObject* label =
        PanelTemplates::AddLabel(form, "Loading", Vector2(0, 0), Vector2(400, 40), "加载中…", "Loading…", 26)
            ->gameObject();
    MenuLayout::Pin(label, MenuLayout::kBottom, Vector2(0, 138));
}

}  // namespace toyfront
