/*
 * Builds small UI pieces under a parent transform that the caller supplies and, for most of them,
 * returns the new component so the caller can adjust it or attach a click handler. PanelTemplates
 * creates the objects, while sprites come from SpriteFactory or, for the wheel, from pixels
 * computed here. The wheel picture and SectorAtAngle share one sector geometry, so a sector found
 * from an angle matches the colour painted there. No state is kept between calls.
 */
#include "game/panels/RewardArt.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/panels/PanelTemplates.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;

// Odd sectors are gold and even ones red. With an even sector count the colours still alternate
// where the last sector meets the first.
Color RewardArt::SectorColor(int sector) {
    return sector % 2 == 1 ? Color(1.f, 0.8f, 0.25f, 1) : Color(0.9f, 0.32f, 0.34f, 1);
}

// Sectors are centred on multiples of 45 degrees, so half a sector (22.5) is added before
// dividing. For 100 degrees, 122.5 / 45 floors to 2, giving sector 3. For 350, 372.5 / 45 floors
// to 8, which the remainder wraps to 0, giving sector 1.
int RewardArt::SectorAtAngle(float a) {
    a = std::fmod(a, 360.f);
    // fmod keeps the sign of its input, so -10 stays -10 here and becomes 350.
    if (a < 0) a += 360.f;
    return static_cast<int>(std::floor((a + 22.5f) / 45.f)) % kWheelSectors + 1;
}

std::shared_ptr<engine::Sprite> RewardArt::Wheel(int size) {
    // Limits the pixel buffer to between 16 and 1024 a side; a zero or negative size gives a
    // 16-pixel wheel.
    size = std::max(16, std::min(size, 1024));
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(size) * size);
    // The centre lies between pixels when size is even: for 256, c is 127.5 and radius 128, which
    // keeps the disc symmetric.
    const float c = (size - 1) / 2.f, radius = size / 2.f;
    constexpr float kPi = 3.14159265f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x - c, dy = y - c;  // bottom row first: y grows upward
            const float r = std::sqrt(dx * dx + dy * dy);
            engine::Color32& px = pixels[static_cast<std::size_t>(y) * size + x];
            // Leaving the corners transparent here also guarantees that radius - r is not negative
            // when alpha is computed below.
            if (r > radius) {
                px = engine::Color32(0, 0, 0, 0);
                continue;
            }
            // Clockwise angle from the top, degrees in [0, 360).
            float a = std::atan2(dx, dy) * 180.f / kPi;
            // atan2 takes dx first, which puts zero at the top and makes angles grow to the right;
            // its negative results, the left half, are moved to 180..360.
            if (a < 0) a += 360.f;
            const int sector = SectorAtAngle(a);
            Color col = SectorColor(sector);
            // Degrees past the last sector boundary. Values close to 0 or to 45 both lie beside a
            // boundary, so the spoke test checks both ends. Being an angle, the spoke gets wider
            // towards the rim.
            const float edge = std::fmod(a + 22.5f, 45.f);
            if (r > radius - size * 0.04f)
                col = Color(0.98f, 0.96f, 0.9f, 1);  // rim
            else if (edge < 0.8f || edge > 44.2f)
                col = Color(0.98f, 0.96f, 0.9f, 1);  // spokes
            else if (r < size * 0.07f)
                col = Color(0.98f, 0.96f, 0.9f, 1);         // hub
            // Fades over the outermost pixel: at r = 127.5 with radius 128 alpha is 0.5, and from
            // one pixel inwards it is 1.
            const float alpha = std::min(1.f, radius - r);  // smooth edge
            px = engine::Color32(
                static_cast<std::uint8_t>(col.r * 255), static_cast<std::uint8_t>(col.g * 255),
                static_cast<std::uint8_t>(col.b * 255), static_cast<std::uint8_t>(alpha * 255));
        }
    }
    auto texture = engine::Texture::FromPixels(size, size, pixels);
    auto sprite = engine::Sprite::Create(texture);
    sprite->setName("TurnWheel");
    return sprite;
}

void RewardArt::AddTitle(engine::Transform* parent, Vector2 at, const std::string& chinese,
                         const std::string& english) {
    PanelTemplates::AddLabel(parent, "Title", at, Vector2(700, 64), chinese, english, 44,
                             Color(1, 0.92f, 0.55f, 1));
}

// Returns the component with no string set, so the caller supplies the content. It is not a
// raycast target, which keeps it from catching clicks meant for a button beneath it.
engine::Text* RewardArt::AddText(engine::Transform* parent, const std::string& name, Vector2 at, Vector2 size,
                                 int fontSize, Color color) {
    auto* text = PanelTemplates::AddChild(parent, name, at, size)->AddComponent<engine::Text>();
    text->setFontSize(fontSize);
    text->setAlignment(engine::TextAnchor::MiddleCenter);
    text->setColor(color);
    text->setRaycastTarget(false);
    return text;
}

// The cross is a child of the button and takes no raycasts, so the whole 68 by 68 area belongs to
// the button.
engine::Button* RewardArt::AddCloseButton(engine::Transform* parent, Vector2 at) {
    engine::Button* close = PanelTemplates::AddButton(parent, "CloseBtn", at, Vector2(68, 68), kRed);
    AddIcon(close->transform(), engine::IconKind::Close, Vector2(0, 0), 40, Color::white());
    return close;
}

// The one size serves both as the square's side and as the size asked of SpriteFactory, so the two
// stay in step.
engine::Image* RewardArt::AddIcon(engine::Transform* parent, engine::IconKind kind, Vector2 at, int size,
                                  Color color) {
    auto* icon =
        PanelTemplates::AddChild(parent, "Icon", at, Vector2(size, size))->AddComponent<engine::Image>();
    icon->setSprite(engine::SpriteFactory::Icon(kind, size));
    icon->setColor(color);
    icon->setRaycastTarget(false);
    return icon;
}

// Returns the disc; the coin icon is its child and moves with it. The icon takes three quarters of
// the size in integer arithmetic, so 50 gives 37.
engine::Image* RewardArt::AddCoinStack(engine::Transform* parent, Vector2 at, int size) {
    auto* disc =
        PanelTemplates::AddChild(parent, "Coin", at, Vector2(size, size))->AddComponent<engine::Image>();
    disc->setSprite(engine::SpriteFactory::Circle(size));
    disc->setColor(kCoin);
    disc->setRaycastTarget(false);
    AddIcon(disc->transform(), engine::IconKind::Coin, Vector2(0, 0), size * 3 / 4,
            Color(0.8f, 0.5f, 0.05f, 1));
    return disc;
}

engine::Image* RewardArt::AddHeart(engine::Transform* parent, Vector2 at, int size) {
    engine::Image* heart = AddIcon(parent, engine::IconKind::Heart, at, size, kHeart);
    // AddIcon names its object "Icon"; the new name tells hearts apart from other icons under the
    // same parent.
    heart->gameObject()->setName("Heart");
    return heart;
}

void RewardArt::AddVideoBadge(engine::Transform* parent, const std::string& chinese,
                              const std::string& english) {
    engine::Image* badge =
        PanelTemplates::AddBox(parent, "Badge", Vector2(0, 0), Vector2(126, 52), kOrange, 16);
    badge->setRaycastTarget(false);
    AddIcon(badge->transform(), engine::IconKind::Play, Vector2(-42, 0), 28, Color::white());
    PanelTemplates::AddLabel(badge->transform(), "Label", Vector2(14, 0), Vector2(90, 48), chinese, english,
                             22);
}

engine::Button* RewardArt::AddActionButton(engine::Transform* parent, const std::string& name, Vector2 at,
                                           Vector2 size, const std::string& chinese,
                                           const std::string& english, bool video, Color color) {
    engine::Button* b = PanelTemplates::AddButton(parent, name, at, size, color);
    // The label moves right by 18 and narrows by 36, which keeps its right edge in place and
    // clears room on the left. For a width of 200 it spans -90..90 without the triangle and
    // -54..90 with it.
    const float shift = video ? 18.f : 0.f;
    PanelTemplates::AddLabel(b->transform(), "Label", Vector2(shift, 0),
                             Vector2(size.x - 20 - 2 * shift, size.y - 8), chinese, english, 30);
    if (video)
        AddIcon(b->transform(), engine::IconKind::Play, Vector2(-size.x / 2 + 34, 0), 34, Color::white());
    return b;
}

}  // namespace toyfront
