// The shapes the toys are moulded from: every triangle faces outwards (the renderer culls back
// faces, so a wrongly wound one is a hole), every model and its far version exist, the far
// version is cheaper, and a renderer draws its far version beyond its distance.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/ToyModels.h"

namespace toyfront::looks {
namespace {

using engine::Mesh;
using engine::MeshFactory;
using engine::Vector2;
using engine::Vector3;

// Share of triangles whose winding normal Cross(b - a, c - a) agrees with their vertex normals.
double Outward(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& n = m.normals();
    const auto& t = m.triangles();
    // Both counters leave out collapsed triangles, so these neither help nor hurt the share.
    int good = 0, all = 0;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        const Vector3 face = Vector3::Cross(b - a, c - a);
        if (face.sqrMagnitude() < 1e-14f) continue;  // a collapsed pole triangle has no side
        ++all;
        // The three vertex normals are added without averaging, because only the sign of the dot
        // product matters. A result of exactly zero counts as wrong.
        good += Vector3::Dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) > 0.f;
    }
    // A mesh without a single usable triangle scores 0, so an empty mesh fails the checks instead
    // of passing them by default.
    return all ? static_cast<double>(good) / all : 0.0;
}

TEST(ToyMeshesTest, TheNewPrimitivesFaceOutwardsAndKeepTheirSize) {
    // Each row names a shape, the way to build it and the size its bounds must have. The builder
    // is a function, so each mesh is made inside the loop, where a failure can be reported with
    // its row.
    struct Row {
        const char* why;
        std::function<std::shared_ptr<Mesh>()> make;
        Vector3 size;  // of the bounds
    } rows[] = {
        {"rounded box",
         [] {
             // The rounding is cut out of the box and not added around it: with radius 0.2 the
             // bounds remain 2 by 1 by 0.5.
             return MeshFactory::RoundedBox({2.f, 1.f, 0.5f}, 0.2f, 4);
         },
         {2.f, 1.f, 0.5f}},
        {"rounded box whose radius is too big",
         [] {
             // A radius of 5 cannot fit into a unit box. The expected bounds are still 1 on each
             // axis, so the radius must be limited inside the factory.
             return MeshFactory::RoundedBox({1.f, 1.f, 1.f}, 5.f, 3);
         },
         {1.f, 1.f, 1.f}},
        {"lathe closed at both ends",
         [] {
             // Profile points are radius and height. Radius 1 gives a width and depth of 2, and
             // starting and ending at radius 0 closes the bottom and the top. The segment count is
             // a multiple of four, so a ring that begins on an axis reaches its full radius along
             // both x and z; otherwise the bounds would fall short of 2.
             return MeshFactory::Lathe({{0.f, 0.f}, {1.f, 0.f}, {1.f, 2.f}, {0.f, 2.f}}, 16);
         },
         {2.f, 2.f, 2.f}},
        {"lathe dome",
         [] {
             // The widest point has radius 0.5, hence a width of 1, and the last point sets the
             // height of 0.5.
             return MeshFactory::Lathe({{0.f, 0.f}, {0.5f, 0.f}, {0.3f, 0.4f}, {0.f, 0.5f}}, 12);
         },
         {1.f, 0.5f, 1.f}},
        {"extruded trapezoid",
         [] {
             // The outline runs clockwise with x to the right and y up. The second argument is the
             // whole thickness along z, not half of it.
             return MeshFactory::Extrude({{-1.f, 0.f}, {-0.5f, 1.f}, {0.5f, 1.f}, {1.f, 0.f}}, 0.2f);
         },
         {2.f, 1.f, 0.2f}},
    };
    for (const Row& r : rows) {
        auto m = r.make();
        ASSERT_GT(m->triangleCount(), 0u) << r.why;
        // The share is exactly 1 when both counters are equal, so one wrongly wound triangle is
        // enough to fail.
        EXPECT_DOUBLE_EQ(Outward(*m), 1.0) << r.why;
        const Vector3 s = m->bounds().size();
        EXPECT_NEAR(s.x, r.size.x, 1e-3f) << r.why;
        EXPECT_NEAR(s.y, r.size.y, 1e-3f) << r.why;
        EXPECT_NEAR(s.z, r.size.z, 1e-3f) << r.why;
    }
    // Input too short to form a shape still returns a mesh, just without triangles, so callers can
    // use the pointer without a null check.
    EXPECT_EQ(MeshFactory::Lathe({{1.f, 0.f}}, 8)->triangleCount(), 0u) << "one point is no profile";
    EXPECT_EQ(MeshFactory::Extrude({{0.f, 0.f}, {1.f, 1.f}}, 1.f)->triangleCount(), 0u)
        << "two points no outline";
}

TEST(ToyMeshesTest, EveryModelExistsFacesOutwardsAndItsFarVersionIsCheaper) {
    std::vector<std::string> names = {"base/round",      "base/long",          "tube",
                                      "tank/hull",       "tank/turret",        "plane/body",
                                      "plane/propeller", "artillery/carriage", "artillery/shield"};
    // The numbers are cast to the enum, which relies on its values running from 0 without gaps. A
    // new pose needs a higher limit here to be covered, and the same goes for the guns below.
    for (int p = 0; p < 4; ++p)
        names.push_back(std::string("soldier/") + ToyModels::Name(static_cast<ToyModels::Pose>(p)));
    for (int g = 0; g < 9; ++g)
        names.push_back(std::string("gun/") + ToyModels::Name(static_cast<ToyModels::Gun>(g)));
    for (const std::string& name : names) {
        // The second argument picks the far version. An unknown name gives null, as the dancing
        // soldier below shows.
        auto near = ToyModels::Build(name, false);
        ASSERT_NE(near, nullptr) << name;
        EXPECT_GT(near->triangleCount(), 20u) << name;
        // Overlapping parts are fine; a part turned inside out is not.
        EXPECT_GT(Outward(*near), 0.99) << name;
        // A distance of zero or less means that the model has no far version to check.
        if (ToyModels::LodDistance(name) <= 0.f) continue;
        auto far = ToyModels::Build(name, true);
        if (!far) continue;  // too small to draw from afar
        // Doubling the far count avoids the rounding of a division by two. For a near model of 300
        // triangles, 149 pass and 150 fail.
        EXPECT_LT(far->triangleCount() * 2, near->triangleCount())
            << name << ": the far version is much cheaper";
    }
    EXPECT_EQ(ToyModels::Build("soldier/dancing", false), nullptr);
    // The soldier's heights: a standing figure reaches to the top of its helmet, a prone one lies low.
    EXPECT_NEAR(ToyModels::Build("soldier/standing", false)->bounds().max().y, ToyModels::kSoldierHeight,
                0.1f);
    // A prone figure that stood up by mistake would still face outwards and pass the checks above;
    // its height gives it away.
    EXPECT_LT(ToyModels::Build("soldier/prone", false)->bounds().max().y, 0.5f);
}

TEST(ToyMeshesTest, EveryWeaponClassHasAGunAndThePoseThatHoldsIt) {
    // The lookup has two steps: the weapon's sound type picks the gun, and the gun picks the pose.
    // Each row holds the whole chain, so a failure shows which step broke.
    struct Row {
        TypeForSound sound;
        ToyModels::Gun gun;
        ToyModels::Pose pose;
    } rows[] = {
        {TypeForSound::Rifle, ToyModels::Gun::Rifle, ToyModels::Pose::Standing},
        {TypeForSound::Auto, ToyModels::Gun::MachineGun, ToyModels::Pose::Kneeling},
        {TypeForSound::Sniper, ToyModels::Gun::Sniper, ToyModels::Pose::Prone},
        {TypeForSound::Grenade, ToyModels::Gun::Grenade, ToyModels::Pose::Throwing},
        {TypeForSound::FTH, ToyModels::Gun::Flamethrower, ToyModels::Pose::Standing},
        {TypeForSound::Rocket, ToyModels::Gun::Bazooka, ToyModels::Pose::Kneeling},
        {TypeForSound::Shotgun, ToyModels::Gun::Shotgun, ToyModels::Pose::Standing},
        {TypeForSound::Minigun, ToyModels::Gun::Minigun, ToyModels::Pose::Standing},
        {TypeForSound::PP, ToyModels::Gun::Carbine, ToyModels::Pose::Standing},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ToyModels::GunFor(r.sound), r.gun) << ToyModels::Name(r.gun);
        EXPECT_EQ(ToyModels::PoseFor(r.gun), r.pose) << ToyModels::Name(r.gun);
    }
}

TEST(ToyMeshesTest, ARendererDrawsItsFarVersionBeyondItsDistanceAndInShadows) {
    engine::Runtime rt;
    // Two different mesh objects, so comparing pointers tells which one the renderer chose.
    auto near = MeshFactory::Sphere(1.f, 24, 16), far = MeshFactory::Box();
    engine::GameObject* go = engine::GameObject::Create("Toy");
    go->transform()->setPosition(Vector3(0.f, 0.f, 0.f));
    auto* filter = go->AddComponent<engine::MeshFilter>();
    filter->setSharedMesh(near);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(r->MeshSeenFrom(Vector3(0.f, 0.f, 500.f)), near.get()) << "no far version: always the mesh";
    EXPECT_EQ(r->ShadowMesh(), near.get());
    // The switch lies at 30 units from the object, which stands at the origin: 29 still gives the
    // full mesh, 31 the far one. Exactly 30 is left open.
    filter->setLod(far, 30.f);
    EXPECT_EQ(r->MeshSeenFrom(Vector3(0.f, 0.f, 29.f)), near.get());
    EXPECT_EQ(r->MeshSeenFrom(Vector3(0.f, 0.f, 31.f)), far.get());
    // The shadow takes the far version without being given a viewer, so it is the cheap mesh even
    // when the toy itself is seen up close.
    EXPECT_EQ(r->ShadowMesh(), far.get());
    // Setting a null far mesh with a distance is not the same as never setting one: beyond 30
    // units nothing is drawn, whereas the untouched filter above kept its mesh at 500.
    filter->setLod(nullptr, 30.f);
    // These viewers are above the object, while the earlier ones were along z, so the distance is
    // checked in another direction too.
    EXPECT_EQ(r->MeshSeenFrom(Vector3(0.f, 40.f, 0.f)), nullptr) << "a detail not drawn from afar";
    EXPECT_EQ(r->MeshSeenFrom(Vector3(0.f, 10.f, 0.f)), near.get());
}

}  // namespace
}  // namespace toyfront::looks
