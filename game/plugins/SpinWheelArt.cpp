/*
 * Paints the wheel pixel by pixel into a buffer and wraps it in a sprite. Wheel turns each pixel
 * into a distance from the centre and a clockwise angle, SectorAt finds the prize at that angle
 * and SectorColor its colour, and then rim, spokes and hub are laid over it. SectorAt and the
 * spoke test both shift the angle by half a sector, and they must keep doing so alike or the
 * spokes leave the sector borders.
 */
#include "game/plugins/SpinWheelArt.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color32.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace toyfront {

using engine::Color;

Color SpinWheelArt::SectorColor(const std::vector<RewardItem>& prizes, int index) {
    if (index < 0 || index >= static_cast<int>(prizes.size())) return kEmpty;
    // Tested before the jackpot, so a prize 0 that pays nothing is drawn grey, not gold.
    if (prizes[static_cast<std::size_t>(index)].count == 0) return kEmpty;
    if (index == 0) return kJackpot;
    return index % 2 == 1 ? kBlue : kTeal;
}

int SpinWheelArt::SectorAt(int prizeCount, float a) {
    if (prizeCount <= 0) return 0;
    const float share = 360.f / static_cast<float>(prizeCount);
    // The half share centres prize 0 on the top: with 8 prizes, 340 + 22.5 wraps to 2.5 and gives
    // sector 0.
    a = std::fmod(a + share / 2, 360.f);
    if (a < 0) a += 360.f;
    // Rounding just below 360 can make the quotient reach prizeCount, hence the cap at the last
    // index.
    return std::min(prizeCount - 1, static_cast<int>(std::floor(a / share)));
}

std::shared_ptr<engine::Sprite> SpinWheelArt::Wheel(const std::vector<RewardItem>& prizes, int size) {
    size = std::clamp(size, 16, 1024);
    // An empty table is drawn as one sector, which SectorColor paints grey because index 0 is
    // outside the list.
    const int n = std::max(1, static_cast<int>(prizes.size()));
    const float share = 360.f / static_cast<float>(n);
    std::vector<engine::Color32> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    const float c = (static_cast<float>(size) - 1) / 2.f, radius = static_cast<float>(size) / 2.f;
    constexpr float kPi = 3.14159265f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;  // y grows upward
            const float r = std::sqrt(dx * dx + dy * dy);
            engine::Color32& px = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                         static_cast<std::size_t>(x)];
            if (r > radius) {
                px = engine::Color32(0, 0, 0, 0);
                continue;
            }
            float a = std::atan2(dx, dy) * 180.f / kPi;  // clockwise from the top
            if (a < 0) a += 360.f;
            Color col = SectorColor(prizes, SectorAt(n, a));
            // Degrees past the start of the sector: with 8 prizes, angle 20 gives 42.5, which is
            // 2.5 from the nearer border.
            const float edge = std::fmod(a + share / 2, share);
            // Spokes keep one width along their length: compare arc length, not angle.
            const float edgePixels = std::min(edge, share - edge) * kPi / 180.f * r;
            if (r > radius - static_cast<float>(size) * 0.035f)
                col = kRim;
            else if (n > 1 && edgePixels < static_cast<float>(size) * 0.005f)
                col = kRim;
            else if (r < static_cast<float>(size) * 0.08f)
                col = kRim;
            // The outermost pixel fades out for a smooth edge; r is at most radius here, so alpha
            // cannot go negative.
            const float alpha = std::min(1.f, radius - r);
            px = engine::Color32(
                static_cast<std::uint8_t>(col.r * 255), static_cast<std::uint8_t>(col.g * 255),
                static_cast<std::uint8_t>(col.b * 255), static_cast<std::uint8_t>(alpha * 255));
        }
    }
    auto sprite = engine::Sprite::Create(engine::Texture::FromPixels(size, size, pixels));
    sprite->setName("PrizeWheel");
    return sprite;
}

}  // namespace toyfront
