#pragma once
// What the battle asks of the subsystems built on top of it: the sound manager, the camera
// director and orbit camera, the battle HUD, the battle menus, the placement by touch, the
// rate-us prompt, and each plane's flight component. Each of those implements its interface here
// and, when it becomes its subsystem's shared instance, puts itself in the matching slot (and
// clears the slot when it goes). An empty slot means the subsystem is not in this run: the battle
// then skips the call, so a battle runs headless and whole without them.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace toyfront {

class BattleLinks {
public:
    // The sound manager.
    class Sound {
    public:
        virtual ~Sound() = default;
        virtual void ClearVehicleAudios() {}
        virtual void PlayIngameBackgroundSound() {}
        virtual void PlayFinalSound(bool /*isWin*/) {}
        virtual void PlayShotSound(float /*distance*/, int /*sound*/) {}
        virtual void PlayTankExplosionSound(float /*distance*/) {}
        virtual void PlayPlaneExplosionSound(float /*distance*/) {}
        // The distance list of engine-sound list k (0 ground units, 1 planes), or null.
        virtual std::vector<float>* VehicleAudioDistances(int /*k*/) { return nullptr; }
    };

    // The camera director, its pan controller and the orbit camera of the main camera.
    class Cameras {
    public:
        virtual ~Cameras() = default;
        virtual void SetCameraStartPosition(engine::Transform* /*placement*/) {}
        virtual void SetCameraTargetObject(engine::Transform* /*placement*/,
                                           const engine::Vector3& /*position*/) {}
        virtual void SetCameraTargetObject_v2(engine::Transform* /*placement*/,
                                              const engine::Vector3& /*position*/) {}
        virtual void MoveCameraToStartPosition(const engine::Vector3& /*position*/, bool /*withDelay*/,
                                               bool /*isNeedShowChooseMenu*/) {}
        // The pan controller's cameraMove.isCanMove.
        virtual void SetCanMove(bool /*isCanMove*/) {}
        // The closing shot of a decided battle: the orbit camera follows the unit and the main
        // camera's field of view is tweened to fieldOfView over the given game seconds.
        virtual void FollowDecidingUnit(engine::Transform* /*unit*/, float /*fieldOfView*/,
                                        float /*seconds*/) {}
    };

    // The battle HUD panel.
    class Hud {
    public:
        virtual ~Hud() = default;
        virtual void ShowSelectSoldier() {}
        virtual void HideSelectSoldier() {}
        virtual void UpdateInfo() {}
        virtual void SetHealthSliderValue(float /*healthTeam0*/, float /*healthTeam1*/) {}
        // The picked unit type (-1 = none) and the remaining placement points.
        virtual int selectedElementId() const { return -1; }
        // Picks a unit type as a card press does (the developer keys of the battle scene).
        virtual void setSelectedElementId(int /*value*/) {}
        virtual int cost() const { return 0; }
        virtual void setCost(int /*value*/) {}
        // A unit type is picked and the remaining points cover it (asked before a placement).
        virtual bool CheckIsHaveMoneyToSeletItem() const { return false; }
    };

    // The battle menus.
    class Menus {
    public:
        virtual ~Menus() = default;
        virtual void ShowWinMenu() {}
        virtual void ShowLoseMenu() {}
        virtual void SetRewardText(int /*reward*/) {}
        virtual void SetWinSideText(const std::string& /*text*/, bool /*show*/) {}
        virtual void HideGameMenu() {}
        // Shows or hides the on-screen joystick that pans the camera.
        virtual void SetActiveCameraControlJoystick(bool /*value*/) {}
    };

    // The placement by touch of the open spawn zone.
    class Placement {
    public:
        virtual ~Placement() = default;
        virtual void TryDestroy(engine::Collider* /*col*/) {}
    };

    // The rate-us prompt package.
    class RatePrompt {
    public:
        virtual ~RatePrompt() = default;
        virtual void ShowRatePrompt() {}
    };

    // A plane's flight component, found on the unit's object.
    class Flight {
    public:
        virtual ~Flight() = default;
        // false: fly to the target; true: circling over it.
        virtual void setIsGetTarget(bool value) = 0;
    };

    static Sound* sound;
    static Cameras* cameras;
    static Hud* hud;
    static Menus* menus;
    static Placement* placement;
    static RatePrompt* ratePrompt;
};

}  // namespace toyfront
