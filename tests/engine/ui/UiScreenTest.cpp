// Off-screen frames of the UI: Chinese text really draws its glyphs, and an opacity group scales
// a panel's contribution to the picture by its alpha, down the tree.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/ScreenFixture.h"

namespace engine::testing {
namespace {

// Draws a canvas in front of a camera that clears to black and judges the picture by the pixels
// read back. SetUp builds the camera and the canvas; a test hangs rectangles below it, changes a
// widget, and calls Frame() for a new picture, so one widget serves several pictures. The text
// test turns the same area of several frames into ink masks and compares them by position. The
// opacity test samples a single pixel and measures how far it moved from the backdrop's colour.
class UiScreenTest : public ScreenTest {
protected:
    GameObject* canvas = nullptr;

    void SetUp() override {
        ScreenTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the scene would still be built on a screen that failed to start.
        if (HasFatalFailure()) return;
        MakeCamera(Vector3(0, 0, -10), Vector3::zero());  // clears to black
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // Anchors and pivot all sit at the parent's (0, 0) corner, so the anchored position is the
    // rectangle's own corner and sizeDelta its full size. Rect(20, 90, 280, 60) spans x 20 to 300
    // and y 90 to 150, the same numbers that Ink hands to GetPixel. Below another rectangle, the
    // position counts from that parent's corner.
    RectTransform* Child(Transform* parent, const char* name, const Rect& pixels) {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        auto* rt = RectTransform::Require(go);
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({0, 0});
        rt->setPivot({0, 0});
        rt->setAnchoredPosition(pixels.position());
        rt->setSizeDelta(pixels.size());
        return rt;
    }
    // Pixels of the rectangle brighter than half (ink), as a mask.
    static std::vector<bool> Ink(const FrameCapture& f, const Rect& r) {
        // One entry per pixel, row by row from yMin, with xMax and yMax left out: a 280 by 60 area
        // gives 16,800 entries.
        std::vector<bool> out;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
                out.push_back(Luma(f.GetPixel(x, y)) > 0.5f);
        return out;
    }
    static int Count(const std::vector<bool>& a) {
        int n = 0;
        for (bool b : a) n += b;
        return n;
    }
    // Counts entries set in a and clear in b. It walks by a's length and indexes b with it, so
    // both masks must come from the same rectangle. The order of arguments matters: a = 110 and b
    // = 010 give 1, swapped they give 0.
    static int OnlyIn(const std::vector<bool>& a, const std::vector<bool>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += a[i] && !b[i];
        return n;
    }
};

TEST_F(UiScreenTest, ChineseLineCoversPixelsWhereEnglishHasNone) {
    ASSERT_NE(Font::Default(), nullptr) << "fonts-droid-fallback is not installed";
    const Rect area(20, 90, 280, 60);
    // One label serves all four pictures, so size, colour and alignment are equal and only the
    // text can make the masks differ.
    auto* label = Child(canvas->transform(), "label", area)->gameObject()->AddComponent<Text>();
    label->setFontSize(40);
    label->setColor(Color::white());
    label->setAlignment(TextAnchor::MiddleCenter);
    auto inkOf = [&](const char* text) {
        label->setText(text);
        return Ink(Frame(), area);
    };
    const std::vector<bool> chinese = inkOf("你好世界");
    const std::vector<bool> english = inkOf("Hello");
    // Characters the font lacks draw as its "missing" boxes: the Chinese line must not be those.
    const std::vector<bool> boxes = inkOf("\xEE\x80\x80\xEE\x80\x81\xEE\x80\x82\xEE\x80\x83");
    // The control picture: ink here would come from the scene itself and spoil the counts of the
    // other three.
    const std::vector<bool> empty = inkOf("");

    EXPECT_EQ(Count(empty), 0) << "nothing drawn, nothing lit";
    EXPECT_GT(Count(chinese), 300) << "four ideographs at 40 px leave plenty of ink";
    EXPECT_GT(Count(english), 100) << "the English line draws too";
    // Ink counts alone would also pass if both texts drew the same picture, so the masks are
    // compared in both directions.
    EXPECT_GT(OnlyIn(chinese, english), 200) << "Chinese strokes where the English letters have none";
    EXPECT_GT(OnlyIn(english, chinese), 50) << "and the other way round: two different pictures";
    EXPECT_GT(OnlyIn(chinese, boxes) + OnlyIn(boxes, chinese), 200) << "real glyphs, not missing-glyph boxes";
}

TEST_F(UiScreenTest, OpacityGroupScalesAPanelsContribution) {
    // A grey backdrop, and over it a red panel inside two nested opacity groups.
    const Rect area(60, 60, 200, 120);
    auto* backdrop =
        Child(canvas->transform(), "backdrop", Rect(0, 0, 320, 240))->gameObject()->AddComponent<Image>();
    backdrop->setColor(Color(0.2f, 0.2f, 0.2f, 1));
    auto* outer = Child(canvas->transform(), "outer", area);
    // Relative to outer, so inner and the panel cover the same screen area as outer, x 60 to 260
    // and y 60 to 180.
    auto* inner = Child(outer->transform(), "inner", Rect(0, 0, 200, 120));
    auto* panel =
        Child(inner->transform(), "panel", Rect(0, 0, 200, 120))->gameObject()->AddComponent<Image>();
    panel->setColor(Color(1, 0, 0, 1));
    auto* outerGroup = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();

    struct Case {
        const char* why;
        float outer, inner, share;  // share of the panel's full contribution expected
    } const cases[] = {
        {"opaque", 1, 1, 1},
        {"outer group at 0.5 halves it", 0.5f, 1, 0.5f},
        {"nested groups multiply", 0.5f, 0.5f, 0.25f},
        {"alpha 0 hides it", 0, 1, 0},
    };
    const Vector2 probe = area.center();
    // One frame with the panel switched off gives the backdrop's value at the probe point; the
    // panel is back on before the cases run.
    const Color bg = [&] {
        panel->setEnabled(false);
        const Color c = Frame().GetPixel(static_cast<int>(probe.x), static_cast<int>(probe.y));
        panel->setEnabled(true);
        return c;
    }();
    ASSERT_NEAR(bg.r, 0.2f, 0.02f) << "the backdrop alone";
    float full = 0;
    for (const Case& c : cases) {
        outerGroup->setAlpha(c.outer);
        innerGroup->setAlpha(c.inner);
        const Color px = Frame().GetPixel(static_cast<int>(probe.x), static_cast<int>(probe.y));
        const float contribution = px.r - bg.r;
        // The opaque case has to come first, because the later ones are measured against its
        // contribution. With red 1 over grey 0.2, full is about 0.8; two groups at 0.5 leave a
        // quarter, so red rises by 0.2 and green falls to 0.2 * 0.75 = 0.15.
        if (c.share == 1) full = contribution;
        EXPECT_NEAR(contribution, full * c.share, 0.02f) << c.why;
        EXPECT_NEAR(px.g, bg.g * (1 - c.share), 0.02f) << c.why << ": the backdrop shows through by the rest";
    }
    // The opaque case compares its contribution with itself, so this bound is what shows that the
    // panel was drawn at all.
    EXPECT_GT(full, 0.7f) << "an opaque red panel over grey";
}

}  // namespace
}  // namespace engine::testing
