// The shipped content and the validation of broken content files.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/profile/GameContent.h"
#include "game/profile/PlayerData.h"
#include "tests/profile/ProfileFixture.h"

using namespace toyfront;
using nlohmann::json;

namespace {

// Checks the content files twice over: first the shipped game, sides and missions JSON must load
// from disk with the expected rosters, names and counts, then deliberately damaged text must be
// refused with an exact message. The damage tests read the three files as text, parse one of them,
// change it, write it back and pass all three to GameContent::LoadFromText, while the other tests
// go through GameContent::Load with a directory. Both ways use the same battlefield table, against
// which mission locations are checked. Since the broken cases start from the shipped files,
// editing that content can change indices, counts and messages expected here.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::filesystem::path kDir = TOYFRONT_CONTENT_DIR;
// Indexed by location, so valid locations are 0 to 3. Two broken cases below depend on these
// numbers: location 4 is refused because the table has four entries, and battlefield 3 is refused
// at location 1 because its entry is 2.
const std::vector<int> kFields = {1, 2, 2,
                                  2};  // battlefields per location: the test location and three landscapes

// The member initializers read all three files whenever a Texts is constructed, so every instance
// starts from the text on disk. A file that cannot be opened gives an empty string here and
// reports nothing itself.
struct Texts {
    std::string game = ReadText(kDir / GameContent::kGameFile);
    std::string sides = ReadText(kDir / GameContent::kSidesFile);
    std::string missions = ReadText(kDir / GameContent::kMissionsFile);
};

// The 60 names in campaign order. They are compared by index with the missions of each side, so
// all sides share one list, and inserting or moving a name shifts every comparison after it.
const std::vector<std::string> kMissionNames = {"Guns of the Patriots",
                                                "Tin Soldiers March",
                                                "Operation Testudo",
                                                "Form up and Charge",
                                                "Berserkers Unleashed",
                                                "Scorched Land Tactics",
                                                "Fury on the Battlefield",
                                                "Paramount War",
                                                "Attack of the Coalition",
                                                "Wargame",
                                                "Onslaught",
                                                "Warriors of the World",
                                                "Plastic Brawl",
                                                "Primo Victoria",
                                                "Infantry Engage",
                                                "Strength and Honor",
                                                "Divide and Conquer",
                                                "Force of Arms",
                                                "Northern Front",
                                                "Clever Maneuver",
                                                "Dogs of War",
                                                "Operation Liberation",
                                                "Through Enemy Lines",
                                                "Blaze of Glory",
                                                "Rumble in the Box",
                                                "Fight for Your Lives",
                                                "Homefront",
                                                "Pocket Warfare",
                                                "Wrath of the Norsemen",
                                                "A Phantom Threat",
                                                "Warband Attacks",
                                                "The Stand of the Legion",
                                                "Operation Asgard",
                                                "Counter Strike",
                                                "Craft of War",
                                                "All out Assault",
                                                "Shootout",
                                                "Barbarian Horde",
                                                "Ragnarok",
                                                "Fire and Fury",
                                                "Vanguard Strike",
                                                "Cookie - Cutter Battle",
                                                "On the Frontline",
                                                "Ghost Division",
                                                "Death and Glory",
                                                "Wall-to-Wall",
                                                "Vanquish",
                                                "Norsemen Raid",
                                                "Guns Ablaze",
                                                "Clash of Arms",
                                                "Attack on Toys",
                                                "Toe to Toe",
                                                "The Conquest",
                                                "Brother in Arms",
                                                "Clash of Warriors",
                                                "Firefight",
                                                "The D-Day",
                                                "Swift Strike",
                                                "Coalition Strikes Back",
                                                "Coup de Grace"};

TEST(ContentTest, ShippedContentHasThreeSidesWithFullRosters) {
    GameContent c;
    std::string error;
    // A failed load ends the test here, because the checks below index into the result. The
    // loader's own message is streamed out to show which field was refused.
    ASSERT_TRUE(GameContent::Load(kDir, kFields, c, error)) << error;
    ASSERT_EQ(c.sides.size(), 3u);
    EXPECT_EQ(c.sides[0].name, "Norse Division");
    EXPECT_EQ(c.sides[1].name, "Backyard Troops");
    EXPECT_EQ(c.sides[2].name, "Couch Coalition");
    // The infantry names come from the name table of the battle HUD.
    const std::set<std::string> infantryNames = {
        "Machinegunner",   "Scorcher",   "Shooter",    "Gunfighter",      "Rookie",         "Storm trooper",
        "Rifleman",        "Grunt",      "Rocketeer",  "Assault trooper", "The Marksman",   "Strike trooper",
        "Heavy trooper",   "Veteran",    "Minigunman", "Legioner",        "The Gunslinger", "Marine",
        "Heavy grenadier", "Shotgunner", "Trooper",    "Bomber",          "Grenadier"};
    for (const SideContent& s : c.sides) {
        EXPECT_GE(s.units.size(), 8u) << s.name;
        EXPECT_LE(s.units.size(), 10u) << s.name;
        // Sets drop duplicates, so these two measure the variety of a roster and not its size. The
        // size is checked separately as 8 to 10 units.
        std::set<BotType> kinds;
        std::set<TypeForSound> sounds;
        for (const UnitTypeContent& u : s.units) {
            kinds.insert(u.kind);
            sounds.insert(u.sound);
            EXPECT_GE(u.info.pointsCost, 1) << u.info.name;
            // The start parameters are read by index, so their number is fixed at five. The broken
            // case that erases index 4 shows the loader refusing a list of four.
            EXPECT_EQ(u.info.startParams.size(), 5u);
            // Only units with the soldier model are looked up in the infantry list; a unit with
            // another model may have a name that is not in it.
            if (u.look.model == UnitLook::Model::Soldier) {
                EXPECT_TRUE(infantryNames.count(u.info.name)) << u.info.name;
            }
        }
        // Equality works in both directions: each side needs at least one tank, one plane and one
        // artillery unit, and a unit of any other kind, such as None, would also fail.
        EXPECT_EQ(kinds, (std::set<BotType>{BotType::Tank, BotType::Plane, BotType::Artillery})) << s.name;
        EXPECT_GE(sounds.size(), 5u) << s.name;
        // This has to be an ASSERT, since the loop below reads indices 0 to 59 and a shorter list
        // would be read past its end.
        ASSERT_EQ(s.missions.size(), 60u);
        for (std::size_t i = 0; i < 60; ++i)
            EXPECT_EQ(s.missions[i].name, kMissionNames[i]) << s.name << " " << i;
    }
    // Adding stepForRewards - 1 before the integer division rounds up, so a last, partly filled
    // band still counts. With 60 battles and a step of 5 this is 64 / 5 = 12 bands; 61 battles
    // would need 65 / 5 = 13.
    EXPECT_GE(c.rewardForLevel.size(),
              static_cast<std::size_t>((c.allBattlesCount + c.stepForRewards - 1) / c.stepForRewards));
    EXPECT_EQ(c.upgradeParams.size(), 5u);
    // One title is sampled from each side's rank list: the first, the last and the seventh (index
    // 6). Reordering a list can therefore fail here even when no title was changed.
    EXPECT_EQ(c.ranksSever.front(), "Foreman");
    EXPECT_EQ(c.ranksDvor.back(), "General of the Army");
    EXPECT_EQ(c.ranksDivan[6], "Primus Pilus");
}

TEST(ContentTest, ApplyToGivesEverySideOneProgressEntryPerSide) {
    GameContent c;
    std::string error;
    ASSERT_TRUE(GameContent::Load(kDir, kFields, c, error)) << error;
    // Declared before the session so that it is destroyed after it: the session shuts the runtime
    // down first and only then detaches the store from Settings.
    auto store = engine::SettingsStore::InMemory();
    test::Session s(store.get());
    // ApplyTo runs inside the fill callback, so the content is in place before the new PlayerData
    // wakes and loads its values. Capturing c by reference works because the callback is used only
    // during this call.
    PlayerData* pd = test::CreateProfile([&c](PlayerData& p) { c.ApplyTo(p); });
    ASSERT_EQ(pd->countrys.size(), 3u);
    for (const Country& country : pd->countrys) {
        // Two of these lists are sized by the number of sides (3) and the last by the number of
        // missions (60). The small fixture content has 5 level entries instead, so only this test
        // sees the full size.
        EXPECT_EQ(country.complitedMissions.size(), 3u);
        EXPECT_EQ(country.SandBoxBattleCount.size(), 3u);
        EXPECT_EQ(country.levelsInfos.size(), 60u);
    }
    EXPECT_EQ(pd->pointsToBots, c.pointsToBots);
    EXPECT_EQ(pd->upgradeParams[4].name, "DETECT RADIUS");
}

// One row is one change to otherwise shipped content. The reason is printed when the row fails,
// and the expected text is compared in full, so rewording a loader message or changing a limit
// means updating its row.
struct BrokenCase {
    const char* why;
    const char* file;  // which of the three texts the mutation changes
    std::function<void(json&)> mutate;
    const char* expected;
};

// Each row damages a single file and leaves the other two as shipped, so the reported problem can
// be traced to that one change. Limits that span files are covered too: the missions file must
// list as many sides as the sides file, which is why removing one gives "expected 3 elements, got
// 2".
TEST(ContentTest, BrokenContentNamesTheFileThePathAndTheProblem) {
    const BrokenCase cases[] = {
        {"a unit that costs nothing would let a spawned army grow for ever", "sides",
         [](json& j) { j["sides"][0]["units"][3]["pointsCost"] = 0; },
         "sides.json: $.sides[0].units[3].pointsCost: expected an integer from 1 to 1000000000, got 0"},
        {"five parameters are read by index", "sides",
         [](json& j) { j["sides"][1]["units"][0]["startParams"].erase(4); },
         "sides.json: $.sides[1].units[0].startParams: expected 5 elements, got 4"},
        {"unknown unit kind", "sides", [](json& j) { j["sides"][2]["units"][1]["kind"] = "Boat"; },
         "sides.json: $.sides[2].units[1].kind: expected one of None, Tank, Plane, Artillery, got \"Boat\""},
        {"kind None is never entered in a roster", "sides",
         [](json& j) { j["sides"][0]["units"][0]["kind"] = "None"; },
         "sides.json: $.sides[0].units[0].kind: a unit type must be a Tank, Plane or Artillery"},
        {"wrong JSON type for an enumeration", "sides",
         [](json& j) { j["sides"][0]["units"][2]["attack"]["type"] = 3; },
         "sides.json: $.sides[0].units[2].attack.type: expected a string, got 3"},
        {"a fractional cost", "sides", [](json& j) { j["sides"][0]["units"][0]["pointsCost"] = 2.5; },
         "sides.json: $.sides[0].units[0].pointsCost: expected an integer, got 2.5"},
        {"a reload of zero would fire every frame", "sides",
         [](json& j) { j["sides"][0]["units"][0]["startParams"][3] = 0; },
         "sides.json: $.sides[0].units[0].startParams[3]: expected a number from 0.05 to 600, got 0"},
        {"a typo in a field name", "sides",
         [](json& j) { j["sides"][0]["units"][0]["pointCost"] = j["sides"][0]["units"][0]["pointsCost"]; },
         "sides.json: $.sides[0].units[0].pointCost: unknown field"},
        {"an empty name", "sides", [](json& j) { j["sides"][1]["name"] = ""; },
         "sides.json: $.sides[1].name: must not be empty"},
        {"more sides than one digit can name", "sides",
         [](json& j) {
             // The shipped file has 3 sides, so eight more copies of the first make 11, one past
             // the limit of 10.
             for (int i = 0; i < 8; ++i) j["sides"].push_back(j["sides"][0]);
         },
         "sides.json: $.sides: expected 2 to 10 elements, got 11"},
        {"every mission needs a reward band", "game", [](json& j) { j["rewardForLevel"].erase(11); },
         "game.json: $.rewardForLevel: expected at least 12 reward bands (one per 5 of the 60 missions), got "
         "11"},
        {"the band divisor must be at least 1", "game", [](json& j) { j["stepForRewards"] = 0; },
         "game.json: $.stepForRewards: expected an integer from 1 to 1000, got 0"},
        {"five upgrade parameters", "game", [](json& j) { j["upgradeParams"].erase(0); },
         "game.json: $.upgradeParams: expected 5 elements, got 4"},
        {"a missing field", "game", [](json& j) { j.erase("pointsToBots"); },
         "game.json: $: missing field \"pointsToBots\""},
        {"a number written as text", "game", [](json& j) { j["pointsToBots"] = "1000"; },
         "game.json: $.pointsToBots: expected an integer, got \"1000\""},
        {"a mission on a battlefield the scene lacks", "missions",
         [](json& j) { j["sides"][1]["missions"][5]["battleField"] = 3; },
         "missions.json: $.sides[1].missions[5].battleField: location 1 has no battlefield 3 (it has 2)"},
        {"a mission on a location the scene lacks", "missions",
         [](json& j) { j["sides"][0]["missions"][0]["location"] = 4; },
         "missions.json: $.sides[0].missions[0].location: no location 4 (the battle scene has 4)"},
        {"one mission per campaign step", "missions", [](json& j) { j["sides"][2]["missions"].erase(59); },
         "missions.json: $.sides[2].missions: expected 60 elements, got 59"},
        {"missions for every side", "missions", [](json& j) { j["sides"].erase(2); },
         "missions.json: $.sides: expected 3 elements, got 2"},
    };
    for (const BrokenCase& c : cases) {
        // Read again for every case, so that a change made by one row cannot reach the next.
        Texts t;
        // The tag is turned into a std::string because comparing two const char* would compare
        // addresses. Anything other than "game" or "sides" selects the missions text, so a new row
        // must spell its tag exactly.
        std::string* text = std::string(c.file) == "game"    ? &t.game
                            : std::string(c.file) == "sides" ? &t.sides
                                                             : &t.missions;
        // parse throws on malformed text, so the shipped file itself must be valid JSON before it
        // can be damaged.
        json j = json::parse(*text);
        // On a non-const json object, operator[] creates a missing key. The "pointCost" row uses
        // this to add an unknown field, but a mistyped key in another row would also add a field
        // instead of changing one. Writing the text back loses the original layout, which does not
        // matter here because the expected messages give JSON paths and no line numbers.
        c.mutate(j);
        *text = j.dump();
        GameContent out;
        std::string error;
        // EXPECT is used so that one failing row does not hide the results of the rows after it.
        EXPECT_FALSE(GameContent::LoadFromText(t.game, t.sides, t.missions, kFields, out, error)) << c.why;
        EXPECT_EQ(error, c.expected) << c.why;
    }
}

TEST(ContentTest, UnreadableTextIsRefusedBeforeAnyFieldIsRead) {
    Texts t;
    GameContent out;
    std::string error;
    // The broken text is 11 characters long, so the parser meets its end at column 12. Only the
    // start of the message is compared, with rfind at position 0, which leaves the rest of the
    // parser's wording free to differ.
    EXPECT_FALSE(GameContent::LoadFromText(t.game, "{\"sides\": [", t.missions, kFields, out, error));
    // The text ends where the first element of "sides" should start.
    EXPECT_EQ(error.rfind("sides.json: $.sides[0]: not valid JSON (parse error at line 1, column 12", 0), 0u)
        << error;

    // The 200 brackets are closed again, so the text is well-formed JSON and nesting depth is the
    // only reason left to refuse it.
    std::string deep = "{\"sides\": ";
    for (int i = 0; i < 200; ++i) deep += "[";
    for (int i = 0; i < 200; ++i) deep += "]";
    deep += "}";
    EXPECT_FALSE(GameContent::LoadFromText(t.game, deep, t.missions, kFields, out, error));
    // The array that opens one level too deep is the one named.
    std::string where = "$.sides";
    // The root object is level 1 and the "sides" array level 2, so "$.sides" followed by n times
    // "[0]" is level n + 2. With n = 30 that is level 32, still allowed; n = 31 gives level 33,
    // the first one refused.
    for (int i = 0; i < 31; ++i) where += "[0]";
    // The same error string served the call before, so exact equality also requires the loader to
    // replace old text and not append to it.
    EXPECT_EQ(error, "sides.json: " + where + ": nested deeper than 32 levels");
}

TEST(ContentTest, AMissingFileIsNamedWithItsDirectory) {
    test::TempDir dir;
    // The other two files are copied unchanged, so missions.json is the only one that can be
    // reported, whatever order the files are read in.
    std::filesystem::copy_file(kDir / GameContent::kGameFile, dir.path() / GameContent::kGameFile);
    std::filesystem::copy_file(kDir / GameContent::kSidesFile, dir.path() / GameContent::kSidesFile);
    GameContent out;
    std::string error;
    EXPECT_FALSE(GameContent::Load(dir.path(), kFields, out, error));
    // Load puts the directory in front of the file name, whereas the LoadFromText messages above
    // begin with the bare name. The "$" is the document root, since no field was reached.
    EXPECT_EQ(error, (dir.path() / "missions.json").string() + ": $: file not found");
}

}  // namespace
