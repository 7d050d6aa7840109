/*
 * Builds the small widgets that the menu panels share, on top of the primitives in PanelTemplates.
 * The builders attach their result to the given parent and return a raw pointer for the caller to
 * wire or adjust further. Positions are relative to the parent, and Pin can afterwards move a
 * finished control to an edge.
 */
#include "game/panels/MenuLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/panels/PanelTemplates.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

void MenuLayout::Pin(engine::GameObject* go, Vector2 anchor, Vector2 position) {
    auto* rt = engine::RectTransform::Require(go);
    // The size is read before the anchors move and written back afterwards, so it survives
    // whatever the anchor change does to it. The position comes last because it is measured from
    // the new anchors.
    const Vector2 size = rt->sizeDelta();
    rt->setAnchorMin(anchor);
    rt->setAnchorMax(anchor);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(position);
}

engine::Image* MenuLayout::AddIcon(engine::Transform* parent, engine::IconKind kind, Vector2 position,
                                   Vector2 size, Color color) {
    auto* icon = PanelTemplates::AddChild(parent, "Icon", position, size)->AddComponent<engine::Image>();
    // The sprite's resolution follows the width alone, so icons are best requested with equal
    // sides.
    icon->setSprite(engine::SpriteFactory::Icon(kind, static_cast<int>(size.x)));
    icon->setColor(color);
    icon->setRaycastTarget(false);
    return icon;
}

engine::Text* MenuLayout::AddValue(engine::Transform* parent, const std::string& name, Vector2 position,
                                   Vector2 size, int fontSize, Color color) {
    auto* text = PanelTemplates::AddChild(parent, name, position, size)->AddComponent<engine::Text>();
    text->setFontSize(fontSize);
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setColor(color);
    text->setRaycastTarget(false);
    return text;
}

engine::Button* MenuLayout::AddTextButton(engine::Transform* parent, const std::string& name,
                                          Vector2 position, Vector2 size, Color color,
                                          const std::string& chinese, const std::string& english,
                                          int fontSize) {
    engine::Button* b = PanelTemplates::AddButton(parent, name, position, size, color);
    // The label is inset by 16 by 8 in total: a 300 by 130 button gets a 284 by 122 label.
    PanelTemplates::AddLabel(b->transform(), "Label", Vector2(0, 0), size - Vector2(16, 8), chinese, english,
                             fontSize);
    return b;
}

engine::Button* MenuLayout::AddTileButton(engine::Transform* parent, const std::string& name,
                                          Vector2 position, Vector2 size, Color color, engine::IconKind icon,
                                          const std::string& chinese, const std::string& english) {
    engine::Button* b = PanelTemplates::AddButton(parent, name, position, size, color);
    // All proportions follow the height. A 116 tile gets an icon of about 53, raised by about 16,
    // and a caption about 35 below the centre.
    const float side = size.y * 0.46f;
    AddIcon(b->transform(), icon, Vector2(0, size.y * 0.14f), Vector2(side, side));
    PanelTemplates::AddLabel(b->transform(), "Label", Vector2(0, -size.y * 0.3f), Vector2(size.x - 8, 30),
                             chinese, english, 20);
    return b;
}

engine::Transform* MenuLayout::AddWindow(engine::Transform* form, Vector2 size, const std::string& chinese,
                                         const std::string& english) {
    engine::Transform* box =
        PanelTemplates::AddBox(form, "Window", Vector2(0, 0), size, kWindow, 24)->transform();
    // Centred 40 below the top edge and 64 high, the band leaves 8 above it. The title is 160
    // narrower than the window, which keeps 80 free on each side for the close button.
    engine::Image* band = PanelTemplates::AddBox(box, "TitleBand", Vector2(0, size.y / 2 - 40),
                                                 Vector2(size.x - 24, 64), kPanelBlue, 18);
    band->setRaycastTarget(false);
    PanelTemplates::AddLabel(box, "Title", Vector2(0, size.y / 2 - 40), Vector2(size.x - 160, 60), chinese,
                             english, 36, kGold);
    return box;
}

engine::Button* MenuLayout::AddCloseButton(engine::Transform* window, const std::string& name) {
    // Reads sizeDelta as the window's real size, which holds for fixed-size windows such as those
    // from AddWindow but not for one stretched between anchors. The 64-wide button, centred 36
    // from both edges, stays 4 inside the corner.
    const Vector2 size = engine::RectTransform::Of(window)->sizeDelta();
    engine::Button* close = PanelTemplates::AddButton(window, name, Vector2(size.x / 2 - 36, size.y / 2 - 36),
                                                      Vector2(64, 64), kRed);
    AddIcon(close->transform(), engine::IconKind::Close, Vector2(0, 0), Vector2(36, 36));
    return close;
}

}  // namespace toyfront
