/*
 * Loads the game's rules, sides and missions from three JSON files, checks them, and copies the
 * result into the player's data. Load and LoadFromText differ only in where the JSON comes from;
 * both hand parsed documents to LoadParsed, which runs ReadGame, ReadSides and ReadMissions in
 * that order because later steps use counts set by earlier ones. Problems travel as ContentError
 * up to these entry points, which turn them into false and a message. FindDirectory picks the
 * folder to load from, and ApplyTo is the separate last step that fills PlayerData from the loaded
 * content.
 */
#include "game/profile/GameContent.h"

#include <cstdlib>

#include "game/profile/BattleLimits.h"
#include "game/profile/ContentReader.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

namespace {

// In this and the three lists below, a name's position is cast straight to an enum value, so the
// order must follow the enum and a new name needs its matching enumerator.
const std::vector<std::string> kKinds = {"None", "Tank", "Plane", "Artillery"};
const std::vector<std::string> kSounds = {"Pistol", "PP",     "Rifle",  "Auto",    "Deagle", "Grenade",
                                          "FTH",    "Hammer", "Rocket", "Shotgun", "Sniper", "Minigun"};
const std::vector<std::string> kAttacks = {"Straight", "Sphere", "Cone"};
const std::vector<std::string> kModels = {"soldier", "tank", "plane", "artillery"};

// One decimal digit names a side in template names.
constexpr std::size_t kMaxSides = 10;
constexpr std::size_t kMaxUnitTypes = 32;
constexpr std::size_t kMaxMissions = 1000;
// Fits a 32-bit int with room to spare: even two such amounts added together stay below
// 2,147,483,647.
constexpr int kMaxCount = 1000000000;

// The indexing below relies on FloatArray returning the three numbers asked for.
engine::Vector3 ReadVector3(const ContentReader& r, const char* key, float min, float max) {
    const auto v = r.FloatArray(key, 3, min, max);
    return engine::Vector3(v[0], v[1], v[2]);
}

void ReadGame(const ContentReader& root, GameContent& c) {
    root.ExpectObject({"pointsToBots", "allBattlesCount", "battleInOneLocation", "stepForRewards",
                       "rewardForLevel", "upgradeStepCost", "upgradeParams", "sandboxReward",
                       "playerStartLevelExpCount", "playerStepLevelExpCount", "playerMaxLevel",
                       "winAtSandBoxExp", "winAtMissionExp", "loseAtMissionExp", "ranksSever", "ranksDvor",
                       "ranksDivan"});
    // The scalar values come first because the tables further down are sized from allBattlesCount,
    // stepForRewards and playerMaxLevel.
    c.pointsToBots = root.Int("pointsToBots", 1, BattleLimits::kMaxPointsBudget);
    c.allBattlesCount = root.Int("allBattlesCount", 1, static_cast<int>(kMaxMissions));
    c.battleInOneLocation = root.Int("battleInOneLocation", 1, static_cast<int>(kMaxMissions));
    c.stepForRewards = root.Int("stepForRewards", 1, static_cast<int>(kMaxMissions));
    c.upgradeStepCost = root.Int("upgradeStepCost", 0, kMaxCount);
    c.sandboxReward = root.Int("sandboxReward", 0, kMaxCount);
    c.playerStartLevelExpCount = root.Int("playerStartLevelExpCount", 1, kMaxCount);
    c.playerStepLevelExpCount = root.Int("playerStepLevelExpCount", 0, kMaxCount);
    c.playerMaxLevel = root.Int("playerMaxLevel", 1, 10);
    c.winAtSandBoxExp = root.Int("winAtSandBoxExp", 0, kMaxCount);
    c.winAtMissionExp = root.Int("winAtMissionExp", 0, kMaxCount);
    c.loseAtMissionExp = root.Int("loseAtMissionExp", 0, kMaxCount);

    // Band b = mission id / stepForRewards is looked up for every mission.
    const std::size_t bandsNeeded =
        static_cast<std::size_t>((c.allBattlesCount + c.stepForRewards - 1) / c.stepForRewards);
    // The division above rounds up so that a last, partly filled band is counted. With 10 missions
    // and a step of 4, (10 + 3) / 4 gives 3 bands, and mission 9 falls in band 9 / 4 = 2, the last
    // one. This check comes before Elements so that the message can explain where the number comes
    // from; extra bands are accepted.
    ContentReader bands = root.Child("rewardForLevel");
    if (bands.ArraySize() < bandsNeeded)
        bands.Fail("expected at least " + std::to_string(bandsNeeded) + " reward bands (one per " +
                   std::to_string(c.stepForRewards) + " of the " + std::to_string(c.allBattlesCount) +
                   " missions), got " + std::to_string(bands.ArraySize()));
    c.rewardForLevel.clear();
    for (const ContentReader& b : bands.Elements(bandsNeeded, kMaxMissions)) {
        b.ExpectObject({"winReward", "loseReward"});
        c.rewardForLevel.push_back({b.Int("winReward", 0, kMaxCount), b.Int("loseReward", 0, kMaxCount)});
    }

    c.upgradeParams.clear();
    // Exactly five entries, matching the five startParams and the five upgrade counters that
    // ReadUnit gives each unit type.
    for (const ContentReader& p : root.Child("upgradeParams").Elements(5, 5)) {
        p.ExpectObject({"name", "increment", "stepsCount", "startCost"});
        UpgradeParam u;
        u.name = p.String("name");
        u.increment = p.Float("increment", -1000.f, 1000.f);
        u.stepsCount = p.Int("stepsCount", 0, 1000);
        u.startCost = p.Int("startCost", 0, kMaxCount);
        c.upgradeParams.push_back(u);
    }
    // One rank title per player level, so changing playerMaxLevel means changing the length of all
    // three lists.
    const std::size_t ranks = static_cast<std::size_t>(c.playerMaxLevel);
    c.ranksSever = root.StringArray("ranksSever", ranks);
    c.ranksDvor = root.StringArray("ranksDvor", ranks);
    c.ranksDivan = root.StringArray("ranksDivan", ranks);
}

UnitTypeContent ReadUnit(const ContentReader& u, int sideIndex) {
    u.ExpectObject({"name", "kind", "sound", "startParams", "pointsCost", "usedDetectedRadius", "attack",
                    "moveSpeed", "poolSize", "look", "avatar"});
    UnitTypeContent t;
    t.info.name = u.String("name");
    // The fallback path is built from the name, so the name has to be read first: a type called
    // "Scout" on side 1 gets "Avatars/1/Scout".
    t.info.avatarSprite = u.String("avatar", "Avatars/" + std::to_string(sideIndex) + "/" + t.info.name);
    const int kind = u.Enum("kind", kKinds);
    // "None" stays in kKinds to keep the positions in step with the enum, but no unit may use it.
    // Failing through the child makes the message point at the "kind" member and not at the whole
    // unit.
    if (kind == 0) u.Child("kind").Fail("a unit type must be a Tank, Plane or Artillery");
    t.kind = static_cast<BotType>(kind);
    t.sound = static_cast<TypeForSound>(u.Enum("sound", kSounds));

    // Armour, defence factor, damage, reload, detection radius.
    ContentReader params = u.Child("startParams");
    // These values have no keys in the file, so their meaning rests on position alone; reordering
    // them would pass unnoticed wherever the ranges overlap.
    const auto p = params.Elements(5, 5);
    t.info.startParams = {p[0].AsFloat(1.f, 1e7f), p[1].AsFloat(-0.95f, 10.f), p[2].AsFloat(0.f, 1e7f),
                          p[3].AsFloat(0.05f, 600.f), p[4].AsFloat(0.5f, 1000.f)};
    // One counter per start parameter, all at zero: content describes a unit before any upgrade.
    t.info.upgrades.assign(5, 0);
    // A spawned army ends only because every unit lowers the budget.
    t.info.pointsCost = u.Int("pointsCost", 1, kMaxCount);
    t.info.usedDetectedRadius = u.Bool("usedDetectedRadius", true);

    ContentReader a = u.Child("attack");
    a.ExpectObject({"type", "isBomb", "speed", "bombRadius"});
    t.attack.type = static_cast<AttackType>(a.Enum("type", kAttacks));
    t.attack.isBomb = a.Bool("isBomb", false);
    t.attack.speed = a.Float("speed", 0.5f, 10000.f);
    // An omitted radius becomes 5, and the next line gives an explicit 0 the same value, so the
    // stored radius is above zero whichever way the file is written.
    t.attack.bombRadius = a.Float("bombRadius", 0.f, 1000.f, 5.f);
    if (t.attack.bombRadius <= 0.f) t.attack.bombRadius = 5.f;

    // Artillery may stand still, so its speed can be 0 or left out; other kinds must state a speed
    // of at least 0.1.
    if (t.kind == BotType::Artillery)
        t.moveSpeed = u.Float("moveSpeed", 0.f, 1000.f, 0.f);
    else
        t.moveSpeed = u.Float("moveSpeed", 0.1f, 1000.f);
    t.poolSize = u.Int("poolSize", 1, 64, 10);

    ContentReader l = u.Child("look");
    l.ExpectObject({"model", "body", "turret", "barrel"});
    t.look.model = static_cast<UnitLook::Model>(l.Enum("model", kModels));
    t.look.body = ReadVector3(l, "body", 0.05f, 50.f);
    t.look.turret = ReadVector3(l, "turret", 0.01f, 50.f);
    const auto barrel = l.FloatArray("barrel", 2, 0.01f, 50.f);
    t.look.barrelWidth = barrel[0];
    t.look.barrelLength = barrel[1];
    return t;
}

// Fills in everything about a side except its missions, which ReadMissions adds later by index. A
// side's place in the array is its identity, so reordering the file changes which side each index
// means.
void ReadSides(const ContentReader& root, GameContent& c) {
    root.ExpectObject({"sides"});
    c.sides.clear();
    int index = 0;
    for (const ContentReader& s : root.Child("sides").Elements(2, kMaxSides)) {
        s.ExpectObject({"name", "colour", "flag", "avatar", "units"});
        SideContent side;
        side.name = s.String("name");
        // Without a "flag" member the first side gets "Flags/0" and the second "Flags/1"; the
        // avatar below works the same way.
        side.flagSprite = s.String("flag", "Flags/" + std::to_string(index));
        side.avatarSprite = s.String("avatar", "Sides/" + std::to_string(index));
        const auto col = s.FloatArray("colour", 3, 0.f, 1.f);
        side.colour = engine::Color(col[0], col[1], col[2], 1.f);
        for (const ContentReader& u : s.Child("units").Elements(1, kMaxUnitTypes))
            side.units.push_back(ReadUnit(u, index));
        c.sides.push_back(std::move(side));
        ++index;
    }
}

void ReadMissions(const ContentReader& root, GameContent& c, const std::vector<int>& battleFields) {
    root.ExpectObject({"sides"});
    // Sides here are matched to those from ReadSides by position, not by name, so the two arrays
    // must have equal length and the same order.
    auto sides = root.Child("sides").Elements(c.sides.size(), c.sides.size());
    for (std::size_t i = 0; i < sides.size(); ++i) {
        sides[i].ExpectObject({"missions"});
        const std::size_t n = static_cast<std::size_t>(c.allBattlesCount);
        auto& missions = c.sides[i].missions;
        missions.clear();
        // Each side must list exactly allBattlesCount missions; one too few or too many is
        // refused.
        for (const ContentReader& m : sides[i].Child("missions").Elements(n, n)) {
            m.ExpectObject({"name", "location", "battleField", "points"});
            LevelInfo level;
            level.name = m.String("name");
            level.selectedLocationId = m.Int("location", 0, 1000);
            level.selectedBattleFieldId = m.Int("battleField", 0, 1000);
            // The default 0 lies below the smallest value a file may state, so a stored 0 means
            // that the mission gave no points of its own.
            level.enemyPoints = m.Int("points", 1, BattleLimits::kMaxPointsBudget, 0);
            // battleFields holds one battlefield count per location; an empty list skips these
            // checks. With {3, 2}, location 1 has battlefields 0 and 1, so battlefield 2 there is
            // refused, as is location 2. The location is checked first because it then indexes the
            // list.
            if (!battleFields.empty()) {
                if (level.selectedLocationId >= static_cast<int>(battleFields.size()))
                    m.Child("location")
                        .Fail("no location " + std::to_string(level.selectedLocationId) +
                              " (the battle scene has " + std::to_string(battleFields.size()) + ")");
                const int count = battleFields[static_cast<std::size_t>(level.selectedLocationId)];
                if (level.selectedBattleFieldId >= count)
                    m.Child("battleField")
                        .Fail("location " + std::to_string(level.selectedLocationId) +
                              " has no battlefield " + std::to_string(level.selectedBattleFieldId) +
                              " (it has " + std::to_string(count) + ")");
            }
            missions.push_back(level);
        }
    }
}

// Only ContentError becomes a false result here; other exceptions, such as running out of memory,
// pass through to the caller.
bool LoadParsed(const ContentDocument& game, const ContentDocument& sides, const ContentDocument& missions,
                const std::vector<int>& battleFields, GameContent& out, std::string& error) {
    try {
        // Everything is read into a local object and moved to out once all three steps succeed, so
        // a failed load leaves the caller's previous content untouched.
        GameContent c;
        ReadGame(ContentReader(GameContent::kGameFile, "$", game), c);
        ReadSides(ContentReader(GameContent::kSidesFile, "$", sides), c);
        ReadMissions(ContentReader(GameContent::kMissionsFile, "$", missions), c, battleFields);
        out = std::move(c);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace

bool GameContent::Load(const std::filesystem::path& dir, const std::vector<int>& battleFields,
                       GameContent& out, std::string& error) {
    try {
        // Parse problems throw and reach the catch below, while problems found by LoadParsed come
        // back as false. Both routes put the directory in front of the message.
        const ContentDocument game = ContentReader::ParseFile(dir / kGameFile, kGameFile);
        const ContentDocument sides = ContentReader::ParseFile(dir / kSidesFile, kSidesFile);
        const ContentDocument missions = ContentReader::ParseFile(dir / kMissionsFile, kMissionsFile);
        if (!LoadParsed(game, sides, missions, battleFields, out, error)) {
            // Joining an empty path adds the trailing separator, so "content" becomes "content/"
            // ahead of the message.
            error = (dir / "").string() + error;
            return false;
        }
        return true;
    } catch (const ContentError& e) {
        error = (dir / "").string() + e.what();
        return false;
    }
}

bool GameContent::LoadFromText(const std::string& gameJson, const std::string& sidesJson,
                               const std::string& missionsJson, const std::vector<int>& battleFields,
                               GameContent& out, std::string& error) {
    try {
        // The three temporary documents live until the whole return expression is finished, which
        // covers the time the readers point into them. The order in which the arguments are parsed
        // is not fixed, so if several texts are malformed, any one of them may be the one
        // reported.
        return LoadParsed(ContentReader::ParseText(gameJson, kGameFile),
                          ContentReader::ParseText(sidesJson, kSidesFile),
                          ContentReader::ParseText(missionsJson, kMissionsFile), battleFields, out, error);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

std::filesystem::path GameContent::FindDirectory(const std::filesystem::path& given) {
    std::error_code ec;
    // The error_code form does not throw. If the link cannot be read, an empty path is passed on
    // and the search beside the executable is skipped.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return FindDirectory(given, ec ? std::filesystem::path() : exe);
}

std::filesystem::path GameContent::FindDirectory(const std::filesystem::path& given,
                                                 const std::filesystem::path& exe) {
    namespace fs = std::filesystem;
    // An explicit choice is returned without checking that it exists, so a wrong path shows up as
    // an error in Load and does not quietly fall back to another folder. The same holds for the
    // environment variable below, where an empty value counts as unset.
    if (!given.empty()) return given;
    if (const char* env = std::getenv("TOYFRONT_CONTENT_DIR"); env && *env) return fs::path(env);
    std::error_code ec;
    if (!exe.empty()) {
        // Beside the executable, one level up (an unpacked folder), or where `cmake --install` and
        // the package put it: <prefix>/bin/toyfront with <prefix>/share/toyfront/content.
        const fs::path bin = exe.parent_path();
        // For /opt/game/bin/toyfront this tries /opt/game/bin/content, /opt/game/content and
        // /opt/game/share/toyfront/content. The sides file must be present for a folder to count,
        // so an unrelated "content" folder is passed over; passing ec turns a file system error
        // into "not found".
        for (const fs::path& candidate : {bin / "content", bin.parent_path() / "content",
                                          bin.parent_path() / "share" / "toyfront" / "content"})
            if (fs::is_regular_file(candidate / kSidesFile, ec)) return candidate;
    }
#ifdef TOYFRONT_CONTENT_DIR
    return fs::path(TOYFRONT_CONTENT_DIR);
#else
    // Relative to the working directory, and returned unchecked as the last resort.
    return fs::path("content");
#endif
}

void GameContent::ApplyTo(PlayerData& d) const {
    // Clearing first means each side starts as a new Country: win counts, money spent and
    // listeners on OnAddWinCount from before are lost. Saved progress therefore has to be put in
    // after this call, and listeners attached after it.
    d.countrys.clear();
    d.countrys.resize(sides.size());
    for (std::size_t i = 0; i < sides.size(); ++i) {
        Country& c = d.countrys[i];
        const SideContent& s = sides[i];
        c.name = s.name;
        c.flagSprite = s.flagSprite;
        c.avatarSprite = s.avatarSprite;
        // Both lists get one slot per side, the side itself included, so they can be indexed
        // directly by the other side's index. For the sandbox counts this replaces Country's
        // default length of 3.
        c.complitedMissions.assign(sides.size(), 0);
        c.SandBoxBattleCount.assign(sides.size(), 0);
        c.possibleVehicles.clear();
        // Only the info part is copied; kind, sound, attack, speed, pool size and look stay in
        // GameContent.
        for (const UnitTypeContent& u : s.units) c.possibleVehicles.push_back(u.info);
        c.levelsInfos = s.missions;
    }
    d.upgradeParams = upgradeParams;
    d.rewardForLevel = rewardForLevel;
    d.stepForRewards = stepForRewards;
    d.upgradeStepCost = upgradeStepCost;
    d.battleInOneLocation = battleInOneLocation;
    d.allBattlesCount = allBattlesCount;
    d.pointsToBots = pointsToBots;
    d.sandboxReward = sandboxReward;
    d.playerStartLevelExpCount = playerStartLevelExpCount;
    d.playerStepLevelExpCount = playerStepLevelExpCount;
    d.playerMaxLevel = playerMaxLevel;
    d.winAtSandBoxExp = winAtSandBoxExp;
    d.winAtMissionExp = winAtMissionExp;
    d.loseAtMissionExp = loseAtMissionExp;
    d.ranksSever = ranksSever;
    d.ranksDvor = ranksDvor;
    d.ranksDivan = ranksDivan;
}

}  // namespace toyfront
