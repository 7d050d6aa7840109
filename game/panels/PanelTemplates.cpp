/*
 * Registers the panel layer's templates and supplies the building blocks their builders share.
 * Register is the entry point: it adds the canvas, then the battle panels, two single panels, and
 * the menu and reward sets, which have their own classes. A panel's builder first adds its
 * component to the root, then calls BuildPanelFrame, and hangs its content on the returned frame
 * through the Add helpers. AddChild is the base of the other Add helpers, so they share one
 * coordinate convention.
 */
#include "game/panels/PanelTemplates.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/panels/BasePanel.h"
#include "game/panels/BattleReportPanel.h"
#include "game/panels/BrawnPanel.h"
#include "game/panels/GamePanel.h"
#include "game/panels/GetCoinsPanel.h"
#include "game/panels/LanguageTextComponent.h"
#include "game/panels/LostPanel.h"
#include "game/panels/MenuPanelTemplates.h"
#include "game/panels/PausePanel.h"
#include "game/panels/RateUsPanel.h"
#include "game/panels/RewardPanels.h"
#include "game/panels/TipsPanel.h"
#include "game/panels/WinPanel.h"

namespace toyfront {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Makes a rect cover its parent exactly. The anchors span the parent's corners and the size delta
// is added to that span, so a delta of 0 keeps the sizes equal, also when the parent is resized.
void Stretch(RectTransform* rt) {
    rt->setAnchorMin(Vector2(0, 0));
    rt->setAnchorMax(Vector2(1, 1));
    rt->setPivot(Vector2(0.5f, 0.5f));
    rt->setSizeDelta(Vector2(0, 0));
    rt->setAnchoredPosition(Vector2(0, 0));
}

}  // namespace

void PanelTemplates::Register() {
    engine::Resources::Register<engine::Template>(kCanvasPath,
                                                  std::make_shared<engine::Template>("Canvas", &BuildCanvas));
    RegisterBattlePanels();
    RegisterPanel("BrawnPanel", &BrawnPanel::BuildTemplate);
    RegisterPanel("GamePanel", &GamePanel::BuildTemplate);
    MenuPanelTemplates::Register();
    RewardPanels::Register();
}

void PanelTemplates::RegisterBattlePanels() {
    RegisterPanel("WinPanel", &WinPanel::BuildTemplate);
    RegisterPanel("LostPanel", &LostPanel::BuildTemplate);
    RegisterPanel("PausePanel", &PausePanel::BuildTemplate);
    RegisterPanel("TipsPanel", &TipsPanel::BuildTemplate);
    RegisterPanel("GetCoinsPanel", &GetCoinsPanel::BuildTemplate);
    RegisterPanel("RateUsPanel", &RateUsPanel::BuildTemplate);
    RegisterPanel("BattleReportPanel", &BattleReportPanel::BuildTemplate);
}

// The builder is a plain function pointer, so it carries no state of its own; whatever a panel
// needs must come from the root it is given or from static data.
void PanelTemplates::RegisterPanel(const std::string& name, void (*builder)(GameObject& root)) {
    engine::Resources::Register<engine::Template>("UI/" + name,
                                                  std::make_shared<engine::Template>(name, builder));
}

void PanelTemplates::BuildCanvas(GameObject& root) {
    root.AddComponent<engine::Canvas>();
    auto* scaler = root.AddComponent<engine::CanvasScaler>();
    scaler->setUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution(Vector2(kReferenceWidth, kReferenceHeight));
    // Expand scales by the smaller of the two screen ratios. On a 2400 x 1080 screen these are
    // 1.875 and 1.5, so the scale is 1.5 and the canvas measures 1600 x 720: the extra width
    // becomes room at the sides and nothing is cut off.
    scaler->setScreenMatchMode(engine::CanvasScaler::ScreenMatchMode::Expand);
}

// The panel component must already be on the root, since its fields are filled in here. Content
// belongs under the returned frame, not under the root: the frame is what the safe-area inset
// narrows, while the mask goes on covering the full screen.
RectTransform* PanelTemplates::BuildPanelFrame(GameObject& root, BasePanel& panel, engine::Color backdrop) {
    RectTransform* rootRect = RectTransform::Require(&root);
    Stretch(rootRect);
    root.AddComponent<engine::CanvasGroup>();

    // The mask is created before the form because sibling order is drawing order: the backdrop has
    // to be child 0 to lie behind the content.
    GameObject* mask = GameObject::Create("Mask");
    // Passing false keeps the child's local values instead of preserving its world placement, so
    // it takes on the canvas scale.
    mask->transform()->SetParent(root.transform(), false);
    auto* maskImage = mask->AddComponent<engine::Image>();
    maskImage->setColor(backdrop);
    Stretch(maskImage->rectTransform());
    // A group of its own, apart from the one on the root, lets the backdrop's opacity change
    // without touching the form.
    mask->AddComponent<engine::CanvasGroup>();

    GameObject* form = GameObject::Create("Form");
    form->transform()->SetParent(root.transform(), false);
    RectTransform* formRect = RectTransform::Require(form);
    Stretch(formRect);

    panel.rectTransform = rootRect;
    panel.formTransForm = formRect;
    panel.IsPortrait = false;
    return formRect;
}

GameObject* PanelTemplates::AddChild(engine::Transform* parent, const std::string& name, Vector2 position,
                                     Vector2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    // Anchors and pivot are left at their defaults, which makes the position an offset between
    // centres. A child at (-170, 40) of size 160 x 160 covers x -250 to -90 and y -40 to 120.
    RectTransform* rt = RectTransform::Require(go);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
    return go;
}

engine::Image* PanelTemplates::AddBox(engine::Transform* parent, const std::string& name, Vector2 position,
                                      Vector2 size, engine::Color color, int radius) {
    auto* image = AddChild(parent, name, position, size)->AddComponent<engine::Image>();
    // Sliced drawing stretches the middle of the sprite and leaves its corners alone, so the
    // radius holds at any box size.
    image->setSprite(engine::SpriteFactory::RoundedRect(radius));
    image->setType(engine::Image::Type::Sliced);
    image->setColor(color);
    return image;
}

engine::Text* PanelTemplates::AddLabel(engine::Transform* parent, const std::string& name, Vector2 position,
                                       Vector2 size, const std::string& chinese, const std::string& english,
                                       int fontSize, engine::Color color) {
    GameObject* go = AddChild(parent, name, position, size);
    auto* text = go->AddComponent<engine::Text>();
    text->setFontSize(fontSize);
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setColor(color);
    // Labels often lie on top of buttons; as a raycast target the text would take the tap in place
    // of the button's own image.
    text->setRaycastTarget(false);
    // The English text is there from the start; the language component receives both versions and
    // does the switching.
    text->setText(english);
    auto* language = go->AddComponent<LanguageTextComponent>();
    language->ChineseText = chinese;
    language->EnglishText = english;
    return text;
}

engine::Button* PanelTemplates::AddButton(engine::Transform* parent, const std::string& name,
                                          Vector2 position, Vector2 size, engine::Color color) {
    // The box's image stays a raycast target, which the button needs to receive taps.
    engine::Image* image = AddBox(parent, name, position, size, color, 20);
    return image->gameObject()->AddComponent<engine::Button>();
}

}  // namespace toyfront
