#pragma once
// The pieces the location builders put landscapes together from. Everything that units, shots,
// the placement or the camera meet is a collider on its named layer and carries a PartLook (drawn
// when the runtime draws toys); pure scenery — distant hills, the sky-line — is only made when
// the runtime draws, so a headless battle pays for none of it.
#include <functional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/profile/MaxValue.h"
#include "game/scenes/GroundTextures.h"
#include "game/scenes/PartLook.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace toyfront {

class BattleField;
class Location;

class LocationKit {
public:
    // A box collider on layer with its look; trigger boxes neither block nor carry units.
    static engine::GameObject* Block(engine::Transform* parent, const char* name, const char* layer,
                                     const engine::Vector3& centre, const engine::Vector3& size,
                                     const engine::Color& colour, bool trigger = false, float yaw = 0.f);
    // A look without a collider (a part of a prop whose collider sits elsewhere).
    static engine::GameObject* Piece(engine::Transform* parent, const char* name, PartLook::Mesh mesh,
                                     const engine::Vector3& localPosition, const engine::Vector3& size,
                                     const engine::Color& colour);
    // An empty placement (spawn point, camera placement, look target).
    static engine::Transform* Marker(engine::Transform* parent, const char* name, const engine::Vector3& at,
                                     float yaw = 0.f);
    // A placement zone over the ground from zFrom to zTo, centred on x; hidden until the battle
    // opens it.
    static engine::GameObject* Zone(engine::Transform* parent, const char* name, float x, float zFrom,
                                    float zTo, float halfWidth);

    // The flat field: a deep box on "Terrain" whose top is y = 0.
    static engine::GameObject* Ground(engine::Transform* parent, const char* name, float width, float depth,
                                      const engine::Color& colour);
    // Gives a dressed block (ground, rug) a repeating detail picture, one tile every tile world
    // units; the block's own colour tints it. No effect when the runtime does not draw.
    static void Detail(engine::GameObject* block, GroundTextures::Kind kind, float tile);
    // A lamp on a post (its post blocks on "Obstacle"): a glowing head and a warm pool of light on
    // the ground below, both as strong as the night is dark (LampGlow).
    static engine::GameObject* Lamp(engine::Transform* parent, const engine::Vector3& at, float height,
                                    float poolRadius, const engine::Color& post);
    // Scenery ground around the field (drawn only): a height field of size x size centred on
    // the origin, flat (y = 0) inside the field rectangle and rising by heightAt outside it.
    static void Surroundings(
        engine::Transform* parent, float size, float fieldWidth, float fieldDepth,
        const std::function<float(float x, float z)>& heightAt,
        const std::function<engine::Color(const engine::Vector3& p, float slope)>& colourAt);
    // A strip or pool of water on "Water", flush with the ground.
    static engine::GameObject* Water(engine::Transform* parent, const char* name,
                                     const engine::Vector3& centre, const engine::Vector3& size,
                                     const engine::Color& colour);
    // A tree: trunk and crowns; its trunk blocks on "Obstacle". snow > 0 caps the crowns white.
    static engine::GameObject* Tree(engine::Transform* parent, const engine::Vector3& at, float height,
                                    const engine::Color& leaves, bool pine, bool snow = false);
    // A prop that bursts into the pooled particles when a unit runs into it (DestroyableObject).
    // Its trigger box floats a hair above the ground, so that only units touch it.
    static engine::GameObject* Breakable(engine::Transform* parent, const char* name,
                                         const engine::Vector3& at, const engine::Vector3& size,
                                         const engine::Color& colour,
                                         PartLook::Mesh mesh = PartLook::Mesh::Box);

    // Description of a battlefield running along z: team 0 starts at (x - sideOffset, -startZ)
    // facing +z, team 1 at (x + sideOffset, +startZ) facing -z. The distances are chosen for the
    // battle camera, which after its opening move circles team 0's start point 20 units away at a
    // low pitch: from there the own zone fills the lower screen, the enemy's front line sits below
    // the horizon and the armies meet in the middle of the view.
    struct FieldLayout {
        float x = 0.f;
        float startZ = 30.f;
        // Half the spread of an army's front row, which grows from its start point to the
        // point's right: with it both rows stand centred on x.
        float sideOffset = 18.f;
        // The campaign zone, centred on team 0's start point: z from -startZ - zoneBack to
        // -startZ + zoneFront. The zones are triggers, so breakable props stay out of them: props
        // belong in the strip |z| < 16 between the sandbox zones (|z| from 20 to startZ + 30).
        float zoneHalfWidth = 26.f;
        float zoneBack = 8.f;
        float zoneFront = 10.f;
        float sandboxHalfWidth = 80.f;
        float cameraHeight = 14.f;
        float cameraBack = 20.f;  // behind team 0's start point
    };
    static BattleField* Field(engine::Transform* parent, const char* name, const FieldLayout& layout);

    // Adds the Location with its battlefields and, last (so that the colliders exist when the mesh
    // is built on activation), the navigation surface.
    static Location* Finish(engine::GameObject* root, std::vector<BattleField*> fields);
};

}  // namespace toyfront
