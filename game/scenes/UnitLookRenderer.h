#pragma once
// Turns the PartLook data of toy parts into meshes and materials, for the runs that draw. A
// runtime draws toys only once Enable() was called in it (the game's window and off-screen
// runs, the screen tests); elsewhere — the battle simulator, the battle tests — every call here
// returns at once and a unit carries no render component at all, which keeps headless battles
// as fast as before.
//
// All parts share one plastic material and take their colour as the renderer's tint, so every
// part of one unit type across both armies is a single instanced draw. Meshes are cached by kind,
// size and offset.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/EngineSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/scenes/PartLook.h"

namespace engine {
class GameObject;
class Transform;
class Material;
class Mesh;
}  // namespace engine

namespace toyfront {

class UnitLookRenderer final : public engine::EngineSystem {
public:
    // How an effect object glows and bursts.
    enum class Effect { Muzzle, Impact, Burst, Explosion };

    // Turns drawing of toys on in the current runtime.
    static void Enable();
    // Whether the current runtime draws toys.
    static bool enabled();

    // Gives go (which carries a PartLook) its mesh filter and renderer. No effect when the
    // runtime does not draw, or go has no PartLook or already a renderer.
    static void Dress(engine::GameObject* go);
    // A new child of parent carrying a PartLook (mesh kind, size, colour, offset of the mesh from
    // the pivot), dressed at once. Unit models and scenery are assembled from these.
    static engine::GameObject* AddPart(engine::Transform* parent, const char* name, PartLook::Mesh mesh,
                                       const engine::Vector3& localPosition, const engine::Vector3& size,
                                       const engine::Color& colour,
                                       const engine::Vector3& offset = engine::Vector3::zero());
    // An effect object: its particle systems. The pooled ones (muzzle flash, impact, shell burst)
    // emit only when told (the weapon and the projectile emit their emitRate into each system);
    // the death explosion bursts by itself each time it is created.
    static void DressEffect(engine::GameObject* root, Effect effect);
    // A unit template's root after its parts were dressed: the burnt look its wreck switches to.
    static void DressWreck(engine::GameObject* root);
    // A new child of parent showing the named toy model (ToyModels) at the given local scale.
    static engine::GameObject* AddModel(engine::Transform* parent, const char* name, const std::string& model,
                                        const engine::Vector3& localPosition, const engine::Vector3& scale,
                                        const engine::Color& colour);
    // The toy model's near or far mesh, cached; null for an unknown name or a part that is not
    // drawn from afar.
    static std::shared_ptr<engine::Mesh> ModelMesh(const std::string& model, bool far);

    // The shared materials (created on first use in the current runtime).
    static std::shared_ptr<engine::Material> Plastic();
    // The landscapes' props: plastic like the toys, but without the toys' fill light (ToyFill),
    // so at night the field darkens while the armies stay readable.
    static std::shared_ptr<engine::Material> Scenery();
    static std::shared_ptr<engine::Material> Translucent();
    static std::shared_ptr<engine::Material> Glow();
    static std::shared_ptr<engine::Material> Burnt();
    // Glowing tracers and hot shells: unlit but opaque, so every projectile batches into one draw.
    static std::shared_ptr<engine::Material> Tracer();
    // The charred patch a wreck or a shell leaves on the ground (opaque, batched).
    static std::shared_ptr<engine::Material> Scorch();
    // Square plastic chips for debris particles.
    static std::shared_ptr<engine::Material> Debris();
    // A material shared by name in the current runtime, made by make on first use: props that look
    // alike (every lamp's bulb) then batch into one draw.
    static std::shared_ptr<engine::Material> Shared(
        const std::string& name, const std::function<std::shared_ptr<engine::Material>()>& make);
    // The mesh of a part look (kind, size, offset), cached.
    static std::shared_ptr<engine::Mesh> MeshFor(PartLook::Mesh kind, const engine::Vector3& size,
                                                 const engine::Vector3& offset);

private:
    static UnitLookRenderer* Current();
    bool _enabled = false;
    std::shared_ptr<engine::Material> _plastic, _translucent, _glow, _burnt, _tracer, _scorch, _debris;
    std::map<std::string, std::shared_ptr<engine::Mesh>> _meshes;
    std::map<std::string, std::shared_ptr<engine::Material>> _shared;
};

}  // namespace toyfront
