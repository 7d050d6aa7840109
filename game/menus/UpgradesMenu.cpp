/*
 * Lists the selected side's unit types with their upgrade rows and sells upgrade levels for coins.
 * The SetStartInfo methods number cards and rows by position, and those numbers index
 * possibleVehicles and upgradeParams. A tap on a row's button finds the menu among its parents and
 * calls OnUpgradeButtonClick, which checks the purchase, takes the coins, raises the level,
 * redraws, saves and then fires the events. UpdateInfo refills the cards from PlayerData each
 * time.
 */
#include "game/menus/UpgradesMenu.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/AudioManager.h"
#include "game/menus/MenuController.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/UnitParamValues.h"
#include "game/menus/UpgradesParamUIElement.h"
#include "game/menus/UpgradesUIElement.h"
#include "game/panels/GamePanel.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

// Rows copy the card's id at this moment, so the card must already carry its own number.
void UpgradesUIElement::SetStartInfo() {
    for (std::size_t j = 0; j < upgradeParamElements.size(); ++j)
        if (UpgradesParamUIElement* p = upgradeParamElements[j].get()) {
            p->parentId = id;
            p->id = static_cast<int>(j);
        }
}

void UpgradesParamUIElement::Start() {
    engine::Button* button = buyUpgradeButton.get();
    if (!button) return;
    engine::Ref<UpgradesParamUIElement> self(this);
    // The menu is looked up at tap time, and the Ref turns a tap on a destroyed row into a no-op.
    // The sound plays even when the purchase is refused.
    button->onClick += [self] {
        UpgradesParamUIElement* e = self.get();
        if (!e) return;
        if (auto* menu = e->gameObject()->GetComponentInParent<UpgradesMenu>())
            menu->OnUpgradeButtonClick(e->parentId, e->id);
        if (AudioManager::instance) AudioManager::instance->PlayTapSound();
    };
}

void UpgradesMenu::SetStartInfo() {
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (UpgradesUIElement* e = elements[i].get()) e->id = static_cast<int>(i);
}

void UpgradesMenu::OnEnable() {
    if (MenuController::instance) MenuController::instance->UpdateMoneyTexts();
    UpdateInfo();
}

// Only this menu's own registration is cleared, so another menu that has taken the slot stays
// reachable.
void UpgradesMenu::OnDestroy() {
    // The achievements reach this menu's events through the controller until the scene goes.
    if (MenuController* mc = MenuController::instance; mc && mc->upgradesMenu == this)
        mc->upgradesMenu = nullptr;
}

// The English side names are returned unchanged; other text goes to GamePanel's translation.
std::string UpgradesMenu::LanguageEnToCh(std::string_view name) {
    if (MenuWidgets::IsSideName(name)) return std::string(name);
    return GamePanel::LanguageEnToCh(name);
}

void UpgradesMenu::UpdateInfo() {
    PlayerData* pd = PlayerData::instance;
    // Fetched again on each refresh, because the pointer leads into the profile's country list.
    tempC = MenuWidgets::SelectedSide();
    if (!pd || !tempC) return;
    const int coins = pd->gold();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        UpgradesUIElement* e = elements[i].get();
        if (!e) continue;
        const bool exists = i < tempC->possibleVehicles.size();
        e->gameObject()->SetActive(exists);
        if (!exists) continue;
        const VehicleInfo& v = tempC->possibleVehicles[i];
        MenuWidgets::SetText(e->nameText, LanguageEnToCh(v.name));
        // The last unit type counts as the hero: of 6 types, i = 5 gets the star when its avatar
        // is not found.
        MenuWidgets::ShowAvatar(e->avatarImage.get(), v.avatarSprite,
                                i + 1 == tempC->possibleVehicles.size());
        for (std::size_t j = 0; j < e->upgradeParamElements.size() && j < pd->upgradeParams.size(); ++j) {
            UpgradesParamUIElement* p = e->upgradeParamElements[j].get();
            // Both lists are indexed by j below and their lengths are independent, so each is
            // checked.
            if (!p || j >= v.startParams.size() || j >= v.upgrades.size()) continue;
            const UpgradeParam& up = pd->upgradeParams[j];
            const int param = static_cast<int>(j);
            const int level = v.upgrades[j];
            const bool shown = ParamUIElement::Applies(param, v);
            p->gameObject()->SetActive(shown);
            if (!shown) continue;
            const int price = UnitParamValues::Price(up, pd->upgradeStepCost, level);
            // With stepsCount 5, level 4 still offers a purchase, while level 5 hides the change
            // text and the button.
            const bool more = level < up.stepsCount;
            p->Show(LanguageEnToCh(up.name), v, up);
            MenuWidgets::SetText(
                p->incrementValueParamText,
                UnitParamValues::ChangeText(param, UnitParamValues::Step(param, v.startParams[j], up)));
            MenuWidgets::SetText(p->upgradeCostText, std::to_string(price));
            if (engine::Text* t = p->incrementValueParamText.get()) t->gameObject()->SetActive(more);
            if (engine::Button* b = p->buyUpgradeButton.get()) {
                b->gameObject()->SetActive(more);
                b->setInteractable(coins >= price);
            }
        }
    }
}

bool UpgradesMenu::OnUpgradeButtonClick(int vehicleId, int paramId) {
    PlayerData* pd = PlayerData::instance;
    Country* side = MenuWidgets::SelectedSide();
    if (!pd || !side || vehicleId < 0 || vehicleId >= static_cast<int>(side->possibleVehicles.size()) ||
        paramId < 0 || paramId >= static_cast<int>(pd->upgradeParams.size()))
        return false;
    VehicleInfo& v = side->possibleVehicles[static_cast<std::size_t>(vehicleId)];
    if (paramId >= static_cast<int>(v.upgrades.size())) return false;
    const UpgradeParam& up = pd->upgradeParams[static_cast<std::size_t>(paramId)];
    // This is a reference into the profile: raising it below changes the stored level, and the
    // later checks read the raised value.
    int& level = v.upgrades[static_cast<std::size_t>(paramId)];
    // The price belongs to the level after the current one, so it is taken before the increment:
    // start cost 100 and step cost 50 at level 2 give 200.
    const int price = UnitParamValues::Price(up, pd->upgradeStepCost, level);
    if (level >= up.stepsCount || pd->gold() < price) {
        engine::Log::Info("upgrade refused: unit ", vehicleId, " parameter ", paramId, " level ", level,
                          " price ", price);
        return false;
    }
    side->spendedMoneyForUpgrades += price;
    pd->AddMoney(-price);
    if (MenuController::instance) MenuController::instance->UpdateMoneyTexts();
    // The level rises before the redraw and the save, so both see the finished purchase. The
    // listeners run last, after SaveData.
    level += 1;
    UpdateInfo();
    pd->SaveData();
    if (level >= up.stepsCount && OnMaxUpgradeLevel.HasListeners()) OnMaxUpgradeLevel.Invoke(paramId);
    if (OnUpgradeCheckMinLevel.HasListeners()) {
        // The bought level is in the list, so the loop runs at least once and 1000 merely starts
        // the search. Levels 3, 1 and 2 report 1.
        int lowest = 1000;
        for (int u : v.upgrades) lowest = std::min(lowest, u);
        OnUpgradeCheckMinLevel.Invoke(lowest);
    }
    return true;
}

}  // namespace toyfront
