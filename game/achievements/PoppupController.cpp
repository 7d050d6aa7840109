#include "game/achievements/PoppupController.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/achievements/Poppup.h"
#include "game/panels/PanelTemplates.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

PoppupController* PoppupController::instance = nullptr;

namespace {

void Build(engine::GameObject& root) {
    if (PoppupController::instance) {
        // A copy that will destroy itself as it wakes: no canvas, which would be registered for
        // drawing while the object is already on its way out.
        root.AddComponent<PoppupController>();
        return;
    }
    PanelTemplates::BuildCanvas(root);
    root.GetComponent<engine::Canvas>()->setSortingOrder(500);
    auto* controller = root.AddComponent<PoppupController>();
    auto* poppup = root.AddComponent<Poppup>();
    controller->poppup = poppup;
    // A banner across the top of the screen, out of the way of the menus' buttons.
    engine::Image* box = PanelTemplates::AddBox(root.transform(), "PoppupBox", Vector2(0, 0),
                                                Vector2(620, 96), Color(0.13f, 0.16f, 0.22f, 0.94f), 24);
    auto* rt = box->rectTransform();
    rt->setAnchorMin(Vector2(0.5f, 1.f));
    rt->setAnchorMax(Vector2(0.5f, 1.f));
    rt->setAnchoredPosition(Vector2(0, -80));
    box->setRaycastTarget(false);
    engine::Image* rim = PanelTemplates::AddBox(box->transform(), "Rim", Vector2(0, 0), Vector2(620, 96),
                                                Color(0.98f, 0.78f, 0.25f), 24);
    rim->setSprite(engine::SpriteFactory::RoundedRect(24, 4));
    rim->setRaycastTarget(false);
    auto* star = PanelTemplates::AddChild(box->transform(), "Star", Vector2(-250, 0), Vector2(64, 64))
                     ->AddComponent<engine::Image>();
    star->setSprite(engine::SpriteFactory::Icon(engine::IconKind::Star, 96));
    star->setColor(Color(0.98f, 0.78f, 0.25f));
    star->setRaycastTarget(false);
    auto* text = PanelTemplates::AddChild(box->transform(), "Message", Vector2(30, 0), Vector2(500, 80))
                     ->AddComponent<engine::Text>();
    text->setFontSize(30);
    text->setColor(Color::white());
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setRaycastTarget(false);
    poppup->poppupGO = box->gameObject();
    poppup->messageText = text;
    box->gameObject()->SetActive(false);
}

}  // namespace

void PoppupController::RegisterTemplate() {
    engine::Resources::Register<engine::Template>(kTemplatePath,
                                                  std::make_shared<engine::Template>("Poppup", &Build));
}

void PoppupController::Ensure() {
    if (instance) return;
    if (!engine::Resources::Find<engine::Template>(kTemplatePath)) RegisterTemplate();
    engine::Object::Instantiate(*engine::Resources::Find<engine::Template>(kTemplatePath));
}

void PoppupController::TestShow() {
    if (poppup) poppup->Show("");
}

void PoppupController::Awake() {
    if (instance && instance != this) {
        // Out of the picture at once: its canvas must not draw (or take taps) until the end of
        // the frame removes it.
        gameObject()->SetActive(false);
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void PoppupController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace toyfront
