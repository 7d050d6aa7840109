/*
 * Lays out the garden scene from constants and loop indices, with every part placed under one root
 * object. The lawn and its surroundings come first, then the fence, pond, trees and props, and
 * last the two battlefields, which Finish joins with the root into the returned Location. Parts
 * parented to another part, such as a hat or a pot's rim, are placed from that part's centre,
 * while those under the root use scene coordinates. Standing props are therefore centred at half
 * their height so that they rest on the ground at y 0.
 */
#include "game/scenes/BackyardLocation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFilter.h"
#include "game/scenes/LocationKit.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using K = LocationKit;

namespace {
// Lawn size in world units along x and z. The fence and the props below use positions chosen for
// this size, so changing it means moving them as well.
constexpr float kWidth = 360.f, kDepth = 300.f;
}

MaxValue BackyardLocation::PanRectangle() {
    return {70.f, 70.f, 150.f, 15.f};
}

Location* BackyardLocation::Build() {
    GameObject* root = GameObject::Create("Location2_Backyard");
    engine::Transform* r = root->transform();

    // Grass at toy scale: every blade of the lawn is as long as a soldier's arm.
    K::Detail(K::Ground(r, "Lawn", kWidth, kDepth, Color(0.36f, 0.62f, 0.25f, 1.f)),
              GroundTextures::Kind::Grass, 18.f);
    // The height function swings 5 around 6, so the land outside the lawn rolls between 1 and 11
    // units high.
    K::Surroundings(
        r, 900.f, kWidth, kDepth,
        [](float x, float z) { return 6.f + 5.f * std::sin(x * 0.04f) * std::cos(z * 0.035f + 0.5f); },
        [](const Vector3& p, float) {
            // The sine is brought from -1..1 into 0..1, the range Lerp needs to blend between the
            // two greens.
            const float v = 0.5f + 0.5f * std::sin(p.x * 0.11f + p.z * 0.07f);
            return Color::Lerp(Color(0.33f, 0.58f, 0.24f), Color(0.45f, 0.68f, 0.3f), v);
        });

    // The wooden fence along the back, planks with gaps, and its rail.
    const Color wood(0.72f, 0.55f, 0.36f, 1.f);
    // Thirty planks, 10 wide and 12 apart, leave gaps of 2. Their centres run from x -174 to 174,
    // so the outer edges reach 179 on both sides, just inside the lawn's half width of 180.
    for (int i = 0; i < 30; ++i) {
        const float x = -174.f + 12.f * static_cast<float>(i);
        K::Block(r, "FencePlank", "Obstacle", Vector3(x, 9.f, 146.f), Vector3(10.f, 18.f, 1.2f),
                 i % 2 ? wood : Color(0.68f, 0.5f, 0.32f, 1.f));
    }
    // The rail touches the planks on their lawn side: its back face is at z 145 + 0.4 = 145.4 and
    // their front face at 146 - 0.6 = 145.4. Moving one means moving the other.
    K::Piece(r, "FenceRail", PartLook::Mesh::Box, Vector3(0.f, 14.f, 145.f), Vector3(kWidth, 1.5f, 0.8f),
             Color(0.6f, 0.44f, 0.28f, 1.f));

    // The garden pond by the west edge, its rim of stones the camera keeps out of.
    K::Water(r, "Pond", Vector3(-160.f, 0.f, 10.f), Vector3(30.f, 0.2f, 70.f),
             Color(0.22f, 0.45f, 0.62f, 1.f));
    const Color stone(0.62f, 0.6f, 0.56f, 1.f);
    // The pond is 30 wide around x -160, so its inner edge is at x -145. The six stones stand just
    // past that edge, at z -20 to 40 in steps of 12.
    for (int i = 0; i < 6; ++i)
        K::Block(r, "PondStone", "RaycastObjects",
                 Vector3(-142.f, 0.8f, -20.f + 12.f * static_cast<float>(i)), Vector3(4.f, 1.6f, 3.f), stone,
                 false, 20.f * static_cast<float>(i));

    // Apple trees behind each team and by the fence.
    const Color leaves(0.2f, 0.5f, 0.18f, 1.f);
    // Each tree is at least 120 units from the centre along x or z, which leaves the middle of the
    // lawn open for the battlefields at x -40 and 55.
    const Vector3 trees[] = {{-120.f, 0.f, 120.f},  {-60.f, 0.f, 128.f}, {20.f, 0.f, 124.f},
                             {100.f, 0.f, 130.f},   {150.f, 0.f, 110.f}, {160.f, 0.f, -60.f},
                             {-130.f, 0.f, -125.f}, {130.f, 0.f, -128.f}};
    for (const Vector3& p : trees) K::Tree(r, p, 22.f, leaves, false);

    // A flower bed in no man's land with its blooms, stepping stones across the lawn.
    K::Block(r, "FlowerBed", "Obstacle", Vector3(0.f, 0.6f, 0.f), Vector3(30.f, 1.2f, 8.f),
             Color(0.4f, 0.27f, 0.17f, 1.f));
    const Color blooms[] = {
        {0.95f, 0.3f, 0.35f, 1.f}, {1.f, 0.85f, 0.2f, 1.f}, {0.7f, 0.4f, 0.9f, 1.f}, {1.f, 1.f, 1.f, 1.f}};
    // Twelve blooms run from x -13 to 13.4, within the bed's half width of 15. Even ones sit at z
    // -1 and odd ones at z 1, making two staggered rows, and the four colours repeat in turn.
    for (int i = 0; i < 12; ++i)
        K::Piece(r, "Bloom", PartLook::Mesh::Sphere,
                 Vector3(-13.f + 2.4f * static_cast<float>(i), 2.f, (i % 2) * 2.f - 1.f),
                 Vector3(1.6f, 1.6f, 1.6f), blooms[i % 4]);
    // The stones go from z -70 to 62 in steps of 22, while the sine moves them up to 4 units
    // either side of x 95, so the path winds.
    for (int i = 0; i < 7; ++i)
        K::Block(r, "SteppingStone", "RaycastObjects",
                 Vector3(95.f + 4.f * std::sin(i * 1.1f), 0.1f, -70.f + 22.f * i), Vector3(6.f, 0.2f, 5.f),
                 stone, false, 15.f * static_cast<float>(i));
    // A watering can and a gnome standing in the way.
    K::Block(r, "WateringCan", "Obstacle", Vector3(-80.f, 3.f, 20.f), Vector3(7.f, 6.f, 4.f),
             Color(0.2f, 0.55f, 0.6f, 1.f));
    GameObject* gnome = K::Block(r, "Gnome", "Obstacle", Vector3(55.f, 3.f, -12.f), Vector3(3.f, 6.f, 3.f),
                                 Color(0.25f, 0.4f, 0.8f, 1.f));
    // The gnome's top is 3 above its centre. A hat 4 high centred at 4.8 starts at 2.8, sinking
    // 0.2 into the head so that no gap shows.
    K::Piece(gnome->transform(), "Hat", PartLook::Mesh::Cone, Vector3(0.f, 4.8f, 0.f), Vector3(3.f, 4.f, 3.f),
             Color(0.9f, 0.15f, 0.15f, 1.f));

    // The garden at toy scale: flower pots as tall as a tank is long, a football bigger than a
    // tank, a bucket and spade left on the lawn, a hose in coils; all off the armies' way.
    const Color terracotta(0.74f, 0.38f, 0.22f, 1.f), rim(0.68f, 0.34f, 0.2f, 1.f);
    // Each entry is a point on the ground and one size from which all of that pot's measures are
    // scaled, so a pot can be resized by a single number.
    const struct {
        Vector3 at;
        float size;
    } bigPots[] = {{{-150.f, 0.f, 70.f}, 16.f},
                   {{-118.f, 0.f, 88.f}, 11.f},
                   {{120.f, 0.f, 75.f}, 14.f},
                   {{150.f, 0.f, -95.f}, 12.f},
                   {{-150.f, 0.f, -100.f}, 13.f}};
    for (const auto& p : bigPots) {
        // The pot is 0.9 of its size high and centred at 0.45 of it: size 16 gives a height of
        // 14.4 with the centre at 7.2, standing on the lawn.
        GameObject* pot = K::Block(r, "GardenPot", "Obstacle", p.at + Vector3(0.f, p.size * 0.45f, 0.f),
                                   Vector3(p.size, p.size * 0.9f, p.size), terracotta);
        // This Block call takes no shape, so the cylinder is set afterwards, both in the PartLook
        // and as the shared mesh. The two must agree, and the mesh is built with the same
        // dimensions as the block.
        pot->GetComponent<PartLook>()->mesh = PartLook::Mesh::Cylinder;
        if (auto* filter = pot->GetComponent<engine::MeshFilter>())
            filter->setSharedMesh(UnitLookRenderer::MeshFor(
                PartLook::Mesh::Cylinder, Vector3(p.size, p.size * 0.9f, p.size), Vector3::zero()));
        engine::Transform* t = pot->transform();
        K::Piece(t, "PotRim", PartLook::Mesh::Cylinder, Vector3(0.f, p.size * 0.45f, 0.f),
                 Vector3(p.size * 1.12f, p.size * 0.14f, p.size * 1.12f), rim);
        K::Piece(t, "Soil", PartLook::Mesh::Cylinder, Vector3(0.f, p.size * 0.5f, 0.f),
                 Vector3(p.size * 0.96f, p.size * 0.04f, p.size * 0.96f), Color(0.3f, 0.2f, 0.12f, 1.f));
        // Five leaves stand around the pot's axis, 1.256 radians or about 72 degrees apart. Their
        // heights alternate between 0.75 and 0.87 of the pot's size.
        for (int k = 0; k < 5; ++k) {
            const float a = 1.256f * static_cast<float>(k);
            K::Piece(t, "Leaf", PartLook::Mesh::Sphere,
                     Vector3(std::cos(a) * p.size * 0.22f, p.size * (0.75f + 0.12f * (k % 2)),
                             std::sin(a) * p.size * 0.22f),
                     Vector3(p.size * 0.45f, p.size * 0.6f, p.size * 0.45f),
                     Color(0.2f, 0.5f + 0.04f * k, 0.2f, 1.f));
        }
    }
    GameObject* ball = K::Block(r, "Football", "Obstacle", Vector3(70.f, 9.f, 95.f),
                                Vector3(18.f, 18.f, 18.f), Color(0.96f, 0.96f, 0.94f, 1.f));
    ball->GetComponent<PartLook>()->mesh = PartLook::Mesh::Sphere;
    if (auto* filter = ball->GetComponent<engine::MeshFilter>())
        filter->setSharedMesh(
            UnitLookRenderer::MeshFor(PartLook::Mesh::Sphere, Vector3(18.f, 18.f, 18.f), Vector3::zero()));
    for (int k = 0; k < 6; ++k) {
        const float a = 1.047f * static_cast<float>(k);
        K::Piece(ball->transform(), "Patch", PartLook::Mesh::Sphere,
                 Vector3(std::cos(a) * 7.2f, std::sin(a) * 7.2f * 0.6f + 1.f, std::sin(a) * 4.f - 3.f),
                 Vector3(5.f, 5.f, 5.f), Color(0.1f, 0.1f, 0.12f, 1.f));
    }
    GameObject* bucket = K::Block(r, "Bucket", "Obstacle", Vector3(-110.f, 5.f, -60.f),
                                  Vector3(10.f, 10.f, 10.f), Color(0.95f, 0.75f, 0.1f, 1.f));
    K::Piece(bucket->transform(), "BucketRim", PartLook::Mesh::Cylinder, Vector3(0.f, 5.f, 0.f),
             Vector3(11.f, 0.8f, 11.f), Color(0.9f, 0.68f, 0.08f, 1.f));
    GameObject* spade = K::Piece(r, "Spade", PartLook::Mesh::Box, Vector3(-96.f, 0.6f, -66.f),
                                 Vector3(4.f, 0.6f, 16.f), Color(0.2f, 0.45f, 0.85f, 1.f));
    // This Piece call takes no angle, so the spade is turned about the vertical once it exists.
    spade->transform()->setLocalEulerAngles(Vector3(0.f, 35.f, 0.f));
    // Three coils are stacked at heights 0.8, 2.3 and 3.8. The 1.5 step clears their thickness of
    // 1.4, and each is 2 narrower than the one below.
    for (int k = 0; k < 3; ++k)
        K::Piece(r, "Hose", PartLook::Mesh::Cylinder, Vector3(140.f, 0.8f + 1.5f * k, 30.f),
                 Vector3(20.f - 2.f * k, 1.4f, 20.f - 2.f * k), Color(0.2f, 0.62f, 0.28f, 1.f));
    // Garden lanterns along the path behind the own lines and by the fence.
    const Color iron(0.18f, 0.18f, 0.2f, 1.f);
    for (const Vector3& at : {Vector3(-95.f, 0.f, -48.f), Vector3(5.f, 0.f, -48.f), Vector3(95.f, 0.f, -50.f),
                              Vector3(-40.f, 0.f, 70.f), Vector3(55.f, 0.f, 72.f)})
        K::Lamp(r, at, 9.f, 22.f, iron);

    // Flower pots that shatter.
    const Color pot(0.78f, 0.4f, 0.25f, 1.f);
    const Vector3 pots[] = {
        {-35.f, 0.f, -10.f}, {-20.f, 0.f, 11.f}, {30.f, 0.f, 10.f}, {75.f, 0.f, -9.f}, {110.f, 0.f, 10.f}};
    for (const Vector3& p : pots) {
        GameObject* g =
            K::Breakable(r, "FlowerPot", p, Vector3(2.f, 2.f, 2.f), pot, PartLook::Mesh::Cylinder);
        // The plant is a child of its pot, so it moves with the pot and needs no position of its
        // own in the scene.
        K::Piece(g->transform(), "Plant", PartLook::Mesh::Sphere, Vector3(0.f, 1.4f, 0.f),
                 Vector3(2.f, 1.4f, 2.f), leaves);
    }

    // The two fields differ in their x alone and keep the FieldLayout defaults for the rest; their
    // centres are 95 units apart.
    K::FieldLayout west;
    west.x = -40.f;
    K::FieldLayout east;
    east.x = 55.f;
    Location* location =
        K::Finish(root, {K::Field(r, "BattleField0", west), K::Field(r, "BattleField1", east)});
    root->SetActive(false);
    return location;
}

}  // namespace toyfront
