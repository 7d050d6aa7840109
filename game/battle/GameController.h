#pragma once
// Runs one battle in the battle scene, from set-up to the paid reward: picks the battlefield,
// gives the teams their start points, spawns the computer army of a campaign battle, opens the
// placement, starts the fight on the player's command, walks a sandbox battle through its
// placement steps and, once the army spawner reports the losing team, counts the result into the
// profile after a short delay, opens the result menus and pays the reward.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class Transform;
}

namespace toyfront {

class BattleField;
class BotController;
class LocationController;

class GameController : public engine::Behaviour {
public:
    static GameController* instance;

    BotController* botController = nullptr;
    LocationController* locationController = nullptr;
    engine::Transform* startPoint = nullptr;
    engine::Transform* bulletsParent = nullptr;
    int countSandboxPoints = 2;
    int curSandboxPoint = 0;
    engine::Transform* vector = nullptr;
    // Units placed by touch per team (row) and side (column).
    std::vector<std::vector<int>> countVehicles;
    engine::Event<int> OnSanboxBattleStart;
    int savedMoney = 0;
    bool isStartBattle = false;
    float delayBeforeFinish = 1.f;  // seconds of game time
    bool isGameEnd = false;
    engine::Event<> OnlyOneTypeOfUnits;
    engine::Event<> WinWithSaved100PTS;
    int reward = 0;

    void StartBattle();
    void GoToNextSandboxPoint();
    void Win();
    void Lose();
    void CheckIsTargetBattleForAchievement();

    // The battlefield in use, or null before one is chosen.
    BattleField* currentBattleField() const;
    // The main camera's placement, found when the controller is created (null headless).
    engine::Transform* mainCameraTransform() const { return _mainCamera.get(); }
    // Set once the result has been counted and the reward paid.
    bool isResultPaid() const { return _resultPaid; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InvokedWin();
    void InvokedLose();
    void GetReward(bool isWin);

    engine::Ref<engine::Transform> _mainCamera;
    bool _resultPaid = false;
};

}  // namespace toyfront
