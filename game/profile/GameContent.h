#pragma once
// The game's content as loaded from content/*.json: the sides with their unit types and
// missions, the upgrade parameters, the reward bands and the profile's tuning values. Loading
// validates everything the battle relies on (costs of at least 1, five parameters, a reward band
// for every mission, missions on existing battlefields, ...) and reports the first problem with
// the file, the JSON path and what is wrong. ApplyTo fills the profile store's content fields.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/profile/AttackType.h"
#include "game/profile/BotType.h"
#include "game/profile/LevelInfo.h"
#include "game/profile/RewardForLevel.h"
#include "game/profile/TypeForSound.h"
#include "game/profile/UpgradeParam.h"
#include "game/profile/VehicleInfo.h"

namespace toyfront {

class PlayerData;

// The toy model of a unit type: which model and the sizes of its named parts (world units).
struct UnitLook {
    enum class Model { Soldier, Tank, Plane, Artillery };
    Model model = Model::Soldier;
    engine::Vector3 body{0.6f, 1.6f, 0.4f};
    engine::Vector3 turret{0.5f, 0.4f, 0.4f};
    float barrelWidth = 0.1f;
    float barrelLength = 0.8f;
};

struct UnitAttack {
    AttackType type = AttackType::Straight;
    bool isBomb = false;
    float speed = 50.f;      // world units per second
    float bombRadius = 5.f;  // world units
};

// One unit type: the card and parameters the profile keeps, and what its template is built from.
struct UnitTypeContent {
    VehicleInfo info;
    BotType kind = BotType::Tank;
    TypeForSound sound = TypeForSound::Rifle;
    UnitAttack attack;
    float moveSpeed = 3.5f;  // world units per second; planes fly at it
    int poolSize = 10;       // projectile copies of the unit's weapon
    UnitLook look;
};

struct SideContent {
    std::string name;
    std::string flagSprite;
    std::string avatarSprite;
    engine::Color colour = engine::Color::gray();
    std::vector<UnitTypeContent> units;
    std::vector<LevelInfo> missions;
};

class GameContent {
public:
    std::vector<SideContent> sides;
    std::vector<UpgradeParam> upgradeParams;
    std::vector<RewardForLevel> rewardForLevel;
    int stepForRewards = 5;
    int upgradeStepCost = 10;
    int battleInOneLocation = 15;
    int allBattlesCount = 60;
    int pointsToBots = 1000;
    int sandboxReward = 100;
    int playerStartLevelExpCount = 350;
    int playerStepLevelExpCount = 150;
    int playerMaxLevel = 10;
    int winAtSandBoxExp = 25;
    int winAtMissionExp = 50;
    int loseAtMissionExp = 15;
    std::vector<std::string> ranksSever, ranksDvor, ranksDivan;

    // The files read from the content directory.
    static constexpr const char* kGameFile = "game.json";
    static constexpr const char* kSidesFile = "sides.json";
    static constexpr const char* kMissionsFile = "missions.json";

    // Loads and validates the three files. battleFieldsPerLocation: how many battlefields each
    // location of the battle scene has (missions must name one). On failure returns false and
    // sets error to one line: "<file>: <JSON path>: <problem>".
    static bool Load(const std::filesystem::path& dir, const std::vector<int>& battleFieldsPerLocation,
                     GameContent& out, std::string& error);
    // The same from texts already in memory (tests).
    static bool LoadFromText(const std::string& gameJson, const std::string& sidesJson,
                             const std::string& missionsJson, const std::vector<int>& battleFieldsPerLocation,
                             GameContent& out, std::string& error);

    // The content directory: the given one if not empty, else $TOYFRONT_CONTENT_DIR, else
    // "content" next to the executable or one level up, else the installed
    // <prefix>/share/toyfront/content beside <prefix>/bin, else (a build tree) the source tree's.
    static std::filesystem::path FindDirectory(const std::filesystem::path& given);
    // The same for an executable at `executable` (the running one above).
    static std::filesystem::path FindDirectory(const std::filesystem::path& given,
                                               const std::filesystem::path& executable);

    // Fills the content fields of the profile store (sides with their unit types and missions,
    // upgrade parameters, reward bands, tuning values). Unit templates are set separately, once
    // they are built.
    void ApplyTo(PlayerData& data) const;
};

}  // namespace toyfront
