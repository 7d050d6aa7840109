/*
 * Passes a press on the level-up button to the soldier level panel, together with the card's id.
 */
#include "game/panels/SoldierItem.h"

#include "engine/ui/Button.h"
#include "game/panels/SoldierLevelPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void SoldierItem::Start() {
    engine::Button* b = levelUpBtn.get();
    if (!b) return;
    // Copied here, so id must be set before Start runs.
    const int card = id;
    b->onClick += [card] {
        if (SoldierLevelPanel* panel = UIManager::Instance().GetPanel<SoldierLevelPanel>())
            panel->OnUpgradeButtonClick(card, 0);
    };
}

}  // namespace toyfront
