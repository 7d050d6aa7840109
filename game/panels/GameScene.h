#pragma once
// The battle scene's start-up component: opens the battle HUD (GamePanel) when the scene starts
// and a second later tells the host shell that a battle has begun ("onReqOperate" 2).
//
// From its Awake until it is destroyed it also serves as the battle's way to the HUD
// (BattleLinks::hud): every call there goes to the panel the registry holds, creating it hidden
// when it is not live, so the battle may call it before the panel has been shown. A HUD link
// already in place (a test's recorder) is left alone, and so is the slot when the run has no
// "UI/GamePanel" template (a battle without the panel layer).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class GameScene final : public engine::Behaviour {
public:
    // The operation and code of the battle start sent to the host shell, and its delay (seconds
    // of game time).
    static constexpr const char* kOperateRequest = "onReqOperate";
    static constexpr int kBattleOperateCode = 2;
    static constexpr float kOperateDelay = 1.f;

    // The on-screen camera joystick: hidden while a campaign battle's unit list is closed.
    engine::Ref<engine::GameObject> joy;

    // Whether this component holds BattleLinks::hud.
    bool linksHud() const { return _linked; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool _linked = false;
};

}  // namespace toyfront
