// The channel record reader: field order, defaults for missing members, where a fault stops the
// reading, and hostile texts.
#include <gtest/gtest.h>

#include <string>

#include "game/hostshell/ChannelRecordReader.h"

namespace toyfront {
namespace {

// A cache that differs from the defaults everywhere, so a test sees which fields a read touched.
ChannelFields Filled() {
    ChannelFields f;
    f.initChannel = Channel::huawei;
    f.mail = "old@example.org";
    // The two flags no record sets, showAdView and showAdIconView, keep their defaults here.
    f.showMail = f.moreGames = f.ysclBtn = f.showAdIcon = f.showLogout = f.showExit = f.showSideCard = true;
    f.platform = Platform::Ios;
    // A value that none of the records below contains, so finding 77 after a read means that
    // safeSize was not written.
    f.safeSize = 77;
    return f;
}

TEST(ChannelRecordTest, AFullRecordSetsEveryField) {
    ChannelFields f;
    std::string error;
    ASSERT_TRUE(
        ChannelRecordReader::Read(R"({"channelName":"oppo","mail":"help@toyfront.example","moreGames":true,
        "ysclBtn":true,"showMail":true,"showAdIcon":true,"showExit":true,"showLogout":true,"platform":"Android",
        "showSideCard":true,"safeSize":44})",
                                  f, error))
        << error;
    EXPECT_EQ(f.initChannel, Channel::oppo);
    EXPECT_EQ(f.mail, "help@toyfront.example");
    EXPECT_TRUE(f.moreGames && f.ysclBtn && f.showMail && f.showAdIcon && f.showExit && f.showLogout &&
                f.showSideCard);
    EXPECT_EQ(f.platform, Platform::Android);
    EXPECT_EQ(f.safeSize, 44);
    EXPECT_FALSE(f.showAdView || f.showAdIconView) << "no record sets these";
}

TEST(ChannelRecordTest, MissingMembersAndNullTakeTheDefaultsUnknownOnesAreIgnored) {
    // Starting from a filled cache shows that a successful read replaces it instead of merging
    // into it: mail is null in the record and platform is missing, and both must lose their old
    // values.
    ChannelFields f = Filled();
    std::string error;
    ASSERT_TRUE(ChannelRecordReader::Read(R"({"mail":null,"somethingNew":[1,2],"showExit":true})", f, error))
        << error;
    // Comparing the whole structure also catches a change to a field that the record does not
    // mention.
    ChannelFields want;
    want.showExit = true;
    EXPECT_EQ(f, want);
}

TEST(ChannelRecordTest, EnumerationsByMemberNameOrDecimalValue) {
    // The channel and platform columns hold the state of the cache after the read, for accepted
    // and refused records alike.
    struct Row {
        const char* record;
        bool ok;
        Channel channel;
        Platform platform;
        const char* why;
    } rows[] = {
        {R"({"channelName":"xiaomi_o_rpk","platform":"Ohter"})", true, Channel::xiaomi_o_rpk, Platform::Ohter,
         "names"},
        {R"({"channelName":"7","platform":"5"})", true, Channel::oppo, Platform::Pc, "decimal text"},
        {R"({"channelName":"007"})", true, Channel::oppo, Platform::Null,
         "leading zeros are still the value"},
        {R"({"channelName":25,"platform":0})", true, Channel::other, Platform::Android, "JSON numbers"},
        {R"({"channelName":"Null","platform":"Null"})", true, Channel::Null, Platform::Null,
         "Null is a member"},
        {R"({"channelName":"Oppo"})", false, Channel::huawei, Platform::Ios, "names are case-sensitive"},
        {R"({"channelName":"26"})", false, Channel::huawei, Platform::Ios, "a value no member has"},
        {R"({"channelName":"-1"})", false, Channel::huawei, Platform::Ios, "negative text"},
        {R"({"channelName":-1})", false, Channel::huawei, Platform::Ios, "negative number"},
        {R"({"channelName":18446744073709551615})", false, Channel::huawei, Platform::Ios, "huge unsigned"},
        {R"({"channelName":7.0})", false, Channel::huawei, Platform::Ios, "a fraction is no member"},
        {R"({"channelName":""})", false, Channel::huawei, Platform::Ios, "empty name"},
        {R"({"channelName":true})", false, Channel::huawei, Platform::Ios, "wrong type"},
        {R"({"channelName":"oppo","platform":"android"})", false, Channel::oppo, Platform::Ios,
         "platform names are case-sensitive too; the channel before it is kept"},
    };
    for (const Row& r : rows) {
        // Each row gets a fresh filled cache, so huawei and Ios in the table mean "not written".
        // In the last row "oppo" is stored before the platform fails, which leaves oppo with Ios.
        // In the "007" row the platform is missing, so it falls back to its default, Null.
        ChannelFields f = Filled();
        std::string error;
        EXPECT_EQ(ChannelRecordReader::Read(r.record, f, error), r.ok) << r.why;
        EXPECT_EQ(f.initChannel, r.channel) << r.why;
        EXPECT_EQ(f.platform, r.platform) << r.why;
        // The error text is empty exactly when the read succeeds, so a caller can go by either
        // one.
        EXPECT_EQ(error.empty(), r.ok) << r.why << ": " << error;
    }
}

TEST(ChannelRecordTest, AFaultStopsAtTheFaultyValueKeepingWhatWasReadBefore) {
    // Reading order: channelName, mail, moreGames, ysclBtn, showMail, showAdIcon, showExit,
    // showLogout, platform, showSideCard, safeSize.
    ChannelFields f = Filled();
    std::string error;
    // The members stand in a different order in the text than in the reader, to show that the
    // reader's order decides. channelName is last in the text and still gets stored; safeSize is
    // first and still keeps its old value, because platform fails before the reader comes to it.
    EXPECT_FALSE(ChannelRecordReader::Read(
        R"({"safeSize":5,"showSideCard":false,"platform":"Windows","showLogout":false,"channelName":"vivo"})",
        f, error));
    EXPECT_NE(error.find("platform"), std::string::npos) << error;
    EXPECT_EQ(f.initChannel, Channel::vivo);
    EXPECT_EQ(f.mail, "") << "missing before the fault: default";
    // This flag and showExit are not in the record but come before platform in the reading order,
    // so the defaults have already replaced the true values from Filled().
    EXPECT_FALSE(f.moreGames);
    EXPECT_FALSE(f.showExit);
    EXPECT_FALSE(f.showLogout);
    EXPECT_EQ(f.platform, Platform::Ios) << "the faulty value changes nothing";
    // The record says false here, but showSideCard is read after platform, so that false is not
    // applied.
    EXPECT_TRUE(f.showSideCard) << "after the fault: untouched";
    EXPECT_EQ(f.safeSize, 77) << "after the fault: untouched";
}

TEST(ChannelRecordTest, ValuesOfTheWrongTypeOrOutOfRangeAreFaults) {
    // errorMentions is a part of the message that must appear. It is the member's name except for
    // the line break in mail, where the message has to speak of a control character.
    struct Row {
        const char* record;
        const char* errorMentions;
        const char* why;
    } rows[] = {
        {R"({"moreGames":"true"})", "moreGames", "a flag as text"},
        {R"({"moreGames":1})", "moreGames", "a flag as a number"},
        {R"({"mail":42})", "mail", "mail as a number"},
        {R"({"mail":"a\nb"})", "control", "mail with a line break"},
        {R"({"safeSize":-1})", "safeSize", "negative inset"},
        {R"({"safeSize":4097})", "safeSize", "inset beyond the cap"},
        {R"({"safeSize":12.5})", "safeSize", "fractional pixels"},
        {R"({"safeSize":"40"})", "safeSize", "inset as text"},
        {R"({"safeSize":99999999999999999999})", "safeSize", "beyond every integer type"},
    };
    for (const Row& r : rows) {
        ChannelFields f;
        std::string error;
        EXPECT_FALSE(ChannelRecordReader::Read(r.record, f, error)) << r.why;
        EXPECT_NE(error.find(r.errorMentions), std::string::npos) << r.why << ": " << error;
    }
    ChannelFields f;
    std::string error;
    // One byte over the limit, built from the constant so that the test follows a change of the
    // limit.
    const std::string longMail =
        "{\"mail\":\"" + std::string(ChannelRecordReader::kMaxMailBytes + 1, 'm') + "\"}";
    EXPECT_FALSE(ChannelRecordReader::Read(longMail, f, error));
    // The counterpart of the 4097 row above: the limit is inclusive.
    EXPECT_TRUE(ChannelRecordReader::Read(R"({"safeSize":4096})", f, error)) << "the cap itself is allowed";
}

// Unlike a faulty member, a faulty text must leave the whole cache alone. The record that is cut
// short holds a readable channelName, yet huawei stays, so the text has to be accepted as a whole
// before the first field is written.
TEST(ChannelRecordTest, TextsThatAreNoRecordChangeNothing) {
    // A parser that recurses once per bracket without a depth limit could run out of stack on
    // this.
    const std::string deep(200000, '[');
    // The brackets are balanced and the member is unknown, so the depth alone is the reason to
    // refuse it; a shallow array under an unknown member is accepted in the test above.
    const std::string deepInside = R"({"extra":)" + std::string(50, '[') + std::string(50, ']') + "}";
    // The mail alone fills the record limit, and the 11 characters around it push the text over.
    const std::string huge = R"({"mail":")" + std::string(ChannelRecordReader::kMaxRecordBytes, 'x') + "\"}";
    struct Row {
        // A std::string, because a text may contain a NUL byte. The last row passes its length,
        // 24, for that reason: taken as a C string it would end after 22 characters, as a valid
        // record.
        std::string text;
        const char* why;
    } rows[] = {
        {"", "empty text (the receiver handles \"\" before reading)"},
        {"not json", "garbage"},
        {R"({"channelName":"oppo")", "cut short"},
        {"[]", "an array"},
        {"42", "a number"},
        {R"("oppo")", "a string"},
        {"null", "null"},
        {deep, "200,000 nested arrays"},
        {deepInside, "deep nesting under an unknown member"},
        {huge, "larger than the record cap"},
        {std::string("{\"mail\":\"\xff\xfe\"}"), "not UTF-8"},
        {std::string("{\"channelName\":\"oppo\"}\0{", 24), "a NUL byte after the record"},
    };
    for (const Row& r : rows) {
        ChannelFields f = Filled();
        std::string error;
        EXPECT_FALSE(ChannelRecordReader::Read(r.text, f, error)) << r.why;
        EXPECT_FALSE(error.empty()) << r.why;
        EXPECT_EQ(f, Filled()) << r.why;
    }
}

}  // namespace
}  // namespace toyfront
