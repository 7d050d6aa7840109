/*
 * Builds the common parts of the pop-ups out of the PanelTemplates helpers. A template calls
 * AddWindow first and passes the transform it returns as the parent for the ribbon, icons, buttons
 * and values. Positions are offsets from the parent's centre. Decorations are taken out of
 * raycasting, so taps reach the window's edge image or a button.
 */
#include "game/panels/PopupLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/panels/PanelTemplates.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

engine::Transform* PopupLook::AddWindow(engine::Transform* form, Vector2 size, Vector2 position) {
    // The edge is 8 units larger than the body in both directions, which leaves a border of 4 on
    // each side. The radii differ by the same 4 (30 and 26), so the border keeps its width around
    // the corners.
    engine::Image* edge =
        PanelTemplates::AddBox(form, "Window", position, size + Vector2(8, 8), kWindowEdge, 30);
    engine::Image* body = PanelTemplates::AddBox(edge->transform(), "Body", Vector2(0, 0), size, kWindow, 26);
    body->setRaycastTarget(false);
    // Returning the edge makes later content a sibling after the body, and so drawn over it. Both
    // share one centre, so offsets are the same for either.
    return edge->transform();
}

engine::Text* PopupLook::AddRibbon(engine::Transform* window, float windowHeight, Color color,
                                   const std::string& chinese, const std::string& english) {
    // Centred on the top edge: with a height of 440 it sits at y 220 and, being 84 tall, covers
    // 178 to 262. windowHeight must therefore equal the height given to AddWindow.
    engine::Image* ribbon =
        PanelTemplates::AddBox(window, "Ribbon", Vector2(0, windowHeight / 2), Vector2(420, 84), color, 24);
    ribbon->setRaycastTarget(false);
    engine::Image* shine = PanelTemplates::AddBox(ribbon->transform(), "Shine", Vector2(0, 18),
                                                  Vector2(396, 26), Color(1, 1, 1, 0.18f), 12);
    shine->setRaycastTarget(false);
    return PanelTemplates::AddLabel(ribbon->transform(), "Title", Vector2(0, 0), Vector2(400, 76), chinese,
                                    english, 44);
}

engine::Image* PopupLook::AddIcon(engine::Transform* parent, const std::string& name, engine::IconKind kind,
                                  Vector2 position, float size, Color color) {
    auto* icon =
        PanelTemplates::AddChild(parent, name, position, Vector2(size, size))->AddComponent<engine::Image>();
    // The sprite's size is cut to a whole number while the rect keeps the fraction: an icon of
    // 41.8 gets a 41 pixel sprite drawn slightly enlarged.
    icon->setSprite(engine::SpriteFactory::Icon(kind, static_cast<int>(size)));
    icon->setColor(color);
    icon->setRaycastTarget(false);
    return icon;
}

engine::Button* PopupLook::AddRoundButton(engine::Transform* parent, const std::string& name,
                                          Vector2 position, engine::IconKind kind, Color color,
                                          const std::string& chinese, const std::string& english) {
    auto* image =
        PanelTemplates::AddChild(parent, name, position, Vector2(104, 104))->AddComponent<engine::Image>();
    image->setSprite(engine::SpriteFactory::Circle(104));
    image->setColor(color);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    AddIcon(image->transform(), "Icon", kind, Vector2(0, 0), 60, Color::white());
    // Hangs below the circle: the circle ends at y -52 and the caption starts at -59. As a label
    // it is no raycast target, so the button's tap area stays the circle's image.
    PanelTemplates::AddLabel(image->transform(), "Caption", Vector2(0, -76), Vector2(180, 34), chinese,
                             english, 24);
    return button;
}

engine::Button* PopupLook::AddPillButton(engine::Transform* parent, const std::string& name, Vector2 position,
                                         Vector2 size, Color color, const std::string& chinese,
                                         const std::string& english, int fontSize, bool withIcon,
                                         engine::IconKind kind) {
    engine::Button* button = PanelTemplates::AddButton(parent, name, position, size, color);
    // Icon and label share the width. For a 280 x 76 button the icon is 41.8 wide and centred at x
    // -102.4; the label moves right by 25.1 and narrows to 213.8, so it starts about where the
    // icon ends and stops 8 units before the right edge. Without an icon the shift is 0 and the
    // label is centred.
    const float iconSize = size.y * 0.55f;
    const float shift = withIcon ? iconSize * 0.6f : 0.f;
    PanelTemplates::AddLabel(button->transform(), "Label", Vector2(shift, 0),
                             Vector2(size.x - 2 * shift - 16, size.y - 8), chinese, english, fontSize);
    if (withIcon)
        AddIcon(button->transform(), "Icon", kind, Vector2(-size.x / 2 + iconSize * 0.9f, 0), iconSize,
                Color::white());
    return button;
}

engine::Text* PopupLook::AddValue(engine::Transform* parent, const std::string& name, Vector2 position,
                                  Vector2 size, int fontSize, Color color) {
    // No language component is attached, so text set by the caller, such as "+2000", stays as it
    // is when the language changes.
    auto* text = PanelTemplates::AddChild(parent, name, position, size)->AddComponent<engine::Text>();
    text->setFontSize(fontSize);
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setColor(color);
    text->setRaycastTarget(false);
    return text;
}

}  // namespace toyfront
