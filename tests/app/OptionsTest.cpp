// The command line: every option with good values, each kind of bad value, unknown options.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"

using toyfront::Options;
using toyfront::ParseOptions;

namespace {

using Args = std::vector<std::string>;

}  // namespace

// The parse result carries either options or an error text, so each test asserts on options before
// reading through it. An empty command line is valid: it yields a full set of defaults rather than
// an error or a request for help.
TEST(OptionsTest, NoArgumentsGiveTheDefaults) {
    const auto r = ParseOptions(Args{});
    ASSERT_TRUE(r.options) << r.error;
    const Options& o = *r.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.frames);
    EXPECT_FALSE(o.seed);
    EXPECT_TRUE(o.dataDir.empty());
    EXPECT_TRUE(o.lang.empty());
    EXPECT_FALSE(o.windowed);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    // The size is already 1280 by 720 here, so the numbers alone cannot tell a default from a
    // request. Passing --size 1280x720 gives the same width and height but sets sizeGiven, as a
    // row of the next test checks.
    EXPECT_FALSE(o.sizeGiven);
    EXPECT_TRUE(o.screenshot.empty());
    EXPECT_TRUE(o.scene.empty());
    EXPECT_FALSE(o.help);
}

// Each row is a complete command line with a check on the fields it is about. Several rows sit on
// the edge of a range: 2147483647 frames is the largest 32-bit signed value and
// 18446744073709551615 the largest 64-bit unsigned seed, and one more than either is refused in
// the table of bad values.
TEST(OptionsTest, GoodValues) {
    struct Row {
        Args args;
        // Every lambda has its own type, so std::function gives the rows a common one. The auto&
        // parameter deduces const Options, which lets a check read the result but not change it.
        std::function<bool(const Options&)> check;
        const char* why;
    } rows[] = {
        {{"--headless"}, [](auto& o) { return o.headless; }, "flag"},
        {{"--frames", "0"}, [](auto& o) { return o.frames == 0; }, "zero frames is allowed"},
        {{"--frames", "120"}, [](auto& o) { return o.frames == 120; }, "separate value"},
        {{"--frames=2147483647"},
         [](auto& o) { return o.frames == 2147483647; },
         "largest int, inline value"},
        {{"--seed", "18446744073709551615"},
         [](auto& o) { return o.seed == 18446744073709551615ull; },
         "largest seed"},
        {{"--seed", "0"}, [](auto& o) { return o.seed == 0u; }, "seed zero is a seed"},
        {{"--data-dir", "/tmp/a dir"},
         [](auto& o) { return o.dataDir == "/tmp/a dir"; },
         "path with a space"},
        {{"--lang", "zh"}, [](auto& o) { return o.lang == "zh"; }, "Chinese"},
        {{"--lang=en"}, [](auto& o) { return o.lang == "en"; }, "English"},
        {{"--windowed"}, [](auto& o) { return o.windowed; }, "windowed"},
        {{"--size", "1280x720"},
         [](auto& o) { return o.width == 1280 && o.height == 720 && o.sizeGiven; },
         "size"},
        {{"--size", "160X16384"},
         [](auto& o) { return o.width == 160 && o.height == 16384; },
         "bounds and capital X"},
        {{"--screenshot", "shot.png"}, [](auto& o) { return o.screenshot == "shot.png"; }, "screenshot"},
        {{"--scene", "Battle"}, [](auto& o) { return o.scene == "Battle"; }, "scene"},
        {{"--host", "pipe"}, [](auto& o) { return o.host == "pipe"; }, "host over stdin/stdout"},
        {{"--host=pipe:/tmp/h.sock"},
         [](auto& o) { return o.host == "pipe:/tmp/h.sock"; },
         "host over a socket"},
        {{"--help"}, [](auto& o) { return o.help; }, "help"},
        {{"--frames", "5", "--frames", "9"}, [](auto& o) { return o.frames == 9; }, "the last one wins"},
        {{"--scene", "GameScene", "--mode", "sandbox", "--side", "2", "--enemy", "2", "--mission", "14",
          "--autoplace"},
         [](auto& o) { return o.sandbox && o.side == 2 && o.enemy == 2 && o.mission == 14 && o.autoplace; },
         "a scripted battle"},
        {{"--scene=GameScene", "--mode=campaign"},
         [](auto& o) { return !o.sandbox && !o.side && !o.mission && !o.autoplace; },
         "campaign, the rest left to the defaults"},
        {{"--headless", "--frames", "3", "--seed", "42", "--screenshot", "x.png"},
         [](auto& o) { return o.headless && o.frames == 3 && o.seed == 42u && o.screenshot == "x.png"; },
         "the test run's combination"},
    };
    for (const Row& r : rows) {
        const auto parsed = ParseOptions(r.args);
        // A failed parse leaves nothing to dereference, so this stops the whole test and later
        // rows do not run. A wrong field below only records a failure and lets the loop go on.
        ASSERT_TRUE(parsed.options) << r.why << ": " << parsed.error;
        EXPECT_TRUE(r.check(*parsed.options)) << r.why;
    }
}

// A refused command line must give no options and a message that helps the user. Most rows break a
// single value; the last ones, and the headless and windowed pair, use options that are fine alone
// and fail only through their combination. A value is taken as it stands even when it starts with
// a dash, so --frames -1 complains about '-1' instead of reporting a missing value.
TEST(OptionsTest, BadValuesAndUnknownOptions) {
    struct Row {
        Args args;
        // Only this part of the message has to appear, so the wording around it may change freely.
        // Where the part quotes the input, as in "not '12x'", the row also fixes that the rejected
        // text is repeated to the user.
        const char* errorPart;
        const char* why;
    } rows[] = {
        {{"--bogus"}, "unknown option '--bogus'", "unknown option"},
        {{"--bogus=1"}, "unknown option '--bogus'", "unknown option with a value"},
        {{"-h"}, "unexpected argument '-h'", "short options are not ours"},
        {{"battle"}, "unexpected argument 'battle'", "stray word"},
        {{"--"}, "unexpected argument '--'", "bare dashes"},
        {{"--frames"}, "--frames needs a value", "missing value at the end"},
        {{"--frames="}, "--frames needs a value", "empty inline value"},
        {{"--frames", "-1"}, "not '-1'", "negative frames"},
        {{"--frames", "ten"}, "not 'ten'", "not a number"},
        {{"--frames", "12x"}, "not '12x'", "trailing garbage"},
        {{"--frames", "+5"}, "not '+5'", "sign"},
        {{"--frames", " 5"}, "not ' 5'", "space"},
        {{"--frames", "2147483648"}, "not '2147483648'", "beyond int"},
        {{"--seed", "-1"}, "--seed wants", "negative seed would wrap around"},
        {{"--seed", "18446744073709551616"}, "--seed wants", "beyond 64 bits"},
        {{"--seed", "0x10"}, "--seed wants", "hex"},
        {{"--lang", "fr"}, "--lang wants en or zh, not 'fr'", "unsupported language"},
        {{"--lang", "ZH"}, "--lang wants en or zh", "case matters"},
        {{"--size", "1280"}, "--size wants", "no height"},
        {{"--size", "1280x"}, "--size wants", "empty height"},
        {{"--size", "100x720"}, "--size wants", "too narrow"},
        {{"--size", "1280x99999"}, "--size wants", "too tall"},
        {{"--size", "12.5x720"}, "--size wants", "fraction"},
        {{"--size", "-1280x720"}, "--size wants", "negative"},
        {{"--headless=yes"}, "--headless takes no value", "flag with a value"},
        {{"--data-dir"}, "--data-dir needs a value", "missing directory"},
        {{"--scene", ""}, "--scene needs a value", "empty scene name"},
        {{"--host", "android"}, "--host wants desktop, pipe or pipe:SOCKET, not 'android'", "unknown host"},
        {{"--host", "pipe:"}, "--host wants", "socket without a path"},
        {{"--headless", "--windowed"}, "exclude each other", "contradiction"},
        {{"--scene", "GameScene", "--mode", "arcade"},
         "--mode wants campaign or sandbox, not 'arcade'",
         "unknown mode"},
        {{"--scene", "GameScene", "--side", "-1"},
         "--side wants a whole number >= 0, not '-1'",
         "negative side"},
        {{"--scene", "GameScene", "--mission", "x"}, "--mission wants", "not a number"},
        {{"--scene", "GameScene", "--enemy"}, "--enemy needs a value", "missing value"},
        {{"--scene", "GameScene", "--autoplace=1"}, "--autoplace takes no value", "flag with a value"},
        {{"--autoplace"}, "need --scene GameScene", "a battle option without the battle scene"},
        {{"--scene", "demo", "--mission", "3"}, "need --scene GameScene", "another scene"},
    };
    for (const Row& r : rows) {
        const auto parsed = ParseOptions(r.args);
        EXPECT_FALSE(parsed.options) << r.why;
        // find returns npos when the text is absent, so this demands that the part occurs, while
        // the check for a line break below demands the opposite.
        EXPECT_NE(parsed.error.find(r.errorPart), std::string::npos)
            << r.why << ": got '" << parsed.error << "'";
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << r.why << ": the error is one line";
    }
}

// The argc and argv form must drop the first entry. If it did not, "toyfront" would be refused as
// an unexpected argument, just as the stray word "battle" is above.
TEST(OptionsTest, ArgvFormSkipsTheProgramName) {
    // These are arrays because argv holds pointers to mutable char, to which string literals do
    // not convert.
    char prog[] = "toyfront", a[] = "--frames", b[] = "4";
    char* argv[] = {prog, a, b, nullptr};
    // The count of 3 covers the program name, the option and its value; the closing null pointer
    // follows the convention of main and is not counted.
    const auto parsed = ParseOptions(3, argv);
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->frames, 4);
}

// The list is kept by hand and not derived from the parser, so a new option is checked against the
// usage text only once its name is added here. The entry without dashes, "simulate", must appear
// in the text as well.
TEST(OptionsTest, UsageNamesEveryOption) {
    const std::string usage = toyfront::Usage();
    for (const char* o : {"--headless", "--frames", "--data-dir", "--seed", "--lang", "--windowed", "--size",
                          "--screenshot", "--scene", "--host", "--help", "simulate", "--mode", "--side",
                          "--enemy", "--mission", "--autoplace"})
        EXPECT_NE(usage.find(o), std::string::npos) << o;
}
