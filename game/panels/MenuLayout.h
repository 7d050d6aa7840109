#pragma once
// Builder helpers shared by the menu-side panel templates (home, sides, levels, settings, the
// loading screens): the house colours of the battle HUD, edge pinning so that the safe-area inset
// of the content frame moves a control with the edge it sits at, and the few composite widgets
// every dialog repeats (window with a title, round close button, icon button with a caption).
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/SpriteFactory.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace toyfront {

class MenuLayout {
public:
    static inline const engine::Color kPanelBlue{0.13f, 0.2f, 0.31f, 0.92f};
    static inline const engine::Color kWindow{0.16f, 0.22f, 0.32f, 1};
    static inline const engine::Color kGreen{0.27f, 0.72f, 0.36f, 1};
    static inline const engine::Color kOrange{0.96f, 0.58f, 0.18f, 1};
    static inline const engine::Color kRed{0.85f, 0.33f, 0.3f, 1};
    static inline const engine::Color kSky{0.25f, 0.55f, 0.9f, 1};
    static inline const engine::Color kGold{1, 0.86f, 0.35f, 1};
    static inline const engine::Color kCardFace{0.93f, 0.9f, 0.8f, 1};
    static inline const engine::Color kLocked{0.42f, 0.45f, 0.5f, 1};

    // Edges a control is pinned to (fractions of its parent).
    static inline const engine::Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
    static inline const engine::Vector2 kLeft{0, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1, 0.5f};
    static inline const engine::Vector2 kBottomLeft{0, 0}, kBottom{0.5f, 0}, kBottomRight{1, 0};

    // Anchors go at anchor of its parent and keeps its size; position is then measured from that
    // point (canvas units, y up), so (120, -60) at kTopLeft is 120 in from the left, 60 down.
    static void Pin(engine::GameObject* go, engine::Vector2 anchor, engine::Vector2 position);

    // A white icon, tinted, that lets taps through.
    static engine::Image* AddIcon(engine::Transform* parent, engine::IconKind kind, engine::Vector2 position,
                                  engine::Vector2 size, engine::Color color = engine::Color::white());
    // A text that is not translated (figures, names filled at run time).
    static engine::Text* AddValue(engine::Transform* parent, const std::string& name,
                                  engine::Vector2 position, engine::Vector2 size, int fontSize,
                                  engine::Color color = engine::Color::white());
    // A button with a label in both languages.
    static engine::Button* AddTextButton(engine::Transform* parent, const std::string& name,
                                         engine::Vector2 position, engine::Vector2 size, engine::Color color,
                                         const std::string& chinese, const std::string& english,
                                         int fontSize = 30);
    // A square button with an icon over a caption in both languages (the home screen's tiles).
    static engine::Button* AddTileButton(engine::Transform* parent, const std::string& name,
                                         engine::Vector2 position, engine::Vector2 size, engine::Color color,
                                         engine::IconKind icon, const std::string& chinese,
                                         const std::string& english);
    // A centred dialog window of this size with its title along the top; returns the window.
    static engine::Transform* AddWindow(engine::Transform* form, engine::Vector2 size,
                                        const std::string& chinese, const std::string& english);
    // The round red close button in the top right corner of a window.
    static engine::Button* AddCloseButton(engine::Transform* window, const std::string& name = "CloseBtn");
};

}  // namespace toyfront
