#pragma once
// The battle scene's landscapes and light: the themed locations next to the test location, the
// sun, the four times of day with their skies, the burst pool of the breakable props and, in a
// window, the battle camera rig and the battle screen.
#include <vector>

#include "engine/math/Vector3.h"
#include "game/battle/DayTimeState.h"
#include "game/profile/MaxValue.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class Location;
class LocationController;

class BattleScenery {
public:
    // Location ids of the scene; 0 is the test location.
    static constexpr int kSnowRidge = 1;
    static constexpr int kBackyard = 2;
    static constexpr int kLivingRoom = 3;
    // Template of the pooled burst of a breakable prop.
    static constexpr const char* kPropBurst = "Effects/PropBurst";

    // Battlefields per location, by location id.
    static std::vector<int> BattleFieldCounts();
    // Day, evening, night and a foggy dawn.
    static std::vector<DayTimeState> DayTimes();
    // The camera's pan rectangle per location id.
    static std::vector<MaxValue> PanRectangles();
    // The battle camera's initial view (the orbit's angles): looking along +z, pitched down 25
    // degrees, low enough that the enemy's start line shows below the horizon from 20 units behind
    // the own start point, steep enough that the own zone fills the lower half.
    static engine::Vector3 CameraAngles();

    // Fills the controller. playable: every location (the test location starts hidden), the
    // sun, the props' burst pool; otherwise only the test location, which every battle then uses.
    static void Build(LocationController* controller, Location* testLocation, bool playable);
};

}  // namespace toyfront
