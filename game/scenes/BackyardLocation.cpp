#include "game/scenes/BackyardLocation.h"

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

MaxValue BackyardLocation::PanRectangle() {
    return {70.f, 70.f, 150.f, 15.f};
}

Location* BackyardLocation::Build() {
    GameObject* root = GameObject::Create("Location2_Backyard");
    engine::Transform* r = root->transform();

    K::Ground(r, "Lawn", kWidth, kDepth, Color(0.38f, 0.64f, 0.27f, 1.f));
    K::Surroundings(
        r, 900.f, kWidth, kDepth,
        [](float x, float z) { return 6.f + 5.f * std::sin(x * 0.04f) * std::cos(z * 0.035f + 0.5f); },
        [](const Vector3& p, float) {
            const float v = 0.5f + 0.5f * std::sin(p.x * 0.11f + p.z * 0.07f);
            return Color::Lerp(Color(0.33f, 0.58f, 0.24f), Color(0.45f, 0.68f, 0.3f), v);
        });

    // The wooden fence along the back, planks with gaps, and its rail.
    const Color wood(0.72f, 0.55f, 0.36f, 1.f);
    for (int i = 0; i < 30; ++i) {
        const float x = -174.f + 12.f * static_cast<float>(i);
        K::Block(r, "FencePlank", "Obstacle", Vector3(x, 9.f, 146.f), Vector3(10.f, 18.f, 1.2f),
                 i % 2 ? wood : Color(0.68f, 0.5f, 0.32f, 1.f));
    }
    K::Piece(r, "FenceRail", PartLook::Mesh::Box, Vector3(0.f, 14.f, 145.f), Vector3(kWidth, 1.5f, 0.8f),
             Color(0.6f, 0.44f, 0.28f, 1.f));

    // The garden pond by the west edge, its rim of stones the camera keeps out of.
    K::Water(r, "Pond", Vector3(-160.f, 0.f, 10.f), Vector3(30.f, 0.2f, 70.f),
             Color(0.22f, 0.45f, 0.62f, 1.f));
    const Color stone(0.62f, 0.6f, 0.56f, 1.f);
    for (int i = 0; i < 6; ++i)
        K::Block(r, "PondStone", "RaycastObjects",
                 Vector3(-142.f, 0.8f, -20.f + 12.f * static_cast<float>(i)), Vector3(4.f, 1.6f, 3.f), stone,
                 false, 20.f * static_cast<float>(i));

    // Apple trees behind each team and by the fence.
    const Color leaves(0.2f, 0.5f, 0.18f, 1.f);
    const Vector3 trees[] = {{-120.f, 0.f, 120.f},  {-60.f, 0.f, 128.f}, {20.f, 0.f, 124.f},
                             {100.f, 0.f, 130.f},   {150.f, 0.f, 110.f}, {160.f, 0.f, -60.f},
                             {-130.f, 0.f, -125.f}, {130.f, 0.f, -128.f}};
    for (const Vector3& p : trees) K::Tree(r, p, 22.f, leaves, false);

    // A flower bed in no man's land with its blooms, stepping stones across the lawn.
    K::Block(r, "FlowerBed", "Obstacle", Vector3(0.f, 0.6f, 0.f), Vector3(30.f, 1.2f, 8.f),
             Color(0.4f, 0.27f, 0.17f, 1.f));
    const Color blooms[] = {
        {0.95f, 0.3f, 0.35f, 1.f}, {1.f, 0.85f, 0.2f, 1.f}, {0.7f, 0.4f, 0.9f, 1.f}, {1.f, 1.f, 1.f, 1.f}};
    for (int i = 0; i < 12; ++i)
        K::Piece(r, "Bloom", PartLook::Mesh::Sphere,
                 Vector3(-13.f + 2.4f * static_cast<float>(i), 2.f, (i % 2) * 2.f - 1.f),
                 Vector3(1.6f, 1.6f, 1.6f), blooms[i % 4]);
    for (int i = 0; i < 7; ++i)
        K::Block(r, "SteppingStone", "RaycastObjects",
                 Vector3(95.f + 4.f * std::sin(i * 1.1f), 0.1f, -70.f + 22.f * i), Vector3(6.f, 0.2f, 5.f),
                 stone, false, 15.f * static_cast<float>(i));
    // A watering can and a gnome standing in the way.
    K::Block(r, "WateringCan", "Obstacle", Vector3(-80.f, 3.f, 20.f), Vector3(7.f, 6.f, 4.f),
             Color(0.2f, 0.55f, 0.6f, 1.f));
    GameObject* gnome = K::Block(r, "Gnome", "Obstacle", Vector3(55.f, 3.f, -12.f), Vector3(3.f, 6.f, 3.f),
                                 Color(0.25f, 0.4f, 0.8f, 1.f));
    K::Piece(gnome->transform(), "Hat", PartLook::Mesh::Cone, Vector3(0.f, 4.8f, 0.f), Vector3(3.f, 4.f, 3.f),
             Color(0.9f, 0.15f, 0.15f, 1.f));

    // Flower pots that shatter.
    const Color pot(0.78f, 0.4f, 0.25f, 1.f);
    const Vector3 pots[] = {
        {-35.f, 0.f, -10.f}, {-20.f, 0.f, 11.f}, {30.f, 0.f, 10.f}, {75.f, 0.f, -9.f}, {110.f, 0.f, 10.f}};
    for (const Vector3& p : pots) {
        GameObject* g =
            K::Breakable(r, "FlowerPot", p, Vector3(2.f, 2.f, 2.f), pot, PartLook::Mesh::Cylinder);
        K::Piece(g->transform(), "Plant", PartLook::Mesh::Sphere, Vector3(0.f, 1.4f, 0.f),
                 Vector3(2.f, 1.4f, 2.f), leaves);
    }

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
