/*
 * Shows the profile's selected side on the menu's widgets, refreshed each time the menu is
 * enabled.
 */
#include "game/menus/ChooseEnemyOrUpgradesMenu.h"

#include "engine/ui/Image.h"
#include "game/menus/MenuWidgets.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void ChooseEnemyOrUpgradesMenu::UpdateInfo() {
    PlayerData* pd = PlayerData::instance;
    Country* side = MenuWidgets::SelectedSide();
    // Without a profile or a selected side the widgets keep what they showed before.
    if (!pd || !side) return;
    if (engine::Image* i = upgradesButtonImage.get()) {
        MenuWidgets::ShowFlag(i, pd->selectedCountry);
    }
    if (engine::Image* i = battleMapButtonImage.get(); i && worldAtWarSprite) i->setSprite(worldAtWarSprite);
    MenuWidgets::SetText(sideNameText, MenuWidgets::SideName(pd->selectedCountry));
}

}  // namespace toyfront
