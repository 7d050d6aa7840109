/*
 * Fills the battle map for the side the player has selected and turns a tap on an opponent into a
 * battle choice. UpdateInfo numbers the elements and derives each one's enemy through EnemyOf;
 * OnTap repeats that derivation, so picture and tap agree. The tap writes the enemy and the group
 * of battles into the shared PlayerData before it opens the level menu.
 */
#include "game/menus/BattleMapMenu.h"

#include <algorithm>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/AudioManager.h"
#include "game/battle/Blinding.h"
#include "game/menus/BattleMapUIElement.h"
#include "game/menus/MenuController.h"
#include "game/menus/MenuWidgets.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

namespace {

// Missions won against enemy by the selected side; a missing profile, a missing side or an index
// outside the list counts as 0.
int Completed(int enemy) {
    PlayerData* pd = PlayerData::instance;
    Country* side = MenuWidgets::SelectedSide();
    if (!pd || !side || enemy < 0 || enemy >= static_cast<int>(side->complitedMissions.size())) return 0;
    return side->complitedMissions[static_cast<std::size_t>(enemy)];
}

}  // namespace

// The two elements cover the two sides other than the player's, in ascending order: side 0 meets 1
// and 2, side 1 meets 0 and 2, side 2 meets 0 and 1.
int BattleMapUIElement::EnemyOf(int side, int element) {
    if (element == 0) return side == 0 ? 1 : 0;
    if (element == 1) return side == 2 ? 1 : 2;
    return -1;
}

void BattleMapUIElement::SetTappable(bool tappable) {
    if (engine::Button* b = selectButton.get()) b->setInteractable(tappable);
    Blinding* blinker = blinding.get();
    if (!blinker) return;
    if (tappable) {
        // Enabling starts the blink (once the element is shown); a blink already running goes on.
        if (!blinker->enabled()) blinker->setEnabled(true);
    } else {
        blinker->KillTween();
        // Disabled, so showing the menu again does not restart it.
        blinker->setEnabled(false);
    }
}

void BattleMapUIElement::Start() {
    if (engine::Button* b = selectButton.get()) {
        // The handler goes through a Ref and checks it, so a click does nothing once the element
        // is gone.
        engine::Ref<BattleMapUIElement> self(this);
        b->onClick += [self] {
            if (BattleMapUIElement* e = self.get()) e->OnTap();
        };
    }
}

void BattleMapUIElement::OnTap() {
    PlayerData* pd = PlayerData::instance;
    if (!pd) return;
    const int enemy = EnemyOf(pd->selectedCountry, id);
    if (enemy < 0) return;
    pd->enemyCountry = enemy;
    pd->selectedLocationBattleId = BattleMapMenu::NextGroup(enemy);
    if (MenuController::instance) MenuController::instance->ShowSelectLevelMenu();
    if (AudioManager::instance) AudioManager::instance->PlayTapSound();
}

int BattleMapMenu::NextGroup(int enemy) {
    PlayerData* pd = PlayerData::instance;
    if (!pd || pd->battleInOneLocation <= 0) return 0;
    // With 12 battles in groups of 4, 5 wins give group 1. All 12 are held at 11, which gives the
    // last group, 2, where 12 / 4 would name a group 3 that does not exist.
    const int last = std::max(0, pd->allBattlesCount - 1);
    return std::clamp(Completed(enemy), 0, last) / pd->battleInOneLocation;
}

void BattleMapMenu::UpdateInfo() {
    PlayerData* pd = PlayerData::instance;
    if (!pd || !MenuWidgets::SelectedSide()) return;
    const int side = pd->selectedCountry;
    // EnemyOf only tells three sides apart, so a side beyond them leaves the map as it was.
    if (side > 2) return;
    MenuWidgets::ShowFlag(mainCountry.get(), side);
    MenuWidgets::SetText(mainCountryText, MenuWidgets::SideName(side));
    for (std::size_t a = 0; a < elements.size(); ++a) {
        BattleMapUIElement* e = elements[a].get();
        if (!e) continue;
        // OnTap works out the enemy from this id, so it must be set before the element can be
        // tapped.
        e->id = static_cast<int>(a);
        const int enemy = BattleMapUIElement::EnemyOf(side, e->id);
        MenuWidgets::ShowFlag(e->flagImage.get(), enemy);
        const int won = std::min(Completed(enemy), pd->allBattlesCount);
        MenuWidgets::SetText(e->progressText,
                             std::to_string(won) + "/" + std::to_string(pd->allBattlesCount));
        e->SetTappable(enemy >= 0);
    }
    MenuWidgets::SetText(side1, MenuWidgets::SideName(BattleMapUIElement::EnemyOf(side, 0)));
    MenuWidgets::SetText(side2, MenuWidgets::SideName(BattleMapUIElement::EnemyOf(side, 1)));
}

}  // namespace toyfront
