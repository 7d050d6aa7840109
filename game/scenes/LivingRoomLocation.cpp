/*
 * Builds the living room battlefield in code, as one tree of objects under a single root. Floor,
 * rug, furniture and toys are placed through LocationKit with fixed coordinates, then two battle
 * fields are laid out and Finish makes the Location from them. Blocks carry a layer name such as
 * Obstacle, while pieces carry none and serve as dressing. Positions are centres and sizes are
 * full extents, so an object standing on the floor has a y of half its height. The tree is
 * returned inactive.
 */
#include "game/scenes/LivingRoomLocation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/scenes/LocationKit.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Vector3;
using K = LocationKit;

namespace {
// The floor is centred on the origin, so it reaches 190 to either side in x and 160 in z.
constexpr float kWidth = 380.f, kDepth = 320.f;
}

MaxValue LivingRoomLocation::PanRectangle() {
    return {70.f, 70.f, 150.f, 15.f};
}

Location* LivingRoomLocation::Build() {
    GameObject* root = GameObject::Create("Location3_LivingRoom");
    engine::Transform* r = root->transform();

    K::Detail(K::Ground(r, "Floor", kWidth, kDepth, Color(0.72f, 0.52f, 0.33f, 1.f)),
              GroundTextures::Kind::Floorboards, 24.f);
    // These pieces exist only while the look renderer is enabled, so nothing a battle depends on
    // belongs in this branch. The twenty seams run from x = -190 to x = 190 in steps of 20, edge
    // to edge across the floor.
    if (UnitLookRenderer::enabled()) {
        // Seams between the floor planks, the floor beyond the field, the walls.
        for (int i = 0; i < 20; ++i)
            K::Piece(r, "Seam", PartLook::Mesh::Box,
                     Vector3(-190.f + 20.f * static_cast<float>(i), 0.01f, 0.f), Vector3(0.4f, 0.02f, kDepth),
                     Color(0.5f, 0.34f, 0.2f, 1.f));
        // Its top lies at -0.1, a little below the field's floor, so the two surfaces do not
        // flicker where they overlap.
        K::Piece(r, "FloorBeyond", PartLook::Mesh::Box, Vector3(0.f, -0.6f, 0.f),
                 Vector3(1400.f, 1.f, 1400.f), Color(0.64f, 0.45f, 0.29f, 1.f));
        // Only the back and the left side get a wall; the front and the right stay open.
        K::Piece(r, "BackWall", PartLook::Mesh::Box, Vector3(0.f, 120.f, 290.f), Vector3(1400.f, 240.f, 4.f),
                 Color(0.86f, 0.82f, 0.7f, 1.f));
        K::Piece(r, "SideWall", PartLook::Mesh::Box, Vector3(-300.f, 120.f, 0.f), Vector3(4.f, 240.f, 1400.f),
                 Color(0.82f, 0.78f, 0.68f, 1.f));
        // The wall's front face is at z = 288 and the skirting fills 286 to 288, so it sits flush
        // against it.
        K::Piece(r, "Skirting", PartLook::Mesh::Box, Vector3(0.f, 4.f, 287.f), Vector3(1400.f, 8.f, 2.f),
                 Color::white());
    }
    // The rug under the middle of the field, a low step the toys drive over.
    // Its pile is toy-sized: every tuft the size of a soldier's boot.
    K::Detail(K::Block(r, "Rug", "Terrain", Vector3(0.f, 0.1f, 0.f), Vector3(220.f, 0.2f, 170.f),
                       Color(0.55f, 0.2f, 0.2f, 1.f)),
              GroundTextures::Kind::Carpet, 14.f);
    // Each rug slab is smaller and 0.02 higher than the one below: the tops lie at 0.2, 0.22 and
    // 0.24. Equal heights would make the surfaces flicker. The steps in size leave a red edge 10
    // wide and a yellow band 5 wide around the blue middle.
    K::Detail(K::Block(r, "RugBorder", "Terrain", Vector3(0.f, 0.12f, 0.f), Vector3(200.f, 0.2f, 150.f),
                       Color(0.86f, 0.7f, 0.4f, 1.f)),
              GroundTextures::Kind::Carpet, 14.f);
    K::Detail(K::Block(r, "RugInner", "Terrain", Vector3(0.f, 0.14f, 0.f), Vector3(190.f, 0.2f, 140.f),
                       Color(0.42f, 0.5f, 0.62f, 1.f)),
              GroundTextures::Kind::Carpet, 14.f);

    // The couch along the back: seat, backrest, arms and cushions, far bigger than any toy.
    const Color fabric(0.25f, 0.38f, 0.55f, 1.f), cushion(0.3f, 0.45f, 0.62f, 1.f);
    // The seat starts at z = 170, past the floor's edge at 160, so the couch takes no room from
    // the field. The arms reach one unit into its sides, which closes the joint.
    K::Block(r, "CouchSeat", "Obstacle", Vector3(0.f, 14.f, 205.f), Vector3(220.f, 28.f, 70.f), fabric);
    K::Block(r, "CouchBack", "RaycastObjects", Vector3(0.f, 45.f, 232.f), Vector3(220.f, 62.f, 18.f), fabric);
    K::Block(r, "CouchArmL", "Obstacle", Vector3(-120.f, 25.f, 205.f), Vector3(22.f, 50.f, 74.f), fabric);
    K::Block(r, "CouchArmR", "Obstacle", Vector3(120.f, 25.f, 205.f), Vector3(22.f, 50.f, 74.f), fabric);
    // Centres 70 apart with a width of 66 leave gaps of 4. The undersides at 27.5 sink half a unit
    // into the seat's top at 28.
    for (int i = 0; i < 3; ++i)
        K::Piece(r, "Cushion", PartLook::Mesh::Box,
                 Vector3(-70.f + 70.f * static_cast<float>(i), 32.f, 198.f), Vector3(66.f, 9.f, 56.f),
                 cushion);

    // The coffee table: the toys drive between its legs and under its top.
    const Color oak(0.5f, 0.3f, 0.16f, 1.f);
    for (int i = 0; i < 4; ++i) {
        // The lowest bit of i picks the side in x and the upper half picks z, which gives the
        // corners (70, -40), (150, -40), (70, 40) and (150, 40).
        const float x = i % 2 ? 150.f : 70.f, z = i < 2 ? -40.f : 40.f;
        K::Block(r, "TableLeg", "Obstacle", Vector3(x, 12.f, z), Vector3(3.f, 24.f, 3.f), oak);
    }
    // Rests on the legs, from y = 24 to 27, and overhangs them by 4.5 on each side. Like the
    // couch's back it is on RaycastObjects, not on Obstacle as the legs are; keep that difference
    // when changing the table.
    K::Block(r, "TableTop", "RaycastObjects", Vector3(110.f, 25.5f, 0.f), Vector3(92.f, 3.f, 92.f), oak);

    // Spilled water from a glass knocked over, a pot plant, a stack of books.
    K::Water(r, "Spill", Vector3(-150.f, 0.05f, -30.f), Vector3(26.f, 0.1f, 40.f),
             Color(0.6f, 0.78f, 0.9f, 0.85f));
    K::Block(r, "Glass", "Obstacle", Vector3(-160.f, 1.5f, -56.f), Vector3(5.f, 3.f, 9.f),
             Color(0.8f, 0.9f, 0.95f, 0.6f));
    K::Block(r, "PlantPot", "Obstacle", Vector3(-165.f, 7.f, 140.f), Vector3(18.f, 14.f, 18.f),
             Color(0.85f, 0.85f, 0.8f, 1.f));
    // Starts at y = 14, the rim of the pot, so changing the pot's height means moving the plant
    // too.
    K::Tree(r, Vector3(-165.f, 14.f, 140.f), 40.f, Color(0.2f, 0.45f, 0.2f, 1.f), false);
    const Color covers[] = {{0.7f, 0.2f, 0.2f, 1.f}, {0.2f, 0.3f, 0.6f, 1.f}, {0.9f, 0.8f, 0.3f, 1.f}};
    // Books are 3 thick, so their centres are 1.5, 4.5 and 7.5, and each is turned 8 degrees
    // further than the one below.
    for (int i = 0; i < 3; ++i)
        K::Block(r, "Book", "Obstacle", Vector3(-70.f, 1.5f + 3.f * static_cast<float>(i), 20.f),
                 Vector3(22.f, 3.f, 16.f), covers[i], false, 8.f * static_cast<float>(i));

    // Giant toys and things left on the floor: a tower of wooden blocks, pencils and crayons,
    // floor cushions, a toy box; all off the armies' way.
    const Color blockColours[] = {{0.9f, 0.22f, 0.18f, 1.f},
                                  {0.98f, 0.78f, 0.15f, 1.f},
                                  {0.2f, 0.45f, 0.9f, 1.f},
                                  {0.25f, 0.7f, 0.3f, 1.f}};
    // With an edge of 12, a y of 6 stands on the floor and a y of 18 rests on other blocks. The
    // block at x = -134 bridges those at -140 and -127, so moving a lower one can leave it
    // hanging.
    const struct {
        Vector3 at;
        float yaw;
    } tower[] = {{{-140.f, 6.f, 80.f}, 5.f},   {{-127.f, 6.f, 82.f}, -8.f}, {{-134.f, 18.f, 80.f}, 20.f},
                 {{-150.f, 6.f, 66.f}, 30.f},  {{130.f, 6.f, -90.f}, 12.f}, {{143.f, 6.f, -96.f}, -20.f},
                 {{136.f, 18.f, -92.f}, 40.f}, {{120.f, 6.f, 70.f}, -15.f}};
    for (std::size_t i = 0; i < std::size(tower); ++i)
        K::Block(r, "WoodenBlock", "Obstacle", tower[i].at, Vector3(12.f, 12.f, 12.f), blockColours[i % 4],
                 false, tower[i].yaw);
    const struct {
        Vector3 at;
        float yaw;
        Color colour;
    } pencils[] = {{{-40.f, 0.7f, 75.f}, 70.f, {0.98f, 0.8f, 0.12f, 1.f}},
                   {{40.f, 0.7f, -80.f}, 100.f, {0.2f, 0.5f, 0.9f, 1.f}},
                   {{-100.f, 0.7f, -95.f}, 20.f, {0.9f, 0.25f, 0.2f, 1.f}},
                   {{70.f, 0.7f, 85.f}, -30.f, {0.3f, 0.72f, 0.3f, 1.f}}};
    for (const auto& p : pencils) {
        GameObject* pencil =
            K::Block(r, "Pencil", "Obstacle", p.at, Vector3(1.4f, 1.4f, 30.f), p.colour, false, p.yaw);
        // Wood and eraser are children of the pencil and turn with its yaw. The shaft ends at 15
        // either way, so a tip 3 long is centred at 16.5 and an eraser 2 long at -16.
        K::Piece(pencil->transform(), "PencilWood", PartLook::Mesh::Box, Vector3(0.f, 0.f, 16.5f),
                 Vector3(1.1f, 1.1f, 3.f), Color(0.93f, 0.8f, 0.6f, 1.f));
        K::Piece(pencil->transform(), "PencilEraser", PartLook::Mesh::Box, Vector3(0.f, 0.f, -16.f),
                 Vector3(1.4f, 1.4f, 2.f), Color(0.95f, 0.55f, 0.6f, 1.f));
    }
    const Color cushions[] = {{0.85f, 0.55f, 0.25f, 1.f}, {0.55f, 0.3f, 0.6f, 1.f}, {0.3f, 0.6f, 0.55f, 1.f}};
    const Vector3 cushionAt[] = {{-160.f, 3.5f, -20.f}, {160.f, 3.5f, 20.f}, {-95.f, 3.5f, 105.f}};
    // Colour and place come from parallel arrays, so both need an entry for each cushion.
    for (int i = 0; i < 3; ++i) {
        GameObject* c = K::Block(r, "FloorCushion", "Obstacle", cushionAt[i], Vector3(30.f, 7.f, 30.f),
                                 cushions[i], false, 15.f * static_cast<float>(i));
        // A flattened sphere whose top reaches 5.5 above the cushion's centre, 2 over the box,
        // which makes the flat block look stuffed.
        K::Piece(c->transform(), "CushionPuff", PartLook::Mesh::Sphere, Vector3(0.f, 3.f, 0.f),
                 Vector3(28.f, 5.f, 28.f), cushions[i]);
    }
    GameObject* toyBox = K::Block(r, "ToyBox", "Obstacle", Vector3(150.f, 15.f, 110.f),
                                  Vector3(50.f, 30.f, 34.f), Color(0.85f, 0.3f, 0.3f, 1.f), false, -10.f);
    // The lid overhangs the box by 1.5 on each side and dips half a unit into it, so no gap shows
    // from the side.
    K::Piece(toyBox->transform(), "ToyBoxLid", PartLook::Mesh::Box, Vector3(0.f, 16.f, 0.f),
             Vector3(53.f, 3.f, 37.f), Color(0.95f, 0.8f, 0.2f, 1.f));
    // A floor lamp by the couch, two night lights plugged in by the skirting.
    K::Lamp(r, Vector3(-155.f, 0.f, 150.f), 90.f, 70.f, Color(0.3f, 0.3f, 0.32f, 1.f));
    K::Lamp(r, Vector3(-90.f, 0.f, -55.f), 6.f, 20.f, Color(0.9f, 0.9f, 0.88f, 1.f));
    K::Lamp(r, Vector3(90.f, 0.f, -55.f), 6.f, 20.f, Color(0.9f, 0.9f, 0.88f, 1.f));

    // Building blocks that scatter.
    const Color blocks[] = {{0.95f, 0.25f, 0.2f, 1.f},
                            {1.f, 0.8f, 0.15f, 1.f},
                            {0.2f, 0.5f, 0.95f, 1.f},
                            {0.3f, 0.75f, 0.3f, 1.f}};
    const Vector3 at[] = {{-45.f, 0.f, -12.f}, {-20.f, 0.f, 10.f}, {10.f, 0.f, -11.f},
                          {35.f, 0.f, 12.f},   {60.f, 0.f, -8.f},  {-95.f, 0.f, 6.f}};
    // Six blocks share four colours, so the last two repeat red and yellow. The lift of 0.2
    // matches the top of the lowest rug slab.
    for (int i = 0; i < 6; ++i)
        K::Breakable(r, "ToyBlock", at[i] + Vector3(0.f, 0.2f, 0.f), Vector3(2.5f, 2.5f, 2.5f),
                     blocks[i % 4]);

    // Both fields keep the layout's defaults except for x, which sets one left and one right of
    // the middle. They go to Finish in the order of the numbers in their names.
    K::FieldLayout left;
    left.x = -45.f;
    K::FieldLayout right;
    right.x = 40.f;
    Location* location =
        K::Finish(root, {K::Field(r, "BattleField0", left), K::Field(r, "BattleField1", right)});
    // Switched off only after Finish has the complete tree; whoever uses the location has to
    // activate its root.
    root->SetActive(false);
    return location;
}

}  // namespace toyfront
