// The name tables of content/lang: the mission names in their campaign order, the unit table, the
// look-up rule and broken table files.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "game/panels/LanguageManager.h"
#include "game/panels/LanguageNameTable.h"
#include "game/panels/MissionFanyiDataList.h"
#include "game/profile/GameContent.h"

namespace toyfront {
namespace {

// The campaign's mission names in order, as the missions are numbered.
const char* const kMissionNames[60] = {
    "Guns of the Patriots",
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
    "Coup de Grace",
};

// Looks for the lead byte of a three-byte character. Continuation bytes lie in 80..BF and cannot
// be mistaken for one, so stepping byte by byte is enough. For example, 新 is E6 96 B0 and matches
// at i = 0. Writing the bound as i + 2 < size() avoids an unsigned wrap-around, and text shorter
// than three bytes returns false.
bool HasCjk(const std::string& s) {
    // Every CJK ideograph of the basic block is E4 B8 80 .. E9 BF BF in UTF-8.
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        // Where char is signed, E6 would read as -26 and fail the range test; the cast makes it
        // 230.
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0xE4 && c <= 0xE9) return true;
    }
    return false;
}

class NameTableTest : public ::testing::Test {
protected:
    // Runs after each test, even one stopped by a failed ASSERT, so the static language that the
    // tests change does not reach the next test.
    ~NameTableTest() override { LanguageManager::mLanguage = Language::English; }
};

TEST_F(NameTableTest, TheMissionTableHoldsEveryMissionInOrderWithAChineseName) {
    const auto& list = MissionFanyiDataList::FanyiList();
    // This stops the test on a wrong size, because the loop below indexes all 60 entries.
    ASSERT_EQ(list.size(), 60u);
    std::set<std::string> chinese;
    for (std::size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(list[i].enName, kMissionNames[i]) << "entry " << i;
        EXPECT_TRUE(HasCjk(list[i].chName)) << list[i].enName << ": " << list[i].chName;
        // The set drops duplicates, so it reaches 60 entries only if all the Chinese names differ.
        chinese.insert(list[i].chName);
    }
    EXPECT_EQ(chinese.size(), 60u) << "no two missions share a Chinese name";
}

TEST_F(NameTableTest, MissionNamesByLanguage) {
    // In English a name comes back as it is. In Chinese it is replaced when the table has exactly
    // that spelling; an unknown, differently cased or empty name comes back unchanged rather than
    // as an error.
    struct Row {
        Language language;
        const char* name;
        const char* want;
    } rows[] = {
        {Language::English, "Guns of the Patriots", "Guns of the Patriots"},
        {Language::Chinese, "Guns of the Patriots", "爱国者之枪"},
        {Language::Chinese, "Dogs of War", "战争恶魔"},
        {Language::Chinese, "Wrath of the Norsemen", "冰箱山脊的愤怒"},
        {Language::Chinese, "Cookie - Cutter Battle", "点心-切刀大战"},
        {Language::Chinese, "The D-Day", "诺曼底登陆日"},
        {Language::Chinese, "Coup de Grace", "恩赐解脱"},
        {Language::Chinese, "guns of the patriots", "guns of the patriots"},  // case-sensitive
        {Language::Chinese, "Unknown Mission", "Unknown Mission"},
        {Language::Chinese, "", ""},
    };
    for (const Row& r : rows) {
        // LanguageEnToCh takes no language argument and goes by the static one, so this has to be
        // set before each look-up.
        LanguageManager::mLanguage = r.language;
        EXPECT_EQ(MissionFanyiDataList::LanguageEnToCh(r.name), r.want) << r.name;
    }
}

TEST_F(NameTableTest, EveryMissionOfTheCampaignContentHasAChineseName) {
    // The campaign's own mission file names its missions; each must be in the table.
    std::ifstream in(GameContent::FindDirectory({}) / GameContent::kMissionsFile);
    // Stops here if the file did not open, since parsing an empty stream would throw and hide the
    // real cause.
    ASSERT_TRUE(in);
    const nlohmann::json missions = nlohmann::json::parse(in);
    LanguageManager::mLanguage = Language::Chinese;
    // Counts the names looked at. With an empty list of sides or missions the loops would check
    // nothing and still pass, so the count must end above zero.
    int checked = 0;
    for (const auto& side : missions.at("sides"))
        for (const auto& m : side.at("missions")) {
            const std::string name = m.at("name").get<std::string>();
            // A name without an entry comes back unchanged, so getting a different string is the
            // proof that the table has it.
            EXPECT_NE(MissionFanyiDataList::LanguageEnToCh(name), name) << name;
            ++checked;
        }
    EXPECT_GT(checked, 0);
}

TEST_F(NameTableTest, TheUnitTable) {
    LanguageNameTable units;
    std::string error;
    // The remaining checks read this table, so a failed load ends the test and prints the reported
    // reason.
    ASSERT_TRUE(LanguageNameTable::Load(LanguageNameTable::Directory() / "units.json", units, error))
        << error;
    EXPECT_EQ(units.entries().size(), 40u) << "the 31 names of the HUD's table and the nine vehicles";
    // Look-up goes by the English name, so two units may share a Chinese one, as Heavy trooper and
    // Shotgunner do. Paratrooper has no entry and rookie has the wrong case, so both come back
    // unchanged even in Chinese.
    struct Row {
        Language language;
        const char* name;
        const char* want;
    } rows[] = {
        {Language::Chinese, "Rookie", "新兵"},
        {Language::Chinese, "DETECT RADIUS", "探测范围"},
        {Language::Chinese, "Heavy trooper", "射击兵"},
        {Language::Chinese, "Shotgunner", "射击兵"},  // two units share one Chinese name
        {Language::Chinese, "Norse Division", "突袭部队"},
        {Language::Chinese, "Couch Coalition", "越野部队"},
        {Language::Chinese, "Light Tank", "轻型坦克"},
        {Language::Chinese, "Dive Bomber", "俯冲轰炸机"},
        {Language::Chinese, "rookie", "rookie"},
        {Language::Chinese, "Paratrooper", "Paratrooper"},
        {Language::English, "Rookie", "Rookie"},
        {Language::English, "HEALTH", "HEALTH"},
    };
    for (const Row& r : rows) {
        LanguageManager::mLanguage = r.language;
        EXPECT_EQ(units.LanguageEnToCh(r.name), r.want) << r.name;
    }
}

TEST_F(NameTableTest, TheLastOfTwoEqualEnglishEntriesWins) {
    // Translate is given the language directly, so this test does not depend on the static one.
    // The two entries differ only in their Chinese name, which shows which of them is used.
    LanguageNameTable t({{"Trooper", "陆军"}, {"Trooper", "士兵"}});
    EXPECT_EQ(t.Translate("Trooper", Language::Chinese), "士兵");
    EXPECT_EQ(t.Translate("Trooper", Language::English), "Trooper");
}

TEST_F(NameTableTest, BrokenTableFilesSayWhatIsWrong) {
    // Each row is a broken file, a fragment that the error must contain and the reason for the
    // row. The fragment is the name of the offending member, or $ when the top-level value itself
    // has the wrong type.
    struct Row {
        const char* text;
        const char* errorMentions;
        const char* why;
    } rows[] = {
        {"{", "not valid JSON", "cut short"},
        {"[]", "$", "not an object"},
        {R"({"entries":[]})", "entries", "a member the table does not have"},
        {R"({"names":[]})", "names", "no names at all"},
        {R"({"names":[{"en":"Rookie"}]})", "zh", "no Chinese name"},
        {R"({"names":[{"en":"Rookie","zh":""}]})", "zh", "an empty Chinese name"},
        {R"({"names":[{"en":"Rookie","zh":5}]})", "zh", "a number for a name"},
    };
    for (const Row& r : rows) {
        // A fresh table and error string for each row keep the message of an earlier row from
        // satisfying the checks of this one.
        LanguageNameTable t;
        std::string error;
        EXPECT_FALSE(LanguageNameTable::LoadFromText(r.text, "lang/test.json", t, error)) << r.why;
        // The text is passed in directly, so the path serves to name the source; the message must
        // repeat it so that a reader can tell which table is broken.
        EXPECT_NE(error.find("lang/test.json"), std::string::npos) << r.why << ": " << error;
        EXPECT_NE(error.find(r.errorMentions), std::string::npos) << r.why << ": " << error;
    }
    LanguageNameTable t;
    std::string error;
    // A file that cannot be opened is reported the same way as a malformed one: a false result and
    // an error that names the file.
    EXPECT_FALSE(LanguageNameTable::Load("/nonexistent/lang/none.json", t, error));
    EXPECT_NE(error.find("none.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace toyfront
