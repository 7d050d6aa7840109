/*
 * Photographs the toy model of each unit type into a tile of one texture and registers the tiles
 * as sprites under the units' avatar paths. Build sets up a temporary lamp and camera, borrows the
 * render system's shared settings and puts them back when the pictures are taken. The models stand
 * in the same spot one after another, so each is destroyed before the next is made. The flag that
 * marks the atlas as made lives in the runtime's PortraitAtlas system and is set last, so a failed
 * attempt can be repeated.
 */
#include "game/scenes/PortraitAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/profile/GameContent.h"
#include "game/scenes/UnitLookRenderer.h"
#include "game/scenes/UnitTemplates.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {
// Far below every battlefield, so no battle camera ever sees the studio.
const Vector3 kStudio(0.f, -5000.f, 0.f);
// The card's own face colour behind the toy, so anti-aliased edges blend into the card.
const Color kBackdrop(0.93f, 0.9f, 0.8f, 1.f);
}  // namespace

// Having no runtime, or no atlas system in it, counts as not built.
bool PortraitAtlas::built() {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    PortraitAtlas* a = rt ? rt->FindSystem<PortraitAtlas>() : nullptr;
    return a && a->_built;
}

// Once the atlas exists this returns true without looking at the content, so units added later get
// no portrait.
bool PortraitAtlas::Build(const GameContent& content) {
    if (built()) return true;
    if (!engine::GraphicsDevice::Current() || !UnitLookRenderer::enabled()) return false;
    engine::Runtime& rt = engine::Runtime::Current();
    auto& rs = rt.GetSystem<engine::RenderSystem>();

    std::size_t count = 0;
    for (const SideContent& s : content.sides) count += s.units.size();
    if (count == 0) return false;
    const int columns = 8;
    // Rounds up to whole rows: 9 units give (9 + 7) / 8 = 2 rows, an atlas of 1024 x 256 pixels.
    const int rows = static_cast<int>((count + columns - 1) / columns);
    const int width = columns * kTile, height = rows * kTile;
    // Starts fully transparent; tiles that receive no picture stay that way.
    std::vector<engine::Color32> atlas(static_cast<std::size_t>(width) * height, engine::Color32(0, 0, 0, 0));

    // A studio: a warm key light from the upper left, soft ambient, no fog.
    GameObject* lamp = GameObject::Create("PortraitLight");
    lamp->transform()->setEulerAngles(Vector3(40.f, -35.f, 0.f));
    auto* light = lamp->AddComponent<engine::Light>();
    light->setColor(Color(1.f, 0.97f, 0.9f));
    light->setIntensity(1.05f);
    light->setShadows(engine::LightShadows::None);
    GameObject* camObject = GameObject::Create("PortraitCamera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->setClearFlags(engine::CameraClearFlags::SolidColor);
    cam->setBackgroundColor(kBackdrop);
    cam->setFieldOfView(28.f);
    cam->setNearClipPlane(0.1f);
    cam->setFarClipPlane(200.f);
    auto& settings = rs.settings();
    // A copy, because the reference above changes the settings the render system itself uses.
    const auto saved = settings;
    settings.sun = light;
    settings.fog = false;
    settings.ambientLight = Color(0.62f, 0.62f, 0.64f, 1.f);

    std::vector<std::pair<std::string, engine::Rect>> sprites;
    // Counts pictures taken, not units visited, so a skipped unit leaves no gap in the grid.
    int index = 0;
    for (const SideContent& side : content.sides)
        for (const UnitTypeContent& unit : side.units) {
            GameObject* toy = GameObject::Create("Portrait");
            toy->transform()->setPosition(kStudio);
            toy->transform()->setEulerAngles(Vector3(0.f, 150.f, 0.f));
            UnitTemplates::BuildLook(*toy, unit, side.colour);
            // A model without any mesh keeps this empty box at the studio point, and the camera
            // still has something to aim at.
            engine::Bounds box(kStudio, Vector3::zero());
            bool any = false;
            for (engine::MeshRenderer* r : toy->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                if (!r->mesh()) continue;
                // The first mesh replaces the starting box; otherwise the studio point would be
                // included and could stretch it.
                if (!any) box = r->bounds();
                box.Encapsulate(r->bounds());
                any = true;
            }
            // A three-quarter view from a little above, the toy filling the picture.
            const Vector3 e = box.extents();
            // The larger of the height extent and the footprint's diagonal extent, at least 0.25,
            // plus 8 percent margin. The diagonal covers the model however it is turned about the
            // vertical.
            const float radius = std::max({0.25f, e.y, std::sqrt(e.x * e.x + e.z * e.z)}) * 1.08f;
            // 14 degrees is half the camera's field of view of 28, so the two must change
            // together. A radius of 1 gives about 4.01 * 0.95 + 0.3 = 4.1.
            const float distance = radius / std::tan(14.f * 3.14159265f / 180.f) * 0.95f + radius * 0.3f;
            const Vector3 dir = Vector3(0.f, 0.45f, -1.f).normalized();
            camObject->transform()->setPosition(box.center() + dir * distance);
            camObject->transform()->LookAt(box.center());
            const engine::FrameCapture shot = rs.RenderToImage(*cam, kTile, kTile);
            // Must be gone at once, or this toy would still stand in the next unit's picture.
            engine::Object::DestroyImmediate(toy);
            if (shot.width != kTile || shot.height != kTile) continue;
            // Fills the grid row by row: index 9 lands in column 1 of row 1.
            const int cx = index % columns, cy = index / columns;
            // The capture runs top row first, the texture bottom row first.
            for (int y = 0; y < kTile; ++y) {
                // Row y = 0 of the tile therefore reads row 127 of the capture; a captured pixel
                // takes four bytes.
                const std::uint8_t* src = &shot.rgba[static_cast<std::size_t>(kTile - 1 - y) * kTile * 4];
                engine::Color32* dst = &atlas[static_cast<std::size_t>(cy * kTile + y) * width + cx * kTile];
                // Alpha is set to 255 whatever the capture holds, so the backdrop stays part of
                // the portrait.
                for (int x = 0; x < kTile; ++x)
                    dst[x] = engine::Color32(src[x * 4], src[x * 4 + 1], src[x * 4 + 2], 255);
            }
            sprites.emplace_back(unit.info.avatarSprite,
                                 engine::Rect(static_cast<float>(cx * kTile), static_cast<float>(cy * kTile),
                                              static_cast<float>(kTile), static_cast<float>(kTile)));
            ++index;
        }
    // Comes before the lamp is destroyed, because the borrowed settings point at its light as the
    // sun.
    settings = saved;
    engine::Object::DestroyImmediate(camObject);
    engine::Object::DestroyImmediate(lamp);
    if (sprites.empty()) return false;

    auto texture = engine::Texture::FromPixels(width, height, atlas);
    texture->setName("UnitPortraits");
    // The sprites are all cut from the one texture. A unit without an avatar path keeps its tile
    // but gets no sprite.
    for (const auto& [path, rect] : sprites)
        if (!path.empty())
            engine::Resources::Register<engine::Sprite>(path,
                                                        std::make_shared<engine::Sprite>(texture, rect));
    rt.GetSystem<PortraitAtlas>()._built = true;
    return true;
}

}  // namespace toyfront
