#include "game/scenes/SnowRidgeLocation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "game/scenes/LocationKit.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using K = LocationKit;

namespace {
constexpr float kWidth = 360.f, kDepth = 300.f;
}

MaxValue SnowRidgeLocation::PanRectangle() {
    return {70.f, 70.f, 150.f, 15.f};
}

Location* SnowRidgeLocation::Build() {
    GameObject* root = GameObject::Create("Location1_SnowRidge");
    engine::Transform* r = root->transform();

    K::Detail(K::Ground(r, "Ground", kWidth, kDepth, Color(0.72f, 0.76f, 0.84f, 1.f)),
              GroundTextures::Kind::Snow, 30.f);
    // The ridge: high to the north, behind team 1, lower hills elsewhere.
    K::Surroundings(
        r, 900.f, kWidth, kDepth,
        [](float x, float z) {
            const float north =
                engine::Mathf::SmoothStep(0.f, 1.f, engine::Mathf::InverseLerp(-100.f, 250.f, z));
            return 10.f + 50.f * north + 9.f * std::sin(x * 0.031f + 1.3f) * std::cos(z * 0.023f) +
                   5.f * std::sin(x * 0.071f - z * 0.05f);
        },
        [](const Vector3& p, float slope) {
            // No brighter than the field's snow: in full sun a whiter slope burns out into a blank
            // band that reads as the sky.
            const Color snow(0.64f, 0.67f, 0.72f), shade(0.56f, 0.6f, 0.7f), rock(0.45f, 0.47f, 0.53f);
            const Color c = Color::Lerp(snow, shade, engine::Mathf::Clamp01(p.y / 70.f));
            return Color::Lerp(c, rock, engine::Mathf::SmoothStep(0.f, 1.f, (slope - 0.35f) * 4.f));
        });

    // A frozen stream along the west edge.
    K::Water(r, "FrozenStream", Vector3(-kWidth * 0.5f + 12.f, 0.f, 0.f), Vector3(22.f, 0.2f, kDepth),
             Color(0.5f, 0.66f, 0.8f, 1.f));

    // Pines along the north and the east edges, and two copses in no man's land.
    const Color pine(0.12f, 0.36f, 0.24f, 1.f);
    for (int i = 0; i < 14; ++i) {
        const float x = -150.f + 23.f * static_cast<float>(i);
        K::Tree(r, Vector3(x, 0.f, 138.f + 6.f * std::sin(static_cast<float>(i) * 2.1f)),
                16.f + 5.f * std::sin(i * 1.7f), pine, true, true);
    }
    for (int i = 0; i < 9; ++i)
        K::Tree(r, Vector3(168.f, 0.f, -120.f + 30.f * static_cast<float>(i)),
                14.f + 4.f * std::cos(i * 1.3f), pine, true, true);
    const Vector3 copses[] = {
        {-10.f, 0.f, 4.f}, {-2.f, 0.f, -6.f}, {6.f, 0.f, 5.f}, {118.f, 0.f, 2.f}, {126.f, 0.f, -7.f}};
    for (const Vector3& p : copses) K::Tree(r, p, 12.f, pine, true, true);

    // Boulders the camera keeps out of, log piles in the way.
    const Color rock(0.55f, 0.57f, 0.62f, 1.f);
    K::Block(r, "Boulder0", "RaycastObjects", Vector3(-90.f, 2.f, 10.f), Vector3(9.f, 4.f, 7.f), rock, false,
             25.f);
    K::Block(r, "Boulder1", "RaycastObjects", Vector3(40.f, 1.5f, -8.f), Vector3(6.f, 3.f, 6.f), rock, false,
             -15.f);
    K::Block(r, "Boulder2", "RaycastObjects", Vector3(80.f, 2.5f, 14.f), Vector3(8.f, 5.f, 10.f), rock, false,
             40.f);
    const Color log(0.5f, 0.33f, 0.2f, 1.f);
    K::Block(r, "LogPile0", "Obstacle", Vector3(-50.f, 1.2f, 2.f), Vector3(14.f, 2.4f, 3.f), log, false,
             10.f);
    K::Block(r, "LogPile1", "Obstacle", Vector3(60.f, 1.2f, 0.f), Vector3(12.f, 2.4f, 3.f), log, false,
             -20.f);

    // Lanterns on posts along the track behind the own lines and at the ridge's foot.
    const Color iron(0.2f, 0.2f, 0.24f, 1.f);
    for (const Vector3& at :
         {Vector3(-100.f, 0.f, -50.f), Vector3(0.f, 0.f, -50.f), Vector3(100.f, 0.f, -50.f),
          Vector3(-55.f, 0.f, 75.f), Vector3(60.f, 0.f, 75.f)})
        K::Lamp(r, at, 10.f, 24.f, iron);

    // Snowmen and ice blocks that burst when a unit runs into them.
    const Color snow(0.97f, 0.98f, 1.f, 1.f), ice(0.7f, 0.86f, 0.98f, 1.f);
    const Vector3 snowmen[] = {{-70.f, 0.f, -8.f}, {-25.f, 0.f, 10.f}, {30.f, 0.f, 9.f}, {95.f, 0.f, -9.f}};
    for (const Vector3& p : snowmen) {
        GameObject* s =
            K::Breakable(r, "Snowman", p, Vector3(2.4f, 2.4f, 2.4f), snow, PartLook::Mesh::Sphere);
        K::Piece(s->transform(), "Head", PartLook::Mesh::Sphere, Vector3(0.f, 1.8f, 0.f),
                 Vector3(1.6f, 1.6f, 1.6f), snow);
        K::Piece(s->transform(), "Nose", PartLook::Mesh::Cone, Vector3(0.f, 1.9f, -0.85f),
                 Vector3(0.25f, 0.6f, 0.25f), Color(1.f, 0.5f, 0.1f, 1.f));
    }
    K::Breakable(r, "IceBlock0", Vector3(-40.f, 0.f, -4.f), Vector3(2.f, 2.f, 2.f), ice);
    K::Breakable(r, "IceBlock1", Vector3(72.f, 0.f, 12.f), Vector3(2.f, 2.f, 2.f), ice);

    K::FieldLayout west;
    west.x = -55.f;
    K::FieldLayout east;
    east.x = 60.f;
    Location* location =
        K::Finish(root, {K::Field(r, "BattleField0", west), K::Field(r, "BattleField1", east)});
    root->SetActive(false);
    return location;
}

}  // namespace toyfront
