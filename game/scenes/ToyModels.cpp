/*
 * Builds the meshes of soldiers, guns, bases, tank, plane and artillery piece in code from simple
 * primitives. Build picks a builder by the mesh's name; the builder places its parts in a Kit,
 * each with a grey shade as its colour, and Finish joins them into one mesh. Soldiers, tank parts,
 * the plane's body and the artillery parts also have a cruder far form. The points from GripOf and
 * MuzzleOf are typed in by hand to fit the meshes, so moving a hand or a barrel means changing
 * them as well. Nothing is cached here: each successful Build assembles its mesh anew.
 */
#include "game/scenes/ToyModels.h"

#include <cmath>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

namespace toyfront {

using engine::Color;
using engine::MeshCombinePart;
using engine::MeshFactory;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

using MeshPtr = std::shared_ptr<engine::Mesh>;

// Shades of the one plastic: the tint supplies the side's colour.
constexpr float kBody = 1.f, kGear = 0.78f, kTrack = 0.55f, kGlass = 0.45f, kBase = 0.9f;

// Collects placed primitives into one mesh.
class Kit {
public:
    // The detail is the number of segments round each curved part that the Kit makes itself.
    // Builders pass 6 or 8 for a far form and 12 to 22 for a near one.
    explicit Kit(int detail) : _seg(detail) {}

    void Add(const MeshPtr& mesh, const Vector3& at, const Quaternion& turn = Quaternion::identity(),
             const Vector3& scale = Vector3::one(), float shade = kBody) {
        // Each part is scaled, then turned about its own origin, then moved to its place. The
        // equal red, green and blue darken the tint without shifting its hue.
        _parts.push_back({mesh, engine::Matrix4x4::TRS(at, turn, scale), Color(shade, shade, shade, 1.f)});
    }
    void Box(const Vector3& size, float radius, const Vector3& at, float shade = kBody,
             const Quaternion& turn = Quaternion::identity()) {
        // Corners get three steps only above 12 segments, so the guns, built with exactly 12,
        // share the single-step corners of the far forms.
        Add(MeshFactory::RoundedBox(size, radius, _seg > 12 ? 3 : 1), at, turn, Vector3::one(), shade);
    }
    void Ball(float radius, const Vector3& at, float shade = kBody, const Vector3& scale = Vector3::one()) {
        // The rings follow from the segments: 14 segments give 9 rings, 6 give 5.
        Add(MeshFactory::Sphere(radius, _seg, _seg / 2 + 2), at, Quaternion::identity(), scale, shade);
    }
    // A capsule of radius r whose two half-sphere centres are a and b.
    void Limb(const Vector3& a, const Vector3& b, float r, float shade = kBody) {
        const Vector3 d = b - a;
        const float len = d.magnitude();
        // The capsule's length counts both round ends, hence the added 2 * r: ends 1 apart with a
        // radius of 0.17 make a capsule 1.34 long. When the ends coincide there is no direction to
        // turn to, so it stays upright.
        Add(MeshFactory::Capsule(r, len + 2 * r, _seg), (a + b) * 0.5f,
            Quaternion::FromToRotation(Vector3::up(), len > 1e-6f ? d : Vector3::up()), Vector3::one(),
            shade);
    }
    // A cylinder of radius r from a to b.
    void Rod(const Vector3& a, const Vector3& b, float r, float shade = kBody) {
        // Unlike a Limb, the ends are flat and stop exactly at a and b. The two points must
        // differ, as there is no fallback direction here.
        const Vector3 d = b - a;
        Add(MeshFactory::Cylinder(r, d.magnitude(), _seg), (a + b) * 0.5f,
            Quaternion::FromToRotation(Vector3::up(), d), Vector3::one(), shade);
    }
    void Lathe(const std::vector<Vector2>& profile, const Vector3& at,
               const Quaternion& turn = Quaternion::identity(), const Vector3& scale = Vector3::one(),
               float shade = kBody) {
        // Profile points are pairs of radius and height. The profiles in this file start and end
        // at radius 0, which closes the shape at both ends.
        Add(MeshFactory::Lathe(profile, _seg), at, turn, scale, shade);
    }
    int segments() const { return _seg; }
    MeshPtr Finish(const char* name) const {
        MeshPtr m = MeshFactory::Combine(_parts);
        m->setName(name);
        return m;
    }

private:
    int _seg;
    std::vector<MeshCombinePart> _parts;
};

// Primitives stand along y. This turn lays them along z, the way barrels and the plane's nose
// point, so a height in a lathe profile becomes a distance forward.
const Quaternion kAlongZ = Quaternion::FromToRotation(Vector3::up(), Vector3::forward());
const Quaternion kAlongX = Quaternion::FromToRotation(Vector3::up(), Vector3::right());

void Helmet(Kit& k, const Vector3& at, float pitch = 0.f) {
    // The profile runs from the crown at 0.125 down to a brim of radius 0.172, then straight in to
    // the axis at -0.03, which gives the helmet a flat underside.
    k.Lathe({{0.f, 0.125f},
             {0.07f, 0.118f},
             {0.115f, 0.088f},
             {0.14f, 0.045f},
             {0.15f, 0.005f},
             {0.172f, -0.012f},
             {0.172f, -0.03f},
             {0.f, -0.03f}},
            at, Quaternion::Euler(pitch, 0.f, 0.f));
}

// Arms from the shoulders to the hands through the elbows, with fists.
void Arms(Kit& k, float shoulderY, const Vector3& rElbow, const Vector3& rHand, const Vector3& lElbow,
          const Vector3& lHand, float shoulderZ = 0.f) {
    // The shoulders sit at a fixed 0.215 to either side. For the upright poses shoulderY is the
    // hip height plus 0.43 (0.84 + 0.43 = 1.27 standing); only the prone pose moves them along z.
    const Vector3 rs(0.215f, shoulderY, shoulderZ), ls(-0.215f, shoulderY, shoulderZ);
    k.Ball(0.075f, rs);
    k.Ball(0.075f, ls);
    // Upper arm and forearm share the elbow point, so their round ends overlap and the joint shows
    // no gap at any angle.
    k.Limb(rs, rElbow, 0.058f);
    k.Limb(rElbow, rHand, 0.052f);
    k.Limb(ls, lElbow, 0.058f);
    k.Limb(lElbow, lHand, 0.052f);
    k.Ball(0.052f, rHand);
    k.Ball(0.052f, lHand);
}

void Boot(Kit& k, const Vector3& at, float yaw = 0.f, float pitch = 0.f) {
    // The boots of the standing pose have their centre at 0.09 and are 0.1 high, so the soles lie
    // at 0.04. That is 0.02 below the top of a base with the same origin, and no gap shows under
    // the feet.
    k.Box({0.13f, 0.1f, 0.25f}, 0.045f, at, kBody, Quaternion::Euler(pitch, yaw, 0.f));
}

// The upper body (hips, torso with belt and pack, head, helmet) with the hips at hipY.
void UpperBody(Kit& k, float hipY, float lean = 0.f) {
    // The lean turns only the torso and the pack, each about its own centre. Hips, belt, pouches,
    // head and helmet keep their places, so only small angles look right; the poses use 4 and -7
    // degrees.
    const Quaternion t = Quaternion::Euler(lean, 0.f, 0.f);
    k.Box({0.34f, 0.18f, 0.22f}, 0.07f, {0.f, hipY + 0.02f, 0.f});
    k.Box({0.38f, 0.44f, 0.24f}, 0.1f, {0.f, hipY + 0.26f, 0.f}, kBody, t);
    k.Box({0.4f, 0.06f, 0.26f}, 0.03f, {0.f, hipY + 0.08f, 0.f}, kGear);        // belt
    k.Box({0.26f, 0.28f, 0.11f}, 0.05f, {0.f, hipY + 0.3f, -0.16f}, kGear, t);  // pack
    k.Box({0.08f, 0.08f, 0.06f}, 0.025f, {0.11f, hipY + 0.1f, 0.13f}, kGear);   // pouches
    k.Box({0.08f, 0.08f, 0.06f}, 0.025f, {-0.11f, hipY + 0.1f, 0.13f}, kGear);
    k.Ball(0.095f, {0.f, hipY + 0.54f, 0.01f});
    Helmet(k, {0.f, hipY + 0.575f, 0.f});
}

MeshPtr Soldier(ToyModels::Pose pose, bool far) {
    using P = ToyModels::Pose;
    // Both forms share the same origin and nearly the same outline, so that the change from one to
    // the other draws little notice.
    Kit k(far ? 6 : 14);
    if (far) {
        // A capsule body, a head and a stick of a gun: what is left of a soldier at 40 metres.
        switch (pose) {
            case P::Standing:
            case P::Throwing:
                // With its round ends this body reaches from 0.03 to 1.37, and the head tops out
                // at 1.58, close to the 1.54 of the detailed helmet.
                k.Limb({0.f, 0.2f, 0.f}, {0.f, 1.2f, 0.f}, 0.17f);
                k.Ball(0.15f, {0.f, 1.43f, 0.f});
                // Build gives no far mesh for guns, so the far soldier carries a plain stick at
                // the x and y of GripOf. The thrower gets a raised arm instead, ending where the
                // detailed right hand is.
                if (pose == P::Standing)
                    k.Add(MeshFactory::Box({0.07f, 0.09f, 0.7f}), {0.06f, 1.15f, 0.55f});
                else
                    k.Limb({0.2f, 1.27f, 0.f}, {0.3f, 1.62f, -0.1f}, 0.06f);
                break;
            case P::Kneeling:
                k.Limb({0.f, 0.15f, 0.f}, {0.f, 0.85f, 0.f}, 0.18f);
                k.Limb({-0.12f, 0.45f, 0.1f}, {-0.12f, 0.45f, 0.4f}, 0.08f);
                k.Ball(0.15f, {0.f, 1.11f, 0.f});
                k.Add(MeshFactory::Box({0.07f, 0.09f, 0.7f}), {0.06f, 0.83f, 0.55f});
                break;
            case P::Prone:
                // The body lies along z at a height of 0.17 with a radius of 0.16, so it rests
                // just above the ground.
                k.Limb({0.f, 0.17f, -0.95f}, {0.f, 0.17f, 0.2f}, 0.16f);
                k.Ball(0.15f, {0.f, 0.3f, 0.42f});
                k.Add(MeshFactory::Box({0.07f, 0.09f, 0.8f}), {0.06f, 0.2f, 0.85f});
                break;
        }
        return k.Finish("SoldierFar");
    }
    switch (pose) {
        case P::Standing: {
            // The thigh and shin are one straight capsule here; only the kneeling pose needs a
            // knee.
            k.Limb({-0.09f, 0.82f, 0.f}, {-0.11f, 0.13f, -0.02f}, 0.078f);
            k.Limb({0.09f, 0.82f, 0.f}, {0.12f, 0.13f, 0.05f}, 0.078f);
            Boot(k, {-0.11f, 0.09f, 0.03f});
            Boot(k, {0.12f, 0.09f, 0.1f}, 8.f);
            UpperBody(k, 0.84f);
            // The right hand is placed by the grip: (0.1, 1.12, 0.26) lies beside the gun's origin
            // at (0.06, 1.15, 0.3). The left hand is further forward, under the barrel. Move
            // either hand and GripOf must follow.
            Arms(k, 1.27f, {0.25f, 1.06f, 0.1f}, {0.1f, 1.12f, 0.26f}, {-0.2f, 1.1f, 0.25f},
                 {0.f, 1.15f, 0.45f});
            break;
        }
        case P::Kneeling: {
            // Down on the right knee, the left foot forward.
            k.Limb({0.1f, 0.5f, 0.f}, {0.12f, 0.1f, 0.03f}, 0.078f);
            k.Limb({0.12f, 0.1f, 0.03f}, {0.12f, 0.09f, -0.4f}, 0.07f);
            k.Limb({-0.1f, 0.5f, 0.f}, {-0.12f, 0.52f, 0.4f}, 0.078f);
            k.Limb({-0.12f, 0.52f, 0.4f}, {-0.12f, 0.13f, 0.43f}, 0.07f);
            Boot(k, {-0.12f, 0.09f, 0.5f});
            Boot(k, {0.12f, 0.09f, -0.47f}, 0.f, 40.f);
            // The hips drop from 0.84 to 0.5, and the shoulders, hands and grip drop with them, so
            // the gun is held much as when standing.
            UpperBody(k, 0.5f, 4.f);
            Arms(k, 0.93f, {0.25f, 0.72f, 0.1f}, {0.1f, 0.8f, 0.26f}, {-0.2f, 0.76f, 0.25f},
                 {0.f, 0.83f, 0.45f});
            break;
        }
        case P::Prone: {
            // Flat on the ground along z, on the elbows, legs spread behind.
            k.Limb({-0.09f, 0.13f, -0.32f}, {-0.2f, 0.1f, -0.95f}, 0.078f);
            k.Limb({0.09f, 0.13f, -0.32f}, {0.18f, 0.1f, -0.97f}, 0.078f);
            Boot(k, {-0.21f, 0.12f, -1.05f}, 0.f, 80.f);
            Boot(k, {0.19f, 0.12f, -1.07f}, 0.f, 80.f);
            // UpperBody stacks its parts upwards, so the lying body is laid out by hand along z
            // instead, without belt or pouches.
            k.Box({0.34f, 0.18f, 0.24f}, 0.07f, {0.f, 0.14f, -0.28f});
            k.Box({0.38f, 0.22f, 0.46f}, 0.09f, {0.f, 0.16f, 0.04f});
            k.Box({0.26f, 0.11f, 0.28f}, 0.05f, {0.f, 0.3f, -0.03f}, kGear);
            k.Ball(0.095f, {0.f, 0.29f, 0.38f});
            Helmet(k, {0.f, 0.32f, 0.4f}, -18.f);
            // This is the one call with a shoulderZ: the chest lies forward of the origin, so the
            // shoulders go to z 0.2.
            Arms(k, 0.2f, {0.27f, 0.07f, 0.42f}, {0.08f, 0.2f, 0.55f}, {-0.25f, 0.07f, 0.55f},
                 {-0.02f, 0.2f, 0.75f}, 0.2f);
            break;
        }
        case P::Throwing: {
            // Left foot forward, leaning back, the right arm up behind the head.
            k.Limb({-0.09f, 0.82f, 0.f}, {-0.11f, 0.13f, 0.28f}, 0.078f);
            k.Limb({0.09f, 0.82f, 0.f}, {0.13f, 0.13f, -0.26f}, 0.078f);
            Boot(k, {-0.11f, 0.09f, 0.33f});
            Boot(k, {0.13f, 0.09f, -0.22f}, 15.f);
            UpperBody(k, 0.84f, -7.f);
            // The right fist ends at (0.3, 1.62, -0.1), and GripOf puts the grenade 0.06 above it.
            Arms(k, 1.27f, {0.33f, 1.43f, -0.14f}, {0.3f, 1.62f, -0.1f}, {-0.3f, 1.3f, 0.25f},
                 {-0.3f, 1.38f, 0.47f});
            break;
        }
    }
    return k.Finish("Soldier");
}

// Stock and receiver shared by the long guns.
void Stock(Kit& k, float length) {
    // The box reaches from 0.9 of the length behind the grip to 0.1 in front of it. A rifle's 0.28
    // gives -0.252 to 0.028, which overlaps the receiver starting at -0.05, so the two join.
    k.Box({0.05f, 0.1f, length}, 0.02f, {0.f, -0.02f, -length * 0.4f}, kGear);
}

MeshPtr GunMesh(ToyModels::Gun gun) {
    using G = ToyModels::Gun;
    // A gun's origin is its grip and its barrel points along +z. GripOf gives the matching point
    // on the soldier, and MuzzleOf the tip of the barrel.
    Kit k(12);
    switch (gun) {
        case G::Rifle:
            Stock(k, 0.28f);
            k.Box({0.05f, 0.07f, 0.5f}, 0.02f, {0.f, 0.f, 0.2f}, kGear);
            // The round end adds its radius to the length: 0.72 + 0.016 is about the 0.74 given by
            // MuzzleOf. A longer barrel needs a new muzzle point.
            k.Limb({0.f, 0.01f, 0.42f}, {0.f, 0.01f, 0.72f}, 0.016f, kGear);
            k.Box({0.012f, 0.06f, 0.012f}, 0.005f, {0.f, -0.02f, 0.74f}, kGear);  // bayonet lug
            break;
        case G::Carbine:
            Stock(k, 0.2f);
            k.Box({0.05f, 0.07f, 0.36f}, 0.02f, {0.f, 0.f, 0.12f}, kGear);
            k.Box({0.04f, 0.13f, 0.05f}, 0.015f, {0.f, -0.08f, 0.14f}, kGear);  // magazine
            k.Limb({0.f, 0.01f, 0.3f}, {0.f, 0.01f, 0.5f}, 0.016f, kGear);
            break;
        case G::Shotgun:
            Stock(k, 0.28f);
            k.Box({0.06f, 0.07f, 0.3f}, 0.02f, {0.f, 0.f, 0.1f}, kGear);
            k.Limb({-0.016f, 0.015f, 0.22f}, {-0.016f, 0.015f, 0.62f}, 0.019f, kGear);
            k.Limb({0.016f, 0.015f, 0.22f}, {0.016f, 0.015f, 0.62f}, 0.019f, kGear);
            k.Box({0.07f, 0.05f, 0.14f}, 0.02f, {0.f, -0.035f, 0.38f}, kGear);  // pump
            break;
        case G::Sniper:
            Stock(k, 0.34f);
            k.Box({0.05f, 0.07f, 0.5f}, 0.02f, {0.f, 0.f, 0.2f}, kGear);
            k.Limb({0.f, 0.01f, 0.42f}, {0.f, 0.01f, 0.95f}, 0.015f, kGear);
            k.Limb({0.f, 0.075f, 0.06f}, {0.f, 0.075f, 0.34f}, 0.026f, kGear);       // scope
            k.Limb({-0.03f, -0.02f, 0.62f}, {-0.07f, -0.16f, 0.66f}, 0.01f, kGear);  // bipod
            k.Limb({0.03f, -0.02f, 0.62f}, {0.07f, -0.16f, 0.66f}, 0.01f, kGear);
            break;
        case G::MachineGun:
            Stock(k, 0.24f);
            k.Box({0.08f, 0.1f, 0.44f}, 0.03f, {0.f, 0.f, 0.12f}, kGear);
            k.Limb({0.f, 0.01f, 0.34f}, {0.f, 0.01f, 0.74f}, 0.032f, kGear);   // cooling jacket
            k.Box({0.1f, 0.1f, 0.13f}, 0.03f, {-0.09f, -0.05f, 0.1f}, kGear);  // ammunition box
            k.Limb({0.f, 0.08f, 0.04f}, {0.f, 0.08f, 0.2f}, 0.015f, kGear);    // carry handle
            k.Limb({-0.02f, -0.02f, 0.6f}, {-0.09f, -0.25f, 0.64f}, 0.012f, kGear);
            k.Limb({0.02f, -0.02f, 0.6f}, {0.09f, -0.25f, 0.64f}, 0.012f, kGear);
            break;
        case G::Minigun:
            // The housing reaches to z 0.18, past the barrels' start at 0.16, so their rear ends
            // stay hidden inside it.
            k.Lathe({{0.f, -0.08f}, {0.07f, -0.08f}, {0.07f, 0.14f}, {0.05f, 0.18f}, {0.f, 0.18f}},
                    {0.f, 0.f, 0.f}, kAlongZ, Vector3::one(), kGear);
            for (int i = 0; i < 6; ++i) {
                // Six barrels stand 60 degrees apart on a circle of radius 0.036. For i = 1 the
                // offset is about (0.018, 0.031).
                const float a = static_cast<float>(i) * 60.f * 3.14159265f / 180.f;
                const Vector3 off(0.036f * std::cos(a), 0.036f * std::sin(a), 0.f);
                k.Rod(off + Vector3(0.f, 0.f, 0.16f), off + Vector3(0.f, 0.f, 0.68f), 0.012f, kGear);
            }
            // The clamp's radius of 0.05 just covers the barrels, whose outer edge is at 0.036 +
            // 0.012 = 0.048.
            k.Lathe({{0.f, 0.f}, {0.05f, 0.f}, {0.05f, 0.03f}, {0.f, 0.03f}}, {0.f, 0.f, 0.5f}, kAlongZ,
                    Vector3::one(), kGear);
            k.Box({0.16f, 0.2f, 0.12f}, 0.04f, {-0.02f, -0.12f, -0.12f}, kGear);  // drum
            k.Limb({0.f, 0.08f, -0.02f}, {0.f, 0.08f, 0.14f}, 0.016f, kGear);
            break;
        case G::Flamethrower:
            k.Limb({0.f, 0.f, -0.1f}, {0.f, 0.f, 0.52f}, 0.025f, kGear);
            k.Ball(0.036f, {0.f, 0.f, 0.55f}, kGear);
            // Seen from the grip of the standing pose at (0.06, 1.15, 0.3), the tanks land at x
            // -0.08 and 0.08 and z -0.17, one each side of the spine over the pack. In another
            // pose they would miss the back.
            k.Limb({-0.14f, -0.05f, -0.47f}, {-0.14f, 0.3f, -0.47f}, 0.07f, kGear);  // fuel tanks on the back
            k.Limb({0.02f, -0.05f, -0.47f}, {0.02f, 0.3f, -0.47f}, 0.07f, kGear);
            k.Limb({-0.06f, -0.08f, -0.42f}, {0.f, -0.04f, -0.08f}, 0.015f, kGear);  // hose
            break;
        // The tube starts 0.62 behind the grip and is 1 long, so it ends at 0.38, just short of
        // the muzzle point. From the kneeling grip its axis is at (0.15, 0.98), over the right
        // shoulder at 0.93.
        case G::Bazooka:
            // On the right shoulder, sighting along it.
            k.Lathe({{0.f, 0.f},
                     {0.07f, 0.f},
                     {0.058f, 0.08f},
                     {0.058f, 0.92f},
                     {0.066f, 0.95f},
                     {0.066f, 1.f},
                     {0.f, 1.f}},
                    {0.09f, 0.15f, -0.62f}, kAlongZ, Vector3::one(), kGear);
            k.Box({0.03f, 0.1f, 0.04f}, 0.01f, {0.09f, 0.07f, 0.f}, kGear);     // grip
            k.Box({0.02f, 0.05f, 0.03f}, 0.008f, {0.03f, 0.2f, 0.05f}, kGear);  // sight
            break;
        case G::Grenade:
            // The origin is the middle of the grenade, which is why MuzzleOf returns zero for it.
            k.Ball(0.055f, {0.f, 0.f, 0.f}, kGear, {1.f, 1.15f, 1.f});
            k.Rod({0.f, 0.05f, 0.f}, {0.f, 0.08f, 0.f}, 0.018f, kGear);
            k.Box({0.012f, 0.06f, 0.02f}, 0.004f, {0.03f, 0.03f, 0.f}, kGear);  // lever
            break;
    }
    return k.Finish("Gun");
}

// Both bases stand on y 0 and are 0.06 high. The long one, for a body lying down, is shifted back
// by 0.18 to run from about -1.1 to 0.75, from the prone soldier's boots to the front hand.
MeshPtr Base(bool longBase) {
    Kit k(20);
    if (longBase)
        k.Box({0.72f, 0.06f, 1.85f}, 0.028f, {0.f, 0.03f, -0.18f}, kBase);
    else
        k.Lathe({{0.f, 0.f}, {0.35f, 0.f}, {0.36f, 0.03f}, {0.34f, 0.06f}, {0.f, 0.06f}}, Vector3::zero(),
                Quaternion::identity(), Vector3::one(), kBase);
    return k.Finish("Base");
}

MeshPtr Tube() {
    Kit k(14);
    // A barrel of unit size: 1 thick and 1 long, starting at the origin, with a wider muzzle ring.
    // Scaled by (0.2, 0.2, 2) it becomes 0.2 thick and 2 long, its ring 0.256 across.
    k.Lathe({{0.f, 0.f}, {0.5f, 0.f}, {0.5f, 0.84f}, {0.64f, 0.87f}, {0.64f, 1.f}, {0.f, 1.f}},
            Vector3::zero(), kAlongZ);
    return k.Finish("Tube");
}

MeshPtr TankHullMesh(bool far) {
    Kit k(far ? 6 : 14);
    if (far) {
        // One box stands for both tracks. Its 2.6 width matches the outer edges of the detailed
        // tracks, at 1.05 + 0.25 = 1.3 on each side.
        k.Add(MeshFactory::Box({2.6f, 0.64f, 3.8f}), {0.f, 0.32f, 0.f}, Quaternion::identity(),
              Vector3::one(), kTrack);
        k.Add(MeshFactory::Box({1.7f, 0.45f, 3.5f}), {0.f, 0.8f, 0.f});
        return k.Finish("TankHullFar");
    }
    for (float s : {-1.f, 1.f}) {
        // The corner radius is half the box's width, which rounds the front and rear of the track.
        k.Box({0.5f, 0.6f, 3.8f}, 0.25f, {s * 1.05f, 0.32f, 0.f}, kTrack);
        // The wheels are 0.54 wide against the track's 0.5, so they stand out by 0.02 on each side
        // instead of vanishing inside it.
        for (float z : {-1.35f, -0.68f, 0.f, 0.68f, 1.35f})
            k.Add(MeshFactory::Cylinder(0.2f, 0.54f, 14), {s * 1.05f, 0.27f, z}, kAlongX, Vector3::one(),
                  kGear);
        k.Box({0.6f, 0.06f, 3.9f}, 0.025f, {s * 1.05f, 0.65f, 0.f});  // fenders
        k.Ball(0.07f, {s * 0.7f, 0.9f, 1.85f}, kGlass);               // headlights
    }
    k.Box({1.7f, 0.5f, 3.5f}, 0.12f, {0.f, 0.78f, -0.05f});
    k.Box({1.7f, 0.12f, 0.9f}, 0.05f, {0.f, 0.88f, 1.5f}, kBody, Quaternion::Euler(20.f, 0.f, 0.f));
    k.Box({1.2f, 0.05f, 0.8f}, 0.02f, {0.f, 1.04f, -1.2f}, kGear);  // engine grille
    k.Box({0.3f, 0.2f, 0.5f}, 0.06f, {0.7f, 1.06f, -1.3f}, kGear);  // stowage box
    return k.Finish("TankHull");
}

MeshPtr TankTurretMesh(bool far) {
    Kit k(far ? 8 : 22);
    if (far) {
        // The cylinder is centred on the origin and covers -0.35 to 0.35 in height, like the
        // detailed turret.
        k.Add(MeshFactory::Cylinder(0.8f, 0.7f, 8), Vector3::zero(), Quaternion::identity(),
              {1.f, 1.f, 1.1f});
        return k.Finish("TankTurretFar");
    }
    // The origin is at half height on the turning axis, so whoever places the turret must lift it
    // 0.35 above the deck. The 1.1 scale makes it slightly longer than wide.
    k.Lathe({{0.f, -0.35f}, {0.8f, -0.35f}, {0.82f, -0.15f}, {0.72f, 0.16f}, {0.5f, 0.33f}, {0.f, 0.35f}},
            Vector3::zero(), Quaternion::identity(), {1.f, 1.f, 1.1f});
    k.Box({0.56f, 0.42f, 0.32f}, 0.12f, {0.f, 0.f, 0.82f});
    k.Add(MeshFactory::Cylinder(0.27f, 0.12f, 16), {0.3f, 0.38f, -0.2f}, Quaternion::identity(),
          Vector3::one(), kGear);
    k.Limb({-0.35f, 0.42f, -0.1f}, {-0.35f, 0.42f, 0.35f}, 0.03f, kGear);  // commander's gun
    k.Box({0.9f, 0.3f, 0.45f}, 0.1f, {0.f, -0.02f, -0.85f}, kBody);        // bustle
    return k.Finish("TankTurret");
}

MeshPtr PlaneBodyMesh(bool far) {
    Kit k(far ? 6 : 18);
    if (far) {
        // Wing, tailplane and fin keep nearly the same boxes as in the near form, as they make the
        // outline; canopy and landing gear are dropped.
        k.Limb({0.f, 0.f, -1.8f}, {0.f, 0.f, 1.7f}, 0.45f);
        k.Add(MeshFactory::Box({4.6f, 0.12f, 1.1f}), {0.f, -0.18f, 0.35f});
        k.Add(MeshFactory::Box({1.7f, 0.08f, 0.55f}), {0.f, 0.05f, -1.8f});
        k.Add(MeshFactory::Box({0.08f, 0.75f, 0.7f}), {0.f, 0.4f, -1.8f});
        return k.Finish("PlaneBodyFar");
    }
    // Turned by kAlongZ, the profile runs from the thin tail at z -2.1 to the nose at 2.1.
    k.Lathe({{0.f, -2.1f},
             {0.1f, -2.1f},
             {0.25f, -1.2f},
             {0.45f, 0.f},
             {0.5f, 1.2f},
             {0.47f, 1.8f},
             {0.36f, 2.05f},
             {0.f, 2.1f}},
            Vector3::zero(), kAlongZ);
    k.Box({4.6f, 0.12f, 1.15f}, 0.055f, {0.f, -0.18f, 0.35f});
    k.Box({1.7f, 0.08f, 0.55f}, 0.035f, {0.f, 0.05f, -1.8f});
    k.Box({0.08f, 0.75f, 0.7f}, 0.035f, {0.f, 0.4f, -1.8f});
    k.Ball(0.45f, {0.f, 0.42f, 0.35f}, kGlass, {0.9f, 0.75f, 1.9f});  // canopy
    for (float s : {-1.f, 1.f}) {
        k.Limb({s * 0.6f, -0.2f, 0.45f}, {s * 0.62f, -0.55f, 0.45f}, 0.03f, kGear);
        k.Add(MeshFactory::Cylinder(0.15f, 0.08f, 14), {s * 0.62f, -0.62f, 0.45f},
              Quaternion::FromToRotation(Vector3::up(), Vector3::right()), Vector3::one(), kTrack);
    }
    return k.Finish("PlaneBody");
}

MeshPtr Propeller() {
    Kit k(14);
    // The hub is centred on the origin, so the mesh can spin about z without wobbling. A single
    // bar through it makes both blades, with tips 0.85 from the axis.
    k.Ball(0.2f, Vector3::zero(), kGear, {1.f, 1.f, 1.6f});
    k.Box({0.17f, 1.7f, 0.04f}, 0.02f, Vector3::zero(), kTrack, Quaternion::Euler(0.f, 12.f, 0.f));
    return k.Finish("Propeller");
}

MeshPtr CarriageMesh(bool far) {
    Kit k(far ? 6 : 20);
    const Quaternion wheelTurn = Quaternion::FromToRotation(Vector3::up(), Vector3::right());
    for (float s : {-1.f, 1.f}) {
        // The hub's height equals the wheel's radius of 0.48, so the wheels just touch y 0.
        const Vector3 hub(s * 0.82f, 0.48f, 0.15f);
        k.Lathe(
            {{0.f, -0.08f}, {0.42f, -0.08f}, {0.48f, -0.04f}, {0.48f, 0.04f}, {0.42f, 0.08f}, {0.f, 0.08f}},
            hub, wheelTurn, Vector3::one(), kTrack);
        if (!far) k.Add(MeshFactory::Cylinder(0.12f, 0.22f, 12), hub, wheelTurn, Vector3::one(), kGear);
        // The trail's rear end has its centre at 0.07 and a radius of 0.07, so it too rests on the
        // ground.
        k.Limb({s * 0.15f, 0.5f, 0.1f}, {s * 0.45f, 0.07f, -1.05f}, 0.07f);               // split trail
        if (!far) k.Box({0.22f, 0.16f, 0.06f}, 0.02f, {s * 0.46f, 0.06f, -1.1f}, kGear);  // spades
    }
    k.Limb({-0.85f, 0.48f, 0.15f}, {0.85f, 0.48f, 0.15f}, 0.05f, kGear);
    k.Box({0.6f, 0.2f, 0.9f}, 0.06f, {0.f, 0.55f, 0.1f});
    return k.Finish(far ? "CarriageFar" : "Carriage");
}

MeshPtr ShieldMesh(bool far) {
    Kit k(far ? 6 : 14);
    // The outline is 1.6 wide at the bottom and 1.2 at the top. Extrude gives it thickness, and
    // the turn tilts it by 8 degrees.
    const std::vector<Vector2> plate = {{-0.8f, -0.45f}, {-0.6f, 0.4f}, {0.6f, 0.4f}, {0.8f, -0.45f}};
    k.Add(MeshFactory::Extrude(plate, 0.05f), {0.f, -0.05f, 0.32f}, Quaternion::Euler(-8.f, 0.f, 0.f));
    k.Box({0.3f, 0.28f, 0.8f}, 0.06f, {0.f, -0.05f, 0.f}, kGear);
    if (!far) k.Box({0.32f, 0.32f, 0.35f}, 0.08f, {0.f, 0.f, -0.32f}, kGear);  // breech
    return k.Finish("Shield");
}

}  // namespace

// Chooses the gun's look from its sound type. Several types share one look: pistols and PP become
// the carbine, Hammer and Rocket the bazooka.
ToyModels::Gun ToyModels::GunFor(TypeForSound sound) {
    switch (sound) {
        case TypeForSound::Pistol:
        case TypeForSound::PP:
        case TypeForSound::Deagle:
            return Gun::Carbine;
        case TypeForSound::Rifle:
            return Gun::Rifle;
        case TypeForSound::Auto:
            return Gun::MachineGun;
        case TypeForSound::Grenade:
            return Gun::Grenade;
        case TypeForSound::FTH:
            return Gun::Flamethrower;
        case TypeForSound::Hammer:
        case TypeForSound::Rocket:
            return Gun::Bazooka;
        case TypeForSound::Shotgun:
            return Gun::Shotgun;
        case TypeForSound::Sniper:
            return Gun::Sniper;
        case TypeForSound::Minigun:
            return Gun::Minigun;
    }
    // Reached only by a value outside the cases above, which then gets the rifle.
    return Gun::Rifle;
}

// The pose must suit how the gun's mesh is laid out: the bazooka's tube fits the kneeling
// shoulder, the flamethrower's tanks the standing back. A gun not listed, such as the rifle or
// minigun, is held standing.
ToyModels::Pose ToyModels::PoseFor(Gun gun) {
    switch (gun) {
        case Gun::Sniper:
            return Pose::Prone;
        case Gun::MachineGun:
        case Gun::Bazooka:
            return Pose::Kneeling;
        case Gun::Grenade:
            return Pose::Throwing;
        default:
            return Pose::Standing;
    }
}

const char* ToyModels::Name(Gun gun) {
    // Indexed by the enum's value without a range check, so the order must match Gun. Build
    // compares against these words, and its loop bound of 9 must grow with the table.
    static const char* names[] = {"carbine", "rifle",        "shotgun", "sniper", "machinegun",
                                  "minigun", "flamethrower", "bazooka", "grenade"};
    return names[static_cast<int>(gun)];
}

const char* ToyModels::Name(Pose pose) {
    // The same holds for Pose, with the loop bound of 4 in Build.
    static const char* names[] = {"standing", "kneeling", "prone", "throwing"};
    return names[static_cast<int>(pose)];
}

// The point in the soldier's space where the gun's origin belongs. It follows the right hand set
// in Soldier.
Vector3 ToyModels::GripOf(Pose pose) {
    switch (pose) {
        case Pose::Standing:
            return {0.06f, 1.15f, 0.3f};
        case Pose::Kneeling:
            return {0.06f, 0.83f, 0.3f};
        case Pose::Prone:
            return {0.06f, 0.2f, 0.6f};
        case Pose::Throwing:
            return {0.3f, 1.68f, -0.1f};
    }
    return {};
}

// The barrel's tip in the gun's own space; add the grip to get it in the soldier's. A standing
// rifle gives (0.06, 1.16, 1.04).
Vector3 ToyModels::MuzzleOf(Gun gun) {
    switch (gun) {
        case Gun::Rifle:
            return {0.f, 0.01f, 0.74f};
        case Gun::Carbine:
            return {0.f, 0.01f, 0.52f};
        case Gun::Shotgun:
            return {0.f, 0.015f, 0.64f};
        case Gun::Sniper:
            return {0.f, 0.01f, 0.97f};
        case Gun::MachineGun:
            return {0.f, 0.01f, 0.77f};
        case Gun::Minigun:
            return {0.f, 0.f, 0.7f};
        case Gun::Flamethrower:
            return {0.f, 0.f, 0.58f};
        case Gun::Bazooka:
            return {0.09f, 0.15f, 0.4f};
        case Gun::Grenade:
            return {};
    }
    return {};
}

// Names must match exactly, as in "soldier/prone" or "gun/rifle". Null means either an unknown
// name or a part without a far form, so a caller asking for a far mesh must expect it.
std::shared_ptr<engine::Mesh> ToyModels::Build(const std::string& name, bool far) {
    for (int p = 0; p < 4; ++p)
        if (name == std::string("soldier/") + Name(static_cast<Pose>(p)))
            return Soldier(static_cast<Pose>(p), far);
    // A far gun is null on purpose: the far soldier already has its stick, and a second gun would
    // overlap it.
    for (int g = 0; g < 9; ++g)
        if (name == std::string("gun/") + Name(static_cast<Gun>(g)))
            return far ? nullptr : GunMesh(static_cast<Gun>(g));
    // Bases and the tube ignore far and return the same shape for both.
    if (name == "base/round" || name == "base/long") return Base(name == "base/long");
    if (name == "tube") return Tube();
    if (name == "tank/hull") return TankHullMesh(far);
    if (name == "tank/turret") return TankTurretMesh(far);
    if (name == "plane/body") return PlaneBodyMesh(far);
    if (name == "plane/propeller") return far ? nullptr : Propeller();
    if (name == "artillery/carriage") return CarriageMesh(far);
    if (name == "artillery/shield") return ShieldMesh(far);
    return nullptr;
}

// The distance that goes with a mesh's far form. Soldiers and guns must share one value, or the
// real gun and the far soldier's stick would show together, or neither would.
float ToyModels::LodDistance(const std::string& name) {
    if (name.rfind("soldier/", 0) == 0 || name.rfind("gun/", 0) == 0) return 32.f;
    // Zero marks the meshes that have no separate far form. Any other name, even an unknown one,
    // gets 70.
    if (name == "base/round" || name == "base/long" || name == "tube") return 0.f;
    return 70.f;
}

}  // namespace toyfront
