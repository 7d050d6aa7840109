// Rectangle layout: anchors, pivot, anchored position, size and offsets give the right rectangles;
// the Transform and the layout stay in step; the canvas scaler sizes the canvas for the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

using namespace engine;

namespace {

// Builds small object trees, sets layout values through RectTransform or Transform, and compares
// the resulting rectangles with numbers worked out by hand. LayoutTest covers plain rectangles
// under a fixed parent; there results are read straight after the setters, with no frame run. The
// canvas and safe area tests instead set the render system's screen size and call RunFrames,
// because the canvas is laid out for the screen during a frame. World y points up, and a Rect is
// its bottom-left corner plus a size. On a canvas, world units are screen pixels.
void ExpectRect(const Rect& got, const Rect& want, const char* why) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << why << ": " << got << " vs " << want;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << why << ": " << got << " vs " << want;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << why << ": " << got << " vs " << want;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << why << ": " << got << " vs " << want;
}

// A 400 x 200 parent centred on the world origin.
class LayoutTest : public ::testing::Test {
protected:
    // Built with the fixture, so it exists before SetUp creates the first GameObject and is
    // destroyed only after the test body and TearDown have finished.
    Runtime rt;
    RectTransform* parent = nullptr;
    void SetUp() override {
        parent = RectTransform::Require(GameObject::Create("parent"));
        // Only the size is set. The expected numbers in these tests rely on the default centre
        // pivot and a position at the origin, so the parent spans x -200..200 and y -100..100.
        parent->setSizeDelta({400, 200});
    }
    // Parents the new object before asking for its RectTransform, and passes false so that no
    // world position is carried over. Anchors, pivot and size stay at their defaults until the
    // test sets them.
    RectTransform* Child(const char* name = "child") {
        auto* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return RectTransform::Require(go);
    }
};

// One row of inputs with the rectangles they must give. An empty optional means its setter is not
// called; each row fills either position and size or the two offsets.
struct LayoutCase {
    const char* why;
    Vector2 anchorMin, anchorMax, pivot;
    std::optional<Vector2> anchoredPosition, sizeDelta;  // set these ...
    std::optional<Vector2> offsetMin, offsetMax;         // ... or these
    float scale;
    // Measured from the pivot and before local scale: with pivot (0, 1) and size 100 x 50 the box
    // runs from y -50 to 0.
    Rect localRect;  // rect()
    Rect worldRect;
};

// Worked example, the row stretched with offsets: the anchors are the parent's corners (-200,
// -100) and (200, 100), the offsets move them to (-190, -80) and (170, 60), so the size is 360 x
// 140. The central pivot lands at (-10, -10), which puts the local corner at (-180, -70). In the
// last row sizeDelta is zero, so the size is just the anchors' span, half of 400 x 200.
const LayoutCase kLayoutCases[] = {
    {"centred box",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     Vector2(0, 0),
     Vector2(100, 50),
     {},
     {},
     1,
     {-50, -25, 100, 50},
     {-50, -25, 100, 50}},
    {"top-left corner, inset by 20",
     {0, 1},
     {0, 1},
     {0, 1},
     Vector2(20, -20),
     Vector2(100, 50),
     {},
     {},
     1,
     {0, -50, 100, 50},
     {-180, 30, 100, 50}},
    {"stretched with offsets on each side",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {},
     {},
     Vector2(10, 20),
     Vector2(-30, -40),
     1,
     {-180, -70, 360, 140},
     {-190, -80, 360, 140}},
    {"stretched along the bottom edge",
     {0, 0},
     {1, 0},
     {.5f, 0},
     Vector2(0, 10),
     Vector2(-20, 30),
     {},
     {},
     1,
     {-190, 0, 380, 30},
     {-190, -90, 380, 30}},
    {"pivot top-right hung on the bottom-right anchor",
     {1, 0},
     {1, 0},
     {1, 1},
     Vector2(0, 0),
     Vector2(50, 50),
     {},
     {},
     1,
     {-50, -50, 50, 50},
     {150, -150, 50, 50}},
    {"local scale grows the world rectangle around the pivot",
     {.5f, .5f},
     {.5f, .5f},
     {0, 0},
     Vector2(10, 10),
     Vector2(20, 20),
     {},
     {},
     2,
     {0, 0, 20, 20},
     {10, 10, 40, 40}},
    {"anchors spanning the middle half",
     {.25f, .25f},
     {.75f, .75f},
     {.5f, .5f},
     Vector2(0, 0),
     Vector2(0, 0),
     {},
     {},
     1,
     {-100, -50, 200, 100},
     {-100, -50, 200, 100}},
};

}  // namespace

TEST_F(LayoutTest, AnchorsPivotAndOffsetsGiveTheExpectedRectangles) {
    for (const LayoutCase& c : kLayoutCases) {
        // A fresh child for each row, so no anchors, offsets or scale carry over from the row
        // before.
        RectTransform* r = Child(c.why);
        // Anchors and pivot go in first because the position, size and offsets that follow are
        // measured against them.
        r->setAnchorMin(c.anchorMin);
        r->setAnchorMax(c.anchorMax);
        r->setPivot(c.pivot);
        if (c.anchoredPosition) r->setAnchoredPosition(*c.anchoredPosition);
        if (c.sizeDelta) r->setSizeDelta(*c.sizeDelta);
        if (c.offsetMin) r->setOffsetMin(*c.offsetMin);
        if (c.offsetMax) r->setOffsetMax(*c.offsetMax);
        // Scale must not change rect(): the row with scale 2 expects 20 x 20 locally and 40 x 40
        // in the world, growing from the pivot at (10, 10).
        r->transform()->setLocalScale({c.scale, c.scale, c.scale});
        ExpectRect(r->rect(), c.localRect, c.why);
        ExpectRect(r->worldRect(), c.worldRect, c.why);
        // Offsets are the same rectangle seen from the anchors: each edge is its anchor plus the
        // offset (in the parent's space, so only for unscaled rows).
        if (c.scale == 1) {
            // The parent is unscaled and centred on the origin, so its local rectangle can stand
            // in for its world one. For the bottom-edge row, offsetMin.x is 0 - 0.5 * -20 = 10,
            // and -200 + 10 gives the left edge, -190.
            const Rect p = parent->rect();
            const Rect w = r->worldRect();
            EXPECT_NEAR(w.xMin(), p.x + p.width * c.anchorMin.x + r->offsetMin().x, 1e-3f) << c.why;
            EXPECT_NEAR(w.yMin(), p.y + p.height * c.anchorMin.y + r->offsetMin().y, 1e-3f) << c.why;
            EXPECT_NEAR(w.xMax(), p.x + p.width * c.anchorMax.x + r->offsetMax().x, 1e-3f) << c.why;
            EXPECT_NEAR(w.yMax(), p.y + p.height * c.anchorMax.y + r->offsetMax().y, 1e-3f) << c.why;
        }
        const auto corners = r->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
        // These two components are enough to tell the order from the opposite winding, which would
        // have bottom-right at index 1 and top-left at index 3.
        EXPECT_NEAR(corners[1].y, c.worldRect.yMax(), 1e-3f) << c.why << ": corner order";
        EXPECT_NEAR(corners[3].x, c.worldRect.xMax(), 1e-3f) << c.why << ": corner order";
    }
}

TEST_F(LayoutTest, SizeAndEdgeHelpers) {
    RectTransform* r = Child();
    r->setAnchorMin({0, 0});
    r->setAnchorMax({0.5f, 1});
    // sizeDelta is the size beyond the anchors' span, so the helper has to subtract that span:
    // half of the parent's 400 across. Writing 300 straight into sizeDelta would make the box 500
    // wide.
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(r->rect().width, 300) << "width with the anchors kept";
    EXPECT_FLOAT_EQ(r->sizeDelta().x, 100) << "300 minus the anchors' span of 200";
    EXPECT_EQ(r->anchorMax(), Vector2(0.5f, 1)) << "anchors untouched";

    struct EdgeCase {
        RectTransform::Edge edge;
        // With the parent spanning -200..200 and -100..100, Left starts at -200 + 10 = -190 and
        // Right at 200 - 10 - 50 = 140. Top starts at 100 - 10 - 50 = 40 and Bottom at -100 + 10 =
        // -90.
        Rect world;
    } const edges[] = {
        {RectTransform::Edge::Left, {-190, -25, 50, 50}},
        {RectTransform::Edge::Right, {140, -25, 50, 50}},
        {RectTransform::Edge::Top, {-25, 40, 50, 50}},
        {RectTransform::Edge::Bottom, {-25, -90, 50, 50}},
    };
    for (const EdgeCase& e : edges) {
        RectTransform* b = Child("edge");
        // The inset call deals with one axis only. The size set here is what the other axis keeps,
        // centred on the parent, hence the -25 in each expected rectangle.
        b->setSizeDelta({50, 50});
        b->SetInsetAndSizeFromParentEdge(e.edge, 10, 50);
        ExpectRect(b->worldRect(), e.world, "inset 10 from one parent edge");
    }
}

TEST_F(LayoutTest, TransformAndLayoutStayInStep) {
    RectTransform* r = Child();
    r->setAnchorMin({0, 1});
    r->setAnchorMax({0, 1});
    r->setPivot({0, 1});
    r->setSizeDelta({100, 50});
    r->setAnchoredPosition({20, -20});
    // localPosition is where the pivot sits: the parent's top-left corner (-200, 100) plus (20,
    // -20).
    EXPECT_EQ(r->transform()->localPosition(), Vector3(-180, 80, 0)) << "the anchor point plus the offset";

    // A tween or game code moves the object through its Transform.
    r->transform()->setLocalPosition({-150, 60, 5});
    // The same sum backwards: (-150, 60) minus the corner (-200, 100) is (50, -40).
    EXPECT_EQ(r->anchoredPosition(), Vector2(50, -40)) << "the layout reads the move";
    EXPECT_FLOAT_EQ(r->transform()->localPosition().z, 5) << "z is left alone";

    // The parent grows (a new screen size): a child pinned to the top-left corner keeps its inset.
    parent->setSizeDelta({800, 400});
    // The corner is now (-400, 200), so the pivot goes to (-350, 160), and the box hangs 50 below
    // it, down to y 110.
    ExpectRect(r->worldRect(), {-350, 110, 100, 50}, "pinned to the grown parent's corner");
    EXPECT_EQ(r->anchoredPosition(), Vector2(50, -40));

    // Re-parenting: keeping the world position rewrites the anchored position, not keeping it
    // keeps the anchored layout in the new parent.
    RectTransform* other = RectTransform::Require(GameObject::Create("other"));
    other->setSizeDelta({200, 200});
    other->transform()->setPosition({1000, 0, 0});
    // Taken before the re-parenting, as the expected value has to come from the old parent.
    const Rect before = r->worldRect();
    r->transform()->SetParent(other->transform(), true);
    ExpectRect(r->worldRect(), before, "worldPositionStays");
    r->transform()->SetParent(parent->transform(), false);
    // The move that kept the world position left an anchored position relative to the other
    // parent's corner (900, 100), namely (-1250, 60). It is set back to a known inset before the
    // second half of the check.
    r->setAnchoredPosition({20, -20});
    r->transform()->SetParent(other->transform(), false);
    // Left edge 1000 - 100 plus the inset 20 is 920; top edge 100 less the inset 20 and the height
    // 50 is 30.
    ExpectRect(r->worldRect(), {1000 - 100 + 20, 100 - 20 - 50, 100, 50},
               "anchored layout in the new parent");
}

// There is no canvas here, so the expected results take screen points and world coordinates as the
// same thing.
TEST_F(LayoutTest, ScreenPointsOnRotatedAndFlattenedRectangles) {
    RectTransform* r = Child();
    r->setSizeDelta({100, 20});  // wide and flat, centred on the origin
    r->transform()->setLocalEulerAngles({0, 0, 90});
    // Turned a quarter, it stands upright: (0, 40) is inside, (40, 0) is not.
    EXPECT_TRUE(r->ContainsScreenPoint({0, 40}));
    EXPECT_FALSE(r->ContainsScreenPoint({40, 0}));
    Vector2 local;
    // Local +x points up after the quarter turn, so the point 40 above the centre is (40, 0) in
    // the rectangle's own space. ASSERT stops the test before an unfilled result is read.
    ASSERT_TRUE(r->ScreenPointToLocalPoint({0, 40}, local));
    EXPECT_NEAR(local.x, 40, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
    // A zero z scale (sprites scaled as (s, s, 0)) must not break hit tests.
    r->transform()->setLocalEulerAngles({0, 0, 0});
    // With a zero z scale the full transform matrix has no inverse, so the point has to be mapped
    // back some other way. The doubled half width is 100, which is why 90 hits and 110 misses.
    r->transform()->setLocalScale({2, 2, 0});
    EXPECT_TRUE(r->ContainsScreenPoint({90, 0}));
    EXPECT_FALSE(r->ContainsScreenPoint({110, 0}));
    // A rectangle scaled to nothing covers no point.
    r->transform()->setLocalScale({0, 0, 0});
    // The centre is the strictest probe: an edge test that includes its bounds would still accept
    // it for a rectangle of zero size.
    EXPECT_FALSE(r->ContainsScreenPoint({0, 0}));
}

namespace {
// One screen and scaler setup with the scale factor it must give. The reference resolution is the
// same for all rows, 1280 x 720, and is set in the test.
struct ScalerCase {
    const char* why;
    Vector2 screen;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    // Weight between the width ratio at 0 and the height ratio at 1; the Expand and Shrink rows
    // leave it at 0.
    float matchWidthOrHeight;
    float expected;
};
// The factor comes from two ratios, screen width / 1280 and screen height / 720. For 1280 x 360
// they are 1 and 0.5; halfway in log space is sqrt(0.5), about 0.707, where a linear blend would
// give 0.75. For 1920 x 720 they are 1.5 and 1: Expand takes the smaller, Shrink the larger.
const ScalerCase kScalerCases[] = {
    {"same aspect, bigger screen",
     {1920, 1080},
     CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
     0,
     1.5f},
    {"match height on a narrow phone",
     {720, 1440},
     CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
     1,
     2.f},
    {"half way blends in log space",
     {1280, 360},
     CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
     0.5f,
     std::sqrt(0.5f)},
    {"expand keeps the whole reference visible",
     {1920, 720},
     CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::Expand,
     0,
     1.f},
    {"shrink covers the screen",
     {1920, 720},
     CanvasScaler::ScaleMode::ScaleWithScreenSize,
     CanvasScaler::ScreenMatchMode::Shrink,
     0,
     1.5f},
    {"constant pixel size ignores the screen",
     {1920, 1080},
     CanvasScaler::ScaleMode::ConstantPixelSize,
     CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
     0,
     1.f},
};
}  // namespace

TEST(CanvasScalerTest, ScaleFactorAndCanvasRectangle) {
    for (const ScalerCase& c : kScalerCases) {
        // A new Runtime for each row, so the canvas and screen size of one row cannot affect the
        // next.
        Runtime rt;
        rt.GetSystem<RenderSystem>().setScreenSize(c.screen);
        auto* go = GameObject::Create("Canvas");
        auto* canvas = go->AddComponent<Canvas>();
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->setUiScaleMode(c.mode);
        scaler->setReferenceResolution({1280, 720});
        scaler->setScreenMatchMode(c.match);
        scaler->setMatchWidthOrHeight(c.matchWidthOrHeight);
        rt.RunFrames(1);  // the frame lays the canvas out for the render system's screen
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.why;
        const Rect r = canvas->rectTransform()->rect();
        // The canvas is the screen divided by the factor: 1920 / 1.5 = 1280 units across. Scaled
        // up again, its world rectangle must be the screen in pixels, from (0, 0).
        EXPECT_NEAR(r.width, c.screen.x / c.expected, 1e-2f) << c.why << ": canvas units across";
        EXPECT_NEAR(r.height, c.screen.y / c.expected, 1e-2f) << c.why;
        ExpectRect(canvas->rectTransform()->worldRect(), {0, 0, c.screen.x, c.screen.y}, c.why);
    }
}

TEST(CanvasScalerTest, ResizeRelaysOutAnchoredChildren) {
    Runtime rt;
    auto& rs = rt.GetSystem<RenderSystem>();
    rs.setScreenSize({1280, 720});
    auto* go = GameObject::Create("Canvas");
    go->AddComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    // The match settings can stay at their defaults, since both screen sizes have the reference's
    // aspect and the width and height ratios agree: 1, then 2.
    scaler->setUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1280, 720});
    auto* corner = GameObject::Create("corner");
    corner->transform()->SetParent(go->transform(), false);
    auto* r = RectTransform::Require(corner);
    r->setAnchorMin({1, 1});
    r->setAnchorMax({1, 1});
    r->setPivot({1, 1});
    r->setSizeDelta({100, 40});
    r->setAnchoredPosition({-10, -10});
    rt.RunFrames(1);
    // The pivot is at (1280 - 10, 720 - 10) = (1270, 710); taking off 100 x 40 gives the
    // bottom-left corner.
    ExpectRect(r->worldRect(), {1170, 670, 100, 40}, "top-right corner at the reference size");
    rs.setScreenSize({2560, 1440});
    rt.RunFrames(1);
    // Inset and size both double: 2560 - 20 - 200 = 2340 and 1440 - 20 - 80 = 1340.
    ExpectRect(r->worldRect(), {2340, 1340, 200, 80}, "still in the corner, twice as big");
}

TEST(SafeAreaTest, FitsTheSafePartOfTheScreenAndFollowsChanges) {
    Runtime rt;
    rt.GetSystem<RenderSystem>().setScreenSize({2560, 1440});
    auto* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->setUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution({1280, 720});
    auto* frame = GameObject::Create("safe");
    frame->transform()->SetParent(root->transform(), false);
    // The test sets no anchors or offsets on this object; its rectangle comes from this component.
    frame->AddComponent<SafeArea>();
    auto* r = RectTransform::Require(frame);
    rt.RunFrames(1);
    ExpectRect(r->worldRect(), {0, 0, 2560, 1440}, "no safe area reported: the whole screen");
    // A notch on the left and a home bar at the bottom (screen pixels).
    CanvasSystem::Get().setSafeArea(Rect(120, 60, 2400, 1380));
    rt.RunFrames(1);
    ExpectRect(r->worldRect(), {120, 60, 2400, 1380}, "inset on the scaled canvas too");
    // Zero offsets mean that the anchors carry the inset, here 120 / 2560 and 60 / 1440 of the
    // canvas, so the fit does not depend on the canvas scale of 2.
    EXPECT_EQ(r->offsetMin(), Vector2::zero());

    // Unset, the platform's report counts when it is about this screen.
    CanvasSystem::Get().ClearSafeArea();
    // The metrics have to name the same 2560 x 1440 as the render system, or the safe area
    // reported next would not count for this screen.
    Screen::SetMetrics(2560, 1440, 96, true);
    Screen::SetSafeArea(Rect(0, 100, 2560, 1340));
    rt.RunFrames(1);
    ExpectRect(r->worldRect(), {0, 100, 2560, 1340}, "the platform's safe area");
    Screen::SetMetrics(1280, 720, 0, false);  // back to the defaults; the render system keeps 2560 x 1440
    rt.RunFrames(1);
    ExpectRect(r->worldRect(), {0, 0, 2560, 1440}, "a report about another screen is ignored");
}
