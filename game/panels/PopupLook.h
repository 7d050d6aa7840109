#pragma once
// The look shared by the pop-up windows of the panel layer (result, pause, reward and rate
// dialogs): a dark blue rounded window with a coloured ribbon for its title, large round icon
// buttons and pill buttons with a label, in the colours of the battle HUD. Templates call these
// while they are built; nothing here runs afterwards.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/SpriteFactory.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace toyfront {

class PopupLook {
public:
    static inline const engine::Color kWindow{0.13f, 0.2f, 0.31f, 0.96f};
    static inline const engine::Color kWindowEdge{1.f, 1.f, 1.f, 0.85f};
    static inline const engine::Color kInset{0.08f, 0.13f, 0.21f, 1.f};
    static inline const engine::Color kGold{1.f, 0.82f, 0.25f, 1.f};
    static inline const engine::Color kGoldText{1.f, 0.9f, 0.4f, 1.f};
    static inline const engine::Color kGreen{0.27f, 0.72f, 0.36f, 1.f};
    static inline const engine::Color kBlue{0.25f, 0.55f, 0.9f, 1.f};
    static inline const engine::Color kRed{0.85f, 0.33f, 0.3f, 1.f};
    static inline const engine::Color kGrey{0.42f, 0.46f, 0.52f, 1.f};
    static inline const engine::Color kOrange{0.95f, 0.55f, 0.18f, 1.f};

    // The window centred in the frame, with a white edge; returns its transform.
    static engine::Transform* AddWindow(engine::Transform* form, engine::Vector2 size,
                                        engine::Vector2 position = engine::Vector2(0, 0));
    // The title ribbon across the window's top edge, in color, with a bilingual title.
    static engine::Text* AddRibbon(engine::Transform* window, float windowHeight, engine::Color color,
                                   const std::string& chinese, const std::string& english);
    // A picture of an icon (not a raycast target).
    static engine::Image* AddIcon(engine::Transform* parent, const std::string& name, engine::IconKind kind,
                                  engine::Vector2 position, float size, engine::Color color);
    // A round button with an icon and, under it, a bilingual caption.
    static engine::Button* AddRoundButton(engine::Transform* parent, const std::string& name,
                                          engine::Vector2 position, engine::IconKind kind,
                                          engine::Color color, const std::string& chinese,
                                          const std::string& english);
    // A pill button with a bilingual label, and an icon left of the label when withIcon.
    static engine::Button* AddPillButton(engine::Transform* parent, const std::string& name,
                                         engine::Vector2 position, engine::Vector2 size, engine::Color color,
                                         const std::string& chinese, const std::string& english, int fontSize,
                                         bool withIcon = false,
                                         engine::IconKind kind = engine::IconKind::Play);
    // A plain number or text label (not translated), centred.
    static engine::Text* AddValue(engine::Transform* parent, const std::string& name,
                                  engine::Vector2 position, engine::Vector2 size, int fontSize,
                                  engine::Color color);
};

}  // namespace toyfront
