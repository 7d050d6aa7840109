/*
 * Hooks into the achievement list in Start and lets go of it in OnDisable. A completion travels
 * from an entry's Completed event through the private handler to the shared pop-up. The handles
 * are matched to the entries by position, so the list must keep its order between the two calls.
 */
#include "game/achievements/AchievementController.h"

#include "engine/core/Log.h"
#include "game/achievements/AchievementsData.h"
#include "game/achievements/Poppup.h"
#include "game/achievements/PoppupController.h"
#include "game/hostshell/AdShow.h"

namespace toyfront {

void AchievementController::Start() {
    achievementsData = AchievementsData::instance;
    if (!achievementsData) return;
    achievementsData->ListenAchievementChanges();
    _completedHandles.clear();
    // The handle pushed at position i belongs to achievement i, and OnDisable relies on that
    // pairing. Entries that are already completed get a handle too, which keeps the positions
    // aligned.
    for (auto& a : achievementsData->achievements)
        _completedHandles.push_back(a->Completed +=
                                    [this](Achievement& done) { AchievementController_Completed(done); });
}

void AchievementController::OnDisable() {
    if (!achievementsData) return;
    // The list may have been replaced meanwhile (a new profile store): only detach from the one
    // this controller attached to.
    if (achievementsData == AchievementsData::instance) {
        achievementsData->UnlistenAchievementChanges();
        for (std::size_t i = 0; i < _completedHandles.size() && i < achievementsData->achievements.size();
             ++i)
            achievementsData->achievements[i]->Completed -= _completedHandles[i];
    }
    _completedHandles.clear();
    achievementsData = nullptr;
}

void AchievementController::AchievementController_Completed(Achievement& achievement) {
    ShowAchievement(achievement.sprite, achievement.localizationKeyName);
}

void AchievementController::ShowAchievement(const std::string& /*sprite*/, const std::string& /*name*/) {
    engine::Log::Info("show achievement poppup");
    AdShow::AdCom();
    // With no pop-up in the scene the announcement is dropped, while the log entry and the AdCom
    // call have already happened.
    if (PoppupController* pc = PoppupController::instance; pc && pc->poppup)
        pc->poppup->Show(AdShow::AdFanYi("新的成就已解锁!", "NEW ACHIEVEMENT UNLOCKED!"));
}

}  // namespace toyfront
