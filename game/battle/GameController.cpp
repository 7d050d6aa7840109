/*
 * Drives a battle as a chain of steps that share curSandboxPoint and isGameEnd. Awake picks the
 * field and prepares start places, camera and zones by game type, and Start sizes the unit table.
 * A campaign battle then waits for StartBattle, while a sandbox battle reaches it through
 * GoToNextSandboxPoint once its placement points are used up. Win or Lose closes the battle, and
 * after the delay InvokedWin or InvokedLose counts the result and ends in GetReward. Each
 * BattleLinks entry is tested before use, so a battle also runs without them.
 */
#include "game/battle/GameController.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/battle/BattleField.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/LocationController.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

using engine::Vector3;

GameController* GameController::instance = nullptr;

namespace {
void ShowObject(engine::GameObject* go, bool show) {
    if (go) go->SetActive(show);
}
}  // namespace

BattleField* GameController::currentBattleField() const {
    return locationController ? locationController->currentBattleField() : nullptr;
}

void GameController::Awake() {
    if (BattleLinks::sound) BattleLinks::sound->ClearVehicleAudios();
    // Set before the early returns and before any unit is spawned: a pooled weapon that wakes
    // during SpawnBotsAtStart looks up bulletsParent through it.
    instance = this;
    if (engine::GameObject* cam = engine::GameObject::FindWithTag("MainCamera"))
        _mainCamera = cam->transform();

    PlayerData* pd = PlayerData::instance;
    if (!pd || !locationController || !botController) {
        engine::Log::Error("The battle scene has no profile store, location controller or army spawner");
        return;
    }
    // Teams beyond the field's start points get null instead of keeping an old place: with 2 teams
    // and 1 point, team 1 has none.
    auto giveStartPlaces = [&](BattleField* field) {
        for (std::size_t t = 0; t < botController->teamsInfos.size(); ++t)
            botController->teamsInfos[t].startPlace =
                t < field->startPoints.size() ? field->startPoints[t] : nullptr;
    };
    if (pd->gameType == GameType::Sandbox) {
        locationController->SetRandomLocation();
        BattleField* field = currentBattleField();
        if (!field) return;
        giveStartPlaces(field);
        // Only the zone of the current placement point is shown; GoToNextSandboxPoint hides it
        // again when it moves on.
        if (curSandboxPoint < static_cast<int>(field->sandboxSpawnZoneGOs.size()))
            ShowObject(field->sandboxSpawnZoneGOs[static_cast<std::size_t>(curSandboxPoint)], true);
        if (BattleLinks::cameras) {
            BattleLinks::cameras->SetCameraStartPosition(field->startCameraPositionTransform);
            if (curSandboxPoint < static_cast<int>(field->startPoints.size()))
                BattleLinks::cameras->SetCameraTargetObject_v2(
                    field->objectToLookCameraTransform,
                    field->startPoints[static_cast<std::size_t>(curSandboxPoint)]->position());
            BattleLinks::cameras->SetCameraTargetObject(field->objectToLookCameraTransform,
                                                        field->startCameraPositionTransform->position());
        }
        if (BattleLinks::hud) BattleLinks::hud->ShowSelectSoldier();
        if (BattleLinks::cameras) BattleLinks::cameras->SetCanMove(true);
    } else if (pd->gameType == GameType::Deafult) {
        if (pd->selectedCountry < 0 || pd->selectedCountry >= static_cast<int>(pd->countrys.size())) {
            engine::Log::Error("No side ", pd->selectedCountry, " to fight a campaign battle with");
            return;
        }
        const auto& levels = pd->countrys[static_cast<std::size_t>(pd->selectedCountry)].levelsInfos;
        if (pd->selectedBattleId < 0 || pd->selectedBattleId >= static_cast<int>(levels.size())) {
            engine::Log::Error("No campaign mission ", pd->selectedBattleId);
            return;
        }
        const LevelInfo& level = levels[static_cast<std::size_t>(pd->selectedBattleId)];
        // The order matters from here: currentBattleField reads the ids stored by this call, and
        // the teams need their start places before SpawnBotsAtStart.
        locationController->SetLocationById(level.selectedLocationId, level.selectedBattleFieldId);
        BattleField* field = currentBattleField();
        if (!field) return;
        giveStartPlaces(field);
        botController->SpawnBotsAtStart();
        if (BattleLinks::cameras) {
            BattleLinks::cameras->SetCameraStartPosition(field->startCameraPositionTransform);
            BattleLinks::cameras->SetCameraTargetObject(field->objectToLookCameraTransform,
                                                        field->startCameraPositionTransform->position());
            if (!field->startPoints.empty())
                BattleLinks::cameras->MoveCameraToStartPosition(field->startPoints[0]->position(), true,
                                                                true);
        }
        // Stays visible during placement, until StartBattle hides it.
        ShowObject(field->spawnZoneGO, true);
    }
}

void GameController::Start() {
    PlayerData* pd = PlayerData::instance;
    const std::size_t teams = botController ? botController->teamsInfos.size() : 2;
    const std::size_t sides = pd ? pd->countrys.size() : 0;
    // One row per team and one column per profile side, all zero: 2 teams and 3 sides give two
    // rows of three. CheckIsTargetBattleForAchievement uses a column number directly as an index
    // into countrys, so the two must stay the same size.
    countVehicles.assign(teams, std::vector<int>(sides, 0));
    // The battle is counted when it begins, not when it ends, and only in memory: this method does
    // not save the profile.
    if (pd && pd->gameType == GameType::Deafult && pd->selectedCountry >= 0 &&
        pd->selectedCountry < static_cast<int>(pd->countrys.size()))
        pd->countrys[static_cast<std::size_t>(pd->selectedCountry)].battlesCount += 1;
    if (BattleLinks::sound) BattleLinks::sound->PlayIngameBackgroundSound();
}

void GameController::OnDestroy() {
    // Another controller may have registered itself before this one is destroyed, and its pointer
    // must survive.
    if (instance == this) instance = nullptr;
}

void GameController::StartBattle() {
    if (botController) botController->GetAllUnits();
    // Raised after GetAllUnits and before SetTargetsAtStart, so anything that call runs already
    // sees the battle as started.
    isStartBattle = true;
    if (botController) botController->battleStats.Start(engine::Time::timeAsDouble());
    if (botController) botController->SetTargetsAtStart();
    if (BattleLinks::hud) BattleLinks::hud->HideSelectSoldier();
    if (BattleField* field = currentBattleField()) ShowObject(field->spawnZoneGO, false);
}

// Closes the current placement point and opens the next, or starts the fight after the last one.
// With 2 points, the first call goes from 0 to 1 and shows zone 1; the second reaches 2 and falls
// through to StartBattle.
void GameController::GoToNextSandboxPoint() {
    if (BattleLinks::cameras) BattleLinks::cameras->SetCanMove(false);
    BattleField* field = currentBattleField();
    if (field && curSandboxPoint >= 0 &&
        curSandboxPoint < static_cast<int>(field->sandboxSpawnZoneGOs.size()))
        ShowObject(field->sandboxSpawnZoneGOs[static_cast<std::size_t>(curSandboxPoint)], false);
    curSandboxPoint += 1;
    if (BattleLinks::hud) BattleLinks::hud->HideSelectSoldier();
    if (curSandboxPoint < countSandboxPoints) {
        if (field) {
            if (BattleLinks::cameras && curSandboxPoint < static_cast<int>(field->startPoints.size()))
                BattleLinks::cameras->MoveCameraToStartPosition(
                    field->startPoints[static_cast<std::size_t>(curSandboxPoint)]->position(), false, true);
            if (curSandboxPoint < static_cast<int>(field->sandboxSpawnZoneGOs.size()))
                ShowObject(field->sandboxSpawnZoneGOs[static_cast<std::size_t>(curSandboxPoint)], true);
        }
        return;
    }
    if (field && field->startCameraPositionTransform) {
        vector = field->startCameraPositionTransform;
        Vector3 p = vector->position();
        // Drops the field's own camera start transform to height 0 while keeping x and z, so (4,
        // 9, -3) becomes (4, 0, -3).
        p.y = 0.f;
        vector->setPosition(p);
    }
    if (BattleLinks::cameras) BattleLinks::cameras->SetCanMove(true);
    // Runs once placement is over, when countVehicles holds the final line-up.
    CheckIsTargetBattleForAchievement();
    StartBattle();
}

// Counts a sandbox battle between two different sides, each team being made of one side only. Rows
// {0, 3, 0} and {2, 0, 0} give sides 1 and 0, so side 1's counter against 0 and side 0's counter
// against 1 both grow by one. A row such as {1, 2, 0} mixes sides and nothing is counted.
void GameController::CheckIsTargetBattleForAchievement() {
    PlayerData* pd = PlayerData::instance;
    if (!pd || countVehicles.size() < 2) return;
    int side[2] = {-1, -1};
    for (int t = 0; t < 2; ++t) {
        const auto& row = countVehicles[static_cast<std::size_t>(t)];
        int found = -1;
        bool several = false;
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (row[j] < 1) continue;
            if (found >= 0) {
                several = true;
                break;
            }
            found = static_cast<int>(j);
        }
        // A team of several sides, or one with no units, ends the whole scan.
        if (several || found < 0) break;
        side[t] = found;
    }
    // A scan that ended early leaves -1 here, and a side fighting itself is not counted either.
    if (side[0] < 0 || side[1] < 0 || side[0] == side[1]) return;
    auto& a = pd->countrys[static_cast<std::size_t>(side[0])];
    auto& b = pd->countrys[static_cast<std::size_t>(side[1])];
    // Both counters are checked before either is raised, so the pair cannot end up half counted.
    if (static_cast<std::size_t>(side[1]) >= a.SandBoxBattleCount.size() ||
        static_cast<std::size_t>(side[0]) >= b.SandBoxBattleCount.size())
        return;
    a.SandBoxBattleCount[static_cast<std::size_t>(side[1])] += 1;
    b.SandBoxBattleCount[static_cast<std::size_t>(side[0])] += 1;
    pd->SaveData();
    if (OnSanboxBattleStart.HasListeners())
        OnSanboxBattleStart.Invoke(b.SandBoxBattleCount[static_cast<std::size_t>(side[0])]);
}

void GameController::Win() {
    if (botController) {
        const auto& types = botController->typeOfAlly;
        bool oneKind = true;
        for (int t : types)
            if (t != types.front()) {
                oneKind = false;
                break;
            }
        if (oneKind && OnlyOneTypeOfUnits.HasListeners()) OnlyOneTypeOfUnits.Invoke();
    }
    // Exactly 100 saved is enough; 99 is not.
    if (savedMoney >= 100 && WinWithSaved100PTS.HasListeners()) WinWithSaved100PTS.Invoke();
    if (!isGameEnd) {
        // Set now rather than in the delayed call, so a second Win or Lose during the delay cannot
        // schedule another payout; the first result stands.
        isGameEnd = true;
        Invoke([this] { InvokedWin(); }, delayBeforeFinish);
    }
}

void GameController::Lose() {
    if (isGameEnd) return;
    isGameEnd = true;
    Invoke([this] { InvokedLose(); }, delayBeforeFinish);
}

void GameController::InvokedWin() {
    PlayerData* pd = PlayerData::instance;
    // The counters, the reward and the earned-coin counter reach the disk in one transaction: a
    // battle is never counted without its coins, nor paid without being counted.
    std::optional<PlayerData::SaveBatch> settlement;
    // Lives until the function returns, so the saves made here and inside GetReward belong to the
    // same batch.
    if (pd) settlement.emplace(*pd);
    if (pd && pd->gameType == GameType::Deafult) {
        pd->countWins += 1;
        if (pd->selectedCountry >= 0 && pd->selectedCountry < static_cast<int>(pd->countrys.size())) {
            Country& c = pd->countrys[static_cast<std::size_t>(pd->selectedCountry)];
            c.setWinCount(c.winCount() + 1);
        }
        pd->SaveData();
        // True at 7, 9, 11 and so on: every second campaign win from the seventh.
        if (pd->countWins >= 7 && pd->countWins % 2 == 1 && BattleLinks::ratePrompt)
            BattleLinks::ratePrompt->ShowRatePrompt();
    }
    if (BattleLinks::menus) BattleLinks::menus->ShowWinMenu();
    GetReward(true);
}

void GameController::InvokedLose() {
    PlayerData* pd = PlayerData::instance;
    std::optional<PlayerData::SaveBatch> settlement;
    if (pd) settlement.emplace(*pd);
    if (pd) {
        // Counted in every game type, whereas countWins grows only in campaign battles.
        pd->countLose += 1;
        pd->SaveData();
    }
    if (BattleLinks::menus) BattleLinks::menus->ShowLoseMenu();
    GetReward(false);
}

void GameController::GetReward(bool isWin) {
    if (BattleLinks::sound) BattleLinks::sound->PlayFinalSound(isWin);
    PlayerData* pd = PlayerData::instance;
    // Without a profile the final sound still plays, but nothing is paid and isResultPaid stays
    // false.
    if (!pd) return;
    // Integer division groups missions into bands: with a step of 5, missions 0 to 4 use band 0
    // and mission 12 uses band 2. A step of 0 or less puts every mission in band 0 and avoids
    // dividing by zero.
    const int band = pd->stepForRewards > 0 ? pd->selectedBattleId / pd->stepForRewards : 0;
    if (pd->gameType == GameType::Deafult) {
        if (band >= 0 && band < static_cast<int>(pd->rewardForLevel.size())) {
            const RewardForLevel& r = pd->rewardForLevel[static_cast<std::size_t>(band)];
            reward = isWin ? r.winReward : r.loseReward;
        } else {
            // The reward keeps its earlier value, 0 by default, and the payout below still runs
            // with it.
            engine::Log::Error("No reward band ", band, " for mission ", pd->selectedBattleId);
        }
    } else if (pd->gameType == GameType::Sandbox) {
        reward = pd->sandboxReward;
    }
    pd->AddMoney(reward);
    pd->SaveData();
    if (BattleLinks::menus) BattleLinks::menus->SetRewardText(reward);
    // Set last, so whoever polls isResultPaid sees true only after the money has been added and
    // SaveData called.
    _resultPaid = true;
}

}  // namespace toyfront
