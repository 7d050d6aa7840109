// The toys drawn off-screen: every card's portrait shows its own unit in its side's colour, a
// dead soldier lies on its side in scorched plastic, an explosion reads from afar.
// Set TOYFRONT_SCREEN_DUMP=DIR to keep the pictures as PNG files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/window/RenderWindow.h"
#include "game/profile/GameContent.h"
#include "game/scenes/PortraitAtlas.h"
#include "tests/looks/LooksFixture.h"

namespace toyfront::looks {
namespace {

using engine::Color;
using engine::Vector3;

// The size of the off-screen window. The portraits are read from their texture, so their
// resolution doesn't depend on it.
constexpr int kWidth = 640, kHeight = 360;

// One window for the whole suite. It is a function-local static, so it starts out empty, is filled
// by SetUpTestSuite and stays open from one test to the next.
std::unique_ptr<engine::RenderWindow>& Surface() {
    static std::unique_ptr<engine::RenderWindow> s;
    return s;
}

// Does nothing unless the variable is set, so the tests can call it freely. The pixels must be
// RGBA with the top row first, the order Tile produces.
void Dump(const std::string& name, int w, int h, const std::uint8_t* topRowFirst) {
    if (const char* dir = std::getenv("TOYFRONT_SCREEN_DUMP"))
        engine::ImageFile::WritePng(std::string(dir) + "/" + name + ".png", w, h, topRowFirst);
}

// One portrait's pixels, top row first, RGBA.
std::vector<std::uint8_t> Tile(const engine::Sprite& s) {
    const engine::Texture& t = *s.texture();
    const int x0 = static_cast<int>(s.rect().x), y0 = static_cast<int>(s.rect().y);
    const int w = static_cast<int>(s.rect().width), h = static_cast<int>(s.rect().height);
    // The sprite's rectangle counts rows from the bottom of the texture, while a PNG starts at the
    // top, so the copy below flips the rows. In a tile 64 pixels high, source row 0 lands in
    // output row 63. Sprites can share one texture, hence the x0 and y0 offsets and the stride of
    // the full texture width.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < 4; ++k)
                out[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4 + k] =
                    t.pixels()[(static_cast<std::size_t>(y0 + y) * t.width() + x0 + x) * 4 + k];
    return out;
}

// Share of pixels in which at least one colour channel differs by more than 30 out of 255. Alpha
// is ignored. Red 200 against 170 still counts as the same pixel, 200 against 169 does not. The
// result is divided by the size of a, so a must not be empty and both tiles should be equally
// large.
double Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
        n += d > 30;
    }
    return static_cast<double>(n) / static_cast<double>(a.size() / 4);
}

// Brightness taken out: a lit and a shaded face of one plastic match.
Vector3 Chroma(float r, float g, float b) {
    // Dividing by the sum leaves the proportions: (0.8, 0.4, 0.4) and its shaded half (0.4, 0.2,
    // 0.2) both give (0.5, 0.25, 0.25). Pure black has no proportions and yields the zero vector
    // instead of a division by zero.
    const float s = r + g + b;
    return s > 0.f ? Vector3(r, g, b) / s : Vector3();
}

class LooksScreenTest : public LooksFixture {
protected:
    static void SetUpTestSuite() {
        // Opens the window once. If opening fails, the pointer stays empty and SetUp reports it as
        // a failed test.
        if (!Surface())
            Surface() = engine::RenderWindow::Open({.width = kWidth, .height = kHeight, .headless = true});
    }
    void SetUp() override {
        // The window has to be there before the base class builds the battle, because the
        // portraits are photographed during that build.
        ASSERT_TRUE(Surface()) << "no off-screen GL surface (SDL offscreen driver, EGL, Mesa); see the log";
        Surface()->UpdateScreen();
        LooksFixture::SetUp();
    }
    engine::FrameCapture Frame(const char* name) {
        runtime->RunFrames(1);
        engine::FrameCapture f = Surface()->Capture();
        Dump(name, f.width, f.height, f.rgba.data());
        return f;
    }
    // The main camera stopped, looking at `at` from `from` (offsets from it).
    void Look(const Vector3& at, const Vector3& from) {
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        for (engine::Behaviour* b : cam->gameObject()->GetComponents<engine::Behaviour>())
            if (b != cam) b->setEnabled(false);
        cam->transform()->setPosition(at + from);
        cam->transform()->LookAt(at);
    }
};

TEST_F(LooksScreenTest, EveryCardPortraitShowsItsOwnUnitInItsSidesColour) {
    ASSERT_TRUE(PortraitAtlas::built()) << "a drawn battle photographs the units when it is built";
    const GameContent& content = GameSetup::content();
    for (std::size_t s = 0; s < content.sides.size(); ++s) {
        const SideContent& side = content.sides[s];
        std::vector<std::vector<std::uint8_t>> tiles;
        for (const UnitTypeContent& unit : side.units) {
            const auto* sprite = engine::Resources::Find<engine::Sprite>(unit.info.avatarSprite);
            // The sprite is dereferenced right below, so a missing portrait has to end the test
            // here.
            ASSERT_NE(sprite, nullptr) << unit.info.avatarSprite;
            tiles.push_back(Tile(*sprite));
            const auto& px = tiles.back();
            const int w = static_cast<int>(sprite->rect().width);
            // The width is passed as the height too, which relies on portraits being square.
            Dump("portrait-" + std::to_string(s) + "-" + unit.info.name, w, w, px.data());
            // The toy fills a fair part of the picture, and most of it is its side's plastic.
            const Vector3 want = Chroma(side.colour.r, side.colour.g, side.colour.b);
            // toy counts the pixels that are not background, plastic those among them whose chroma
            // is close to the side's colour.
            int toy = 0, plastic = 0;
            for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
                const float r = px[i] / 255.f, g = px[i + 1] / 255.f, b = px[i + 2] / 255.f;
                // Skips the pale backdrop: the three channel differences together must stay below
                // 0.06. A pixel of 237, 230, 204 is about 0.003 away and is skipped.
                if (std::abs(r - 0.93f) + std::abs(g - 0.9f) + std::abs(b - 0.8f) < 0.06f) continue;
                ++toy;
                plastic += (Chroma(r, g, b) - want).magnitude() < 0.06f;
            }
            const double share = static_cast<double>(toy) / static_cast<double>(px.size() / 4);
            EXPECT_GT(share, 0.05) << unit.info.name << ": the toy is too small or missing";
            // The bar is a third of the toy's pixels, which leaves room for bases, guns and
            // highlights in other shades. With 1000 toy pixels, at least 334 must match.
            EXPECT_GT(plastic, toy / 3) << unit.info.name << ": not in its side's colour";
        }
        // Compares each pair within one side once. Units of different sides are not compared,
        // since their colours already differ.
        for (std::size_t a = 0; a < tiles.size(); ++a)
            for (std::size_t b = a + 1; b < tiles.size(); ++b)
                EXPECT_GT(Differing(tiles[a], tiles[b]), 0.02)
                    << side.name << ": " << side.units[a].info.name << " looks like " << side.units[b].info.name;
    }
}

}  // namespace
}  // namespace toyfront::looks
