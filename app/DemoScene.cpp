/*
 * Builds a small toy landscape entirely in code: ground, crates, a water tower, trees, soldiers,
 * sparks, a title and an interface panel. RegisterDemoScene hands BuildDemoScene to the scene
 * manager; when called, it sets sky, fog, sun and camera and then runs one builder for each group
 * of objects. Most solid things go through AddMesh, and meshes and materials are shared between
 * objects through shared pointers. HeightAt serves both the ground and the trees, so the two agree
 * on where the surface is.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Mathf.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteFactory.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/SoundSynth.h"

namespace toyfront {

using namespace engine;

namespace {

// Toy plastic: saturated colours, a soft highlight.
std::shared_ptr<Material> Plastic(const Color& c, float specular = 0.45f) {
    // Each call makes its own material, so objects share one only where the caller keeps the
    // pointer, as the crates do. Changing a shared one alters everything that uses it.
    auto m = Material::Create(c);
    m->setSpecular(specular);
    m->setGlossiness(0.7f);
    return m;
}

// Position, Euler angles in degrees and scale are relative to the parent, or to the world without
// one. The parent is attached before they are set, so they are read in its space. The object is
// returned so that callers can hang further parts on it.
GameObject* AddMesh(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                    const Vector3& position, const Vector3& euler = Vector3::zero(),
                    const Vector3& scale = Vector3::one(), Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(position);
    go->transform()->setLocalEulerAngles(euler);
    go->transform()->setLocalScale(scale);
    go->AddComponent<MeshFilter>()->setSharedMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
    return go;
}

// A little brightness noise per vertex, so the ground reads as felt rather than flat paint.
float Mottle(float seed) {
    // The fraction of a hugely magnified sine looks random but is the same for the same seed. It
    // lies between 0 and 1, so the brightness factor runs from 0.94 to 1.02.
    const float v = std::sin(seed * 127.1f + 311.7f) * 43758.5453f;
    return 0.94f + 0.08f * (v - std::floor(v));
}

// A soft grey noise that the ground repeats every few metres, so grass reads as felt: smooth
// value noise on an 8 x 8 lattice that wraps at the edges, with a touch of per-texel grain.
std::shared_ptr<Texture> FeltTexture() {
    // 64 texels over 8 cells make each lattice cell 8 texels wide.
    const int n = 64, cells = 8;
    // Gives a repeatable fraction from 0 up to 1 for a pair of integers, so the texture comes out
    // alike each time it is built.
    auto hash = [](int a, int b) {
        const float v = std::sin(static_cast<float>(a * 127 + b * 311) * 0.0173f) * 43758.5453f;
        return v - std::floor(v);
    };
    std::vector<Color32> px(static_cast<std::size_t>(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Splits the texel into a cell and a place within it: x = 20 gives 20 * 8 / 64 = 2.5,
            // so cell 2, halfway across. Smoothing the fraction hides the creases that a plain
            // linear blend would show along the cell borders.
            const float fx = static_cast<float>(x) * cells / n, fy = static_cast<float>(y) * cells / n;
            const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
            const float tx = Mathf::SmoothStep(0, 1, fx - x0), ty = Mathf::SmoothStep(0, 1, fy - y0);
            // The last cell's right neighbour is 8 % 8 = 0, the first column again. Without the
            // wrap a seam would show wherever the texture repeats.
            auto lattice = [&](int i, int j) { return hash(i % cells, j % cells); };
            const float smooth =
                Mathf::Lerp(Mathf::Lerp(lattice(x0, y0), lattice(x0 + 1, y0), tx),
                            Mathf::Lerp(lattice(x0, y0 + 1), lattice(x0 + 1, y0 + 1), tx), ty);
            // The parts add up to at most 228 + 20 + 7 = 255, so the cast to a byte cannot
            // overflow; raising one weight means lowering another. The offset of 1000 keeps the
            // grain away from the inputs the lattice uses.
            const auto v = static_cast<std::uint8_t>(228 + 20 * smooth + 7 * hash(x + 1000, y));
            px[static_cast<std::size_t>(y) * n + x] = Color32(v, v, v, 255);
        }
    auto tex = Texture::FromPixels(n, n, px);
    // The ground material tiles this texture many times over, which needs repeat wrapping. Mipmaps
    // keep the fine grain from flickering in the distance.
    tex->setWrap(TextureWrap::Repeat);
    tex->setMipmaps(true);
    return tex;
}

// Ground height at a point of the world. BuildTerrain samples it for the mesh and BuildToys for
// the feet of the trees, so a change here moves both together.
float HeightAt(float x, float z) {
    // Rolling hills that flatten out towards the middle, where the toys stand.
    const float r = std::sqrt(x * x + z * z);
    // The blend begins 9 units from the centre and is complete at 9 + 18 = 27.
    const float edge = Mathf::SmoothStep(0.0f, 1.0f, (r - 9.0f) / 18.0f);
    const float hills = 1.6f * std::sin(x * 0.16f + 0.7f) * std::cos(z * 0.13f - 0.4f) +
                        0.8f * std::sin(x * 0.31f + z * 0.23f) + 1.2f;
    // The small drop puts the flat middle at -0.02, just under the level of 0 on which crates and
    // soldiers stand, so their undersides do not share a plane with the ground.
    return edge * hills * 1.6f - 0.02f;
}

// Samples the hills on a grid of 97 by 97 points, which makes 96 squares a side, each 120 / 96 =
// 1.25 units wide.
void BuildTerrain() {
    const int n = 97;
    const float size = 120.0f;
    std::vector<float> heights(static_cast<std::size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // Centres the grid on the origin: indices 0, 48 and 96 become -60, 0 and 60. Dividing
            // by n - 1 rather than n puts the last point exactly on the edge.
            const float wx = (static_cast<float>(x) / (n - 1) - 0.5f) * size;
            const float wz = (static_cast<float>(z) / (n - 1) - 0.5f) * size;
            // Rows run along z and x varies fastest within a row.
            heights[static_cast<std::size_t>(z) * n + x] = HeightAt(wx, wz);
        }
    auto mesh = MeshFactory::Terrain(n, n, size, size, heights, [](const Vector3& p, float slope) {
        const float h = p.y;
        const Color low(0.36f, 0.6f, 0.22f), high(0.56f, 0.7f, 0.28f), rock(0.6f, 0.52f, 0.4f);
        // Grass goes from the low to the high colour over the first 4 units of height.
        const Color grass = Color::Lerp(low, high, h / 4.0f);
        // Rock begins to show at a slope of 0.12 and has taken over at about 0.29, where (slope -
        // 0.12) * 6 reaches 1. The mottling then varies the brightness from vertex to vertex.
        return Color::Lerp(grass, rock, Mathf::SmoothStep(0.0f, 1.0f, (slope - 0.12f) * 6.0f)) *
               Mottle(p.x * 1.7f + p.z * 0.61f);
    });
    // White adds no tint of its own, leaving the colour to the vertices and the felt texture.
    auto ground = Material::Create(Color::white());
    ground->setName("Ground");
    ground->setSpecular(0.05f);
    ground->setMainTexture(FeltTexture());
    ground->setTextureScale(Vector2(24, 24));
    AddMesh("Terrain", mesh, ground, Vector3::zero());
}

void BuildToys() {
    auto box = MeshFactory::Box();
    const auto red = Plastic(Color(0.9f, 0.2f, 0.16f));
    const auto blue = Plastic(Color(0.18f, 0.42f, 0.9f));
    const auto yellow = Plastic(Color(1.0f, 0.8f, 0.12f));
    const auto orange = Plastic(Color(1.0f, 0.5f, 0.1f));
    // The heights assume a box one unit on a side, centred on its origin: scaled by 1.2 it must
    // stand at y = 0.6 to touch the ground. Whoever changes a scale has to move the height along
    // with it.
    AddMesh("Crate", box, red, Vector3(-3.2f, 0.6f, 1.5f), Vector3(0, 20, 0), Vector3(1.2f, 1.2f, 1.2f));
    AddMesh("Crate", box, blue, Vector3(-1.6f, 0.5f, 2.4f), Vector3(0, -12, 0));
    // Stacked on the red crate: its top is at 1.2, and half of 0.9 is 0.45, which gives 1.65.
    AddMesh("Crate", box, yellow, Vector3(-2.5f, 1.65f, 1.8f), Vector3(0, 35, 0), Vector3(0.9f, 0.9f, 0.9f));
    AddMesh("Crate", box, orange, Vector3(3.4f, 0.4f, 3.6f), Vector3(0, 8, 0), Vector3(0.8f, 0.8f, 0.8f));
    AddMesh("Crate", box, blue, Vector3(4.4f, 0.4f, 2.8f), Vector3(0, -25, 0), Vector3(0.8f, 0.8f, 0.8f));
    AddMesh("Wall", box, Plastic(Color(0.85f, 0.82f, 0.74f), 0.2f), Vector3(0.6f, 0.35f, 6.5f),
            Vector3(0, 5, 0), Vector3(6.0f, 0.7f, 0.5f));

    // A water tower: cylinder tank on legs, cone roof.
    GameObject* tower = GameObject::Create("Water Tower");
    // The tower's origin is on the ground, and its parts are placed relative to it, so moving this
    // one object moves the whole tower.
    tower->transform()->setPosition(Vector3(5.5f, 0, 8.5f));
    Transform* t = tower->transform();
    const auto leg = Plastic(Color(0.55f, 0.36f, 0.22f), 0.15f);
    auto legMesh = MeshFactory::Cylinder(0.12f, 2.4f, 10);
    // Four legs at 45, 135, 225 and 315 degrees on a circle of radius 0.9. Each is 2.4 high and
    // centred at 1.2, so it reaches from the ground to the underside of the tank.
    for (int i = 0; i < 4; ++i) {
        const float a = (45.0f + 90.0f * i) * Mathf::Deg2Rad;
        AddMesh("Leg", legMesh, leg, Vector3(std::cos(a) * 0.9f, 1.2f, std::sin(a) * 0.9f), Vector3::zero(),
                Vector3::one(), t);
    }
    // Centred at 3.2 and 1.6 high, the tank spans 2.4 to 4.0 and rests on the legs. The roof, 0.9
    // high around 4.45, starts at 4.0.
    AddMesh("Tank", MeshFactory::Cylinder(1.2f, 1.6f, 32), Plastic(Color(0.2f, 0.7f, 0.75f)),
            Vector3(0, 3.2f, 0), Vector3::zero(), Vector3::one(), t);
    AddMesh("Roof", MeshFactory::Cone(1.4f, 0.9f, 32), red, Vector3(0, 4.45f, 0), Vector3::zero(),
            Vector3::one(), t);

    // Trees: cones on short trunks, in a ring beyond the toys.
    auto trunk = MeshFactory::Cylinder(0.15f, 0.8f, 8);
    auto crown = MeshFactory::Cone(0.9f, 2.2f, 14);
    const auto bark = Plastic(Color(0.5f, 0.32f, 0.2f), 0.1f);
    const auto leaves = Plastic(Color(0.16f, 0.55f, 0.26f), 0.15f);
    // Only x and z of these count; the height is looked up for each tree below.
    const Vector3 trees[] = {{-8, 0, 9},   {-10, 0, 4}, {-6.5f, 0, 13}, {9, 0, 14}, {11, 0, 6},
                             {-12, 0, 15}, {2, 0, 16},  {13, 0, 11},    {-3, 0, 18}};
    for (const Vector3& p : trees) {
        // The trees stand where the hills begin, so their feet follow the ground. The trunk, 0.8
        // high, starts at that height, and the crown starts 0.7 above it, overlapping the trunk by
        // 0.1 so that no gap shows.
        const float y = HeightAt(p.x, p.z);
        AddMesh("Trunk", trunk, bark, Vector3(p.x, y + 0.4f, p.z));
        AddMesh("Crown", crown, leaves, Vector3(p.x, y + 1.8f, p.z));
    }
}

// A toy soldier whose parts the animator moves: body, head and rifle.
std::shared_ptr<AnimatorController> SoldierController() {
    // A slow bob of 0.04 units over 1.6 seconds. The first and last keys are equal, so the loop
    // closes without a jump. The paths in both clips must match the names of the child objects
    // that BuildSoldiers creates, or the keys have nothing to move.
    auto idle = std::make_shared<AnimationClip>("Idle", true);
    idle->AddKey("Body", AnimatedProperty::LocalPosition, 0.0f, Vector3(0, 0.55f, 0));
    idle->AddKey("Body", AnimatedProperty::LocalPosition, 0.8f, Vector3(0, 0.59f, 0));
    idle->AddKey("Body", AnimatedProperty::LocalPosition, 1.6f, Vector3(0, 0.55f, 0));
    // Recoil: within 0.08 seconds the rifle jerks back 0.12 and the body tilts by 6 degrees, then
    // both ease back until 0.5. Sharing the key times keeps the two movements together.
    auto attack = std::make_shared<AnimationClip>("Attack", true);
    attack->AddKey("Body/Rifle", AnimatedProperty::LocalPosition, 0.0f, Vector3(0.28f, 0.1f, 0.3f));
    attack->AddKey("Body/Rifle", AnimatedProperty::LocalPosition, 0.08f, Vector3(0.28f, 0.1f, 0.18f));
    attack->AddKey("Body/Rifle", AnimatedProperty::LocalPosition, 0.5f, Vector3(0.28f, 0.1f, 0.3f));
    attack->AddKey("Body", AnimatedProperty::LocalRotation, 0.0f, Vector3(0, 0, 0));
    attack->AddKey("Body", AnimatedProperty::LocalRotation, 0.08f, Vector3(-6, 0, 0));
    attack->AddKey("Body", AnimatedProperty::LocalRotation, 0.5f, Vector3(0, 0, 0));
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", idle);
    c->AddState("Attack", attack);
    // State 2 starts the attack and 0 ends it; no other value triggers a change. BuildSoldiers
    // sets the same numbers.
    c->AddTransition("Idle", "Attack", {{"State", AnimatorCondition::Mode::Equals, 2}});
    c->AddTransition("Attack", "Idle", {{"State", AnimatorCondition::Mode::Equals, 0}});
    return c;
}

// The three soldiers share meshes, materials and one controller, but each has an Animator with its
// own State, so they can play different clips.
void BuildSoldiers() {
    auto body = MeshFactory::Capsule(0.22f, 0.8f, 16);
    auto head = MeshFactory::Sphere(0.17f, 16, 10);
    auto rifle = MeshFactory::Box(Vector3(0.07f, 0.07f, 0.6f));
    auto base = MeshFactory::Cylinder(0.3f, 0.06f, 20);
    const auto green = Plastic(Color(0.32f, 0.5f, 0.22f));
    const auto tan = Plastic(Color(0.86f, 0.68f, 0.48f));
    const auto dark = Plastic(Color(0.2f, 0.2f, 0.22f));
    const auto controller = SoldierController();
    const Vector3 spots[] = {{-0.6f, 0, -0.6f}, {0.4f, 0, -1.2f}, {1.3f, 0, -0.4f}};
    for (int i = 0; i < 3; ++i) {
        GameObject* s = GameObject::Create("Soldier");
        s->transform()->setPosition(spots[i]);
        // Yaws of 200, 185 and 170 degrees turn them roughly towards the camera, each a little
        // differently.
        s->transform()->setEulerAngles(Vector3(0, 200.0f - 15.0f * i, 0));
        AddMesh("Base", base, green, Vector3(0, 0.03f, 0), Vector3::zero(), Vector3::one(), s->transform());
        // Head and rifle hang from the body, so they follow its bob and tilt. The starting
        // positions of body and rifle equal the first keys of the clips, which avoids a jump when
        // the animation starts.
        GameObject* b = AddMesh("Body", body, green, Vector3(0, 0.55f, 0), Vector3::zero(), Vector3::one(),
                                s->transform());
        AddMesh("Head", head, tan, Vector3(0, 0.55f, 0), Vector3::zero(), Vector3::one(), b->transform());
        AddMesh("Rifle", rifle, dark, Vector3(0.28f, 0.1f, 0.3f), Vector3::zero(), Vector3::one(),
                b->transform());
        auto* anim = s->AddComponent<Animator>();
        anim->setController(controller);
        // Only the middle soldier fires; the other two stay idle.
        anim->SetInteger("State", i == 1 ? 2 : 0);
    }
}

void BuildEffects() {
    // A burst of sparks every second, half a second into each cycle.
    GameObject* fx = GameObject::Create("Sparks");
    fx->transform()->setPosition(Vector3(1.8f, 0.3f, 3.6f));
    // Tips the emitter so that its cone opens upwards.
    fx->transform()->setEulerAngles(Vector3(-90, 0, 0));
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->setDuration(1.0f);
    ps->setLoop(true);
    // No steady stream, so the burst below is the sole source of sparks.
    ps->setEmissionRate(0);
    ps->AddBurst(0.5f, 80);
    ps->setShape(ParticleShape::Cone);
    ps->setShapeAngle(35);
    // Sparks born at 0.5 die between 1.3 and 1.6, while the next burst comes at 1.5. The
    // longest-lived ones just overlap it, so the effect hardly pauses.
    ps->setStartLifetime(0.8f, 1.1f);
    ps->setStartSpeed(3.0f, 5.5f);
    ps->setStartSize(0.35f, 0.6f);
    ps->setStartColor(Color(1.0f, 0.82f, 0.25f), Color(1.0f, 0.32f, 0.08f));

    ps->setGravityModifier(0.9f);
    ps->setEndSizeMultiplier(0.5f);
    ps->setEndAlpha(0.15f);
}

void BuildTitle(const Vector3& cameraPosition) {
    // Bold toy lettering: the text over a darker copy pushed back and down, a drop shadow.
    const Vector3 at(2.6f, 5.6f, 14.0f);
    // Looks from the camera towards the text, so the lettering is square to the view. It is worked
    // out once: a camera moved later would see it at an angle.
    const Quaternion facing = Quaternion::LookRotation(at - cameraPosition);
    auto make = [&](const char* name, const Vector3& offset, const Color& color) {
        GameObject* go = GameObject::Create(name);
        // Turning the offset into the text's own frame makes its z point away from the viewer and
        // its y up the letters, whatever the facing.
        go->transform()->setPosition(at + facing * offset);
        go->transform()->setRotation(facing);
        auto* text = go->AddComponent<TextMesh>();
        text->setText("TOYFRONT");
        text->setFontSize(96);
        text->setCharacterSize(2.3f);
        text->setColor(color);
    };
    // The 0.05 of depth keeps the shadow behind the letters instead of in the same plane.
    make("Title Shadow", Vector3(0.06f, -0.08f, 0.05f), Color(0.45f, 0.18f, 0.05f));
    make("Title", Vector3::zero(), Color(1.0f, 0.86f, 0.2f));
}

}  // namespace

// Where the interface panel joins the demo: an English and a Chinese line, a button that plays a
// sound and a slider, on a screen-space canvas drawn over the 3D view.
void AddDemoUiPanel() {
    GameObject* root = GameObject::Create("Canvas");
    root->AddComponent<Canvas>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    // Sizes below are in units of a 1280 by 720 screen and grow with the real one: at 2560 by 1440
    // everything is twice as large. The match of 0.5 weighs width and height equally when the
    // proportions differ.
    scaler->setUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->setReferenceResolution(Vector2(1280, 720));
    scaler->setMatchWidthOrHeight(0.5f);

    // A child pinned to its parent's top-left corner: position and size in canvas units.
    auto place = [](const char* name, Transform* parent, Vector2 topLeft, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        RectTransform* rt = RectTransform::Require(go);
        rt->setAnchorMin(Vector2(0, 1));
        rt->setAnchorMax(Vector2(0, 1));
        rt->setPivot(Vector2(0, 1));
        // Callers give distances downwards from the top, whereas the canvas counts y upwards,
        // hence the sign: (24, 24) is stored as (24, -24).
        rt->setAnchoredPosition(Vector2(topLeft.x, -topLeft.y));
        rt->setSizeDelta(size);
        return go;
    };
    // Returns the text component so that a caller can change the wording later, as the volume
    // label needs.
    auto label = [&](const char* name, Transform* parent, Vector2 topLeft, Vector2 size, const char* text,
                     int fontSize, const Color& color, TextAnchor alignment) {
        auto* t = place(name, parent, topLeft, size)->AddComponent<Text>();
        t->setText(text);
        t->setFontSize(fontSize);
        t->setColor(color);
        t->setAlignment(alignment);
        return t;
    };
    // Slicing keeps the rounded corners in shape while the middle stretches, so one small sprite
    // fits rectangles of different sizes.
    auto sliced = [](GameObject* go, std::shared_ptr<Sprite> sprite, const Color& color) {
        auto* img = go->AddComponent<Image>();
        img->setSprite(std::move(sprite));
        img->setType(Image::Type::Sliced);
        img->setColor(color);
        return img;
    };

    GameObject* panel = place("Panel", root->transform(), Vector2(24, 24), Vector2(400, 236));
    sliced(panel, SpriteFactory::RoundedRect(18), Color(0.07f, 0.09f, 0.15f, 0.8f));
    Transform* p = panel->transform();
    label("English", p, Vector2(20, 16), Vector2(360, 34), "Toy soldiers, ready for battle!", 24,
          Color::white(), TextAnchor::MiddleLeft);
    label("Chinese", p, Vector2(20, 52), Vector2(360, 34), "玩具士兵，准备战斗！", 24, Color(1, 0.86f, 0.42f),
          TextAnchor::MiddleLeft);

    // The button plays the interface tap, at the volume the slider sets.
    GameObject* buttonGo = place("Sound Button", p, Vector2(20, 100), Vector2(170, 52));
    sliced(buttonGo, SpriteFactory::RoundedRect(14), Color(0.96f, 0.55f, 0.16f));
    label("Label", buttonGo->transform(), Vector2(0, 0), Vector2(170, 52), "Play sound", 22, Color::white(),
          TextAnchor::MiddleCenter);
    auto* source = buttonGo->AddComponent<AudioSource>();
    // The source is there for the button alone and must not sound when the scene starts.
    source->setPlayOnAwake(false);
    // The click handler captures the shared pointer, which keeps the clip alive as long as the
    // handler is. The source is a plain pointer, but it sits on the same object as the button.
    std::shared_ptr<AudioClip> tap = SoundSynth::Make(SoundKind::UiButton);
    buttonGo->AddComponent<Button>()->onClick += [source, tap] { source->PlayOneShot(tap.get()); };

    Text* volumeText = label("Volume", p, Vector2(210, 100), Vector2(170, 52), "Volume 80%", 20,
                             Color(0.85f, 0.9f, 1), TextAnchor::MiddleLeft);
    GameObject* sliderGo = place("Volume Slider", p, Vector2(20, 176), Vector2(360, 28));
    sliced(sliderGo, SpriteFactory::Circle(28), Color(1, 1, 1, 0.25f));
    // Pins a rectangle to all four sides of its parent, less the inset, replacing the top-left
    // anchors that place has set. The size given to place no longer matters after this.
    auto stretch = [](GameObject* go, Vector2 inset) {
        RectTransform* rt = RectTransform::Require(go);
        rt->setAnchorMin(Vector2(0, 0));
        rt->setAnchorMax(Vector2(1, 1));
        rt->setOffsetMin(inset);
        rt->setOffsetMax(-inset);
        return rt;
    };
    GameObject* fillArea = place("Fill Area", sliderGo->transform(), Vector2(), Vector2());
    // An inset of 4 leaves 352 by 20 of the 360 by 28 track, which suits the fill's 20-unit
    // circle.
    stretch(fillArea, Vector2(4, 4));
    GameObject* fill = place("Fill", fillArea->transform(), Vector2(), Vector2());
    sliced(fill, SpriteFactory::Circle(20), Color(0.3f, 0.75f, 1));
    GameObject* handleArea = place("Handle Area", sliderGo->transform(), Vector2(), Vector2());
    // Leaves 14 units free at either end, so the handle's area is 360 - 28 = 332 wide.
    stretch(handleArea, Vector2(14, 0));
    GameObject* handle = place("Handle", handleArea->transform(), Vector2(), Vector2(34, 0));
    sliced(handle, SpriteFactory::Circle(34), Color::white());
    RectTransform::Require(handle)->setPivot(Vector2(0.5f, 0.5f));
    RectTransform::Require(handle)->setSizeDelta(Vector2(34, 6));
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->setFillRect(stretch(fill, Vector2()));
    slider->setHandleRect(RectTransform::Require(handle));
    // The value is set before the handler is attached, so the handler does not see this first
    // change. The source's volume and the label's "Volume 80%" therefore repeat the number by
    // hand, and all three must be changed together.
    slider->setValue(0.8f);
    source->setVolume(0.8f);
    slider->onValueChanged += [source, volumeText](float v) {
        source->setVolume(v);
        // Rounded rather than cut off, so 0.456 reads as 46% and not 45%.
        volumeText->setText("Volume " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%");
    };
}

namespace {

void BuildDemoScene() {
    // Used for both the sky's horizon and the fog, so distant ground fades into the sky without a
    // visible edge. The two must stay equal.
    const Color horizon(0.8f, 0.87f, 0.95f);
    RenderSettings::setSkybox(
        Material::CreateSky(Color(0.22f, 0.47f, 0.88f), horizon, Color(0.5f, 0.55f, 0.5f), 0.6f));
    RenderSettings::setAmbientLight(Color(0.46f, 0.5f, 0.6f));
    RenderSettings::setFog(true);
    RenderSettings::setFogMode(FogMode::ExponentialSquared);
    RenderSettings::setFogColor(horizon);
    // With squared exponential fog, something 60 units away keeps about e^-(0.019 * 60)^2, or 27
    // %, of its own colour, while the toys near the camera stay almost clear.
    RenderSettings::setFogDensity(0.019f);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles(Vector3(48, -38, 0));
    auto* light = sun->AddComponent<Light>();
    light->setColor(Color(1.0f, 0.95f, 0.86f));
    light->setIntensity(1.0f);
    light->setShadows(LightShadows::Soft);
    light->setShadowStrength(0.75f);
    // Shadows reach past the toys but not over the far hills, which the fog softens anyway.
    light->setShadowDistance(40);

    // Also passed to BuildTitle, which turns the lettering towards this point.
    const Vector3 camPos(0.0f, 6.5f, -11.0f);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition(camPos);
    cam->transform()->LookAt(Vector3(0.5f, 0.8f, 4.0f));
    auto* camera = cam->AddComponent<Camera>();
    camera->setFieldOfView(50);
    camera->setNearClipPlane(0.3f);
    // The farthest corner of the ground is less than 100 units away, so nothing of it is cut off.
    camera->setFarClipPlane(200);

    BuildTerrain();
    BuildToys();
    BuildSoldiers();
    BuildEffects();
    BuildTitle(camPos);
    AddDemoUiPanel();
}

}  // namespace

// Passes the builder as a function pointer and creates no objects itself, so it has to run before
// the scene is asked for by name or index.
void RegisterDemoScene() {
    SceneManager::RegisterScene(kDemoSceneName, kDemoSceneBuildIndex, &BuildDemoScene);
}

}  // namespace toyfront
