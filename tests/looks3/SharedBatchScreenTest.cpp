// A material drawn with another's batch: copies under either material are one draw per mesh, and
// every copy still shows its own material's colour and texture. Where the two cannot share (other
// blend mode or shading model), or a third material asks for the same batch, they draw apart and
// look the same.
#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ScreenFixture.h"

namespace engine::testing {
namespace {

std::shared_ptr<Texture> Solid(const Color32& c) {
    return Texture::FromPixels(2, 2, std::vector<Color32>(4, c));
}

TEST_F(ScreenTest, AMaterialDrawnWithAnotherSharesItsDrawAndKeepsItsOwnLook) {
    const Color red(1, 0, 0), blue(0, 0, 1), green(0, 1, 0);
    struct Case {
        const char* why;
        // The materials of the three rows of boxes: base, and two drawn with it (or not).
        std::function<std::vector<std::shared_ptr<Material>>()> make;
        std::vector<Color> rows;  // the colour each row shows
        int drawCalls;
    };
    auto base = [&] { return Material::Create(red, ShadingModel::Unlit); };
    auto textured = [&](const std::shared_ptr<Material>& with) {
        // White times a blue texture: the second surface's own texture is the one sampled.
        auto m = Material::Create(Color::white(), ShadingModel::Unlit);
        m->setMainTexture(Solid(Color32(0, 0, 255, 255)));
        m->setDrawnWith(with);
        return m;
    };
    const Case cases[] = {
        {"one base and one material drawn with it: one draw",
         [&] {
             auto b = base();
             auto t = textured(b);
             return std::vector<std::shared_ptr<Material>>{b, t, t};
         },
         {red, blue, blue},
         1},
        {"a second material asking for the same batch draws on its own",
         [&] {
             auto b = base();
             auto g = Material::Create(green, ShadingModel::Unlit);
             g->setDrawnWith(b);
             return std::vector<std::shared_ptr<Material>>{b, textured(b), g};
         },
         {red, blue, green},
         2},
        {"another shading model cannot share: drawn apart",
         [&] {
             auto b = base();
             auto lit = Material::Create(Color::white());
             lit->setEmission(Color(0, 0, 1));
             lit->setColor(Color(0, 0, 0));
             lit->setSpecular(0.f);
             lit->setDrawnWith(b);
             return std::vector<std::shared_ptr<Material>>{b, lit, lit};
         },
         {red, blue, blue},
         2},
        {"another blend mode cannot share: drawn apart",
         [&] {
             auto b = base();
             auto t = textured(b);
             t->setBlendMode(BlendMode::Additive);
             return std::vector<std::shared_ptr<Material>>{b, t, t};
         },
         {red, blue, blue},
         5},  // the base's one draw, and a draw for each see-through box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TearDown();
        SetUp();
        Camera* cam = MakeCamera({0, 10, -0.01f}, {0, 0, 0});
        const auto mats = c.make();
        auto mesh = MeshFactory::Box();
        std::vector<std::vector<MeshRenderer*>> rows(3);
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 2; ++x) {
                GameObject* go = GameObject::Create("Box");
                go->transform()->setPosition({(x - 0.5f) * 2.f, 0, (z - 1) * 2.f});
                go->AddComponent<MeshFilter>()->setSharedMesh(mesh);
                auto* r = go->AddComponent<MeshRenderer>();
                r->setSharedMaterial(mats[static_cast<std::size_t>(z)]);
                rows[static_cast<std::size_t>(z)].push_back(r);
            }
        const FrameCapture f = Frame();
        EXPECT_EQ(rt->GetSystem<RenderSystem>().stats().drawCalls, c.drawCalls);
        for (std::size_t z = 0; z < rows.size(); ++z)
            for (MeshRenderer* r : rows[z]) {
                const Vector3 s = cam->WorldToScreenPoint(r->transform()->position() + Vector3(0, 0.5f, 0));
                const Color got =
                    f.GetPixel(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
                EXPECT_NEAR(got.r, c.rows[z].r, 0.03f) << "row " << z << ": " << got;
                EXPECT_NEAR(got.g, c.rows[z].g, 0.03f) << "row " << z << ": " << got;
                EXPECT_NEAR(got.b, c.rows[z].b, 0.03f) << "row " << z << ": " << got;
            }
    }
}

}  // namespace
}  // namespace engine::testing
