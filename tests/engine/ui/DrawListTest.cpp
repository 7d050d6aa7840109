// What a canvas puts into the overlay batch, headless: draw order across and inside canvases,
// what is left out, mask clipping, opacity, and the shapes of sliced, filled and aspect-kept images
// and of text.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "UiFixture.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFactory.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds small canvases, runs a frame without a window and compares the quads the overlay batch
// then holds with hand-worked pixel positions, colours and clips. Each test starts from the 1280 x
// 720 canvas made in SetUp, whose centre is pixel (640, 360). Tests that need a clean scene or
// another scale call Fresh and then MakeCanvas again. Changes to the widgets show up in the batch
// after the next frame, so the tests alternate between setting something and calling Quads.
class DrawListTest : public uitest::CanvasFixture {
protected:
    void SetUp() override { MakeCanvas({1280, 720}); }
    // Runs a frame first, so each call shows the changes made since the last one. The result
    // refers to the batch's own list, which the next frame refills: copy it if it has to outlast
    // another call.
    const std::vector<SpriteBatch::Quad>& Quads() {
        Frame();
        return rt().GetSystem<RenderSystem>().overlay().quads();
    }
    // Runs no frame, so its clip list still belongs to the quads fetched last.
    const SpriteBatch& Batch() { return rt().GetSystem<RenderSystem>().overlay(); }
    Image* Coloured(Transform* parent, const char* name, const Color& c, Vector2 pos = {},
                    Vector2 size = {100, 100}) {
        Image* img = Panel(parent, name, {.5f, .5f}, pos, size);
        img->setColor(c);
        return img;
    }
    // Taking the absolute value makes the winding irrelevant. A repeated corner adds a zero term,
    // so triangles need no special case. For a 50 x 100 quad at the origin the terms are 0, 5000,
    // 5000 and 0, halved to 5000.
    static float Area(const std::array<Vector2, 4>& q) {
        float a = 0;  // shoelace over the four corners (a triangle repeats its last corner)
        for (int i = 0; i < 4; ++i) a += q[i].x * q[(i + 1) % 4].y - q[(i + 1) % 4].x * q[i].y;
        return std::fabs(a) * 0.5f;
    }
};

}  // namespace

TEST_F(DrawListTest, CanvasesBySortingOrderGraphicsBySiblingOrder) {
    Coloured(canvasObject->transform(), "red", Color::red());
    Image* blue = Coloured(canvasObject->transform(), "blue", Color::blue());
    auto* other = GameObject::Create("Other Canvas");
    auto* otherCanvas = other->AddComponent<Canvas>();
    otherCanvas->setSortingOrder(-1);
    Coloured(other->transform(), "green", Color::green());
    // Every call renders again through Quads, so the same lambda can be compared before and after
    // each reordering.
    auto colours = [&] {
        std::vector<Color> out;
        for (const auto& q : Quads()) out.push_back(q.color);
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<Color>{Color::green(), Color::red(), Color::blue()}))
        << "the lower sorting order first, then siblings in order";
    blue->transform()->SetAsFirstSibling();
    EXPECT_EQ(colours(), (std::vector<Color>{Color::green(), Color::blue(), Color::red()}));
    // Moves green from first to last. The main canvas's order is not set here; the test relies on
    // it lying between -1 and 5.
    otherCanvas->setSortingOrder(5);
    EXPECT_EQ(colours(), (std::vector<Color>{Color::blue(), Color::red(), Color::green()}));
}

TEST_F(DrawListTest, OnlyActiveEnabledVisibleGraphicsDraw) {
    struct Case {
        const char* why;
        // The lambdas capture nothing, so they convert to plain function pointers and get the
        // image and its parent as arguments.
        void (*hide)(Image* img, GameObject* holder);
    } const cases[] = {
        {"inactive object", [](Image* img, GameObject*) { img->gameObject()->SetActive(false); }},
        {"disabled image", [](Image* img, GameObject*) { img->setEnabled(false); }},
        {"inactive parent", [](Image*, GameObject* holder) { holder->SetActive(false); }},
        {"disabled inner canvas",
         [](Image*, GameObject* holder) { holder->AddComponent<Canvas>()->setEnabled(false); }},
        {"opacity group at 0",
         [](Image*, GameObject* holder) { holder->AddComponent<CanvasGroup>()->setAlpha(0); }},
        {"transparent colour", [](Image* img, GameObject*) { img->setAlpha(0); }},
    };
    for (const Case& c : cases) {
        // A case may leave an inactive parent or an extra component behind, so each one gets a new
        // scene; otherwise a later case could pass because of an earlier one.
        Fresh();
        MakeCanvas({1280, 720});
        RectTransform* holder = Box(canvasObject->transform(), "holder", {.5f, .5f}, {}, {200, 200});
        Image* img = Coloured(holder->transform(), "img", Color::white());
        // Proves that the image was drawn at first, so the zero below comes from the hiding step.
        // A failure here ends the whole test, not just this case.
        ASSERT_EQ(Quads().size(), 1u) << c.why << ": drawn before";
        c.hide(img, holder->gameObject());
        EXPECT_EQ(Quads().size(), 0u) << c.why;
    }
}

TEST_F(DrawListTest, OpacityGroupsMultiplyIntoTheQuadAlpha) {
    RectTransform* outer = Box(canvasObject->transform(), "outer", {.5f, .5f}, {}, {200, 200});
    RectTransform* inner = Box(outer->transform(), "inner", {.5f, .5f}, {}, {200, 200});
    Coloured(inner->transform(), "panel", Color(1, 1, 1, 0.8f));
    outer->gameObject()->AddComponent<CanvasGroup>()->setAlpha(0.5f);
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->setAlpha(0.5f);
    // 0.8 x 0.5 x 0.5 = 0.2: the panel's own alpha times both groups.
    EXPECT_NEAR(Quads().at(0).color.a, 0.8f * 0.5f * 0.5f, 1e-5f);
    innerGroup->setIgnoreParentGroups(true);
    // The outer 0.5 drops out while the inner group's own still counts, giving 0.4.
    EXPECT_NEAR(Quads().at(0).color.a, 0.8f * 0.5f, 1e-5f) << "starts afresh below an ignoring group";
    EXPECT_EQ(Quads().at(0).color.r, 1) << "colour channels untouched";
}

TEST_F(DrawListTest, MasksClipTheirChildrenAndNest) {
    RectTransform* window = Box(canvasObject->transform(), "window", {.5f, .5f}, {0, 0}, {200, 100});
    auto* frame = window->gameObject()->AddComponent<Image>();
    auto* mask = window->gameObject()->AddComponent<Mask>();
    RectTransform* inner = Box(window->transform(), "inner", {.5f, .5f}, {100, 0}, {200, 200});
    // This object has a mask but no Image, so it narrows the clip without adding a quad to the
    // count below.
    inner->gameObject()->AddComponent<Mask>();
    // At 400 x 400 the panel reaches past both masks, so the expected clip comes from them and not
    // from the panel's size.
    Coloured(inner->transform(), "deep", Color::red(), {}, {400, 400});
    Coloured(canvasObject->transform(), "after", Color::blue());
    // A copy, not a reference, since the list is read again after the mask changes.
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u) << "the window's frame, the deep panel, the panel after";
    EXPECT_EQ(quads[0].clip, -1) << "a mask does not clip its own graphic";
    // The clip is an index into the batch's clip list, with -1 for none, so it must be checked
    // before it is used as a subscript.
    ASSERT_GE(quads[1].clip, 0);
    const Rect clip = Batch().clipRects()[quads[1].clip];
    // Window spans x 540..740, y 310..410; inner 640..840, 260..460: the overlap.
    EXPECT_EQ(clip, Rect::MinMaxRect(640, 310, 740, 410)) << "nested masks intersect";
    EXPECT_EQ(quads[2].clip, -1) << "the clip ends with the mask's subtree";
    mask->setShowMaskGraphic(false);
    quads = Quads();
    ASSERT_EQ(quads.size(), 2u) << "the frame hidden, the rest as before";
    EXPECT_EQ(quads[0].color, Color::red());
    EXPECT_TRUE(frame->raycastTarget());
}

TEST_F(DrawListTest, FilledImagesCoverTheirFraction) {
    // 200 x 100 at x 540..740, y 310..410, no sprite (white, UVs 0..1).
    Image* img = Coloured(canvasObject->transform(), "bar", Color::white(), {}, {200, 100});
    img->setType(Image::Type::Filled);
    struct Case {
        const char* why;
        Image::FillMethod method;
        // The meaning depends on the method: 0 is left or bottom and 1 is right or top for the
        // straight fills, while the radial rows use 0 for bottom and 2 for top.
        int origin;
        bool clockwise;
        float amount;
        // Given as x, y, width, height with y growing upwards. Filling 0.3 from the top leaves a
        // strip 30 high that starts at 410 - 30 = 380.
        Rect bounds;  // of everything drawn
    } const cases[] = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, true, 0.25f, {540, 310, 50, 100}},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, true, 0.25f, {690, 310, 50, 100}},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0, true, 0.5f, {540, 310, 200, 50}},
        {"vertical from the top", Image::FillMethod::Vertical, 1, true, 0.3f, {540, 380, 200, 30}},
        {"radial quarter from the bottom, clockwise: bottom-left",
         Image::FillMethod::Radial360,
         0,
         true,
         0.25f,
         {540, 310, 100, 50}},
        {"radial quarter from the bottom, counter-clockwise: bottom-right",
         Image::FillMethod::Radial360,
         0,
         false,
         0.25f,
         {640, 310, 100, 50}},
        {"radial quarter from the top, clockwise: top-right",
         Image::FillMethod::Radial360,
         2,
         true,
         0.25f,
         {640, 360, 100, 50}},
        {"radial five eighths", Image::FillMethod::Radial360, 0, true, 0.625f, {540, 310, 200, 100}},
        {"full", Image::FillMethod::Radial360, 0, true, 1, {540, 310, 200, 100}},
    };
    // One image serves all rows, so all four fill settings are written each time and nothing
    // carries over from the row before.
    for (const Case& c : cases) {
        img->setFillMethod(c.method);
        img->setFillOrigin(c.origin);
        img->setFillClockwise(c.clockwise);
        img->setFillAmount(c.amount);
        // The limits start inverted and far outside the canvas, so the first corner replaces them.
        float area = 0, x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& q : Quads()) {
            area += Area(q.corners);
            for (const Vector2& p : q.corners) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                y1 = std::max(y1, p.y);
            }
            for (int i = 0; i < 4; ++i) {
                // UVs follow positions, so the picture is cut, not squeezed.
                EXPECT_NEAR(q.uvs[i].x, (q.corners[i].x - 540) / 200, 1e-4f) << c.why;
                EXPECT_NEAR(q.uvs[i].y, (q.corners[i].y - 310) / 100, 1e-4f) << c.why;
            }
        }
        // Area and bounds are both needed: the area finds gaps and overlaps, the bounds find a
        // piece in the wrong place. Five eighths must give 12500: the left half is 10000, and the
        // last eighth is a triangle of 2500 running to the top-right corner. A true 45 degree cut
        // would give it just 1250, so the sweep has to follow the rectangle's proportions.
        EXPECT_NEAR(area, 200 * 100 * c.amount, 1.f) << c.why;
        const Rect bounds = Rect::MinMaxRect(x0, y0, x1, y1);
        EXPECT_NEAR(bounds.xMin(), c.bounds.xMin(), 1e-3f) << c.why;
        EXPECT_NEAR(bounds.yMin(), c.bounds.yMin(), 1e-3f) << c.why;
        EXPECT_NEAR(bounds.xMax(), c.bounds.xMax(), 1e-3f) << c.why;
        EXPECT_NEAR(bounds.yMax(), c.bounds.yMax(), 1e-3f) << c.why;
    }
    img->setFillAmount(0);
    EXPECT_TRUE(Quads().empty()) << "nothing at zero";
}

TEST_F(DrawListTest, SlicedAndAspectKeptSprites) {
    Image* img = Coloured(canvasObject->transform(), "button", Color::white(), {}, {300, 80});
    img->setSprite(SpriteFactory::RoundedRect(12));
    img->setType(Image::Type::Sliced);
    EXPECT_EQ(Quads().size(), 9u) << "corners, edges and middle";
    img->setType(Image::Type::Simple);
    EXPECT_EQ(Quads().size(), 1u) << "simple stretches the whole picture";

    // A 2:1 picture in a square keeps its shape, centred by the pivot.
    std::vector<Color32> px(8 * 4, Color32(255, 255, 255, 255));
    img->setSprite(Sprite::Create(Texture::FromPixels(8, 4, px)));
    img->rectTransform()->setSizeDelta({100, 100});
    img->setPreserveAspect(true);
    // Corners 0 and 2 are taken as the lowest and highest. Width 100 at 2:1 gives height 50, so
    // around the centre (640, 360) the picture spans x 590..690 and y 335..385.
    const auto& q = Quads().at(0);
    EXPECT_EQ(Rect::MinMaxRect(q.corners[0].x, q.corners[0].y, q.corners[2].x, q.corners[2].y),
              Rect(590, 335, 100, 50));
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->rect().size(), Vector2(8, 4));
}

TEST_F(DrawListTest, TextLandsOnWholePixelsOfAScaledCanvas) {
    if (!Font::Default()) GTEST_SKIP() << "no font installed";
    Fresh();
    MakeCanvas({1920, 1080}, {1280, 720}, 0);  // scale 1.5
    // The odd offset is deliberate input for the snapping check: 0.3 and 0.2 units become 0.45 and
    // 0.3 pixels at scale 1.5, so unsnapped glyphs would start between pixels.
    auto* go = Box(canvasObject->transform(), "label", {.5f, .5f}, {0.3f, 0.2f}, {400, 60})->gameObject();
    auto* text = go->AddComponent<Text>();
    text->setText("Score 金币");
    text->setFontSize(20);
    const auto& quads = Quads();
    // Five letters and two Chinese characters; the space has no ink and adds no quad.
    ASSERT_EQ(quads.size(), 7u) << "one quad per character with ink";
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, Font::Default()->texture().get()) << "English and Chinese from one atlas";
        EXPECT_EQ(q.corners[0].x, std::round(q.corners[0].x)) << "snapped";
        EXPECT_EQ(q.corners[0].y, std::round(q.corners[0].y)) << "snapped";
        // Bitmaps at 30 px (20 x 1.5) map one texel to one pixel.
        const float w = q.corners[1].x - q.corners[0].x;
        // Turns the UV width into atlas texels, to compare with the quad's width in pixels.
        const float uvw = (q.uvs[1].x - q.uvs[0].x) * static_cast<float>(Font::Default()->atlas().size());
        EXPECT_NEAR(w, uvw, 1e-3f);
    }
    // The layout uses the size in screen pixels, not the 20 that was set, which is what keeps
    // glyph bitmaps from being stretched.
    EXPECT_EQ(text->layout().fontSize, 30);
    text->setText("Hi");
    EXPECT_EQ(Quads().size(), 2u) << "a new text is laid out again";
    // Neither byte can occur in valid UTF-8, so each one is replaced by its own box.
    text->setText("\xff\xfe");
    EXPECT_EQ(Quads().size(), 2u) << "broken bytes draw as two boxes";
}
