// Application: the device language from the locale variables, which URLs are handed on, quit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Application.h"

using namespace engine;

namespace {

// Saves the locale variables, clears them for the test and puts them back afterwards.
class LocaleEnvironment : public ::testing::Test {
public:
    // The position of a name here is also the position of its old value in saved, so both loops
    // must walk the list in the same order.
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (const char* n : kNames) {
            const char* v = std::getenv(n);
            // Copies the text, because the pointer from getenv may not outlive the unsetenv below.
            // nullopt records a variable that was not set, which TearDown must tell apart from one
            // set to an empty value.
            saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(n);
        }
        // An override left by other code would hide the environment variables that these tests
        // change.
        Application::setSystemLanguageOverride(std::nullopt);
    }
    void TearDown() override {
        // Variables that were set get their old text back, and those that were absent are removed
        // again, since a test may have added them. The environment belongs to the whole process
        // and would otherwise leak into later tests.
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved[i])
                setenv(kNames[i], saved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
        Application::setSystemLanguageOverride(std::nullopt);
    }
    // A null value removes the variable, while an empty string leaves it set but empty. The table
    // below needs both cases.
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::optional<std::string>> saved;
};

}  // namespace

// The rows fix the order of decisions. The language part must match as a whole, so "zhx" is not
// Chinese. A script tag then beats the region: "zh-Hans-HK" is Simplified although "zh_HK" alone
// is Traditional. With neither script nor region the result is plain Chinese, and encodings and
// modifiers have no effect.
TEST(SystemLanguageParse, LocaleNamesAndTags) {
    struct Row {
        const char* text;
        SystemLanguage expected;
        const char* why;
    } rows[] = {
        {"zh", SystemLanguage::Chinese, "language alone"},
        {"zh_CN", SystemLanguage::ChineseSimplified, "mainland region"},
        {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "with encoding"},
        {"zh_SG.GB2312", SystemLanguage::ChineseSimplified, "Singapore"},
        {"zh-Hans", SystemLanguage::ChineseSimplified, "script tag"},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified, "script wins over region"},
        {"zh_TW", SystemLanguage::ChineseTraditional, "Taiwan"},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional, "Hong Kong"},
        {"zh-Hant", SystemLanguage::ChineseTraditional, "traditional script"},
        {"ZH_cn", SystemLanguage::ChineseSimplified, "case does not matter"},
        {"zh_CN@stroke", SystemLanguage::ChineseSimplified, "with a modifier"},
        {"en_US.UTF-8", SystemLanguage::English, "English"},
        {"en", SystemLanguage::English, "English alone"},
        {"C", SystemLanguage::English, "the C locale"},
        {"C.UTF-8", SystemLanguage::English, "C with encoding"},
        {"POSIX", SystemLanguage::English, "POSIX"},
        {"", SystemLanguage::English, "empty"},
        {"de_DE", SystemLanguage::Other, "another language"},
        {"zhx", SystemLanguage::Other, "not zh, only starting like it"},
        {"_CN", SystemLanguage::Other, "region without a language"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ParseSystemLanguage(r.text), r.expected)
            << r.text << " (" << r.why << "): got " << SystemLanguageName(ParseSystemLanguage(r.text));
}

// The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG, and the first variable with a value decides,
// even when its language is not a supported one: LC_ALL=de_DE gives Other although LC_MESSAGES
// holds zh_TW. LANGUAGE may hold a list separated by colons, and its first entry that is not empty
// counts, so ":zh_HK" gives Traditional.
TEST_F(LocaleEnvironment, VariablesAreConsultedInOrder) {
    struct Row {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        SystemLanguage expected;
        const char* why;
    } rows[] = {
        {nullptr, nullptr, nullptr, nullptr, SystemLanguage::English, "nothing set"},
        {nullptr, nullptr, nullptr, "zh_CN.UTF-8", SystemLanguage::ChineseSimplified, "LANG alone"},
        {nullptr, nullptr, "zh_TW", "en_US", SystemLanguage::ChineseTraditional, "LC_MESSAGES before LANG"},
        {nullptr, "de_DE", "zh_TW", "en_US", SystemLanguage::Other, "LC_ALL before LC_MESSAGES"},
        {"zh_CN:en_US", "en_US", nullptr, nullptr, SystemLanguage::ChineseSimplified,
         "LANGUAGE first, first entry"},
        {"en_GB:zh_CN", nullptr, nullptr, "zh_CN", SystemLanguage::English, "only the first entry counts"},
        {":zh_HK", nullptr, nullptr, nullptr, SystemLanguage::ChineseTraditional,
         "empty entries are skipped"},
        {"", "", "", "zh", SystemLanguage::Chinese, "empty variables are skipped"},
        {nullptr, "C", nullptr, "zh_CN", SystemLanguage::English, "C set explicitly is English"},
    };
    for (const Row& r : rows) {
        // All four variables are written for every row, with null removing what an earlier row
        // left behind.
        Set("LANGUAGE", r.language);
        Set("LC_ALL", r.lcAll);
        Set("LC_MESSAGES", r.lcMessages);
        Set("LANG", r.lang);
        // The environment changes between rows within one process, so systemLanguage has to read
        // it again on each call. A result cached from the first row would fail the later ones.
        EXPECT_EQ(Application::systemLanguage(), r.expected)
            << r.why << ": got " << SystemLanguageName(Application::systemLanguage());
    }
}

TEST_F(LocaleEnvironment, OverrideReplacesTheEnvironmentUntilCleared) {
    Set("LANG", "zh_CN.UTF-8");
    Application::setSystemLanguageOverride(SystemLanguage::English);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    // Clearing the override must bring back the value of LANG set above, which shows that the
    // override hides the environment without changing it.
    Application::setSystemLanguageOverride(std::nullopt);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseSimplified);
}

class OpenUrlTest : public ::testing::Test {
public:
    void SetUp() override {
        // Stands in for the system's opener, so no browser or mail program starts. It records each
        // URL it receives and returns openerAnswer, which a test can change before calling
        // OpenURL.
        Application::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return openerAnswer;
        });
    }
    // The opener captures this and is held by Application beyond the single test, so it must be
    // dropped before the fixture is destroyed.
    void TearDown() override { Application::setUrlOpener(nullptr); }
    std::vector<std::string> opened;
    bool openerAnswer = true;
};

TEST_F(OpenUrlTest, OnlyWebStoreAndMailUrlsAreHandedOn) {
    struct Row {
        const char* url;
        bool opened;
        const char* why;
    } rows[] = {
        {"https://example.org/privacy", true, "web page"},
        {"http://example.org", true, "plain http"},
        {"HTTPS://EXAMPLE.ORG/", true, "scheme case does not matter"},
        {"market://details?id=com.toyfront.game", true, "store page"},
        {"mailto:help@example.org?subject=Hi", true, "mail"},
        {"file:///etc/passwd", false, "local file"},
        {"javascript:alert(1)", false, "script"},
        {"intent://scan/#Intent;end", false, "Android intent"},
        {"ftp://example.org/x", false, "other network scheme"},
        {"-https://example.org", false, "would read as an option of the opener"},
        {"https:example.org", false, "no authority"},
        {"https:///etc/passwd", false, "empty host"},
        {"https://", false, "nothing after the scheme"},
        {"mailto:", false, "no address"},
        {"https://example.org/a b", false, "a space"},
        {"https://example.org/\nX-Injected: 1", false, "a control character"},
        {"example.org", false, "no scheme"},
        {"", false, "empty"},
    };
    for (const Row& r : rows) {
        // Entries from the previous row would spoil both the count and the look at opened[0].
        opened.clear();
        // Created anew for each row, so the refusal message has to come from this row's call.
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(r.url), r.opened) << r.why;
        EXPECT_EQ(opened.size(), r.opened ? 1u : 0u) << r.why;
        if (r.opened)
            EXPECT_EQ(opened[0], r.url) << "handed on unchanged";
        else
            EXPECT_TRUE(log.Contains("OpenURL refused")) << r.why;
    }
}

TEST_F(OpenUrlTest, AnOpenerThatFailsMakesOpenUrlFail) {
    openerAnswer = false;
    EXPECT_FALSE(Application::OpenURL("https://example.org"));
    // The URL passed the checks and was handed on once. The false result is the opener's own
    // answer, and the call is not repeated.
    EXPECT_EQ(opened.size(), 1u);
}

TEST(ApplicationState, QuitAsksTheCurrentRuntimeAndIdentifierDefaults) {
    Application::Quit();  // without a runtime: nothing to ask, nothing breaks
    // From here on this is the runtime that Application::Quit reaches. The request made before it
    // existed must not carry over, hence the check that quitRequested is still false.
    Runtime rt;
    EXPECT_FALSE(rt.quitRequested());
    Application::Quit();
    EXPECT_TRUE(rt.quitRequested());

    EXPECT_EQ(Application::identifier(), "com.toyfront.game");
    Application::setIdentifier("com.example.other");
    EXPECT_EQ(Application::identifier(), "com.example.other");
    // The identifier is static state shared by the whole test program, so the default goes back
    // for tests that run later.
    Application::setIdentifier("com.toyfront.game");
    // Ties this test to a Linux desktop build; on another platform these two expectations would
    // need other values.
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::isMobilePlatform());
}
