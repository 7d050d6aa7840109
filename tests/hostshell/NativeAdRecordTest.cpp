// The native-advert record reader: every field, defaults, and records that yield nothing.
#include <gtest/gtest.h>

#include <string>

#include "game/hostshell/TarnelNaviteAdData.h"

namespace toyfront {
namespace {

// Feeds JSON text to TarnelNaviteAdData::FromJson and compares the result with records built by
// hand. The reader gives either a record or nothing plus an error text, so a test checks the
// result before looking into it. Absent members keep their defaults, while a wrong type, a number
// out of range or a list beyond its cap rejects the whole record. The error has to name the member
// at fault, which the last test checks row by row.
TEST(NativeAdRecordTest, AFullRecordIsReadFieldByField) {
    std::string error;
    auto d = TarnelNaviteAdData::FromJson(R"({
        "code": 200,
        "adList": [{"adId":"ad-1","title":"Toy tanks","desc":"d","source":"Toyfront","icon":"https://x/i.png",
                    "imgUrlList":["https://x/a.png","https://x/b.png"],"videoUrlList":["https://x/v.mp4"],
                    "videoRatio":["16:9"],"logoUrl":"https://x/l.png","clickBtnTxt":"Play","creativeType":8,
                    "interactionType":1},
                   {"adId":"ad-2"}],
        "config": {"closeBgBtn":true,"isTest":true,"isTextBtn":true,"closeBtnWidth":40,"closeBtnHeight":30,
                   "closePosX":-10,"closePosY":12},
        "icon": {"type":2,"horizontal":"right","vertical":"top","horizontal_num":10,"vertical_num":-5}
    })",
                                          error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->code, 200);
    ASSERT_EQ(d->adList.size(), 2u);
    const TarnelNaviteAdItem& a = d->adList[0];
    EXPECT_EQ(a.adId, "ad-1");
    EXPECT_EQ(a.title, "Toy tanks");
    EXPECT_EQ(a.source, "Toyfront");
    EXPECT_EQ(a.imgUrlList, (std::vector<std::string>{"https://x/a.png", "https://x/b.png"}));
    EXPECT_EQ(a.videoRatio, std::vector<std::string>{"16:9"});
    EXPECT_EQ(a.clickBtnTxt, "Play");
    EXPECT_EQ(a.creativeType, 8);
    EXPECT_EQ(a.interactionType, 1);
    // Starts from a default advert and sets the id alone, so the comparison fails if values of the
    // first advert leak into the second.
    TarnelNaviteAdItem second;
    second.adId = "ad-2";
    EXPECT_EQ(d->adList[1], second);
    // Compared as a whole: the three flags, then width 40, height 30 and the two positions. The
    // negative ones here and in the icon must survive unchanged.
    EXPECT_EQ(d->config, (TarnelADConfig{true, true, true, 40, 30, -10, 12}));
    EXPECT_EQ(d->icon, (TarnelIconAd{2, "right", "top", 10, -5}));
}

TEST(NativeAdRecordTest, MissingMembersAndNullKeepTheDefaultsUnknownOnesAreIgnored) {
    std::string error;
    // Covers null in two places, for a whole object and for a single string, and unknown members
    // at the top and inside an advert. None of them may turn the record into a failure.
    auto d =
        TarnelNaviteAdData::FromJson(R"({"code":404,"config":null,"adList":[{"title":null,"extra":{"a":1}}],
                                             "newField":"x"})",
                                     error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->code, 404);
    ASSERT_EQ(d->adList.size(), 1u);
    EXPECT_EQ(d->adList[0], TarnelNaviteAdItem{});
    EXPECT_EQ(d->config, TarnelADConfig{});
    auto empty = TarnelNaviteAdData::FromJson("{}", error);
    // An empty object is a valid record, unlike an empty text, which the next test expects to
    // fail.
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, TarnelNaviteAdData{}) << "no code means code 0: no advert";
}

// The limits are probed one step outside: 2147483648 and -2147483649 are the first integers beyond
// a 32-bit int on either side. The broken UTF-8 is a C3 lead byte followed by 28, which is no
// continuation byte.
TEST(NativeAdRecordTest, RecordsThatYieldNothing) {
    // One byte more than a string may have, in a record that is otherwise well formed, so the cap
    // is the sole reason to refuse it.
    const std::string longTitle =
        R"({"adList":[{"title":")" + std::string(TarnelNaviteAdData::kMaxStringBytes + 1, 't') + "\"}]}";
    std::string manyAds = R"({"adList":[)";
    // The loop runs up to and including the cap and so adds one entry too many; with a cap of 2 it
    // would write {},{},{}. The comma goes before every entry but the first.
    for (std::size_t i = 0; i <= TarnelNaviteAdData::kMaxAdverts; ++i) manyAds += (i ? ",{}" : "{}");
    manyAds += "]}";
    std::string manyUrls = R"({"adList":[{"imgUrlList":[)";
    // Same scheme for the addresses inside one advert: cap plus one entries.
    for (std::size_t i = 0; i <= TarnelNaviteAdData::kMaxListEntries; ++i)
        manyUrls += (i ? ",\"u\"" : "\"u\"");
    manyUrls += "]}]}";
    struct Row {
        std::string text;
        // A part of the error text, not the whole. Positions count from zero, so adList[1] is the
        // second advert.
        const char* errorMentions;
        const char* why;
    } rows[] = {
        {"", "JSON", "empty"},
        {"{\"code\":200", "JSON", "cut short"},
        {"[{\"code\":200}]", "object", "an array at the top"},
        {R"({"code":"200"})", "code", "code as text"},
        {R"({"code":200.5})", "code", "fractional code"},
        {R"({"code":2147483648})", "code", "beyond int"},
        {R"({"code":-2147483649})", "code", "below int"},
        {R"({"adList":{}})", "adList", "list as an object"},
        {R"({"adList":[5]})", "adList[0]", "entry not an object"},
        {R"({"adList":[{},{"creativeType":"7"}]})", "adList[1].creativeType",
         "wrong type in the second advert"},
        {R"({"adList":[{"imgUrlList":["a",3]}]})", "imgUrlList", "a number among the addresses"},
        {R"({"adList":[{"imgUrlList":"a"}]})", "imgUrlList", "one address instead of a list"},
        {R"({"config":{"isTest":"yes"}})", "config.isTest", "flag as text"},
        {R"({"config":[]})", "config", "config as an array"},
        {R"({"icon":{"horizontal":1}})", "icon.horizontal", "placement as a number"},
        {longTitle, "title", "a title beyond the string cap"},
        {manyAds, "adList", "more adverts than the cap"},
        {manyUrls, "imgUrlList", "more addresses than the cap"},
        {std::string(30000, '[') + std::string(30000, ']'), "nested", "deep nesting within the size cap"},
        {"{\"adList\":[{\"title\":\"\xc3\x28\"}]}", "JSON", "invalid UTF-8"},
    };
    for (const Row& r : rows) {
        // Cleared for each row, so that an error left by the row before cannot pass for this one.
        std::string error;
        EXPECT_FALSE(TarnelNaviteAdData::FromJson(r.text, error)) << r.why;
        EXPECT_NE(error.find(r.errorMentions), std::string::npos) << r.why << ": " << error;
    }
}

}  // namespace
}  // namespace toyfront
