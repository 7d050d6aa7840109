#pragma once
// The player profile and the holder of the game's configuration: sides, unit types, missions,
// upgrade parameters and reward bands (content), the battle selection of the moment, coins,
// level, experience and statistics (progress). One instance lives for the whole run; it loads the
// profile from the settings store when it becomes the shared instance, writes coins through at
// once and everything else on SaveData().
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/profile/AchievementSaveData.h"
#include "game/profile/Country.h"
#include "game/profile/GameType.h"
#include "game/profile/RewardForLevel.h"
#include "game/profile/UpgradeParam.h"

namespace engine {
class SettingsStore;
}

namespace toyfront {

class PlayerData : public engine::Behaviour {
public:
    static PlayerData* instance;

    // Holds back every write of the profile to disk while it lives, then writes them all in one
    // transaction: what belongs together (a battle's counters, coins, experience and earned-coin
    // counter) is then on disk wholly or not at all, whenever the process is stopped. Nests.
    class SaveBatch {
    public:
        explicit SaveBatch(PlayerData& profile);
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;

    private:
        PlayerData& _profile;
    };

    // Whether a settings store holds a whole profile: profile keys never come without the coin
    // balance, whose absence reads as a first run and would put the defaults over everything.
    // The store's open uses it to fall back on its previous generation.
    static bool LooksWhole(const engine::SettingsStore& store);

    bool isDebugMode = false;
    std::string loadSceneName = "game";
    int earnedGoldForAchievement = 0;
    int spendedGoldForAchievement = 0;
    int _gold = 0;
    bool tutorialShow = false;
    int stepForRewards = 0;
    std::vector<RewardForLevel> rewardForLevel;
    std::vector<Country> countrys;
    int selectedCountry = 0;
    int enemyCountry = 0;
    std::vector<UpgradeParam> upgradeParams;
    int upgradeStepCost = 10;
    int selectedLocationBattleId = 0;
    int selectedBattleId = 0;
    int battleInOneLocation = 15;
    int allBattlesCount = 60;
    int pointsToBots = 1000;
    int countWins = 0;
    int countLose = 0;
    GameType gameType = GameType::Deafult;
    int sandboxReward = 100;
    int playerLevel = 1;
    int playerExp = 0;
    int playerStartLevelExpCount = 350;
    int playerStepLevelExpCount = 150;
    int playerMaxLevel = 10;
    std::vector<std::string> ranksSever = {"Foreman",    "Leader", "Commander", "Warlord", "Nobleman",
                                           "Bannerlord", "Baron",  "Lord",      "Prince",  "King"};
    std::vector<std::string> ranksDvor = {"Lieutenant",    "Captain",
                                          "Major",         "Lieutenant Colonel",
                                          "Colonel",       "Brigadier General",
                                          "Major General", "Lieutenant General",
                                          "General",       "General of the Army"};
    std::vector<std::string> ranksDivan = {"Aquilifer",     "Decanus",        "Decurio",      "Tesserarius",
                                           "Optio",         "Centurion",      "Primus Pilus", "Tribun",
                                           "Legion Legate", "Imperial Legate"};
    int winAtSandBoxExp = 25;
    int winAtMissionExp = 50;
    int loseAtMissionExp = 15;
    // The saved progress record of every achievement of the achievement set, in list order (the
    // index is part of the save keys). The achievement set fills it; empty, nothing is saved.
    std::vector<AchievementSaveData*> achievementsData;
    engine::Event<> OnAddLevel;
    engine::Event<> OnAddMoney;

    // The coin balance lives under "money": every read asks the store, every write is flushed.
    int gold();
    void setGold(int value);

    void LoadData();
    void LoadDefault();
    void SaveData();
    void AddMoney(int value);
    void AddExp(int value);
    int GetPlayerLevel() const { return playerLevel; }
    int GetExp() const { return playerExp; }
    int GetExpToNextLevel() const;
    void AddOneLevel();
    void SetTutorialShownAndSave();
    void ClearData();
    void Initialize() { tutorialShow = false; }

    // Settings keys of the per-side records ("countrys" i name [j [name k]]).
    static std::string UpgradeKey(int side, int vehicle, int param);
    static std::string SideKey(int side, const char* field);
    static std::string SideKey(int side, const char* field, int index);
    static std::string AchievementKey(int index, const char* field);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // Writes the store to disk, or leaves it to the SaveBatch that is open.
    void Flush();
    // Whether the store holds any key this profile writes besides "money".
    static bool HasProfileKeys(const engine::SettingsStore& store);

    int _batchDepth = 0;
    bool _flushHeld = false;
};

}  // namespace toyfront
