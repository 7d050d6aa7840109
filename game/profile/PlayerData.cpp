/*
 * Keeps the player's progress in memory and carries it to and from the settings store under keys
 * built from list positions. The first instance to wake becomes the shared one and loads at once.
 * Coins take their own path, read from the store on every request and written back on every
 * change, while the other counters change in memory and are put into the store by SaveData. Both
 * setGold and SaveData end in Flush, which an open SaveBatch turns into a single write. Loading
 * and saving walk the lists at their current sizes, so sides, unit types and achievement records
 * must be in place first.
 */
#include "game/profile/PlayerData.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"

namespace toyfront {

using engine::Settings;

PlayerData* PlayerData::instance = nullptr;

namespace {
constexpr const char* kMoney = "money";

int ReadInt(const std::string& key) {
    return Settings::GetInt(key, 0);
}
// Only a stored 1 counts as true; a missing key or any other number reads as false.
bool ReadFlag(const std::string& key) {
    return Settings::GetInt(key, 0) == 1;
}

// Sums of the profile stop at the ends of int instead of wrapping (which is undefined, and would
// turn a large balance negative).
int Saturated(long long v) {
    // The narrowing is lossless because the clamp comes first. Callers must widen to long long
    // before adding: 2147483600 + 100 then gives 2147483700 and is held at 2147483647.
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// Keeps a reference, so the profile must outlive the batch.
PlayerData::SaveBatch::SaveBatch(PlayerData& profile) : _profile(profile) {
    ++_profile._batchDepth;
}

PlayerData::SaveBatch::~SaveBatch() {
    // The decrement comes first, so an inner batch finds the depth still above 0 and leaves the
    // write to the outermost one. If no flush was asked for in the meantime, nothing is written.
    if (--_profile._batchDepth > 0 || !_profile._flushHeld) return;
    _profile._flushHeld = false;
    Settings::Save();
}

void PlayerData::Flush() {
    if (_batchDepth > 0) {
        // One flag is enough however many flushes are held back, since a single Save at the end
        // covers them all.
        _flushHeld = true;
        return;
    }
    Settings::Save();
}

bool PlayerData::HasProfileKeys(const engine::SettingsStore& store) {
    for (const std::string& key : store.Keys()) {
        // Prefixes are matched here because these keys carry indices; the plain counters below are
        // compared whole.
        if (key.starts_with("countrys") || key.starts_with("achievementsData.achievements")) return true;
        for (const char* k : {"countWins", "countLose", "tutorialShow", "playerLevel", "playerExp",
                              "earnedGoldForAchievement", "spendedGoldForAchievement"})
            if (key == k) return true;
    }
    return false;
}

bool PlayerData::LooksWhole(const engine::SettingsStore& store) {
    // A store with no profile keys at all, as on a first run, also passes; only progress without a
    // coin balance fails.
    return store.HasKey(kMoney) || !HasProfileKeys(store);
}

// UpgradeKey(1, 2, 3) gives "countrys1possibleVehicles2upgrades3". The numbers are list positions,
// so reordering sides, unit types or parameters would attach saved upgrades to different entries.
std::string PlayerData::UpgradeKey(int side, int vehicle, int param) {
    return "countrys" + std::to_string(side) + "possibleVehicles" + std::to_string(vehicle) + "upgrades" +
           std::to_string(param);
}
std::string PlayerData::SideKey(int side, const char* field) {
    return "countrys" + std::to_string(side) + field;
}
std::string PlayerData::SideKey(int side, const char* field, int index) {
    return "countrys" + std::to_string(side) + field + std::to_string(index);
}
// AchievementKey(2, "Value") gives "achievementsData.achievements2Value". HasProfileKeys looks for
// the same prefix, so the two must change together.
std::string PlayerData::AchievementKey(int index, const char* field) {
    return "achievementsData.achievements" + std::to_string(index) + field;
}

void PlayerData::Awake() {
    if (!instance) {
        // The profile's object has to survive scene changes, as the progress not yet saved exists
        // only in its fields.
        engine::Object::DontDestroyOnLoad(gameObject());
        instance = this;
        LoadData();
    } else if (instance != this) {
        engine::Object::Destroy(gameObject());
    }
    // A battle is watched, not touched: the screen must not dim or sleep while the game runs.
    engine::Screen::setSleepTimeout(engine::Screen::NeverSleep);
}

void PlayerData::OnDestroy() {
    // A duplicate that Awake destroyed also comes through here; the check keeps it from clearing
    // the pointer to the real instance.
    if (instance == this) instance = nullptr;
}

void PlayerData::OnApplicationQuit() {
    SaveData();
}

int PlayerData::gold() {
    // The store is the authority and _gold merely mirrors the last value read or written; a
    // missing balance reads as 0.
    _gold = Settings::GetInt(kMoney, 0);
    return _gold;
}

void PlayerData::setGold(int value) {
    _gold = value;
    Settings::SetInt(kMoney, value);
    Flush();
}

void PlayerData::LoadData() {
    engine::Log::Info("Load data");
    if (!Settings::HasKey(kMoney)) {
        // Without the coin balance but with the rest of a profile the store is damaged, not new:
        // the defaults would overwrite every bit of progress left, so what is there is loaded.
        if (!HasProfileKeys(Settings::Current())) {
            // This path returns early because the defaults already lie in range and there is
            // nothing to read.
            LoadDefault();
            return;
        }
        engine::Log::Error("The profile has no coin balance but holds other progress; loading what is there");
    }
    for (int i = 0; i < static_cast<int>(countrys.size()); ++i) {
        Country& c = countrys[static_cast<std::size_t>(i)];
        for (int j = 0; j < static_cast<int>(c.possibleVehicles.size()); ++j) {
            auto& ups = c.possibleVehicles[static_cast<std::size_t>(j)].upgrades;
            for (int k = 0; k < static_cast<int>(ups.size()); ++k)
                ups[static_cast<std::size_t>(k)] = ReadInt(UpgradeKey(i, j, k));
        }
        for (int j = 0; j < static_cast<int>(c.complitedMissions.size()); ++j)
            c.complitedMissions[static_cast<std::size_t>(j)] = ReadInt(SideKey(i, "complitedMissions", j));
        for (int j = 0; j < static_cast<int>(c.SandBoxBattleCount.size()); ++j)
            c.SandBoxBattleCount[static_cast<std::size_t>(j)] = ReadInt(SideKey(i, "SandBoxBattleCount", j));
        c.spendedMoneyForUpgrades = ReadInt(SideKey(i, "spendedMoneyForUpgrades"));
        c.setWinCount(ReadInt(SideKey(i, "winCount")));
        c.battlesCount = ReadInt(SideKey(i, "battlesCount"));
    }
    countWins = ReadInt("countWins");
    countLose = ReadInt("countLose");
    tutorialShow = ReadFlag("tutorialShow");
    playerExp = ReadInt("playerExp");
    playerLevel = ReadInt("playerLevel");
    earnedGoldForAchievement = ReadInt("earnedGoldForAchievement");
    spendedGoldForAchievement = ReadInt("spendedGoldForAchievement");
    for (int a = 0; a < static_cast<int>(achievementsData.size()); ++a) {
        AchievementSaveData* info = achievementsData[static_cast<std::size_t>(a)];
        // A null entry is skipped but still uses up its index, so the keys of the records after it
        // do not shift.
        if (!info) continue;
        info->completed = ReadFlag(AchievementKey(a, "Completed"));
        info->value = ReadInt(AchievementKey(a, "Value"));
        info->giveRewardToPlayer = ReadFlag(AchievementKey(a, "GiveRewardToPlayer"));
    }
    // A run that ended between the first-run defaults and the first save leaves no "playerLevel"
    // (it reads as 0), and AddOneLevel can pass the top. Every rank lookup expects
    // 1 .. playerMaxLevel, so the loaded level is brought into that range.
    if (playerLevel < 1) {
        engine::Log::Warning("Stored player level ", playerLevel, " is below 1; using 1");
        playerLevel = 1;
    } else if (playerLevel > playerMaxLevel) {
        engine::Log::Warning("Stored player level ", playerLevel, " is above ", playerMaxLevel, "; using ",
                             playerMaxLevel);
        playerLevel = playerMaxLevel;
    }
}

void PlayerData::LoadDefault() {
    engine::Log::Info("load default");
    // Writes the "money" key at once, so the next start no longer takes the store for a new one.
    // The other defaults stay in memory until SaveData.
    setGold(0);
    countWins = 0;
    countLose = 0;
    playerLevel = 1;
    playerExp = 0;
    for (Country& c : countrys) {
        for (VehicleInfo& v : c.possibleVehicles)
            for (int& u : v.upgrades) u = 0;
        for (int& m : c.complitedMissions) m = 0;
        for (int& s : c.SandBoxBattleCount) s = 0;
        c.spendedMoneyForUpgrades = 0;
        c.setWinCount(0);
        c.battlesCount = 0;
    }
    earnedGoldForAchievement = 0;
    spendedGoldForAchievement = 0;
    // The records are overwritten in place, so whoever else holds these pointers sees the reset
    // values.
    for (AchievementSaveData* info : achievementsData)
        if (info) *info = AchievementSaveData(false, 0, false);
    tutorialShow = false;
}

// Must use the same keys and value forms as LoadData, or progress is lost on the next start. Coins
// are absent because setGold has stored them already. The single Flush at the end covers all the
// values set before it.
void PlayerData::SaveData() {
    for (int i = 0; i < static_cast<int>(countrys.size()); ++i) {
        const Country& c = countrys[static_cast<std::size_t>(i)];
        for (int j = 0; j < static_cast<int>(c.possibleVehicles.size()); ++j) {
            const auto& ups = c.possibleVehicles[static_cast<std::size_t>(j)].upgrades;
            for (int k = 0; k < static_cast<int>(ups.size()); ++k)
                Settings::SetInt(UpgradeKey(i, j, k), ups[static_cast<std::size_t>(k)]);
        }
        for (int j = 0; j < static_cast<int>(c.complitedMissions.size()); ++j)
            Settings::SetInt(SideKey(i, "complitedMissions", j),
                             c.complitedMissions[static_cast<std::size_t>(j)]);
        for (int j = 0; j < static_cast<int>(c.SandBoxBattleCount.size()); ++j)
            Settings::SetInt(SideKey(i, "SandBoxBattleCount", j),
                             c.SandBoxBattleCount[static_cast<std::size_t>(j)]);
        Settings::SetInt(SideKey(i, "spendedMoneyForUpgrades"), c.spendedMoneyForUpgrades);
        Settings::SetInt(SideKey(i, "winCount"), c.winCount());
        Settings::SetInt(SideKey(i, "battlesCount"), c.battlesCount);
    }
    Settings::SetInt("countWins", countWins);
    Settings::SetInt("countLose", countLose);
    Settings::SetInt("tutorialShow", tutorialShow ? 1 : 0);
    Settings::SetInt("playerLevel", playerLevel);
    Settings::SetInt("playerExp", playerExp);
    Settings::SetInt("earnedGoldForAchievement", earnedGoldForAchievement);
    Settings::SetInt("spendedGoldForAchievement", spendedGoldForAchievement);
    for (int a = 0; a < static_cast<int>(achievementsData.size()); ++a) {
        const AchievementSaveData* info = achievementsData[static_cast<std::size_t>(a)];
        if (!info) continue;
        Settings::SetInt(AchievementKey(a, "Completed"), info->completed ? 1 : 0);
        Settings::SetInt(AchievementKey(a, "Value"), info->value);
        Settings::SetInt(AchievementKey(a, "GiveRewardToPlayer"), info->giveRewardToPlayer ? 1 : 0);
    }
    Flush();
}

// Spending is a negative value: -30 lowers the balance by 30 and raises the spent counter by 30,
// as subtracting a negative adds. Zero changes neither counter but still writes the balance and
// notifies the listeners.
void PlayerData::AddMoney(int value) {
    if (value > 0)
        earnedGoldForAchievement = Saturated(static_cast<long long>(earnedGoldForAchievement) + value);
    else if (value < 0)
        spendedGoldForAchievement = Saturated(static_cast<long long>(spendedGoldForAchievement) - value);
    setGold(Saturated(static_cast<long long>(gold()) + value));
    if (OnAddMoney.HasListeners()) OnAddMoney.Invoke();
}

// The threshold grows linearly with the level: with the default 350 and 150, level 1 needs 350 and
// level 3 needs 350 + 150 * 2 = 650.
int PlayerData::GetExpToNextLevel() const {
    return playerStartLevelExpCount + playerStepLevelExpCount * (playerLevel - 1);
}

void PlayerData::AddExp(int value) {
    if (playerLevel >= playerMaxLevel) return;
    playerExp = Saturated(static_cast<long long>(playerExp) + value);
    // Taken before the level rises, since the same amount is subtracted below. At level 1, 340 +
    // 50 = 390 passes 350 and leaves level 2 with 40; exactly 350 does not yet level up. One call
    // gains at most one level.
    const int need = GetExpToNextLevel();
    if (playerExp > need) {
        playerLevel += 1;
        playerExp -= need;
        // Raised after both fields are updated, so listeners read the new level and the remaining
        // experience.
        if (OnAddLevel.HasListeners()) OnAddLevel.Invoke();
    }
}

// Leaves playerExp as it is, unlike a level gained through AddExp.
void PlayerData::AddOneLevel() {
    playerLevel += 1;
    if (OnAddLevel.HasListeners()) OnAddLevel.Invoke();
}

void PlayerData::SetTutorialShownAndSave() {
    tutorialShow = true;
    Settings::SetInt("tutorialShow", 1);
}

void PlayerData::ClearData() {
    Settings::DeleteAll();
    tutorialShow = false;
}

}  // namespace toyfront
