// The replay file: what is written reads back the same, and damaged or foreign text is refused
// with one line naming the field, never read as something else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/ReplayFile.h"

using namespace toyfront;

namespace {

// Builds a replay from values that are easily lost in text, such as the largest seed and floats
// without a short decimal form. The refusal test below edits the written form of this sample by
// exact snippets, so a value changed here may need its snippet changed there.
ReplayFile Sample() {
    ReplayFile f;
    f.content = "0123456789abcdef";
    f.seed = 18446744073709551615ull;  // the largest seed: must survive as text
    f.random = {1u, 4294967295u, 3u, 4u, 5u, 6u, 7u, 8u};
    f.sandbox = true;
    f.side = 1;
    f.enemy = 2;
    f.mission = 7;
    f.location = 2;
    f.battlefield = 1;
    f.timeOfDay = 0;
    // Differs from fixedTime below only in the last of its 17 digits, so a writer that rounded to
    // fewer digits would make the two equal.
    f.time = 12.340000000000002;
    f.unscaledTime = 15.5;
    f.fixedTime = 12.34;
    f.fixedAccumulator = 1e-9;
    f.frame = 617;
    // One entry for each value type. The name holds quotes and a character of several UTF-8 bytes,
    // so escaping and encoding are tested too.
    f.profile = {{"money", ReplayProfileValue::Type::Int, 250, 0.f, ""},
                 {"GameSoundValue", ReplayProfileValue::Type::Float, 0, 0.1f, ""},
                 {"name", ReplayProfileValue::Type::String, 0, 0.f, "Sergeant \"Tin\" \xe5\xb0\x8f"}};
    ReplayCommand place;
    place.step = 3;
    place.kind = ReplayCommandKind::Place;
    place.team = 1;
    place.unit = 4;
    // As a double, 1.1f is 1.100000023841858, the text that the refusal test looks for.
    place.position = {1.1f, -0.0f, 123.456789f};
    ReplayCommand remove;
    remove.step = 9;
    remove.kind = ReplayCommandKind::Remove;
    remove.placed = 0;
    ReplayCommand pause;
    pause.step = 40;
    pause.kind = ReplayCommandKind::TimeScale;
    pause.value = 0.f;
    ReplayCommand start;
    start.step = 41;
    start.kind = ReplayCommandKind::SandboxStep;
    // The steps 3, 9, 40 and 41 rise and stay below endStep. Reading refuses a list that goes back
    // in time or runs past the end.
    f.commands = {place, remove, pause, start};
    f.endStep = 3000;
    f.result = R"({"winner":1,"seconds":58.3,"teams":[],"reward":0})";
    return f;
}

TEST(ReplayFileTest, WhatIsWrittenReadsBackExactly) {
    const ReplayFile f = Sample();
    ReplayFile back;
    std::string error;
    ASSERT_TRUE(ReplayFile::Read(f.Write(), back, error)) << error;
    EXPECT_EQ(back, f) << "every field, floats and the 64-bit seed bit for bit";
    EXPECT_EQ(back.result, f.result) << "the result keeps its text, so results compare byte for byte";

    ReplayFile undecided = f;
    undecided.result.clear();
    // The target still holds the result of the first read, so finding it empty afterwards shows
    // that Read clears an old result.
    ASSERT_TRUE(ReplayFile::Read(undecided.Write(), back, error)) << error;
    EXPECT_TRUE(back.result.empty());
}

TEST(ReplayFileTest, DamagedOrForeignTextIsRefusedWithTheFieldNamed) {
    const std::string good = Sample().Write();
    // Changes the first match in a fresh copy of the good text, so cases don't add up. A snippet
    // that is no longer found fails by its own name, which tells a stale snippet from a reader
    // that accepts bad text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    struct Case {
        const char* why;
        std::string text;
        const char* says;
    };
    // Several rows sit just past a limit: 18446744073709551616 is one more than 64 bits hold, step
    // 2 follows step 3, and end step 20 lies before the last command at 41. Renaming end_step both
    // removes a field and adds a strange one, and the strange one is what gets reported. The
    // nested brackets are valid JSON, so depth alone must refuse them.
    const std::vector<Case> cases = {
        {"empty file", "", "is not JSON"},
        {"cut short", good.substr(0, good.size() / 2), "is not JSON"},
        {"not an object", "[1, 2]", "$: must be an object"},
        {"another program's JSON", R"({"format": "something", "version": 1})", "$.format"},
        {"a newer version", replaced("\"version\": 1", "\"version\": 2"), "version 1 only"},
        {"a seed that is a number", replaced("\"seed\": \"18446744073709551615\"", "\"seed\": 5"), "$.seed"},
        {"a seed beyond 64 bits", replaced("18446744073709551615", "18446744073709551616"), "$.seed"},
        {"a random stream of seven words", replaced("4294967295,", ""), "$.random"},
        {"an unknown mode", replaced("\"sandbox\"", "\"arcade\""), "$.mode"},
        {"a side out of range", replaced("\"side\": 1", "\"side\": 12"), "$.side"},
        {"a negative step", replaced("\"step\": 3", "\"step\": -3"), "$.commands[0].step"},
        {"steps out of order", replaced("\"step\": 9", "\"step\": 2"), "$.commands[1].step"},
        {"an unknown command", replaced("\"remove\"", "\"explode\""), "$.commands[1].do"},
        {"a command's stray field", replaced("\"placed\": 0", "\"placed\": 0, \"boom\": 1"), "unknown field"},
        {"a position off the field", replaced("1.100000023841858", "9e9"), "$.commands[0].at"},
        {"a position of four numbers", replaced("1.100000023841858", "1, 2"), "$.commands[0].at"},
        {"a missing field", replaced("\"end_step\"", "\"ending\""), "unknown field"},
        {"a key with an escaped line break", replaced("\"end_step\"", "\"end\\n_step\""), "unknown field"},
        {"a command named with a line break", replaced("\"remove\"", "\"re\\nmove\""), "$.commands[1].do"},
        {"a last command after the end", replaced("\"end_step\": 3000", "\"end_step\": 20"), "$.end_step"},
        {"a profile entry of two types", replaced("\"int\": 250", "\"int\": 250, \"float\": 1"),
         "$.profile[0]"},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']'), "nests deeper"},
    };
    for (const Case& c : cases) {
        ReplayFile out;
        std::string error;
        EXPECT_FALSE(ReplayFile::Read(c.text, out, error)) << c.why;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.why << ": " << error;
        // Matters most for the two rows with an escaped line break: once parsed it is a real one,
        // and it must not reach the message raw.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.why << ": one line";
    }
}

TEST(ReplayFileTest, AMissingFileIsNamed) {
    ReplayFile out;
    std::string error;
    EXPECT_FALSE(ReplayFile::ReadFile("/nonexistent/battle.json", out, error));
    // Searching backwards from position 0 can match only at the start, so the message has to begin
    // with the path.
    EXPECT_EQ(error.rfind("/nonexistent/battle.json: ", 0), 0u) << error;
}

}  // namespace
