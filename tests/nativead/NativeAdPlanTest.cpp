// What a native-advert record draws (layout, pictures, close area) and where the icon view puts
// its frame, apart from any widget.
#include <gtest/gtest.h>

#include "game/hostshell/IconPlacement.h"
#include "game/hostshell/NativeAdPlan.h"

namespace toyfront {
namespace {

using Layout = NativeAdPlan::Layout;

// The texts are the same in each record, so only the type, the addresses and the code can change
// the plan.
TarnelNaviteAdData Record(int creativeType, std::vector<std::string> images, int code = 200) {
    TarnelNaviteAdData d;
    d.code = code;
    TarnelNaviteAdItem ad;
    ad.adId = "ad-1";
    ad.title = "Title";
    ad.source = "Source";
    ad.clickBtnTxt = "Go";
    ad.creativeType = creativeType;
    ad.imgUrlList = std::move(images);
    d.adList.push_back(ad);
    return d;
}

// Some types come in pairs 100 apart with the same layout, such as 7 and 107 or 8 and 108. Big
// images, videos and three-image adverts are refused without an address, while a small image is
// shown even with an empty one.
TEST(NativeAdPlanTest, LayoutsAndPictureSlotsFollowTheCreativeType) {
    const std::vector<std::string> one = {"http://a/1.png"};
    const std::vector<std::string> four = {"http://a/1.png", "http://a/2.png", "http://a/3.png",
                                           "http://a/4.png"};
    struct Row {
        const char* why;
        int type;
        std::vector<std::string> images;
        bool show;
        Layout layout;
        // Three images need one slot for the group and up to three for the single pictures: four
        // addresses give 1 + 3 = 4 slots, two give 1 + 2 = 3.
        std::size_t pictures;
    } rows[] = {
        {"big image", 2, one, true, Layout::BigImage, 1},
        {"big image, 100 range", 104, one, true, Layout::BigImage, 1},
        {"big image without its picture", 3, {}, false, Layout::BigImage, 0},
        {"big image with an empty first address", 102, {""}, false, Layout::BigImage, 0},
        {"video poster", 6, one, true, Layout::Video, 1},
        {"video without a poster", 109, {}, false, Layout::Video, 0},
        {"small image", 7, one, true, Layout::SmallImage, 1},
        {"small image without a picture is still shown", 107, {""}, true, Layout::SmallImage, 1},
        {"three images: the group's picture, then three", 8, four, true, Layout::ThreeImages, 4},
        {"three images from two addresses",
         108,
         {"http://a/1.png", "http://a/2.png"},
         true,
         Layout::ThreeImages,
         3},
        {"three images without any", 8, {}, false, Layout::ThreeImages, 0},
        {"text only", 105, one, true, Layout::None, 0},
        {"text only, 5", 5, {}, true, Layout::None, 0},
        {"an unknown type is text only", 999, one, true, Layout::None, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        const NativeAdPlan plan = NativeAdPlan::For(Record(r.type, r.images));
        EXPECT_EQ(plan.show, r.show);
        EXPECT_EQ(plan.layout, r.layout);
        // A refused record still names its layout, but its picture list is left unchecked because
        // nothing is drawn from it.
        if (r.show) {
            EXPECT_EQ(plan.pictures.size(), r.pictures);
        }
    }
    EXPECT_EQ(NativeAdPlan::For(Record(8, four)).pictures[0], four[0])
        << "the first address fills the group too";
}

TEST(NativeAdPlanTest, NothingIsShownWithoutAnAdvert) {
    // Type 105 needs no picture, so the code 404 alone causes the refusal. The next case keeps
    // code 200 and takes away the advert instead.
    EXPECT_FALSE(NativeAdPlan::For(Record(105, {}, 404)).show);
    TarnelNaviteAdData empty;
    empty.code = 200;
    EXPECT_FALSE(NativeAdPlan::For(empty).show) << "code 200 with an empty list";
}

TEST(NativeAdPlanTest, TheCloseAreaIsSizedByTheRecordAndVisibleOnlyInTest) {
    TarnelNaviteAdData d = Record(105, {});
    d.config = {.closeBgBtn = true,
                .isTest = true,
                .isTextBtn = false,
                .closeBtnWidth = 60,
                .closeBtnHeight = 40,
                .closePosX = 12,
                .closePosY = 30};
    NativeAdPlan plan = NativeAdPlan::For(d);
    EXPECT_EQ(plan.closeSize, engine::Vector2(60, 40));
    // The record's 30 becomes -30, because the plan's y grows upward.
    EXPECT_EQ(plan.closePosition, engine::Vector2(12, -30)) << "y grows downward in the record";
    // An alpha of 120 / 255 is about 0.47, half transparent, so a tester can see the area and what
    // lies under it.
    EXPECT_NEAR(plan.closeColour.a, 120.f / 255, 1e-4);
    EXPECT_NEAR(plan.closeColour.g, 1.f, 1e-4);
    EXPECT_TRUE(plan.closeBgClicks);
    EXPECT_FALSE(plan.textClicks);
    d.config.isTest = false;
    // Outside test the area is fully transparent.
    EXPECT_EQ(NativeAdPlan::For(d).closeColour.a, 0.f);
}

TEST(NativeAdPlanTest, TheMiniIconTakesTheIconOrElseTheFirstImage) {
    TarnelNaviteAdItem ad;
    ad.imgUrlList = {"http://a/1.png"};
    EXPECT_EQ(NativeAdPlan::MiniIconPicture(ad), "http://a/1.png");
    // The image list stays filled, so this shows that the icon wins over it and not merely that it
    // is used when alone.
    ad.icon = "http://a/icon.png";
    EXPECT_EQ(NativeAdPlan::MiniIconPicture(ad), "http://a/icon.png");
    EXPECT_EQ(NativeAdPlan::MiniIconPicture(TarnelNaviteAdItem{}), "");
}

// The position is that of the frame's centre relative to the anchor, with y growing upward. For a
// 100 x 40 frame, 10 from the right and 5 from the top, x = -(10 + 50) = -60 and y = -(5 + 20) =
// -25.
TEST(IconPlacementTest, EdgesOffsetsAndTheScreenBounds) {
    const engine::Vector2 screen(1280, 720);
    struct Row {
        const char* why;
        const char* h;
        const char* v;
        // From a named edge the offset counts inward, whichever edge it is. Without one it is a
        // signed shift from the middle, so 30, -40 is used as it stands.
        int hn, vn;
        // half is half the frame's size, and it also sets the limits that keep the whole frame on
        // the screen. From the right edge x stops at -(1280 - 60) = -1220, from the middle at 640
        // - 60 = 580, and a negative offset stops at 60 from its edge.
        engine::Vector2 half, anchor, position;
    } rows[] = {
        {"right 10 on a 100-wide frame", "right", "top", 10, 5, {50, 20}, {1, 1}, {-60, -25}},
        {"left and bottom", "left", "bottom", 16, 8, {60, 60}, {0, 0}, {76, 68}},
        {"names compare exactly", "Left", "TOP", 30, -40, {60, 60}, {0.5f, 0.5f}, {30, -40}},
        {"an offset past the screen stays on it",
         "right",
         "bottom",
         5000,
         5000,
         {60, 60},
         {1, 0},
         {-1220, 660}},
        {"a centred offset past the screen stays on it",
         "",
         "",
         5000,
         -5000,
         {60, 60},
         {0.5f, 0.5f},
         {580, -300}},
        {"a negative offset cannot push it off", "left", "top", -500, -500, {60, 60}, {0, 1}, {60, -60}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        TarnelIconAd icon;
        // Any name that is not an exact match, such as "Left" or an empty one, falls back to the
        // middle anchor of 0.5.
        icon.horizontal = r.h;
        icon.vertical = r.v;
        icon.horizontal_num = r.hn;
        icon.vertical_num = r.vn;
        const IconPlacement p = IconPlacement::Compute(r.half, icon, screen);
        EXPECT_EQ(p.anchor, r.anchor);
        EXPECT_EQ(p.position, r.position);
    }
}

}  // namespace
}  // namespace toyfront
