#pragma once
// One battlefield of a location: the teams' start points, the camera placements and the
// placement zone markers.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace toyfront {

class BattleField : public engine::Behaviour {
public:
    // Team i starts at entry i; a sandbox battle's camera visits them in order.
    std::vector<engine::Transform*> startPoints;
    engine::Transform* startCameraPositionTransform = nullptr;
    engine::Transform* objectToLookCameraTransform = nullptr;
    engine::GameObject* spawnZoneGO = nullptr;             // campaign placement zone
    std::vector<engine::GameObject*> sandboxSpawnZoneGOs;  // one per sandbox step
};

}  // namespace toyfront
