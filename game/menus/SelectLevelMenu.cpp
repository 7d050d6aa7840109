/*
 * Shows one page of campaign missions and starts the one the player taps. UpdateInfo derives each
 * card's mission index from the page stored in PlayerData, locks the cards past the progress
 * against the chosen enemy, and records that state in the card's button. A tap reads the state
 * back through unlocked(), stores the mission in PlayerData and asks MenuController for the battle
 * scene. ChangeGroup moves the stored page and refreshes.
 */
#include "game/menus/SelectLevelMenu.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/AudioManager.h"
#include "game/hostshell/AdShow.h"
#include "game/menus/MenuController.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/SelectLevelUIElement.h"
#include "game/panels/MissionFanyiDataList.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

namespace {

// Progress is kept per enemy in the selected side's complitedMissions. Without a profile, side or
// valid enemy index it counts as 0, which unlocks just the first mission outside debug mode.
int CompletedAgainstEnemy() {
    PlayerData* pd = PlayerData::instance;
    Country* side = MenuWidgets::SelectedSide();
    if (!pd || !side || pd->enemyCountry < 0 ||
        pd->enemyCountry >= static_cast<int>(side->complitedMissions.size()))
        return 0;
    return side->complitedMissions[static_cast<std::size_t>(pd->enemyCountry)];
}

}  // namespace

void SelectLevelUIElement::Start() {
    if (engine::Button* b = selectButton.get()) {
        // The handler holds a Ref rather than this, so a click after the element is gone does
        // nothing.
        engine::Ref<SelectLevelUIElement> self(this);
        b->onClick += [self] {
            if (SelectLevelUIElement* e = self.get()) e->OnTap();
        };
    }
}

// The lock state is read from the button, so the answer is as recent as the last UpdateInfo.
bool SelectLevelUIElement::unlocked() const {
    engine::Button* b = selectButton.get();
    return b && b->gameObject()->activeSelf() && b->interactable();
}

void SelectLevelUIElement::OnTap() {
    if (!unlocked()) return;
    // The choice is stored before the load is requested, so anything the load reads from the
    // profile already sees it.
    if (PlayerData* pd = PlayerData::instance) pd->selectedBattleId = id;
    if (MenuController::instance) MenuController::instance->LoadGameScene();
    if (AudioManager::instance) AudioManager::instance->PlayTapSound();
}

std::string SelectLevelMenu::LanguageEnToCh(std::string_view name) {
    return MissionFanyiDataList::LanguageEnToCh(name);
}

void SelectLevelMenu::Start() {
    engine::Ref<SelectLevelMenu> self(this);
    if (engine::Button* b = prevGroupButton.get())
        b->onClick += [self] {
            if (SelectLevelMenu* m = self.get()) m->ChangeGroup(-1);
        };
    if (engine::Button* b = nextGroupButton.get())
        b->onClick += [self] {
            if (SelectLevelMenu* m = self.get()) m->ChangeGroup(+1);
        };
}

int SelectLevelMenu::groupCount() const {
    PlayerData* pd = PlayerData::instance;
    if (!pd || pd->battleInOneLocation <= 0) return 1;
    // Rounds up: 10 battles at 4 per page give (10 + 3) / 4 = 3 pages. The minimum of 1 keeps the
    // clamp range in ChangeGroup valid when there are no battles.
    return std::max(1, (pd->allBattlesCount + pd->battleInOneLocation - 1) / pd->battleInOneLocation);
}

void SelectLevelMenu::ChangeGroup(int turn) {
    PlayerData* pd = PlayerData::instance;
    if (!pd) return;
    pd->selectedLocationBattleId = std::clamp(pd->selectedLocationBattleId + turn, 0, groupCount() - 1);
    UpdateInfo();
    if (AudioManager::instance) AudioManager::instance->PlayTapSound();
}

void SelectLevelMenu::UpdateInfo() {
    PlayerData* pd = PlayerData::instance;
    Country* side = MenuWidgets::SelectedSide();
    if (!pd || !side) return;
    const int g = pd->selectedLocationBattleId;
    const int n = pd->battleInOneLocation;
    const int c = CompletedAgainstEnemy();
    for (std::size_t k = 0; k < elements.size(); ++k) {
        SelectLevelUIElement* e = elements[k].get();
        if (!e) continue;
        // On page 1 with 4 per page, card 2 gets id 6 and reads MISSION 7.
        e->id = g * n + static_cast<int>(k);
        // A group may be shorter than the page (the last one, or a short campaign).
        const bool exists = e->id < pd->allBattlesCount && e->id < static_cast<int>(side->levelsInfos.size());
        e->gameObject()->SetActive(exists);
        if (!exists) continue;
        MenuWidgets::SetText(e->idText, AdShow::AdFanYi("任务 ", "MISSION ") + std::to_string(e->id + 1));
        MenuWidgets::SetText(e->nameText,
                             LanguageEnToCh(side->levelsInfos[static_cast<std::size_t>(e->id)].name));
        // Same as id <= c: with 5 completed, page 1 and 4 per page, 5 - 4 = 1 opens cards 0 and 1,
        // which are ids 4 and 5. The mission right after the completed ones is therefore open too.
        const bool open = pd->isDebugMode || c - g * n >= static_cast<int>(k);
        if (engine::GameObject* lock = e->lockGO.get()) lock->SetActive(!open);
        if (engine::GameObject* go = e->idTextGO.get()) go->SetActive(open);
        if (engine::GameObject* go = e->nameTextGO.get()) go->SetActive(open);
        if (engine::Button* b = e->selectButton.get()) b->setInteractable(open);
    }
    MenuWidgets::SetText(BattleMapText, MenuWidgets::SideName(pd->selectedCountry) + "  vs  " +
                                            MenuWidgets::SideName(pd->enemyCountry));
    if (engine::Button* b = prevGroupButton.get()) b->setInteractable(g > 0);
    if (engine::Button* b = nextGroupButton.get()) b->setInteractable(g + 1 < groupCount());
}

}  // namespace toyfront
