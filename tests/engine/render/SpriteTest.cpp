/*
 * Checks pictures and sprite geometry in plain memory, without a Runtime or a graphics surface.
 * Textures hold four bytes per pixel with row 0 at the bottom, while PNG rows run from the top, so
 * loading has to flip them. SpriteBatch records quads with corners, texture coordinates and a clip
 * index, which the tests read back directly. Refused input is checked twice: by the null result
 * and by the message LogCapture picks up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteFactory.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

TEST(Texture, PngRoundTripKeepsPixelsAndPutsTheTopRowOnTop) {
    // 2 x 2: top row red, green; bottom row blue, white (PNG rows run top-down).
    const std::uint8_t topDown[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const std::string path = ::testing::TempDir() + "roundtrip.png";
    ASSERT_TRUE(ImageFile::WritePng(path, 2, 2, topDown));
    auto tex = Texture::LoadPng(path);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 2);
    EXPECT_EQ(tex->GetPixel(0, 1), Color32(255, 0, 0, 255));  // top-left, y up
    EXPECT_EQ(tex->GetPixel(1, 1), Color32(0, 255, 0, 255));
    EXPECT_EQ(tex->GetPixel(0, 0), Color32(0, 0, 255, 255));
    // Colour stays at 255 beside an alpha of 128, so the round trip must not multiply colour by
    // alpha.
    EXPECT_EQ(tex->GetPixel(1, 0), Color32(255, 255, 255, 128));
    std::remove(path.c_str());
}

// The smallest valid PNG header with a chosen size, and nothing after it.
std::vector<std::uint8_t> PngHeader(std::uint32_t w, std::uint32_t h) {
    // The eight signature bytes, then the length (13) and the name of the header chunk.
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A,
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // PNG numbers are stored high byte first, so 16 becomes 0, 0, 0, 16.
    for (std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<std::uint8_t>(v >> s));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});  // RGBA8, then a (wrong) CRC
    return b;
}

TEST(Texture, BrokenOrHugePicturesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    // 100000 x 100000 pixels at 4 bytes each is 40 gigabytes. No pixel data follows the header, so
    // "larger than" in the log shows that the size itself was the reason for refusal.
    const auto huge = PngHeader(100000, 100000);
    const auto truncated = PngHeader(16, 16);
    struct Case {
        const char* why;
        const std::vector<std::uint8_t>* bytes;
        const char* said;
    };
    const Case cases[] = {
        {"not a PNG", &text, "bad.png"},
        {"asks for 40 gigabytes", &huge, "larger than"},
        {"header without data", &truncated, "bad.png"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a message from an earlier one cannot satisfy this
        // check.
        LogCapture log;
        EXPECT_EQ(Texture::DecodePng(c.bytes->data(), c.bytes->size(), "bad.png"), nullptr) << c.why;
        EXPECT_TRUE(log.Contains(c.said)) << c.why;
    }
    LogCapture log;
    EXPECT_EQ(Texture::LoadPng("/no/such/picture.png"), nullptr);
    EXPECT_TRUE(log.Contains("/no/such/picture.png"));
    // Five bytes are offered where 2 x 2 pixels need 16.
    EXPECT_EQ(Texture::FromPixels(2, 2, text.data(), text.size()), nullptr);
}

TEST(Texture, EditsClipAtTheEdgesAndResizeKeepsContent) {
    Texture t(4, 4);
    t.SetPixel(3, 3, Color32(9, 9, 9, 9));
    t.SetPixel(4, 0, Color32(1, 1, 1, 1));  // outside: ignored
    EXPECT_EQ(t.GetPixel(-1, 0), Color32());
    const std::uint8_t block[2 * 2 * 4] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    // Taken just before the edit, to show that a write which is mostly clipped away still raises
    // the version.
    const auto v = t.version();
    // The block covers columns 3 and 4 and rows -1 and 0.
    t.SetPixels(3, -1, 2, 2, block);  // only (3, 0) lands inside
    EXPECT_EQ(t.GetPixel(3, 0), Color32(7, 7, 7, 7));
    EXPECT_EQ(t.GetPixel(2, 0), Color32());
    EXPECT_GT(t.version(), v);
    // Wider but shorter: each row grows from 16 to 32 bytes, so pixels have to be moved row by row
    // to keep their coordinates. The added columns start out clear.
    t.Resize(8, 2);
    EXPECT_EQ(t.GetPixel(3, 0), Color32(7, 7, 7, 7));
    EXPECT_EQ(t.GetPixel(7, 1), Color32());
    EXPECT_EQ(t.pixels().size(), 8u * 2u * 4u);
}

TEST(SpriteBatch, NineSliceKeepsBorderPixelsAndShrinksThemWhenTooSmall) {
    auto tex = std::make_shared<Texture>(32, 32);
    Sprite s(tex, Rect(0, 0, 32, 32), Vector4(8, 8, 8, 8));
    SpriteBatch batch;
    // Quads come row by row from the bottom left, so index 0 is that corner and index 4 the
    // middle.
    batch.DrawSprite(s, Rect(100, 100, 200, 50), Color::white());
    ASSERT_EQ(batch.size(), 9u);
    const auto& bl = batch.quads()[0];
    EXPECT_EQ(bl.corners[0], Vector2(100, 100));
    EXPECT_EQ(bl.corners[2], Vector2(108, 108));
    // The border of 8 out of 32 texture pixels.
    EXPECT_EQ(bl.uvs[2], Vector2(0.25f, 0.25f));
    const auto& mid = batch.quads()[4];
    EXPECT_EQ(mid.corners[0], Vector2(108, 108));
    // The far borders keep their 8 pixels too: 100 + 200 - 8 is 292, and 100 + 50 - 8 is 142.
    EXPECT_EQ(mid.corners[2], Vector2(292, 142));

    batch.Clear();
    batch.DrawSprite(s, Rect(0, 0, 8, 40), Color::white());  // narrower than both side borders
    for (const auto& q : batch.quads()) EXPECT_LE(q.corners[2].x, 8.0f);
    // The side borders want 8 + 8 but only 8 is available, so each is halved to 4.
    EXPECT_EQ(batch.quads()[0].corners[2].x, 4.0f);
}

TEST(SpriteBatch, ClipRectanglesNestAndInvisibleQuadsAreDropped) {
    SpriteBatch batch;
    batch.DrawRect(Rect(0, 0, 10, 10), Color::white());
    batch.PushClipRect(Rect(0, 0, 100, 100));
    // Cut down to the outer clip: x 50 to 150 becomes 50 to 100, and y -20 to 20 becomes 0 to 20.
    batch.PushClipRect(Rect(50, -20, 100, 40));
    // Lies wholly outside the nested clip and is recorded all the same; only the transparent quad
    // is missing from the count below.
    batch.DrawRect(Rect(0, 0, 10, 10), Color::white());
    batch.PopClipRect();
    batch.DrawRect(Rect(0, 0, 10, 10), Color(1, 1, 1, 0));  // fully transparent
    batch.DrawRect(Rect(0, 0, 10, 10), Color::red());
    batch.PopClipRect();
    ASSERT_EQ(batch.size(), 3u);
    // Drawn before any clip was pushed, which is marked by -1 and not by an index.
    EXPECT_EQ(batch.quads()[0].clip, -1);
    EXPECT_EQ(batch.clipRects()[batch.quads()[1].clip], Rect(50, 0, 50, 20));
    EXPECT_EQ(batch.clipRects()[batch.quads()[2].clip], Rect(0, 0, 100, 100));
    LogCapture log;
    // One pop more than there were pushes has to be reported in the log.
    batch.PopClipRect();
    EXPECT_TRUE(log.Contains("PopClipRect"));
}

// Maps 0 to 1 onto the first to the last pixel of the whole texture, rounding down; multiplying by
// the size less one keeps 1.0 inside. At width 32, u 0.5 reads column 15.
float AlphaAt(const Sprite& s, float u, float v) {
    const Texture& t = *s.texture();
    return t.GetPixel(static_cast<int>(u * (t.width() - 1)), static_cast<int>(v * (t.height() - 1))).a /
           255.0f;
}

TEST(SpriteFactory, ShapesAreWhiteWhereTheyAreAndClearWhereTheyAreNot) {
    auto rr = SpriteFactory::RoundedRect(12);
    EXPECT_EQ(AlphaAt(*rr, 0.5f, 0.5f), 1.0f);
    EXPECT_EQ(AlphaAt(*rr, 0.0f, 0.0f), 0.0f);  // the rounded-off corner
    EXPECT_EQ(AlphaAt(*rr, 0.0f, 0.5f), 1.0f);  // straight edge
    // The radius of 12 plus one pixel on each side.
    EXPECT_EQ(rr->border(), Vector4(13, 13, 13, 13));
    EXPECT_EQ(SpriteFactory::RoundedRect(12), rr);  // cached

    auto ring = SpriteFactory::Circle(40, 4);
    // A ring is hollow, so its centre is clear while a point just inside its edge is solid.
    EXPECT_EQ(AlphaAt(*ring, 0.5f, 0.5f), 0.0f);
    EXPECT_EQ(AlphaAt(*ring, 0.5f, 0.02f), 1.0f);
    EXPECT_EQ(ring->texture()->GetPixel(0, 0).r, 255);  // white even where clear: tints stay clean
}

TEST(SpriteFactory, EveryIconDrawsAShapeOfItsOwn) {
    const IconKind kinds[] = {
        IconKind::Close,      IconKind::Check,    IconKind::Plus,      IconKind::Minus, IconKind::ArrowLeft,
        IconKind::ArrowRight, IconKind::ArrowUp,  IconKind::ArrowDown, IconKind::Play,  IconKind::Pause,
        IconKind::Star,       IconKind::Heart,    IconKind::Coin,      IconKind::Gear,  IconKind::Home,
        IconKind::SoundOn,    IconKind::SoundOff, IconKind::Lock};
    std::vector<std::vector<std::uint8_t>> seen;
    for (IconKind k : kinds) {
        auto icon = SpriteFactory::Icon(k, 32);
        const auto& px = icon->texture()->pixels();
        int covered = 0;
        // Starts at 3 and steps by 4 to visit the alpha bytes alone, counting pixels at least half
        // opaque. Of 1024 pixels, an icon must cover more than 51 and fewer than 768.
        for (std::size_t i = 3; i < px.size(); i += 4) covered += px[i] > 127;
        // Neither empty nor a filled square.
        EXPECT_GT(covered, 32 * 32 / 20) << static_cast<int>(k);
        EXPECT_LT(covered, 32 * 32 * 3 / 4) << static_cast<int>(k);
        // Compares with every icon drawn before, so a kind that repeats another's picture is
        // caught.
        for (const auto& other : seen) EXPECT_NE(other, px) << static_cast<int>(k);
        seen.push_back(px);
    }
    // Arrows are one shape turned: left mirrors right.
    auto l = SpriteFactory::Icon(IconKind::ArrowLeft, 32)->texture();
    auto r = SpriteFactory::Icon(IconKind::ArrowRight, 32)->texture();
    // In a picture 32 wide, column x mirrors to 31 - x, so 4 pairs with 27.
    EXPECT_EQ(l->GetPixel(4, 16).a, r->GetPixel(27, 16).a);
}

}  // namespace
}  // namespace engine
