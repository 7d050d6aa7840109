/*
 * Turns a tap on a side into the profile's selected side and its default enemy, then moves on to
 * the next menu.
 */
#include "game/menus/ChooseSideUIElement.h"

#include "engine/ui/Button.h"
#include "game/battle/AudioManager.h"
#include "game/menus/MenuController.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void ChooseSideUIElement::Start() {
    if (engine::Button* b = selectButton.get()) {
        // The handler holds a Ref, not a bare this, so a click after the element is destroyed does
        // nothing.
        engine::Ref<ChooseSideUIElement> self(this);
        b->onClick += [self] {
            if (ChooseSideUIElement* e = self.get()) e->OnTap();
        };
    }
}

void ChooseSideUIElement::OnTap() {
    if (PlayerData* pd = PlayerData::instance) pd->selectedCountry = id;
    // Needs selectedCountry written first, since the enemy is derived from it: side 1 gives enemy
    // 2.
    SetEnemyCountry();
    if (MenuController::instance) MenuController::instance->ShowChooseEnemyORUpgradeMenu();
    if (AudioManager::instance) AudioManager::instance->PlayTapSound();
}

int ChooseSideUIElement::DefaultEnemy(int side) {
    switch (side) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 1;
        default:
            return -1;
    }
}

void ChooseSideUIElement::SetEnemyCountry() {
    PlayerData* pd = PlayerData::instance;
    if (!pd) return;
    if (const int enemy = DefaultEnemy(pd->selectedCountry); enemy >= 0) pd->enemyCountry = enemy;
}

}  // namespace toyfront
