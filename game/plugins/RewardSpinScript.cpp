/*
 * Holds the shared access point to the prize table and moves coins between wheel and profile.
 * Start hands the panel handler its shared slot and then initializes it; without a profile the
 * balance reads 0 and payments do nothing.
 */
#include "game/plugins/RewardSpinScript.h"

#include "engine/core/GameObject.h"
#include "game/plugins/RewardSpinUIHandler.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

RewardSpinScript* RewardSpinScript::instance() {
    if (!_instance) _instance = engine::Object::FindObjectOfType<RewardSpinScript>();
    return _instance;
}

void RewardSpinScript::Awake() {
    // The first component to wake keeps the slot; a later one leaves it alone.
    if (!_instance) _instance = this;
}

RewardSpinScript::~RewardSpinScript() {
    if (_instance == this) _instance = nullptr;
}

void RewardSpinScript::OnDestroy() {
    // The comparison keeps a second component from clearing a slot that belongs to another.
    if (_instance == this) _instance = nullptr;
}

void RewardSpinScript::Start() {
    if (RewardSpinUIHandler* ui = rewardSpinUIHandler.get()) {
        // The handler does not fill its own slot, so its instance() stays null until this runs.
        RewardSpinUIHandler::setInstance(ui);
        ui->Init();
    }
}

int RewardSpinScript::money() const {
    return PlayerData::instance ? PlayerData::instance->gold() : 0;
}

void RewardSpinScript::AddMoney(int count) {
    PlayerData* profile = PlayerData::instance;
    if (!profile) return;
    PlayerData::SaveBatch batch(*profile);
    profile->AddMoney(count);
    profile->SaveData();
}

}  // namespace toyfront
