/*
 * Builds the achievement rows and pays out their rewards. Init takes the list and sizes the
 * container; each time the menu is enabled, the old rows are cleared and new ones are made from
 * the template in DisplayOrder. A row's button leads back to Collect, which clears the reward
 * flag, pays, saves and rebuilds the rows. The rows hold no progress of their own, so a change to
 * a record shows only after a rebuild.
 */
#include "game/achievements/GUIAchievementsMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/achievements/AchievementsData.h"
#include "game/achievements/GUIAchievementEntry.h"
#include "game/menus/MenuController.h"
#include "game/panels/LanguageManager.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

void GUIAchievementsMenu::Init() {
    instanceatedObjects.clear();
    achievementsData = AchievementsData::instance;
    if (engine::RectTransform* c = achievementsContainer.get(); c && achievementsData) {
        const engine::Vector2 min = c->offsetMin();
        // The lower edge drops by one row height per achievement, so 10 entries put it at -10 *
        // kRowHeight. The list has to be filled before Init for this to fit.
        c->setOffsetMin(engine::Vector2(min.x, -kRowHeight * static_cast<float>(achievementsData->size())));
    }
}

void GUIAchievementsMenu::OnEnable() {
    SetupAchievementsContainer();
}

void GUIAchievementsMenu::SetupAchievementsContainer() {
    ClearAchievementsContainers();
    FillAchievementsContainer();
}

void GUIAchievementsMenu::ClearAchievementsContainers() {
    for (auto& entry : instanceatedObjects)
        if (GUIAchievementEntry* e = entry.get()) {
            // Out of the layout at once: the rebuilt list takes the rows in the same frame.
            e->gameObject()->SetActive(false);
            Destroy(e->gameObject());
        }
    instanceatedObjects.clear();
}

std::vector<int> GUIAchievementsMenu::DisplayOrder(const AchievementsData& data) {
    std::vector<int> order;
    auto add = [&](auto wanted) {
        for (int i = 0; i < data.size(); ++i)
            if (wanted(data.at(i)->info)) order.push_back(i);
    };
    // Each pass keeps the list order within its group: with 0 open, 1 collected, 2 waiting and 3
    // open, the result is 2, 1, 0, 3. The three conditions exclude each other and cover every
    // case, so each index appears exactly once.
    add([](const AchievementSaveData& s) { return s.completed && s.giveRewardToPlayer; });
    add([](const AchievementSaveData& s) { return s.completed && !s.giveRewardToPlayer; });
    add([](const AchievementSaveData& s) { return !s.completed; });
    return order;
}

void GUIAchievementsMenu::FillAchievementsContainer() {
    ClearAchievementsContainers();
    // Covers a menu that is enabled before Init has set the list.
    if (!achievementsData) achievementsData = AchievementsData::instance;
    engine::RectTransform* container = achievementsContainer.get();
    if (!achievementsData || !achievementEntryTemplate || !container) return;
    const bool chinese = LanguageManager::mLanguage == Language::Chinese;
    int row = 0;
    for (int index : DisplayOrder(*achievementsData)) {
        Achievement& a = *achievementsData->at(index);
        engine::GameObject* go = Instantiate(*achievementEntryTemplate, container->transform());
        auto* entry = go->GetComponent<GUIAchievementEntry>();
        if (!entry) continue;
        // Rows stack down from the top of the content.
        if (engine::RectTransform* rt = engine::RectTransform::Of(entry)) {
            // The template's own position serves as row 0, so row 2 lands two row heights below
            // it.
            engine::Vector2 p = rt->anchoredPosition();
            rt->setAnchoredPosition(engine::Vector2(p.x, p.y - kRowHeight * static_cast<float>(row)));
        }
        if (engine::Text* t = entry->AchievementText())
            t->setText(chinese ? a.localizationKeyCHName : a.localizationKeyName);
        if (engine::Text* t = entry->AchievementCountText())
            t->setText(std::to_string(a.info.value) + "/" + std::to_string(a.requireActionCount));
        entry->SetAchievementState(a, *this);
        if (engine::Text* t = entry->GoldText()) t->setText(std::to_string(a.rewardMoney));
        instanceatedObjects.emplace_back(entry);
        ++row;
    }
}

void GUIAchievementsMenu::Collect(Achievement& achievement) {
    // A second call for the same reward finds the flag cleared and pays nothing.
    if (!achievement.info.giveRewardToPlayer) return;
    achievement.info.giveRewardToPlayer = false;
    if (PlayerData* pd = PlayerData::instance) {
        pd->AddMoney(achievement.rewardMoney);
        // The cleared flag is saved with the coins: a crash now must not pay the reward twice.
        pd->SaveData();
    }
    // Runs after the flag is cleared, so the achievement moves from the waiting group to the
    // collected one.
    SetupAchievementsContainer();
    if (MenuController* mc = MenuController::instance) mc->UpdateMoneyTexts();
}

}  // namespace toyfront
