#pragma once
// The moulded-plastic models of the units, built from smooth primitives (capsules, spheres,
// rounded boxes, lathed and extruded shapes) at one reference size per kind, each with a simpler
// far version. Parts are scaled from the reference size by their object's scale, so every unit
// of a kind shares one mesh and batches into one instanced draw whatever its size or side: the
// side's colour is the renderer's tint, the vertex colours only shade the plastic (darker tracks,
// wheels and guns).
//
// Models are named: "soldier/<pose>", "gun/<gun>", "base/round", "base/long", "tank/hull",
// "tank/turret", "tube" (a unit barrel along +z from 0 to 1), "plane/body", "plane/propeller",
// "artillery/carriage", "artillery/shield". Soldiers face +z and stand on y = 0; a gun's origin is
// where the hands hold it.
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "game/profile/TypeForSound.h"

namespace engine {
class Mesh;
}

namespace toyfront {

class ToyModels {
public:
    enum class Gun { Carbine, Rifle, Shotgun, Sniper, MachineGun, Minigun, Flamethrower, Bazooka, Grenade };
    enum class Pose { Standing, Kneeling, Prone, Throwing };

    // The gun a soldier of a weapon sound class carries, and how it holds it.
    static Gun GunFor(TypeForSound sound);
    static Pose PoseFor(Gun gun);
    static const char* Name(Gun gun);
    static const char* Name(Pose pose);

    // Reference sizes (world units) the models are built at; a unit's look sizes divided by these
    // are its parts' scales.
    static constexpr float kSoldierHeight = 1.6f;
    static constexpr float kSoldierWidth = 0.6f;
    static engine::Vector3 TankHull() { return {2.6f, 1.1f, 3.8f}; }
    static engine::Vector3 TankTurret() { return {1.6f, 0.7f, 1.8f}; }
    static engine::Vector3 PlaneBody() { return {1.0f, 1.0f, 4.2f}; }
    static engine::Vector3 Carriage() { return {1.8f, 0.6f, 2.2f}; }
    static engine::Vector3 Shield() { return {1.0f, 0.7f, 1.0f}; }

    // Where the hands of a pose hold the gun, in the figure's space.
    static engine::Vector3 GripOf(Pose pose);
    // The muzzle of a gun in its own space (the grenade: the hand).
    static engine::Vector3 MuzzleOf(Gun gun);

    // A fresh mesh of a named model, near or far version; null for an unknown name, and for the
    // far version of parts too small to draw from afar.
    static std::shared_ptr<engine::Mesh> Build(const std::string& name, bool far);
    // Beyond this distance (world units) a model draws its far version; 0 = it has none.
    static float LodDistance(const std::string& name);
};

}  // namespace toyfront
