#pragma once
// Turns on one location of the battle scene for a battle, records which of its battlefields is
// in use and draws the battle's time of day.
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/battle/DayTimeState.h"

namespace engine {
class Light;
class Transform;
}  // namespace engine

namespace toyfront {

class BattleField;
class GunWithObjectPooling;
class Location;

class LocationController : public engine::Behaviour {
public:
    // Index 0 is the test location.
    std::vector<Location*> locations;
    int selectedLocationId = 0;
    int selectedBattleFieldId = 0;
    // The sun: its x angle, colour and strength are set per time of day.
    engine::Transform* directionslLightTransform = nullptr;
    engine::Light* directionalLight = nullptr;
    std::vector<DayTimeState> dayTimeStates;
    // The bursts of the breakable props.
    GunWithObjectPooling* destroyParticlesPool = nullptr;
    // A random choice always takes the test location.
    bool isNeedTestLocation = false;
    // Every battle, campaign missions included, is fought on the test location: the headless
    // battles of the simulator and the tests, whose pinned results were made there.
    bool isTestLocationOnly = false;

    // The time of day drawn last (-1 before any) and whether it brought fog.
    int dayTimeStateIndex = -1;
    bool fogOn = false;

    // Whether a random number r in 0..1 brings fog at the given chance: r <= chance, so a
    // chance of 0 still fogs when r is exactly 0.
    static bool IsFoggy(float r, float fogChance) { return r <= fogChance; }

    void SetLocationById(int locationId, int battleFieldId);
    void SetRandomLocation();
    void SetLocation();
    void SetRandomDayTimeState();

    // locations[selectedLocationId].battleFields[selectedBattleFieldId], or null if either index
    // is out of range.
    BattleField* currentBattleField() const;
};

}  // namespace toyfront
