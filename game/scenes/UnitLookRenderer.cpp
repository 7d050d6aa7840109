/*
 * Turns plain descriptions of parts and effects into drawable objects. Materials and meshes are
 * built on first use and kept in one system of the current runtime, so parts that look alike share
 * them and differ only by tint and transform. AddPart and AddModel fill in a PartLook and pass the
 * object to Dress, which picks the mesh and material; DressEffect and DressWreck do the same job
 * for particles and wrecks. Enable has to come first: until then the Dress functions return
 * without doing anything, and objects passed to them earlier are not remembered.
 */
#include "game/scenes/UnitLookRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "game/battle/ChangeMaterial.h"
#include "game/scenes/ToyModels.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::MeshFactory;
using engine::Vector3;

namespace {

// Sizes are rounded to three decimals, so 0.5001 and 0.5004 both print as 0.500 and share one
// mesh. The key starts with a digit, while ModelMesh starts its keys with "model ", so both kinds
// can live in the same map without clashing.
std::string Key(PartLook::Mesh kind, const Vector3& s, const Vector3& o) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%d %.3f %.3f %.3f %.3f %.3f %.3f", static_cast<int>(kind), s.x, s.y, s.z,
                  o.x, o.y, o.z);
    return buf;
}

}  // namespace

namespace {

// Smooth value noise on a wrapping lattice, 0..1.
float Noise(int x, int y, int n, int cells, int salt) {
    // The fraction of a large multiple of a sine serves as a repeatable random number: the same
    // corner and salt give the same value, which neighbouring pixels need in order to blend
    // smoothly.
    auto hash = [salt](int a, int b) {
        const float v = std::sin(static_cast<float>(a * 127 + b * 311 + salt * 71) * 0.0173f) * 43758.5453f;
        return v - std::floor(v);
    };
    // Maps a pixel to lattice units: x = 40 of 64 with 4 cells gives 2.5, which is cell 2 and
    // halfway across it.
    const float fx = static_cast<float>(x) * cells / n, fy = static_cast<float>(y) * cells / n;
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = fx - x0, ty = fy - y0;
    // Eases the blend so that its slope is zero at the lattice lines; a straight blend would show
    // the grid as creases.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    // The modulo makes the last cell blend towards column or row 0, so the texture meets itself
    // without a seam when it repeats. With 4 cells, corner 4 is corner 0 again.
    auto at = [&](int i, int j) { return hash(i % cells, j % cells); };
    const float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return a + (b - a) * sy;
}

// Charred plastic: the toy's own colour shows through between blackened, blistered patches.
std::shared_ptr<engine::Texture> CharTexture() {
    const int n = 64;
    std::vector<engine::Color32> px(static_cast<std::size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Broad patches from 4 cells carry most of the weight and 16 cells add the fine
            // blisters. The weights add up to 1, so v stays within 0 to 1.
            const float v = 0.65f * Noise(x, y, n, 4, 1) + 0.35f * Noise(x, y, n, 16, 2);
            // The jump at 0.6 gives the burnt patches a hard edge: v = 0.5 yields 0.9, nearly the
            // toy's own colour, while v = 0.7 yields 0.48.
            const float shade = v > 0.6f ? 0.42f + 0.2f * (1.f - v) : 0.8f + 0.2f * v;
            const auto c = static_cast<std::uint8_t>(std::clamp(shade, 0.f, 1.f) * 255.f);
            // Green and blue are cut a little more than red, which makes the char brownish instead
            // of grey.
            px[static_cast<std::size_t>(y) * n + x] = engine::Color32(
                c, static_cast<std::uint8_t>(c * 0.94f), static_cast<std::uint8_t>(c * 0.88f), 255);
        }
    auto tex = engine::Texture::FromPixels(n, n, px);
    tex->setWrap(engine::TextureWrap::Repeat);
    tex->setMipmaps(true);
    return tex;
}

// An opaque white square of 6 by 6 texels inside a transparent border one texel wide. White leaves
// the chip's colour to the particle, and the clear border gives the cut-out its edge.
std::shared_ptr<engine::Texture> ChipTexture() {
    const int n = 8;
    std::vector<engine::Color32> px(static_cast<std::size_t>(n) * n, engine::Color32(255, 255, 255, 255));
    for (int i = 0; i < n; ++i) {
        // Clears the first and last rows here and the first and last columns below; the corners
        // are simply written twice.
        px[static_cast<std::size_t>(i)] = px[static_cast<std::size_t>(n * (n - 1) + i)] =
            engine::Color32(255, 255, 255, 0);
        px[static_cast<std::size_t>(i * n)] = px[static_cast<std::size_t>(i * n + n - 1)] =
            engine::Color32(255, 255, 255, 0);
    }
    return engine::Texture::FromPixels(n, n, px);
}

// A flat ragged patch lying in y = 0, darkest in the middle.
std::shared_ptr<engine::Mesh> ScorchMesh() {
    // Vertex 0 is the centre and 1 to 18 are the rim, so each per-vertex list must hold rim + 1
    // entries.
    const int rim = 18;
    std::vector<Vector3> v{Vector3::zero()};
    std::vector<engine::Color32> c{engine::Color32(60, 55, 50, 255)};
    for (int i = 0; i < rim; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / rim;
        // The product of the two sines lies within -1 to 1, so the radius stays between 0.25 and
        // 0.5. The patch is therefore at most one unit across, and an object's scale reads as the
        // mark's greatest width.
        const float r = 0.5f * (0.75f + 0.25f * std::sin(static_cast<float>(i) * 2.7f) *
                                            std::sin(static_cast<float>(i) * 1.3f + 1.f));
        v.emplace_back(r * std::cos(a), 0.f, r * std::sin(a));
        c.emplace_back(150, 140, 128, 255);
    }
    std::vector<std::uint32_t> t;
    // The modulo closes the fan: the last step, i = 17, joins the centre to vertices 1 and 18.
    for (int i = 0; i < rim; ++i) {
        // Seen from above the angle runs counter-clockwise: centre, next, this is clockwise.
        t.insert(t.end(),
                 {0u, static_cast<std::uint32_t>(1 + (i + 1) % rim), static_cast<std::uint32_t>(1 + i)});
    }
    auto m = std::make_shared<engine::Mesh>();
    m->setName("Scorch");
    m->setVertices(std::move(v));
    m->setNormals(std::vector<Vector3>(rim + 1, Vector3::up()));
    m->setColors(std::move(c));
    m->setTriangles(std::move(t));
    return m;
}

}  // namespace

// Null without a runtime, without this system in it, or before Enable. Callers use this as the
// test for whether anything is to be drawn at all.
UnitLookRenderer* UnitLookRenderer::Current() {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    UnitLookRenderer* r = rt ? rt->FindSystem<UnitLookRenderer>() : nullptr;
    return r && r->_enabled ? r : nullptr;
}

void UnitLookRenderer::Enable() {
    // Needs a current runtime. The flag belongs to that runtime's system, so another runtime has
    // to be enabled separately.
    engine::Runtime::Current().GetSystem<UnitLookRenderer>()._enabled = true;
}

bool UnitLookRenderer::enabled() {
    return Current() != nullptr;
}

// The first successful call under a name decides the material; later calls get the same one and
// their make is not run. If make returns null the slot stays empty, and the next call tries again.
std::shared_ptr<Material> UnitLookRenderer::Shared(const std::string& name,
                                                   const std::function<std::shared_ptr<Material>()>& make) {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    std::shared_ptr<Material>& m = r._shared[name];
    if (!m) {
        m = make();
        if (m) m->setName(name);
    }
    return m;
}

// White, because Dress puts the colour in each renderer's tint. The one material is handed to many
// parts, so a change made through the returned pointer shows on all of them.
std::shared_ptr<Material> UnitLookRenderer::Plastic() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._plastic) {
        r._plastic = Material::Create(Color::white());
        r._plastic->setName("Plastic");
        r._plastic->setSpecular(0.45f);
        r._plastic->setGlossiness(0.7f);
    }
    return r._plastic;
}

// Has the same shine as Plastic but is an object of its own, so changing one does not alter the
// other.
std::shared_ptr<Material> UnitLookRenderer::Scenery() {
    return Shared("Scenery", [] {
        auto m = Material::Create(Color::white());
        m->setSpecular(0.45f);
        m->setGlossiness(0.7f);
        return m;
    });
}

// Dress picks this for parts whose colour has an alpha below 0.999.
std::shared_ptr<Material> UnitLookRenderer::Translucent() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._translucent) {
        r._translucent = Material::Create(Color::white());
        r._translucent->setName("Translucent");
        r._translucent->setBlendMode(engine::BlendMode::Transparent);
        r._translucent->setSpecular(0.6f);
    }
    return r._translucent;
}

// Unlit and additive: it adds light to what lies behind it, so overlapping sparks and flames grow
// brighter and shadow does not dim them.
std::shared_ptr<Material> UnitLookRenderer::Glow() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._glow) {
        r._glow = Material::Create(Color::white(), engine::ShadingModel::Unlit);
        r._glow->setName("Glow");
        r._glow->setBlendMode(engine::BlendMode::Additive);
    }
    return r._glow;
}

std::shared_ptr<Material> UnitLookRenderer::Burnt() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._burnt) {
        // Multiplied by the part's own colour: a charred copy of the toy that still shows its
        // side between the blackened patches, never a black silhouette.
        r._burnt = Material::Create(Color(1.f, 0.95f, 0.88f, 1.f));
        r._burnt->setName("Burnt");
        r._burnt->setSpecular(0.08f);
        r._burnt->setGlossiness(0.3f);
        // The texture is computed pixel by pixel, which is affordable because it happens only when
        // the material is first built.
        r._burnt->setMainTexture(CharTexture());
        // Wrecks are drawn in the living toys' batches: a field full of wrecks of every kind
        // costs no more draws than the armies did.
        r._burnt->setDrawnWith(Plastic());
    }
    return r._burnt;
}

std::shared_ptr<Material> UnitLookRenderer::Tracer() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._tracer) {
        r._tracer = Material::Create(Color(1.f, 0.86f, 0.45f), engine::ShadingModel::Unlit);
        r._tracer->setName("Tracer");
    }
    return r._tracer;
}

std::shared_ptr<Material> UnitLookRenderer::Scorch() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._scorch) {
        r._scorch = Material::Create(Color(0.3f, 0.27f, 0.24f));
        r._scorch->setName("Scorch");
        // Without specular the mark stays dull, as soot on the ground should.
        r._scorch->setSpecular(0.f);
    }
    return r._scorch;
}

std::shared_ptr<Material> UnitLookRenderer::Debris() {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    if (!r._debris) {
        r._debris = Material::Create(Color::white(), engine::ShadingModel::Unlit);
        r._debris->setName("Debris");
        // Solid chips that never fade: the renderer cuts them out and draws them all at once,
        // without sorting them among the smoke.
        r._debris->setBlendMode(engine::BlendMode::Opaque);
        r._debris->setMainTexture(ChipTexture());
    }
    return r._debris;
}

// Near and far versions are cached under separate keys. The scorch patch is built here and has no
// far version; other names go to ToyModels.
std::shared_ptr<engine::Mesh> UnitLookRenderer::ModelMesh(const std::string& model, bool far) {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    const std::string key = "model " + model + (far ? " far" : "");
    if (auto it = r._meshes.find(key); it != r._meshes.end()) return it->second;
    std::shared_ptr<engine::Mesh> mesh =
        model == "scorch" ? (far ? nullptr : ScorchMesh()) : ToyModels::Build(model, far);
    // A null result is stored too, so an unknown name or an absent far version is not built again
    // on each request.
    r._meshes.emplace(key, mesh);
    return mesh;
}

// The size goes into the transform's scale and not into the mesh, so models of different sizes
// share one mesh. Children attached to the object are scaled along with it.
engine::GameObject* UnitLookRenderer::AddModel(engine::Transform* parent, const char* name,
                                               const std::string& model, const Vector3& localPosition,
                                               const Vector3& scale, const Color& colour) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(localPosition);
    go->transform()->setLocalScale(scale);
    auto* look = go->AddComponent<PartLook>();
    look->mesh = PartLook::Mesh::Model;
    look->model = model;
    look->colour = colour;
    // Comes last because Dress reads the look's fields at once; values set afterwards would not
    // change the mesh or tint.
    Dress(go);
    return go;
}

// Bakes size and offset into the vertices, so the part's transform needs no scale and does not
// stretch its children. The price is one cached mesh for each distinct kind, size and offset.
std::shared_ptr<engine::Mesh> UnitLookRenderer::MeshFor(PartLook::Mesh kind, const Vector3& size,
                                                        const Vector3& offset) {
    UnitLookRenderer& r = engine::Runtime::Current().GetSystem<UnitLookRenderer>();
    const std::string key = Key(kind, size, offset);
    if (auto it = r._meshes.find(key); it != r._meshes.end()) return it->second;

    std::shared_ptr<engine::Mesh> unit;
    engine::Quaternion turn = engine::Quaternion::identity();
    Vector3 scale = size;
    switch (kind) {
        case PartLook::Mesh::Box:
            unit = MeshFactory::Box();
            break;
        case PartLook::Mesh::Sphere:
            // The round shapes have radius 0.5, so they are one unit wide and size gives the full
            // width, not the radius.
            unit = MeshFactory::Sphere(0.5f, 16, 10);
            break;
        case PartLook::Mesh::Quad:
            unit = MeshFactory::Quad();
            break;
        case PartLook::Mesh::Cone:
            unit = MeshFactory::Cone(0.5f, 1.f, 16);
            break;
        case PartLook::Mesh::Model:  // built by ModelMesh; a plain box if asked here
            unit = MeshFactory::Box();
            break;
        case PartLook::Mesh::Cylinder:
            unit = MeshFactory::Cylinder(0.5f, 1.f, 16);
            // Barrels and fuselages are longer than they are tall: their axis runs forward.
            if (size.z > size.y) {
                turn = engine::Quaternion::Euler(90.f, 0.f, 0.f);
                // Scaling happens before the turn, so the length has to be on y, the cylinder's
                // own axis. A barrel of size (0.2, 0.2, 1.5) is scaled by (0.2, 1.5, 0.2) and then
                // laid along z.
                scale = Vector3(size.x, size.z, size.y);
            }
            break;
    }
    // White vertices keep colour out of the mesh and its key, so parts of either side can share
    // it.
    auto mesh = MeshFactory::Combine({{unit, engine::Matrix4x4::TRS(offset, turn, scale), Color::white()}});
    r._meshes.emplace(key, mesh);
    return mesh;
}

// Unlike AddModel it leaves the transform's scale alone and hands the size to MeshFor through the
// look. The object is created even while drawing is off, only without a renderer.
engine::GameObject* UnitLookRenderer::AddPart(engine::Transform* parent, const char* name,
                                              PartLook::Mesh mesh, const engine::Vector3& localPosition,
                                              const engine::Vector3& size, const engine::Color& colour,
                                              const engine::Vector3& offset) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(localPosition);
    auto* look = go->AddComponent<PartLook>();
    look->mesh = mesh;
    look->size = size;
    look->offset = offset;
    look->colour = colour;
    Dress(go);
    return go;
}

void UnitLookRenderer::Dress(GameObject* go) {
    if (!go || !Current()) return;
    auto* look = go->GetComponent<PartLook>();
    // An existing renderer marks the object as dressed, so a second call changes nothing, even if
    // the look has been edited since.
    if (!look || go->GetComponent<engine::MeshRenderer>()) return;
    auto* filter = go->AddComponent<engine::MeshFilter>();
    if (look->mesh == PartLook::Mesh::Model) {
        filter->setSharedMesh(ModelMesh(look->model, false));
        const float lod = ToyModels::LodDistance(look->model);
        // A distance of 0 means the model has no far version, so none is requested.
        if (lod > 0.f) filter->setLod(ModelMesh(look->model, true), lod);
    } else {
        filter->setSharedMesh(MeshFor(look->mesh, look->size, look->offset));
    }
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    // The margin below 1 keeps a colour with a small rounding error in the opaque batch.
    const bool seeThrough = look->colour.a < 0.999f;
    renderer->setSharedMaterial(seeThrough ? Translucent() : Plastic());
    // The tint belongs to this renderer, so the shared material stays untouched.
    renderer->setTint(look->colour);
    if (seeThrough) renderer->setCastShadows(false);
}

namespace {

// With an emission rate of 0, particles do not flow by themselves. Pooled systems also do not play
// on awake and get no burst here, so they wait to be triggered; the others play on awake with
// bursts added by DressEffect. The small radius set here remains unless a recipe replaces it.
engine::ParticleSystem* AddSystem(GameObject* root, const char* name, bool pooled) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(root->transform(), false);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->setLoop(false);
    ps->setEmissionRate(0.f);
    ps->setPlayOnAwake(!pooled);
    ps->setShapeRadius(0.1f);
    return ps;
}

// Size scales the sparks themselves but not their speed or lifetime, so larger ones do not fly
// further.
void Sparks(engine::ParticleSystem* ps, float size) {
    ps->setMaterial(UnitLookRenderer::Glow());
    ps->setShape(engine::ParticleShape::Hemisphere);
    ps->setStartLifetime(0.15f, 0.35f);
    ps->setStartSpeed(3.f, 7.f);
    ps->setStartSize(0.15f * size, 0.3f * size);
    ps->setStartColor(Color(1.f, 0.92f, 0.55f), Color(1.f, 0.6f, 0.2f));
    ps->setGravityModifier(1.f);
    ps->setEndSizeMultiplier(0.4f);
}

// Size widens the ball and speeds up the flames without making them last longer. Drag stops the
// outward rush and the negative gravity lets the flames rise.
void Fire(engine::ParticleSystem* ps, float size) {
    ps->setMaterial(UnitLookRenderer::Glow());
    ps->setShape(engine::ParticleShape::Sphere);
    ps->setShapeRadius(0.3f * size);
    ps->setStartLifetime(0.25f, 0.55f);
    ps->setStartSpeed(1.5f * size, 4.f * size);
    ps->setStartSize(1.1f * size, 2.1f * size);
    ps->setStartColor(Color(1.f, 0.85f, 0.35f), Color(1.f, 0.35f, 0.08f));
    ps->setDrag(3.f);
    ps->setGravityModifier(-0.3f);
    ps->setEndSizeMultiplier(1.6f);
    ps->setSpin(90.f);
}

void Smoke(engine::ParticleSystem* ps, float size, const Color& colour, float seconds) {
    ps->setShape(engine::ParticleShape::Hemisphere);
    ps->setShapeRadius(0.3f * size);
    ps->setStartLifetime(seconds * 0.6f, seconds);
    ps->setStartSpeed(0.5f * size, 1.6f * size);
    ps->setStartSize(0.9f * size, 1.6f * size);
    ps->setStartColor(colour, Color(colour.r * 0.8f, colour.g * 0.8f, colour.b * 0.8f, colour.a));
    ps->setDrag(1.5f);
    ps->setGravityModifier(-0.08f);
    ps->setEndSizeMultiplier(2.6f);
    ps->setSpin(40.f);
}

void Dust(engine::ParticleSystem* ps, float size) {
    ps->setShape(engine::ParticleShape::Hemisphere);
    ps->setStartLifetime(0.6f, 1.1f);
    ps->setStartSpeed(2.f * size, 4.5f * size);
    ps->setStartSize(0.7f * size, 1.3f * size);
    ps->setStartColor(Color(0.78f, 0.7f, 0.56f, 0.65f), Color(0.66f, 0.58f, 0.46f, 0.55f));
    // Strong drag turns the fast start into a low ring that soon hangs still; with no gravity set
    // here, the dust is not made to fall.
    ps->setDrag(3.5f);
    ps->setEndSizeMultiplier(2.2f);
}

void Chips(engine::ParticleSystem* ps, float size, const Color& colour) {
    ps->setMaterial(UnitLookRenderer::Debris());
    ps->setShape(engine::ParticleShape::Hemisphere);
    ps->setStartLifetime(0.7f, 1.3f);
    ps->setStartSpeed(3.f * size, 7.f * size);
    ps->setStartSize(0.1f * size, 0.22f * size);
    ps->setStartColor(colour, Color(colour.r * 0.7f, colour.g * 0.7f, colour.b * 0.7f, 1.f));
    ps->setGravityModifier(1.6f);
    ps->setSpin(540.f);
    // Chips must keep full alpha to the end, since their material is opaque and cuts them out
    // instead of blending them.
    ps->setEndAlpha(1.f);
}

}  // namespace

// Adds the particle systems as children of root and does not check for earlier ones, so each
// effect should be dressed once. Child names matter: ToyRig::Fall looks up "Debris" to colour the
// chips.
void UnitLookRenderer::DressEffect(GameObject* root, Effect effect) {
    if (!root || !Current()) return;
    // A neutral colour for the chips, used until something such as ToyRig::Fall sets the unit's
    // own.
    const Color plastic(0.42f, 0.44f, 0.36f);
    switch (effect) {
        case Effect::Muzzle: {
            // A star of light along the barrel that is gone within a tenth of a second, and a
            // puff of smoke that drifts off.
            auto* flash = AddSystem(root, "Flash", true);
            flash->setMaterial(Glow());
            flash->setShape(engine::ParticleShape::Cone);
            flash->setShapeAngle(12.f);
            flash->setShapeRadius(0.02f);
            flash->setStartLifetime(0.05f, 0.09f);
            flash->setStartSpeed(1.f, 4.f);
            flash->setStartSize(0.45f, 0.85f);
            flash->setStartColor(Color(1.f, 0.95f, 0.6f), Color(1.f, 0.65f, 0.2f));
            flash->setEndSizeMultiplier(1.5f);
            flash->setEndAlpha(0.3f);
            auto* smoke = AddSystem(root, "Smoke", true);
            Smoke(smoke, 0.35f, Color(0.85f, 0.84f, 0.8f, 0.45f), 0.9f);
            // Must follow the Smoke call, which sets a hemisphere; the cone sends the puff along
            // the barrel.
            smoke->setShape(engine::ParticleShape::Cone);
            smoke->setShapeAngle(25.f);
            break;
        }
        case Effect::Impact:
            Sparks(AddSystem(root, "Sparks", true), 1.f);
            Dust(AddSystem(root, "Dust", true), 0.7f);
            Chips(AddSystem(root, "Debris", true), 0.8f, plastic);
            break;
        case Effect::Burst: {
            Fire(AddSystem(root, "Fire", true), 1.f);
            Smoke(AddSystem(root, "Smoke", true), 1.1f, Color(0.3f, 0.28f, 0.26f, 0.7f), 2.f);
            Dust(AddSystem(root, "Dust", true), 1.3f);
            Chips(AddSystem(root, "Debris", true), 1.2f, plastic);
            // Being a child of the effect, this mark moves and hides with it, whereas the one
            // ToyRig::Fall leaves has no parent. The small lift keeps it from flickering against
            // ground at the same height.
            GameObject* mark = AddModel(root->transform(), "Scorch", "scorch", Vector3(0.f, 0.03f, 0.f),
                                        Vector3(1.6f, 1.f, 1.6f), Color::white());
            if (auto* r = mark->GetComponent<engine::MeshRenderer>()) {
                // AddModel has already dressed the mark in plastic, so the material is replaced
                // afterwards.
                r->setSharedMaterial(Scorch());
                r->setCastShadows(false);
            }
            break;
        }
        case Effect::Explosion: {
            // A unit's death: a fireball, a column of dark smoke, dust and chips of its plastic.
            auto* fire = AddSystem(root, "Fire", false);
            Fire(fire, 1.4f);
            // Replaces the shorter lifetime that Fire has just set, so the order of these two
            // calls matters.
            fire->setStartLifetime(0.4f, 0.85f);
            fire->setDuration(0.6f);
            fire->AddBurst(0.f, 16);
            auto* smoke = AddSystem(root, "Smoke", false);
            Smoke(smoke, 1.5f, Color(0.22f, 0.2f, 0.19f, 0.75f), 3.2f);
            smoke->setDuration(1.f);
            // The smoke starts a moment after the fire, so the flash is seen before the column
            // covers it.
            smoke->AddBurst(0.05f, 10);
            auto* dust = AddSystem(root, "Dust", false);
            Dust(dust, 1.6f);
            dust->setDuration(0.5f);
            dust->AddBurst(0.f, 8);
            auto* chips = AddSystem(root, "Debris", false);
            Chips(chips, 1.5f, plastic);
            chips->setDuration(0.5f);
            chips->AddBurst(0.f, 16);
            break;
        }
    }
}

// An object that already has a ChangeMaterial keeps its own lists, so calling this again adds no
// second component. It only supplies the living and the burnt material and does not switch between
// them.
void UnitLookRenderer::DressWreck(GameObject* root) {
    if (!root || !Current() || root->GetComponent<ChangeMaterial>()) return;
    auto* change = root->AddComponent<ChangeMaterial>();
    change->startMaterials = {Plastic()};
    change->destroyedMaterials = {Burnt()};
}

}  // namespace toyfront
