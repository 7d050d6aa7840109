// The interface art pipeline: SVG files rasterised by librsvg, packed into one atlas, registered
// as sprites. Broken files must cost only their own picture, with a message naming them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SvgImage.h"
#include "game/profile/GameContent.h"
#include "game/scenes/InterfaceArt.h"
#include "tests/support/TempDir.h"

namespace {

using engine::SvgImage;
using toyfront::InterfaceArt;

// The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
// closed before the caller reads it. Binary mode keeps the bytes exactly as given, with no newline
// translation.
void Write(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Tests of the shipped pictures use this folder; those that need broken or special files build
// their own in a temporary directory.
std::filesystem::path ArtDir() {
    return toyfront::GameContent::FindDirectory({}) / "art";
}

// Red top half, blue bottom half: shows the row order and the colour conversion at once.
const char* kTwoBands =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="4" fill="#ff0000"/>)"
    R"(<rect y="4" width="8" height="4" fill="#0000ff" fill-opacity="0.5"/></svg>)";

// The 8 by 8 document is drawn at 16 by 16, so each band of 4 units fills 8 rows: red lands in
// rows 8 to 15 and blue in rows 0 to 7. The samples at rows 15 and 0 lie well away from the seam,
// where blending could blur the result.
TEST(SvgImage, RendersBottomRowFirstWithStraightAlpha) {
    SvgImage svg;
    std::string error;
    ASSERT_TRUE(svg.Parse(kTwoBands, error)) << error;
    EXPECT_EQ(svg.width(), 8);
    EXPECT_EQ(svg.height(), 8);
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(svg.Render(16, 16, px, error)) << error;
    // 16 times 16 pixels of 4 bytes make 1024. The size is asserted because the lambda below
    // indexes without a bounds check.
    ASSERT_EQ(px.size(), 16u * 16u * 4u);
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * 16 + x) * 4]; };
    // Row 15 is the top of the picture: red, opaque.
    EXPECT_EQ(at(3, 15)[0], 255);
    // The red and blue bytes are both checked so that a swapped channel order fails.
    EXPECT_EQ(at(3, 15)[2], 0);
    EXPECT_EQ(at(3, 15)[3], 255);
    // Row 0 is the bottom: half-transparent blue, un-premultiplied back to full blue.
    EXPECT_EQ(at(3, 0)[0], 0);
    // Premultiplied, half-transparent blue would be stored as about 128. Dividing by the alpha
    // restores 255, and the limit of 250 leaves room for rounding on the way.
    EXPECT_GE(at(3, 0)[2], 250);
    // An opacity of 0.5 is 127.5 in bytes, hence the tolerance.
    EXPECT_NEAR(at(3, 0)[3], 128, 2);
}

TEST(SvgImage, BrokenDocumentsGiveAReasonNotACrash) {
    struct Case {
        const char* why;
        // A std::string, because the last case builds its text at run time, one byte longer than
        // kMaxBytes.
        std::string text;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"not XML at all", "this is not a picture"},
        {"cut off in the middle", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect)"},
        {"no size and no viewBox",
         R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="4" height="4"/></svg>)"},
        {"a zero size", R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0"></svg>)"},
        {"absurdly large", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="10"></svg>)"},
        {"larger than the byte limit", std::string(SvgImage::kMaxBytes + 1, ' ')},
    };
    // Image and error text are new for every case, so neither a message nor a parsed document can
    // carry over from the one before.
    for (const Case& c : cases) {
        SvgImage svg;
        std::string error;
        EXPECT_FALSE(svg.Parse(c.text, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        std::vector<std::uint8_t> px;
        std::string renderError;
        EXPECT_FALSE(svg.Render(4, 4, px, renderError)) << c.why << ": nothing parsed, nothing drawn";
    }
}

// The document parses first, so only the requested size can be the reason for a refusal. Each pair
// has one acceptable side of 4 and one bad side: zero, negative or too large.
TEST(SvgImage, RefusesOutOfRangeRenderSizes) {
    SvgImage svg;
    std::string error;
    ASSERT_TRUE(svg.Parse(kTwoBands, error)) << error;
    std::vector<std::uint8_t> px;
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{9000, 4}}) {
        EXPECT_FALSE(svg.Render(w, h, px, error)) << w << " x " << h;
    }
}

TEST(SvgImage, DoesNotReadOtherFiles) {
    // A picture referring to a file beside it must not pull it in: interface art is self-contained.
    engine::test::TempDir dir("svg-ref");
    Write(dir.path() / "secret.svg", kTwoBands);
    SvgImage svg;
    std::string error;
    ASSERT_TRUE(
        svg.Parse(R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                  R"(width="8" height="8"><image width="8" height="8" xlink:href="file://)" +
                      (dir.path() / "secret.svg").string() + R"("/></svg>)",
                  error))
        << error;
    std::vector<std::uint8_t> px;
    // Rendering may either fail or succeed with the reference ignored; both are accepted. On
    // success each alpha byte, found at offset 3 of every 4, must be 0, whereas the file beside it
    // would have left opaque red and half-transparent blue.
    if (svg.Render(8, 8, px, error)) {
        for (std::size_t i = 3; i < px.size(); i += 4) ASSERT_EQ(px[i], 0) << "the referenced file was drawn";
    }
}

// Builds an opaque picture whose red value serves as its identity, so a pixel read back from an
// atlas tells which picture it came from. Green and blue stay 0 from the vector's initialisation,
// and the cast makes the size computation run in size_t.
std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t r) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 3] = 255;
    return px;
}

TEST(SpriteAtlas, PacksPicturesWithoutOverlapAndKeepsTheirPixels) {
    engine::SpriteAtlas atlas;
    // Sizes chosen so the packer must open several shelves in a 64-pixel-wide texture.
    const struct {
        const char* name;
        int w, h;
        std::uint8_t r;
    } pics[] = {{"a", 30, 20, 10}, {"b", 20, 30, 20}, {"c", 40, 10, 30}, {"d", 10, 10, 40}, {"e", 50, 5, 50}};
    // The red values 10 to 50 are all different, which is what makes the pixel comparison below
    // able to notice one picture written over another.
    for (const auto& p : pics) ASSERT_TRUE(atlas.Add(p.name, p.w, p.h, Solid(p.w, p.h, p.r)));
    ASSERT_TRUE(atlas.Build(64));
    const auto& tex = atlas.texture();
    ASSERT_TRUE(tex);
    std::vector<engine::Rect> rects;
    for (const auto& p : pics) {
        auto s = atlas.Get(p.name);
        ASSERT_TRUE(s) << p.name;
        EXPECT_EQ(s->texture(), tex) << "one texture for every picture";
        const engine::Rect r = s->rect();
        EXPECT_EQ(r.width, p.w);
        EXPECT_EQ(r.height, p.h);
        EXPECT_LE(r.x + r.width, tex->width());
        EXPECT_LE(r.y + r.height, tex->height());
        // Every pixel of the rectangle, padding included, is the picture's own.
        for (int y = -engine::SpriteAtlas::kPadding; y < p.h + engine::SpriteAtlas::kPadding; ++y)
            for (int x = -engine::SpriteAtlas::kPadding; x < p.w + engine::SpriteAtlas::kPadding; ++x)
                ASSERT_EQ(tex->GetPixel(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y).r, p.r)
                    << p.name << " at " << x << ", " << y;
        // Kept in the order of pics, so the same index gives the name for the overlap message.
        rects.push_back(r);
    }
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const engine::Rect &a = rects[i], &b = rects[j];
            // Each picture owns a margin of kPadding on all sides, so neighbours need twice that
            // between them, on one axis at least. If the padding were 1, a picture 30 wide at x =
            // 1 would let the next begin at 1 + 30 + 2 = 33.
            const bool apart = a.x + a.width + 2 * engine::SpriteAtlas::kPadding <= b.x ||
                               b.x + b.width + 2 * engine::SpriteAtlas::kPadding <= a.x ||
                               a.y + a.height + 2 * engine::SpriteAtlas::kPadding <= b.y ||
                               b.y + b.height + 2 * engine::SpriteAtlas::kPadding <= a.y;
            EXPECT_TRUE(apart) << pics[i].name << " and " << pics[j].name << " overlap";
        }
}

TEST(SpriteAtlas, RefusesWhatCannotBePacked) {
    engine::SpriteAtlas atlas;
    EXPECT_FALSE(atlas.Add("", 2, 2, Solid(2, 2, 1))) << "no name";
    // A 2 by 2 picture needs 16 bytes, but these are the 24 of a 2 by 3 one. The refusal must not
    // reserve the name, since the next line adds "x" successfully.
    EXPECT_FALSE(atlas.Add("x", 2, 2, Solid(2, 3, 1))) << "pixels do not match the size";
    ASSERT_TRUE(atlas.Add("x", 2, 2, Solid(2, 2, 1)));
    EXPECT_FALSE(atlas.Add("x", 2, 2, Solid(2, 2, 1))) << "same name twice";
    // Add accepts this width because the atlas width is only given to Build, which then has to
    // fail.
    ASSERT_TRUE(atlas.Add("wide", 100, 2, Solid(100, 2, 1)));
    EXPECT_FALSE(atlas.Build(64)) << "wider than the atlas";
}

TEST(InterfaceArt, RendersEveryShippedPicture) {
    const auto result = InterfaceArt::Build(ArtDir().string());
    // Each message becomes a failure of its own without stopping the test, so one run lists all
    // the broken pictures.
    for (const std::string& e : result.errors) ADD_FAILURE() << e;
    std::set<std::string> svgs;
    // The expected names come from the folder itself, so a newly added SVG is covered without a
    // change here.
    for (const auto& f : std::filesystem::directory_iterator(ArtDir()))
        if (f.path().extension() == ".svg") svgs.insert(f.path().stem().string());
    // Without this, an empty folder would compare equal to an empty result and the test would pass
    // having checked nothing.
    ASSERT_FALSE(svgs.empty());
    // Sets are compared because neither the directory listing nor this test promises an order.
    EXPECT_EQ(std::set<std::string>(result.loaded.begin(), result.loaded.end()), svgs);
    for (const std::string& name : svgs) {
        auto s = result.Get(name);
        ASSERT_TRUE(s) << name;
        // A picture that rendered to nothing (all transparent) is as broken as a missing one.
        int opaque = 0;
        const engine::Rect r = s->rect();
        for (int y = 0; y < static_cast<int>(r.height); ++y)
            for (int x = 0; x < static_cast<int>(r.width); ++x)
                if (s->texture()->GetPixel(static_cast<int>(r.x) + x, static_cast<int>(r.y) + y).a > 200)
                    ++opaque;
        // More than a twentieth of the pixels must have an alpha above 200. For a 64 by 64 picture
        // that is 4096 / 20 = 204.8, so at least 205 pixels.
        EXPECT_GT(opaque, r.width * r.height / 20) << name << " is nearly empty";
    }
}

// The names are listed by hand, so renaming or removing one of these pictures fails here even
// though the folder comparison above would still agree with itself.
TEST(InterfaceArt, TheIconsThePanelsUseAreThere) {
    const auto result = InterfaceArt::Build(ArtDir().string());
    for (const char* name : {"coin", "stamina", "lock", "pause", "sound_on", "sound_off", "settings", "star",
                             "star_empty", "panel", "frame", "button_green", "button_orange", "button_grey"})
        EXPECT_TRUE(result.Get(name)) << name;
    // Stretchable pictures carry their 9-slice borders, scaled like their pixels.
    auto panel = result.Get("panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->hasBorder());
    EXPECT_FALSE(result.Get("coin")->hasBorder());
}

TEST(InterfaceArt, ABrokenFileCostsOnlyItsOwnPicture) {
    engine::test::TempDir dir("art");
    Write(dir.path() / "good.svg", kTwoBands);
    Write(dir.path() / "broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\"");
    Write(dir.path() / "empty.svg", "");
    Write(dir.path() / "notes.txt", "not a picture, not looked at");
    // Only the "good" entry fits a picture that loads. The others must be reported under their
    // JSON path, which tells the reader of the message where in the manifest to look.
    Write(dir.path() / "art.json", R"({"scale": 1, "slices": {"good": 2, "gone": 3, "empty": [1, 2]}})");
    const auto result = InterfaceArt::Build(dir.path().string());
    // Compared as a whole, so the list must hold this one name and nothing else.
    EXPECT_EQ(result.loaded, std::vector<std::string>{"good"});
    ASSERT_TRUE(result.Get("good"));
    // The document is 8 wide, so scale 1 gives 8; the default scale of 2 would give 16, which
    // shows that the manifest was read.
    EXPECT_EQ(result.Get("good")->rect().width, 8) << "scale 1 from the manifest";
    auto mentions = [&](const std::string& what) {
        for (const auto& e : result.errors)
            if (e.find(what) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("broken.svg"));
    EXPECT_TRUE(mentions("empty.svg"));
    EXPECT_TRUE(mentions("$.slices.gone"));
    EXPECT_TRUE(mentions("$.slices.empty"));
    EXPECT_FALSE(mentions("notes.txt"));
}

// A manifest problem must be reported yet cost no picture. The SVG is 8 wide and the fallback
// scale is 2, so a width of 16 shows that the bad value was not used, not even clamped.
TEST(InterfaceArt, BadManifestKeepsDefaults) {
    const struct {
        const char* why;
        const char* json;
    } cases[] = {
        {"not JSON", "{scale: 2"},
        {"scale not a number", R"({"scale": "big"})"},
        {"scale out of range", R"({"scale": 100})"},
        {"slices not an object", R"({"slices": [1, 2]})"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, removed from any influence of the previous manifest.
        engine::test::TempDir dir("art-manifest");
        Write(dir.path() / "good.svg", kTwoBands);
        Write(dir.path() / "art.json", c.json);
        const auto result = InterfaceArt::Build(dir.path().string());
        EXPECT_FALSE(result.errors.empty()) << c.why;
        ASSERT_TRUE(result.Get("good")) << c.why << ": the pictures still load";
        EXPECT_EQ(result.Get("good")->rect().width, 16) << c.why << ": default scale 2";
    }
}

TEST(InterfaceArt, RegistersSpritesByName) {
    // Sprites are registered in the resources of the current runtime, so one has to exist before
    // the first Find.
    engine::Runtime rt;
    EXPECT_EQ(InterfaceArt::Find("coin"), nullptr);
    const auto& result = InterfaceArt::Register(ArtDir().string());
    ASSERT_FALSE(result.loaded.empty());
    engine::Sprite* coin = InterfaceArt::Find("coin");
    ASSERT_NE(coin, nullptr);
    // Find takes the bare name and adds the "Art/" prefix under which the sprite is stored.
    EXPECT_EQ(coin, engine::Resources::Find<engine::Sprite>("Art/coin"));
    EXPECT_EQ(InterfaceArt::Find("no_such_picture"), nullptr);
    // Comparing the pointer, and not just the name, shows that a repeated call does not replace
    // sprites that others may already point to.
    InterfaceArt::Register(ArtDir().string());
    EXPECT_EQ(InterfaceArt::Find("coin"), coin) << "a second call keeps the atlas";
}

// An absent folder gives an empty result with exactly one message, not an exception and not one
// message per picture.
TEST(InterfaceArt, MissingFolderIsReported) {
    const auto result = InterfaceArt::Build("/nonexistent/art");
    EXPECT_TRUE(result.loaded.empty());
    ASSERT_EQ(result.errors.size(), 1u);
}

}  // namespace
