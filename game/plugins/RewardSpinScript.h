#pragma once
// Links the reward wheel's prize table with its panel, and pays prizes into the profile.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/plugins/SpinWheelSetup.h"

namespace toyfront {

class RewardSpinUIHandler;

class RewardSpinScript : public engine::Behaviour {
public:
    engine::Ref<RewardSpinUIHandler> rewardSpinUIHandler;
    SpinWheelSetup spinWheelSetup;
    float delayCheck = 1.0f;  // seconds; kept with the settings, no effect
    int itemNumber = 0;       // the prize of the current or last spin

    // The shared instance; when empty, the first live RewardSpinScript.
    static RewardSpinScript* instance();

    int money() const;
    int rewardCount() const { return spinWheelSetup.GetReward(itemNumber); }
    // Adds coins to the profile (0 included) and saves it.
    void AddMoney(int count);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // A component destroyed before it ever woke gets no OnDestroy: the shared slot is freed here too.
    ~RewardSpinScript() override;

private:
    static inline RewardSpinScript* _instance = nullptr;
};

}  // namespace toyfront
