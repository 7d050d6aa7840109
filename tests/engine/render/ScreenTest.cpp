/*
 * Renders small scenes on the shared off-screen surface and checks the pixels that come out. A
 * test builds its scene with MakeCamera, MakeMesh and MakeSun, calls Frame() to run one frame and
 * capture it, then looks up pixels, often by projecting a world point through the camera. Captured
 * rows count from the bottom, so y points up as in screen coordinates. Unlit materials are used
 * where an exact colour is expected; lit ones are compared by brightness or by leading channel.
 */
#include <cmath>
#include <cstdio>

#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "tests/engine/render/ScreenFixture.h"

namespace engine::testing {
namespace {

// The mesh and material pointers are handed on as they are, so calls given the same pointers
// produce renderers that share them. The instancing and material tests rely on that.
MeshRenderer* MakeMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, const Vector3& pos,
                       const Vector3& scale = Vector3::one()) {
    GameObject* go = GameObject::Create("Mesh");
    go->transform()->setPosition(pos);
    go->transform()->setLocalScale(scale);
    go->AddComponent<MeshFilter>()->setSharedMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    r->setSharedMaterial(std::move(mat));
    return r;
}

// Shadows are off unless asked for, and run at full strength when on, which gives the shadow test
// the largest contrast.
Light* MakeSun(const Vector3& euler, LightShadows shadows = LightShadows::None) {
    GameObject* go = GameObject::Create("Sun");
    go->transform()->setEulerAngles(euler);
    Light* l = go->AddComponent<Light>();
    l->setShadows(shadows);
    l->setShadowStrength(1.0f);
    l->setIntensity(1.0f);
    l->setColor(Color::white());
    return l;
}

// Rounds a projected point to the nearest pixel and ignores its z. Callers pick points that lie in
// view.
Color At(const FrameCapture& f, const Vector3& screen) {
    return f.GetPixel(static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y)));
}

// Compares the three colour channels and leaves alpha out. The checks do not stop the test, and
// each one prints the whole colour, so one failure shows how far off the pixel is.
void ExpectColor(const Color& actual, const Color& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what << ": " << actual;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what << ": " << actual;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what << ": " << actual;
}

TEST_F(ScreenTest, ColouredBoxesShowAtTheirProjectedCentres) {
    Camera* cam = MakeCamera({0, 2, -6}, {0, 0.5f, 0});
    MakeSun({30, 20, 0});
    struct Case {
        const char* why;
        Vector3 position;
        Color color;
        ShadingModel shading;
    } cases[] = {
        {"lit red, right of centre", {1.5f, 0.5f, 0}, Color(0.9f, 0.1f, 0.1f), ShadingModel::Lit},
        {"lit blue, left and further", {-2, 0.5f, 3}, Color(0.1f, 0.2f, 0.9f), ShadingModel::Lit},
        {"unlit green, exact colour", {0, 1.8f, 1}, Color(0.2f, 0.8f, 0.3f), ShadingModel::Unlit},
    };
    for (const auto& c : cases)
        MakeMesh(MeshFactory::Box(), Material::Create(c.color, c.shading), c.position, {0.8f, 0.8f, 0.8f});
    const FrameCapture f = Frame();
    ASSERT_EQ(f.width, kWidth);
    ASSERT_EQ(f.height, kHeight);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A box is convex, so the line from the camera to its centre must meet its surface first.
        // The pixel at the projected centre therefore belongs to that box unless another one
        // stands in front.
        const Color px = At(f, cam->WorldToScreenPoint(c.position));
        if (c.shading == ShadingModel::Unlit) {
            ExpectColor(px, c.color, 0.01f, "unlit");
        } else {
            // Shading changes brightness, not which channel leads.
            const float lead = std::max({c.color.r, c.color.g, c.color.b});
            // The lit cases lead in red or in blue, so two outcomes are enough; the green box is
            // unlit and takes the other branch. For the red box 0.9 is the largest channel, so
            // px.r must exceed twice px.g.
            const float pxLead = lead == c.color.r ? px.r : px.b;
            EXPECT_GT(pxLead, 0.3f) << px;
            EXPECT_GT(pxLead, 2.0f * px.g) << px;
        }
    }
    // Between the boxes only the black background.
    ExpectColor(At(f, cam->WorldToScreenPoint({0, -3, 0})), Color(0, 0, 0), 0.01f, "background");
}

TEST_F(ScreenTest, ABoxCastsAShadowDarkerThanTheLitGroundBesideIt) {
    auto ground = Material::Create(Color(0.5f, 0.5f, 0.5f));
    ground->setSpecular(0);  // no highlight: lit ground looks the same from every angle
    MakeMesh(MeshFactory::Plane(60, 60, 1, 1), ground, Vector3::zero());
    MakeMesh(MeshFactory::Box(), Material::Create(Color(0.8f, 0.3f, 0.2f)), {0, 1, 0}, {2, 2, 2});
    Light* sun = MakeSun({40, 30, 0}, LightShadows::Soft);
    // Where the shadow of the top face's centre falls (clear of the box's foot at this low sun),
    // and a ground point well to the side of it.
    const Vector3 d = sun->direction();
    // The box is 2 high and stands on the ground, so its top face's centre is (0, 2, 0). Following
    // the light until y reaches 0 takes -2 / d.y steps of d; with d.y at -0.5 that is 4 steps, a
    // drop of exactly 2. The sun has to point downwards for this to hold.
    const Vector3 shadow = Vector3(0, 2, 0) + d * (-2.0f / d.y);
    // Horizontal and at right angles to the light's heading, so moving along it leaves the shadow
    // sideways. The box reaches at most about 1.41 from its axis (half its diagonal), so 5 units
    // is well clear.
    const Vector3 side = Vector3::Cross(Vector3::up(), Vector3(d.x, 0, d.z)).normalized();
    const Vector3 lit = shadow + side * 5.0f;
    // Looking back from beyond the shadow, so the box does not hide it.
    const Vector3 away = Vector3(d.x, 0, d.z).normalized();
    // Aimed halfway between the two sample points, which are 5 units apart, to keep both in view.
    Camera* cam = MakeCamera(shadow + away * 8.0f + Vector3(0, 9, 0), shadow + side * 2.5f);

    FrameCapture f = Frame();
    const float inShadow = Luma(At(f, cam->WorldToScreenPoint(shadow)));
    const float inLight = Luma(At(f, cam->WorldToScreenPoint(lit)));
    // Sets a floor on the lit ground, so the ratio below cannot pass on a scene that is dark all
    // over.
    EXPECT_GT(inLight, 0.3f);
    EXPECT_LT(inShadow, 0.7f * inLight) << "shadow " << inShadow << ", lit " << inLight;

    // The same ground without shadows: both points equally lit, so the difference was the shadow.
    sun->setShadows(LightShadows::None);
    // Nothing but the shadow mode changes between the frames, so the same two points can be
    // sampled again.
    f = Frame();
    EXPECT_NEAR(Luma(At(f, cam->WorldToScreenPoint(shadow))), Luma(At(f, cam->WorldToScreenPoint(lit))),
                0.03f);
}

TEST_F(ScreenTest, FogGreysAFarObjectByItsDistance) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    // The far box is about 70 units away, so this leaves it well inside the clip range.
    cam->setFarClipPlane(500);
    auto white = Material::Create(Color::white(), ShadingModel::Unlit);
    const Vector3 nearPos(-1.5f, 0, 6), farPos(12, 0, 70);
    MakeMesh(MeshFactory::Box(), white, nearPos);
    MakeMesh(MeshFactory::Box(), white, farPos, {8, 8, 8});
    const Color grey(0.5f, 0.5f, 0.5f);
    // The fog is fully set up but not yet switched on, so the first frame also shows that these
    // settings do nothing by themselves.
    RenderSettings::setFogColor(grey);
    RenderSettings::setFogMode(FogMode::Linear);
    RenderSettings::setFogStartDistance(0);
    RenderSettings::setFogEndDistance(100);

    FrameCapture f = Frame();  // fog off: both white
    ExpectColor(At(f, cam->WorldToScreenPoint(farPos)), Color::white(), 0.01f, "far, no fog");

    RenderSettings::setFog(true);
    f = Frame();
    // Fog goes by the distance to the surface seen: the big box's front face, 4 units before its centre.
    const float farFog =
        RenderSettings::FogFactor(Vector3::Distance(Vector3::zero(), farPos - Vector3(0, 0, 4)));
    const Color nearPx = At(f, cam->WorldToScreenPoint(nearPos));
    const Color farPx = At(f, cam->WorldToScreenPoint(farPos));
    // The front face is at (12, 0, 66), about 67.1 from the camera, so linear fog over 0 to 100 is
    // about 0.67. White mixed that far towards 0.5 grey gives about 0.66. The tolerance covers the
    // pixel's ray meeting the face slightly beside that point.
    ExpectColor(farPx, Color::Lerp(Color::white(), grey, farFog), 0.03f, "far");
    // The near box is under 6 units away and loses only about 0.03 of its brightness, so the
    // expected gap is near 0.3.
    EXPECT_LT(Luma(farPx), Luma(nearPx) - 0.2f);
    EXPECT_NEAR(farPx.r, farPx.b, 0.01f);  // grey, not tinted
}

TEST_F(ScreenTest, AParticleBurstShowsOnTheFrameAfterEmit) {
    Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 1});
    GameObject* go = GameObject::Create("Burst");
    go->transform()->setPosition({0, 0, 6});
    auto* ps = go->AddComponent<ParticleSystem>();
    // Without this the system could emit by itself, and the empty first frame would prove nothing.
    ps->setPlayOnAwake(false);
    ps->setShape(ParticleShape::Sphere);
    ps->setShapeRadius(0.6f);
    ps->setStartSpeed(0.5f);
    ps->setStartSize(0.8f);
    ps->setStartColor(Color(1.0f, 0.6f, 0.1f));
    const Vector3 centre = cam->WorldToScreenPoint({0, 0, 6});
    // Samples an 11 x 11 grid, 5 pixels apart, around the burst's centre and counts the points
    // brighter than 0.2. The background is black, so any count comes from particles.
    auto brightAround = [&](const FrameCapture& f) {
        int bright = 0;
        for (int dy = -25; dy <= 25; dy += 5)
            for (int dx = -25; dx <= 25; dx += 5)
                bright +=
                    Luma(f.GetPixel(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy)) > 0.2f;
        return bright;
    };
    // The baseline has to be taken before Emit, to show that the patch starts out dark.
    EXPECT_EQ(brightAround(Frame()), 0);
    ps->Emit(40);
    const FrameCapture f = Frame();
    EXPECT_GT(brightAround(f), 20);
    // All 40 must still be alive and counted after the single frame since Emit.
    EXPECT_EQ(rt->GetSystem<RenderSystem>().stats().particles, 40);
    // Orange, as emitted.
    const Color c = At(f, centre);
    EXPECT_GT(c.r, c.b + 0.2f) << c;
}

TEST_F(ScreenTest, CopiesOfOneMeshAndMaterialDrawInOneInstancedCallWithTheirOwnTints) {
    Camera* cam = MakeCamera({0, 12, -14}, {0, 0, 0});
    auto mesh = MeshFactory::Box();
    auto mat = Material::Create(Color::white(), ShadingModel::Unlit);
    std::vector<MeshRenderer*> boxes;
    for (int z = 0; z < 10; ++z)
        for (int x = 0; x < 10; ++x) {
            MeshRenderer* r =
                MakeMesh(mesh, mat, {(x - 4.5f) * 1.6f, 0, (z - 4.5f) * 1.6f}, {0.9f, 0.9f, 0.9f});
            // The tint belongs to the renderer and not to the material, so all boxes keep one
            // material and can share a draw call. Odd x + z is red and even is green, like a
            // chessboard.
            r->setTint((x + z) % 2 ? Color(1, 0, 0) : Color(0, 1, 0));
            boxes.push_back(r);
        }
    const FrameCapture f = Frame();
    const RenderStats& s = rt->GetSystem<RenderSystem>().stats();
    EXPECT_EQ(s.instancedBatches, 1);
    EXPECT_EQ(s.drawCalls, 1);  // solid background, no sky, no light: the boxes alone
    EXPECT_EQ(s.visibleRenderers, 100);
    // Boxes are stored row by row, so index 55 is x 5, z 5. Of these four only boxes[1] is red,
    // next to the green boxes[0], which would reveal tints handed to the wrong instance.
    for (MeshRenderer* r : {boxes[0], boxes[1], boxes[55], boxes[99]}) {
        const Color expect = r->tint();
        // Half the box's height of 0.9 above its centre, which is the middle of the top face seen
        // from the raised camera.
        ExpectColor(At(f, cam->WorldToScreenPoint(r->transform()->position() + Vector3(0, 0.45f, 0))), expect,
                    0.02f, "tinted box top");
    }
}

TEST_F(ScreenTest, SwappingAMaterialChangesOnlyThatRenderer) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    auto shared = Material::Create(Color(1, 0, 0), ShadingModel::Unlit);
    MeshRenderer* a = MakeMesh(MeshFactory::Box(), shared, {-1, 0, 0});
    MeshRenderer* b = MakeMesh(MeshFactory::Box(), shared, {1, 0, 0});
    // Two ways to part from a shared material: a is given a different one, while b edits the
    // private copy that material() makes. Neither may alter the original, which the last check
    // confirms.
    a->setSharedMaterial(Material::Create(Color(0, 0, 1), ShadingModel::Unlit));
    b->material()->setColor(Color(1, 1, 0));
    const FrameCapture f = Frame();
    // The unit box reaches 0.5 towards the camera, so z -0.5 is the centre of the face that is
    // seen.
    ExpectColor(At(f, cam->WorldToScreenPoint({-1, 0, -0.5f})), Color(0, 0, 1), 0.01f, "swapped");
    ExpectColor(At(f, cam->WorldToScreenPoint({1, 0, -0.5f})), Color(1, 1, 0), 0.01f, "own copy");
    EXPECT_EQ(shared->color(), Color(1, 0, 0));
}

TEST_F(ScreenTest, ATexturedQuadShowsItsPictureTheRightWayUp) {
    Camera* cam = MakeCamera({0, 0, -3}, {0, 0, 0});
    // Bottom row first: red, green; top row: blue, white.
    auto tex = Texture::FromPixels(
        2, 2,
        std::vector<Color32>{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    ASSERT_TRUE(tex);
    // Nearest keeps each quarter of the picture one flat colour, so rounding to a whole pixel
    // cannot pick up a blend of neighbours.
    tex->setFilter(TextureFilter::Nearest);
    auto mat = Material::Create(Color::white(), ShadingModel::Unlit);
    mat->setMainTexture(tex);
    MakeMesh(MeshFactory::Quad(), mat, Vector3::zero(), {2, 2, 1});
    const FrameCapture f = Frame();
    // One point in each quarter of the quad. Four different colours make a flip in either
    // direction, or a swap of the axes, show up as a wrong colour.
    struct Case {
        Vector3 at;
        Color color;
        const char* where;
    } cases[] = {{{-0.5f, -0.5f, 0}, Color(1, 0, 0), "bottom-left"},
                 {{0.5f, -0.5f, 0}, Color(0, 1, 0), "bottom-right"},
                 {{-0.5f, 0.5f, 0}, Color(0, 0, 1), "top-left"},
                 {{0.5f, 0.5f, 0}, Color(1, 1, 1), "top-right"}};
    for (const auto& c : cases) ExpectColor(At(f, cam->WorldToScreenPoint(c.at)), c.color, 0.01f, c.where);
}

TEST_F(ScreenTest, TheOverlayBlendsOverTheSceneAndHonoursClipRectangles) {
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    // Replaces the black set by MakeCamera, so that the half-transparent white has a colour to
    // blend with.
    cam->setBackgroundColor(Color(0, 0, 1));
    auto& rs = rt->GetSystem<RenderSystem>();
    rs.AddOverlayDrawer([](SpriteBatch& b) {
        b.DrawRect(Rect(0, 0, 160, 240), Color(1, 1, 1, 0.5f));
        b.PushClipRect(Rect(200, 20, 60, 40));
        b.DrawRect(Rect(0, 0, 320, 240), Color(1, 0, 0, 1));
        b.PopClipRect();
    });
    const FrameCapture f = Frame();
    // Half of white plus half of blue: red and green become 0.5 while blue stays at 1.
    ExpectColor(f.GetPixel(80, 120), Color(0.5f, 0.5f, 1.0f), 0.02f, "half white over blue");
    // The clip spans x 200 to 260 and y 20 to 60. If overlay and capture disagreed about which way
    // y runs, the clip would land on rows 180 to 220 and this pixel would stay blue.
    ExpectColor(f.GetPixel(230, 40), Color(1, 0, 0), 0.01f, "inside the clip");
    ExpectColor(f.GetPixel(230, 100), Color(0, 0, 1), 0.01f, "outside the clip");
    ExpectColor(f.GetPixel(300, 10), Color(0, 0, 1), 0.01f, "outside the clip, below");
    EXPECT_EQ(rs.stats().spriteDrawCalls, 2);  // one per clip rectangle
}

TEST_F(ScreenTest, TextFacesTheCameraReadingLeftToRight) {
    Camera* cam = MakeCamera({0, 0, -6}, {0, 0, 0});
    auto* text = GameObject::Create("Text")->AddComponent<TextMesh>();
    text->setText("L");
    text->setCharacterSize(4);
    text->setColor(Color::white());
    // Stops here if there is no font, since the measurements below need a drawn glyph.
    ASSERT_NE(text->font(), nullptr);
    const FrameCapture f = Frame();
    // An L: its upright stroke is on the left, the right half of its upper part is empty.
    const Vector2 size = text->size();
    // Treats the text as centred on its object, which was left at the origin.
    const Bounds box(Vector3::zero(), Vector3(size.x, size.y, 0));
    int leftUpper = 0, rightUpper = 0;
    const Vector3 lo = cam->WorldToScreenPoint(box.min()), hi = cam->WorldToScreenPoint(box.max());
    const int midX = static_cast<int>((lo.x + hi.x) / 2), midY = static_cast<int>((lo.y + hi.y) / 2);
    // Only the upper half is scanned, because the foot of the L reaches across both sides. Bright
    // pixels are split at midX, so mirrored text would put the stroke in the right-hand count and
    // fail.
    for (int y = midY; y < static_cast<int>(hi.y); ++y)
        for (int x = static_cast<int>(lo.x); x < static_cast<int>(hi.x); ++x)
            (x < midX ? leftUpper : rightUpper) += Luma(f.GetPixel(x, y)) > 0.5f;
    EXPECT_GT(leftUpper, 50);
    // Allows a little spill past the middle, up to a quarter of the stroke's own count.
    EXPECT_LT(rightUpper, leftUpper / 4);
}

TEST_F(ScreenTest, TheSkyRunsFromGroundThroughHorizonToTop) {
    // The camera looks level, which puts the horizon on the middle row of the picture.
    Camera* cam = MakeCamera({0, 1, 0}, {0, 1, 10}, true);
    cam->setFieldOfView(90);
    RenderSettings::setSkybox(Material::CreateSky(Color(0, 0, 1), Color(1, 1, 1), Color(0.4f, 0.2f, 0), 1));
    const FrameCapture f = Frame();
    const Color top = f.GetPixel(kWidth / 2, kHeight - 2), horizon = f.GetPixel(kWidth / 2, kHeight / 2),
                ground = f.GetPixel(kWidth / 2, 2);
    // The outer rows look only part of the way up or down, so top and ground are checked by which
    // channel leads and not for the pure sky colours.
    EXPECT_GT(top.b, top.r + 0.3f) << top;
    EXPECT_GT(Luma(horizon), 0.9f) << horizon;
    EXPECT_GT(ground.r, ground.b + 0.1f) << ground;
}

TEST_F(ScreenTest, CamerasDrawIntoTheirViewportsInDepthOrder) {
    // The scene has no meshes, so each colour read back is a camera's own clear, which must stay
    // inside that camera's viewport.
    Camera* left = MakeCamera({0, 0, 0}, {0, 0, 1});
    left->setRect(Rect(0, 0, 0.5f, 1));
    left->setBackgroundColor(Color(1, 0, 0));
    Camera* right = MakeCamera({0, 0, 0}, {0, 0, 1});
    right->setRect(Rect(0.5f, 0, 0.5f, 1));
    right->setBackgroundColor(Color(0, 1, 0));
    // Drawn last, over the middle of both.
    Camera* inset = MakeCamera({0, 0, 0}, {0, 0, 1});
    // Rectangles are fractions of the screen: 0.4 and 0.2 give x 128 to 192 and y 96 to 144, which
    // holds the centre pixel tested below.
    inset->setRect(Rect(0.4f, 0.4f, 0.2f, 0.2f));
    inset->setBackgroundColor(Color(0, 0, 1));
    // The other two keep the default depth. If this camera were not drawn after them, their clears
    // would cover the inset.
    inset->setDepth(1);
    const FrameCapture f = Frame();
    ExpectColor(f.GetPixel(20, 20), Color(1, 0, 0), 0.01f, "left");
    ExpectColor(f.GetPixel(300, 20), Color(0, 1, 0), 0.01f, "right");
    ExpectColor(f.GetPixel(kWidth / 2, kHeight / 2), Color(0, 0, 1), 0.01f, "inset");
}

TEST_F(ScreenTest, AScreenshotIsThePngOfTheFrame) {
    MakeCamera({0, 0, 0}, {0, 0, 1})->setBackgroundColor(Color(0.2f, 0.4f, 0.6f));
    rt->RunFrames(1);
    const std::string path = ::testing::TempDir() + "screen.png";
    ASSERT_TRUE(surface()->WriteScreenshot(path));
    ImageFile::Image img;
    std::string error;
    ASSERT_TRUE(ImageFile::ReadPng(path, img, error)) << error;
    // No frame runs between the screenshot and this capture, so both must hold the same picture.
    const FrameCapture f = surface()->Capture();
    EXPECT_EQ(img.width, kWidth);
    EXPECT_EQ(img.height, kHeight);
    // Compares every byte, so the row order has to survive the trip through the file as well.
    EXPECT_EQ(img.rgba, f.rgba);
    EXPECT_EQ(img.rgba[3], 255);  // opaque
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine::testing
