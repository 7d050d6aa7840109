#pragma once
// The look shared by the reward panels, in the house style of the battle HUD: dark blue windows,
// cream cards, gold prizes, green action buttons, round close buttons, and the pictures drawn in
// code (coin stacks, stamina hearts, the turntable's sector wheel and the video badge).
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/SpriteFactory.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace toyfront {

class RewardArt {
public:
    static inline const engine::Color kWindow{0.13f, 0.2f, 0.31f, 0.96f};
    static inline const engine::Color kCard{0.93f, 0.9f, 0.8f, 1};
    static inline const engine::Color kGold{1.f, 0.82f, 0.32f, 1};
    static inline const engine::Color kCoin{1.f, 0.78f, 0.16f, 1};
    static inline const engine::Color kHeart{0.93f, 0.3f, 0.33f, 1};
    static inline const engine::Color kGreen{0.27f, 0.72f, 0.36f, 1};
    static inline const engine::Color kOrange{0.95f, 0.55f, 0.18f, 1};
    static inline const engine::Color kRed{0.85f, 0.33f, 0.3f, 1};
    static inline const engine::Color kInk{0.16f, 0.16f, 0.18f, 1};

    // Sectors of the turntable wheel, alternating coin gold and stamina red.
    static constexpr int kWheelSectors = 8;
    static engine::Color SectorColor(int sector);  // sector 1..8
    // The wheel: kWheelSectors sectors of 45 degrees; sector k (from 1) is centred at the top
    // when the wheel is turned by 45 * (k - 1) degrees about z (counter-clockwise on screen), so
    // at rest sector 1 is at the top and sector 2 to its right.
    static std::shared_ptr<engine::Sprite> Wheel(int sizePixels);
    // The sector (1..8) a ray from the wheel's centre crosses, given as its clockwise angle from
    // the wheel's own top in degrees.
    static int SectorAtAngle(float clockwiseDegreesFromTop);

    // A big white title, bilingual.
    static void AddTitle(engine::Transform* parent, engine::Vector2 at, const std::string& chinese,
                         const std::string& english);
    // A centred text the code fills (no language switching of its own).
    static engine::Text* AddText(engine::Transform* parent, const std::string& name, engine::Vector2 at,
                                 engine::Vector2 size, int fontSize,
                                 engine::Color color = engine::Color::white());
    // The round red close button with its cross.
    static engine::Button* AddCloseButton(engine::Transform* parent, engine::Vector2 at);
    static engine::Image* AddIcon(engine::Transform* parent, engine::IconKind kind, engine::Vector2 at,
                                  int size, engine::Color color);
    // A coin (gold ring) or a stamina heart, size pixels.
    static engine::Image* AddCoinStack(engine::Transform* parent, engine::Vector2 at, int size);
    static engine::Image* AddHeart(engine::Transform* parent, engine::Vector2 at, int size);
    // A small orange badge with the play triangle and a label: "this costs a video".
    static void AddVideoBadge(engine::Transform* parent, const std::string& chinese,
                              const std::string& english);
    // A green button with a label; with video set, a play triangle before the label.
    static engine::Button* AddActionButton(engine::Transform* parent, const std::string& name,
                                           engine::Vector2 at, engine::Vector2 size,
                                           const std::string& chinese, const std::string& english, bool video,
                                           engine::Color color = kGreen);
};

}  // namespace toyfront
