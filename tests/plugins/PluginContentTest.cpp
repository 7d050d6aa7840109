// The plug-ins' content file: the shipped one loads, and each broken rule is named with its path.
#include <gtest/gtest.h>

#include <string>

#include "game/plugins/PluginContent.h"

namespace toyfront {
namespace {

// Supplies a small valid content text that the tests parse as it is or with one piece replaced.
// Loading either fills a PluginContent or returns false with an error text, and the tests for bad
// input look for the path or word naming the broken rule. Only the test for the shipped file goes
// through the shared current content; the others parse into a local object.
std::string Good() {
    return R"({
  "dailyReward": {"week": [10, 20], "subTitle": {"en": "WON {0}", "zh": "赢 {0}"},
                  "comeBack": {"en": "BACK {0}", "zh": "回 {0}"}},
  "rewardSpin": {"prizes": [{"count": 5, "chance": 1}, {"count": 0, "chance": 3}],
                 "useChances": true, "speed": 2, "spinDurationMin": 1, "spinDurationMax": 2,
                 "useRandomCurve": false, "curves": [], "curve": "OutQuart",
                 "pitchCurve": [{"t": 0, "pitch": 1}, {"t": 1, "pitch": 0.5}],
                 "formatTitle": [{"en": "A {0}", "zh": "甲 {0}"}, {"en": "B {0}", "zh": "乙 {0}"}]}
})";
}

// Replaces the first match only. The piece must occur in Good(): otherwise the check fails and
// replace() throws, as npos lies past the end of the text.
std::string With(const std::string& from, const std::string& to) {
    std::string text = Good();
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(PluginContentTest, TheShippedFileLoads) {
    std::string error;
    // The shared content is read only after a successful load, hence the assertion.
    ASSERT_TRUE(PluginContent::Load(TOYFRONT_CONTENT_DIR, error)) << error;
    const PluginContent& c = PluginContent::Current();
    EXPECT_EQ(c.week.size(), 7u);
    EXPECT_EQ(c.week.front(), 100);
    EXPECT_EQ(c.week.back(), 700);
    EXPECT_GE(c.wheel.rewardsList.size(), 2u);
    EXPECT_GT(c.wheel.GetTotalChanceSum(), 0);
    EXPECT_LT(c.wheel.spinDurationMin, c.wheel.spinDurationMax);
}

TEST(PluginContentTest, AGoodFileIsReadAsWritten) {
    PluginContent c;
    std::string error;
    ASSERT_TRUE(PluginContent::LoadFromText(Good(), c, error)) << error;
    EXPECT_EQ(c.week, (std::vector<int>{10, 20}));
    ASSERT_EQ(c.wheel.rewardsList.size(), 2u);
    EXPECT_EQ(c.wheel.rewardsList[1].chance, 3);
    EXPECT_EQ(c.wheel.speed, 2);
    // Halfway between pitch 1 at time 0 and 0.5 at time 1, a straight line gives 0.75.
    EXPECT_FLOAT_EQ(c.pitchCurve.Evaluate(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(c.curve.Evaluate(1), 1);
    EXPECT_EQ(c.formatTitle[1].zh, "乙 {0}");
}

TEST(PluginContentTest, BrokenRulesAreNamedWithTheirPath) {
    // Each text but the last breaks one rule. A maximum equal to the minimum is refused, as is a
    // second pitch point that repeats time 0, and random curves need a list that is not empty. A
    // misspelt key is reported by its own name.
    struct Case {
        std::string text;
        const char* mentions;
    } cases[] = {
        {With("[10, 20]", "[]"), "$.dailyReward.week"},
        {With("[10, 20]", "[10, -20]"), "$.dailyReward.week[1]"},
        {With("\"WON {0}\"", "\"WON\""), "$.dailyReward.subTitle"},
        {With("\"spinDurationMax\": 2", "\"spinDurationMax\": 1"), "spinDurationMax"},
        {With("\"OutQuart\"", "\"Wobbly\""), "$.rewardSpin.curve"},
        {With("{\"t\": 1, \"pitch\": 0.5}", "{\"t\": 0, \"pitch\": 0.5}"), "$.rewardSpin.pitchCurve[1]"},
        {With("\"useRandomCurve\": false", "\"useRandomCurve\": true"), "$.rewardSpin.curves"},
        {With("\"speed\": 2", "\"sped\": 2"), "sped"},
        {"{ not json", "plugins.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        PluginContent out;
        std::string error;
        EXPECT_FALSE(PluginContent::LoadFromText(c.text, out, error));
        // Only the telling part is compared, so the rest of the message can be reworded freely.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(PluginContentTest, AllWeightsZeroIsRefused) {
    // This changes the first prize only, so the second weight is replaced by hand.
    std::string text = With("\"chance\": 1}", "\"chance\": 0}");
    const auto at = text.find("\"chance\": 3");
    // 11 is the length of the piece replaced, quotes included. With both weights at 0 the sum is 0
    // and no prize could be drawn.
    text.replace(at, 11, "\"chance\": 0");
    PluginContent out;
    std::string error;
    EXPECT_FALSE(PluginContent::LoadFromText(text, out, error));
    EXPECT_NE(error.find("no prize can win"), std::string::npos) << error;
}

}  // namespace
}  // namespace toyfront
