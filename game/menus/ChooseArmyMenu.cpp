/*
 * Lists the selected side's unit types, tracks which one is picked and decides whether the points
 * left can pay for it. OnEnable refills the budget and calls UpdateInfo, which redraws everything
 * from the profile and caches the side in tempC; the affordability check later reads that cache. A
 * tap on an element comes back through SelectElement with the element's id. pointsCount is changed
 * from outside as well, so a caller that alters it must call UpdateInfo for the view to follow.
 */
#include "game/menus/ChooseArmyMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/AudioManager.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"
#include "game/hostshell/AdShow.h"
#include "game/menus/ChooseArmyUIElement.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/ParamUIElement.h"
#include "game/panels/GamePanel.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

namespace {

// 25 points read as "25 分" or "25 PTS".
std::string Points(int points) {
    return std::to_string(points) + AdShow::AdFanYi(" 分", " PTS");
}

// Only the botsTanks list counts, so a team with nothing in it gets no start button. An index
// outside the teams, or no bot controller yet, reads as no units.
bool HasGroundUnits(int team) {
    GameController* gc = GameController::instance;
    if (!gc || !gc->botController) return false;
    const auto& teams = gc->botController->teamsInfos;
    if (team < 0 || team >= static_cast<int>(teams.size())) return false;
    return !teams[static_cast<std::size_t>(team)].botsTanks.empty();
}

// Relies on the interactable and active states that UpdateInfo set last, so it is only as fresh as
// that call.
bool Pickable(const ChooseArmyUIElement& e) {
    const engine::Button* b = e.selectButton.get();
    return b && b->interactable() && e.gameObject()->activeSelf();
}

}  // namespace

void ChooseArmyUIElement::Start() {
    flag = true;
    for (std::size_t j = 0; j < paramUIElements.size(); ++j)
        if (ParamUIElement* p = paramUIElements[j].get()) {
            p->parentId = id;
            p->id = static_cast<int>(j);
        }
    if (engine::Button* b = selectButton.get()) {
        engine::Ref<ChooseArmyUIElement> self(this);
        b->onClick += [self] {
            if (ChooseArmyUIElement* e = self.get()) e->OnTap();
        };
    }
}

void ChooseArmyUIElement::OnTap() {
    // The id is the index SetStartInfo gave this element, which is also the unit type's index in
    // the side's vehicle list.
    if (ChooseArmyMenu* menu = chooseArmyMenu.get()) menu->SelectElement(id);
    flag = false;
    if (AudioManager::instance) AudioManager::instance->PlayTapSound();
}

std::string ChooseArmyMenu::LanguageEnToCh(std::string_view name) {
    // One table serves the battle's unit lists: the HUD's names are the army choice's names.
    return GamePanel::LanguageEnToCh(name);
}

int ChooseArmyMenu::PlacingTeam() {
    PlayerData* pd = PlayerData::instance;
    GameController* gc = GameController::instance;
    if (!pd || pd->gameType != GameType::Sandbox || !gc) return 0;
    return gc->curSandboxPoint;
}

void ChooseArmyMenu::SetStartInfo() {
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (ChooseArmyUIElement* e = elements[i].get()) {
            e->chooseArmyMenu = engine::Ref<ChooseArmyMenu>(this);
            e->id = static_cast<int>(i);
        }
}

void ChooseArmyMenu::Start() {
    PlayerData* pd = PlayerData::instance;
    if (engine::GameObject* switcher = chooseCountryPanelGO.get())
        switcher->SetActive(pd && pd->gameType == GameType::Sandbox);
    SetStartInfo();
}

// Runs each time the menu is shown, so reopening the list also restores the full budget and drops
// whatever was left before.
void ChooseArmyMenu::OnEnable() {
    PlayerData* pd = PlayerData::instance;
    pointsCount = pd ? pd->pointsToBots : 0;
    UpdateInfo();
}

void ChooseArmyMenu::UpdateInfo() {
    MenuWidgets::SetText(pointsText, Points(pointsCount));
    PlayerData* pd = PlayerData::instance;
    tempC = MenuWidgets::SelectedSide();
    // With no side to list, the elements keep their last look, but tempC is already null and so
    // CheckIsHaveMoneyToSeletItem refuses every pick.
    if (!pd || !tempC) return;
    MenuWidgets::SetText(countryNameText, LanguageEnToCh(tempC->name));

    const auto& vehicles = tempC->possibleVehicles;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ChooseArmyUIElement* e = elements[i].get();
        if (!e) continue;
        // A side with fewer unit types than the layout has elements leaves the rest out.
        const bool exists = i < vehicles.size();
        // Switched back on as well as off, since the next side listed may have more types than
        // this one.
        e->gameObject()->SetActive(exists);
        if (!exists) continue;
        const VehicleInfo& v = vehicles[i];
        // The hero is the last type of the side: with 5 vehicles, index 4.
        const bool hero = i + 1 == vehicles.size();
        MenuWidgets::SetText(
            e->nameText, (hero ? AdShow::AdFanYi("英雄 ", "Hero ") : std::string()) + LanguageEnToCh(v.name));
        MenuWidgets::ShowAvatar(e->avatarImage.get(), v.avatarSprite, hero);
        MenuWidgets::SetText(e->costText, Points(v.pointsCost));
        for (std::size_t j = 0; j < e->paramUIElements.size(); ++j) {
            ParamUIElement* p = e->paramUIElements[j].get();
            if (!p) continue;
            const int param = static_cast<int>(j);
            // Numbered here too: the menu shows its first view before the elements' own Start.
            p->id = param;
            p->parentId = static_cast<int>(i);
            // A row needs both an upgrade parameter at its index and a vehicle that the parameter
            // applies to; otherwise it is hidden and never filled.
            const bool shown = j < pd->upgradeParams.size() && ParamUIElement::Applies(param, v);
            p->gameObject()->SetActive(shown);
            if (shown) p->Show(LanguageEnToCh(pd->upgradeParams[j].name), v, pd->upgradeParams[j]);
        }

        engine::Button* select = e->selectButton.get();
        engine::Image* frame = e->selectImage.get();
        // Having exactly the price is enough: 10 points left still buy a type that costs 10.
        const bool affordable = pointsCount >= v.pointsCost;
        if (select) select->setInteractable(affordable);
        if (!affordable) {
            // This colour doubles as the mark that the frame was greyed; the branch below
            // recognises it by comparison and leaves other frames alone. notInteractableColor must
            // therefore differ from the selected and normal colours.
            if (frame) frame->setColor(notInteractableColor);
        } else if (frame && frame->color() == notInteractableColor) {
            // Affordable again (a placed unit was taken back): the pick keeps its highlight.
            frame->setColor(static_cast<int>(i) == selectedElementId ? selectedColor : interactableColor);
        }
        if (engine::Image* avatar = e->avatarImage.get())
            avatar->setColor(affordable ? engine::Color::white() : engine::Color(0.55f, 0.55f, 0.55f, 0.6f));
    }

    // Depends on the team being placed, not on the side listed, so switching sides with the arrows
    // does not affect it.
    MenuWidgets::SetShown(StartBattleButton.get(), HasGroundUnits(PlacingTeam()));
}

// Clears the old highlight first and then sets the new one, since the picked element is usually
// among those cleared. Types that cannot be picked are skipped, which keeps their grey frame. An
// id outside the list, such as -1, is stored and leaves no element highlighted. The price is not
// checked here; CheckIsHaveMoneyToSeletItem does that when it is asked.
void ChooseArmyMenu::SelectElement(int id) {
    selectedElementId = id;
    for (const auto& ref : elements) {
        ChooseArmyUIElement* e = ref.get();
        if (!e || !Pickable(*e)) continue;
        if (engine::Image* frame = e->selectImage.get()) frame->setColor(unSelectedColor);
    }
    if (id >= 0 && id < static_cast<int>(elements.size()))
        if (ChooseArmyUIElement* e = elements[static_cast<std::size_t>(id)].get())
            if (engine::Image* frame = e->selectImage.get()) frame->setColor(selectedColor);
}

bool ChooseArmyMenu::CheckIsHaveMoneyToSeletItem() const {
    // tempC is null until the first UpdateInfo, and a pick made before then cannot be priced.
    if (selectedElementId < 0 || !tempC) return false;
    // A pick made on a side with more unit types than the one listed now names no unit type.
    if (selectedElementId >= static_cast<int>(tempC->possibleVehicles.size())) return false;
    return pointsCount >= tempC->possibleVehicles[static_cast<std::size_t>(selectedElementId)].pointsCost;
}

void ChooseArmyMenu::OnArrowButtonClick(int turn) {
    PlayerData* pd = PlayerData::instance;
    if (!pd || pd->countrys.empty()) return;
    const int sides = static_cast<int>(pd->countrys.size());
    int side = pd->selectedCountry + turn;
    // With 4 sides, one step on from 3 gives 4 and wraps to 0, and one step back from 0 gives -1
    // and wraps to 3. A longer step past an end also lands on the first or last side instead of
    // counting on.
    if (side > sides - 1) side = 0;
    if (side < 0) side = sides - 1;
    // The choice is stored in the shared profile, so it outlives this menu. The points left and
    // the picked index carry over to the new side.
    pd->selectedCountry = side;
    UpdateInfo();
}

}  // namespace toyfront
