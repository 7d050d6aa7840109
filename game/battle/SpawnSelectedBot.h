#pragma once
// Placement by touch on one spawn zone. A tap on the zone (press and release less than
// kTapPixels apart, so a camera drag places nothing) creates a unit of the battle HUD's picked
// type where the tap meets the ground, if the spot is inside the zone, on solid ground and not
// in water, has radiusOfSpawn of free space around it and the remaining points pay for the type.
// Tapping a placed unit removes it again.
//
// It sits on each spawn zone object, whose collider is on the layer "SpawnZone" and receives the
// pointer; while its zone is shown it is the battle's placement (BattleLinks::placement), which
// the units of team 0 forward their own touches to before the battle starts.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "game/battle/BattleLinks.h"

namespace engine {
class Collider;
}

namespace toyfront {

class Bot;

class Location;

class SpawnSelectedBot : public engine::Behaviour, public BattleLinks::Placement {
public:
    // A press and release at least this far apart (pixels) are a drag, not a tap.
    static constexpr float kTapPixels = 5.f;
    // How far the placement rays reach from the camera (world units).
    static constexpr float kRayLength = 100.f;

    bool isMouseDown = false;
    engine::Vector3 downPos;  // screen pixels of the press
    bool isMouseUp = true;
    engine::Vector3 upPos;  // screen pixels of the last release
    // Free space a new unit needs around its spot, world units.
    float radiusOfSpawn = 3.f;

    // Places or removes at the pointer's screen position.
    void TrySpawn();
    // Removes the placed unit that owns col (searched upwards from the collider), gives its
    // points back to the open zone's budget if it was placed from it, takes its armour out of its
    // team's health total and lowers its team's row of the count grid. Nothing once the battle
    // has started.
    void TryDestroy(engine::Collider* col) override;
    // Takes a unit placed before the start off its roster, back to the budget and out of the
    // scene. False when it is no longer there to remove.
    static bool RemovePlacedUnit(Bot* unit);

    // Puts a placement on every spawn zone (campaign and sandbox) of the locations' battlefields
    // that has none yet: the zones are scenery, the placement is the battle's.
    static void AddToZones(const std::vector<Location*>& locations);

    void OnEnable() override;
    void OnDisable() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
};

}  // namespace toyfront
