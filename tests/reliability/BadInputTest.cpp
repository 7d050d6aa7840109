// Hostile and oversized input to every reader of outside text: content files, language files,
// army files and host lines. Each gets one clear error naming where the problem is; none may end
// the process or run on without end.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/hostshell/HostMessage.h"
#include "game/hostshell/LineJsonTransport.h"
#include "game/panels/LanguageNameTable.h"
#include "game/profile/BattleLimits.h"
#include "game/profile/GameContent.h"
#include "game/profile/JsonTreeParser_impl.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/GameSetup.h"
#include "tests/support/TempDir.h"

using namespace toyfront;

namespace {

// Feeds broken text to the game's readers and compares what they report with the expected message.
// Each Read function wraps one reader in the common Reader signature, so one table can run readers
// of strings and of files alike. Game fixtures are the shipped game.json with one value swapped by
// Replaced; the other texts are written inline. Many expected messages are compared whole, down to
// line, column and limit, so a reworded error, a changed limit or a moved line in game.json means
// editing the rows here.
const std::filesystem::path kDir = TOYFRONT_CONTENT_DIR;
const std::vector<int> kFields = {1, 2, 2, 2};

std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // Throwing matters: if the content file changed and the text were returned as it is, a row
    // would test valid input without anyone noticing.
    if (at == std::string::npos) throw std::runtime_error("fixture text lacks " + from);
    return text.replace(at, from.size(), to);
}

// Runs one reader on a text; false with its error when it refused it.
using Reader = std::function<bool(const std::string& text, std::string& error)>;

bool ReadGameJson(const std::string& text, std::string& error) {
    GameContent out;
    // Sides and missions are read from disk unchanged, so a refusal can be traced to the game.json
    // text passed in.
    return GameContent::LoadFromText(text, ReadText(kDir / GameContent::kSidesFile),
                                     ReadText(kDir / GameContent::kMissionsFile), kFields, out, error);
}

bool ReadLang(const std::string& text, std::string& error) {
    LanguageNameTable t;
    return LanguageNameTable::LoadFromText(text, "lang/units.json", t, error);
}

bool ReadArmy(const std::string& text, std::string& error) {
    engine::test::TempDir dir("army");
    const std::string file = (dir.path() / "army.json").string();
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before ReadArmyFile opens it.
    std::ofstream(file) << text;
    std::vector<PlacedUnit> army;
    const bool ok = BattleSimulator::ReadArmyFile(file, army, error);
    // The file name varies from run to run; the rest of the message is what is checked.
    if (const auto at = error.find(file); at != std::string::npos)
        error.replace(at, file.size(), "army.json");
    return ok;
}

bool ReadHostLine(const std::string& text, std::string& error) {
    HostMessage m;
    return LineJsonTransport::DecodeMessage(text, m, error);
}

TEST(BadInputTest, NumbersBeyondADoubleAreAnErrorWithTheirPath) {
    const std::string game = ReadText(kDir / GameContent::kGameFile);
    struct Row {
        const char* why;
        Reader read;
        std::string text;
        std::string error;
    };
    // The column is that of the number's first character, counted from 1. In the host line,
    // {"method":"callMsg", takes 20 characters and "argument": another 11, so 1e400 starts at
    // column 32.
    const Row rows[] = {
        {"game.json", ReadGameJson, Replaced(game, "\"pointsToBots\": 1000", "\"pointsToBots\": 1e400"),
         "game.json: $.pointsToBots: number 1e400 is out of range (line 2, column 19)"},
        {"game.json, negative", ReadGameJson,
         Replaced(game, "\"pointsToBots\": 1000", "\"pointsToBots\": -1e400"),
         "game.json: $.pointsToBots: number -1e400 is out of range (line 2, column 19)"},
        {"a language file", ReadLang, R"({"names":[{"en":"Rookie","zh":"x"},{"en":1E+999,"zh":"y"}]})",
         "lang/units.json: $.names[1].en: number 1E+999 is out of range (line 1, column 42)"},
        {"an army file", ReadArmy, R"([{"unit":0,"position":[0,0,0]},{"unit":0,"position":[0,9e999,0]}])",
         "army.json: $[1].position[1]: number 9e999 is out of range (line 1, column 56)"},
        {"a host line", ReadHostLine, R"({"method":"callMsg","argument":1e400})",
         "$.argument: number 1e400 is out of range (line 1, column 32)"},
    };
    for (const Row& r : rows) {
        std::string error;
        EXPECT_FALSE(r.read(r.text, error)) << r.why;
        EXPECT_EQ(error, r.error) << r.why;
    }
}

TEST(BadInputTest, TheParserNamesThePathOfTheFirstBadValue) {
    struct Row {
        const char* text;
        int depth;
        std::string path;
        std::string problemStart;
    };
    // The path names the value being read when parsing stopped, even if it is absent: [[],[[]],[1,
    // breaks off where $[2][1] should begin. Depth counts containers from the root: in
    // {"a":[[[]]]} the object is level 1, $.a level 2 and $.a[0] level 3, so $.a[0][0] is the
    // first past a limit of 3.
    const Row rows[] = {
        {R"({"a":{"b":[1,2,{"c":1e400}]}})", 8, "$.a.b[2].c", "number 1e400 is out of range"},
        {R"([[],[[]],[1,)", 8, "$[2][1]", "not valid JSON (parse error"},
        {R"({"a":[[[]]]})", 3, "$.a[0][0]", "nested deeper than 3 levels"},
        {R"({"a":1,"b":})", 8, "$.b", "not valid JSON (parse error"},
        {"", 8, "$", "not valid JSON (parse error"},
    };
    for (const Row& r : rows) {
        nlohmann::json out;
        JsonTreeParser::Failure f;
        EXPECT_FALSE(JsonTreeParser::Parse(r.text, r.depth, out, f)) << r.text;
        EXPECT_EQ(f.path, r.path) << r.text;
        // rfind from position 0 can match only at the start, so this is a prefix test. It leaves
        // open how the message goes on after the words given in the row.
        EXPECT_EQ(f.problem.rfind(r.problemStart, 0), 0u) << r.text << ": " << f.problem;
    }
}

TEST(BadInputTest, TheParserBuildsTheSameTreeAsNlohmann) {
    // Repeated keys, every kind of value, empty containers, nesting right at the limit.
    const char* texts[] = {
        R"({"a":1,"b":[true,false,null,"s",-3,18446744073709551615,2.5e-3,{}],"a":2,"c":{"d":[[]]}})",
        R"([1,[2,[3,[4]]]])",
        R"("only a string")",
    };
    for (const char* text : texts) {
        nlohmann::json out;
        JsonTreeParser::Failure f;
        // The limit of 4 is exactly what the first two texts need: [1,[2,[3,[4]]]] opens four
        // arrays, and $.c.d[0] is the fourth level of the object. An off-by-one in the depth check
        // would refuse them.
        ASSERT_TRUE(JsonTreeParser::Parse(text, 4, out, f)) << text << ": " << f.path << " " << f.problem;
        // nlohmann keeps the last value of a repeated key, so "a" must come out as 2. The number
        // 18446744073709551615 is the largest unsigned 64-bit value and would not survive being
        // read as signed.
        EXPECT_EQ(out, nlohmann::json::parse(text)) << text;
    }
}

TEST(BadInputTest, WhatCannotFinishIsRefusedWithTheReason) {
    const std::string game = ReadText(kDir / GameContent::kGameFile);
    std::string error;
    EXPECT_FALSE(
        ReadGameJson(Replaced(game, "\"pointsToBots\": 1000", "\"pointsToBots\": 1000000000"), error));
    EXPECT_EQ(error, "game.json: $.pointsToBots: expected an integer from 1 to 10000, got 1000000000");

    // An army of 100,000 units is refused before its entries are read.
    std::string army = "[";
    // The comma goes before each entry except the first, which keeps the list valid JSON of about
    // 3 MB. The refusal is then about the count and not the syntax.
    for (int i = 0; i < 100000; ++i) army += std::string(i ? "," : "") + R"({"unit":0,"position":[0,0,0]})";
    army += "]";
    EXPECT_FALSE(ReadArmy(army, error));
    EXPECT_EQ(error,
              "army.json: $: lists 100000 units; an army file may place at most 400 (200 a team, the most a "
              "battle can carry)");
}

TEST(BadInputTest, AHostLineOfThousandsOfValuesIsRefusedUnread) {
    std::string line = R"({"method":"callMsg","argument":"1")";
    for (int i = 0; i < 2000; ++i) line += ",\"k" + std::to_string(i) + "\":1";
    line += "}";
    std::string error;
    EXPECT_FALSE(ReadHostLine(line, error));
    // The root object counts as a value too: root, method and argument are 1 to 3, k0 is the 4th,
    // and so k1021 is the 1025th, the first beyond the limit.
    EXPECT_EQ(error, "$.k1021: holds more than 1024 values");

    // Up to the limit the members the message does not use are ignored, as ever.
    std::string fits = R"({"method":"callMsg","argument":"1")";
    // With the root, method and argument this makes 1003 values, under the limit of 1024.
    for (int i = 0; i < 1000; ++i) fits += ",\"k" + std::to_string(i) + "\":1";
    fits += "}";
    EXPECT_TRUE(ReadHostLine(fits, error)) << error;
}

TEST(BadInputTest, ABattleBeyondTheCapsIsRefusedBeforeItStarts) {
    std::string error;
    // Content is loaded first, so that a refusal below is due to the settings and not to missing
    // content.
    ASSERT_TRUE(GameSetup::LoadContent(kDir, error)) << error;
    const PlacedUnit one{1, 0, engine::Vector3(0.f, 0.f, 0.f)};
    struct Row {
        const char* why;
        std::function<void(SimulationSettings&)> change;
        std::string error;
    };
    // Each row goes just past one limit: 10001 points against 10000, and 3600.5 seconds against
    // 3600, which a check on whole seconds would let through.
    const Row rows[] = {
        {"a points budget past the cap", [](SimulationSettings& s) { s.points = 10001; },
         "--points must be from 1 to 10000 (larger armies than that cannot fight in time)"},
        {"a battle longer than an hour", [](SimulationSettings& s) { s.maxSeconds = 3600.5; },
         "--max-seconds must be above 0 and at most 3600 game seconds"},
        {"one unit too many in a team",
         [&](SimulationSettings& s) {
             s.mode = GameType::Sandbox;
             // One more than the constant gives 201 units. The expected message spells out 201 and
             // 200, so changing the constant means changing that text as well.
             s.army = std::vector<PlacedUnit>(BattleLimits::kMaxUnitsPerTeam + 1, one);
         },
         "the army places 201 units in team 1; a team may field at most 200 (every unit looks for targets "
         "among all enemies, so the work of a frame grows with the square of the units)"},
    };
    for (const Row& r : rows) {
        // Fresh settings for each row keep one row's excess from causing the next row's refusal.
        SimulationSettings s;
        r.change(s);
        SimulationResult result;
        EXPECT_FALSE(BattleSimulator::Run(s, result, error)) << r.why;
        EXPECT_EQ(error, r.error) << r.why;
    }
}

}  // namespace
