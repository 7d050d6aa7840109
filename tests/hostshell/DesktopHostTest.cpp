// The desktop host shell: its answers, the advert countdown, and the files it serves, driven
// through the receiver as the game drives it.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "HostFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/CanvasHostView.h"
#include "game/hostshell/ChannelRecordReader.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/hostshell/DesktopHostShell.h"
#include "game/hostshell/HeadlessHostView.h"
#include "game/hostshell/TarnPrivacyPolicy.h"
#include "game/hostshell/TarnelNaviteAdData.h"

namespace toyfront::test {
namespace {

namespace fs = std::filesystem;

// A host directory of its own per test, removed afterwards.
class HostDir {
public:
    HostDir() {
        std::random_device rd;
        // Two random numbers in the name keep tests that run at the same time out of each other's
        // directory.
        _dir = fs::temp_directory_path() / ("toyfront-host-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_dir);
    }
    ~HostDir() {
        // The overload with an error code does not throw, and an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends. The
    // shell loads its files while it is constructed, so a test has to write them before it creates
    // the shell.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(_dir / name) << text; }
    const fs::path& path() const { return _dir; }

private:
    fs::path _dir;
};

// Puts a real desktop shell behind the bridge, so calls made through ClientIdeSystem and AdShow
// reach it and its answers come back as the runtime's frames run. Tests that look at single
// messages call the shell directly instead.
class DesktopHostTest : public HostFixture {
protected:
    // No view is passed, so the shell uses a HeadlessHostView; the casts in the tests below depend
    // on that.
    DesktopHostShell& Install(float advertSeconds = 5) {
        DesktopHostShell::Config config;
        config.hostDir = dir.path();
        config.advertSeconds = advertSeconds;
        return HostBridge::Of(rt).Use<DesktopHostShell>(config);
    }
    // A member of the derived class is destroyed before those of HostFixture, so the directory is
    // already gone when the runtime and its shell are torn down.
    HostDir dir;
};

TEST_F(DesktopHostTest, AVideoWatchedToTheEndAnswersWatched) {
    DesktopHostShell& shell = Install(5);
    auto& view = static_cast<HeadlessHostView&>(shell.view());
    // Collecting the answers in a list checks their number along with their value: a callback that
    // ran twice would not equal {true}.
    std::vector<bool> got;
    ClientIdeSystem::Control("ADShowVideo", "Brawns", true,
                             VideoCallback([&](bool ok) { got.push_back(ok); }));
    EXPECT_TRUE(view.advertShown());
    EXPECT_EQ(view.advertTag(), "Brawns");
    // Half a second of the five remains here. The 0.6 s that follow bring the total to 5.1 s,
    // which leaves room for the frame that delivers the answer.
    rt.RunFor(4.5f);
    EXPECT_TRUE(got.empty()) << "still counting down";
    EXPECT_GT(view.advertSecondsLeft(), 0.f);
    rt.RunFor(0.6f);
    EXPECT_FALSE(view.advertShown());
    EXPECT_EQ(got, std::vector<bool>{true});
}

TEST_F(DesktopHostTest, TheCountdownRunsOnRealTimeWhileTheGameIsPaused) {
    Install(1);
    // With a scale of 0 scaled time stands still, so a countdown fed by it would not reach its end
    // in the 1.2 s below.
    engine::Time::setTimeScale(0);
    std::vector<bool> got;
    ClientIdeSystem::Control("ADShowVideo", "Coins", true,
                             VideoCallback([&](bool ok) { got.push_back(ok); }));
    rt.RunFor(1.2f);
    // The time scale is static state, so it is put back before the test ends or later tests would
    // run with time stopped.
    engine::Time::setTimeScale(1);
    EXPECT_EQ(got, std::vector<bool>{true});
}

TEST_F(DesktopHostTest, ClosingTheAdvertEarlyAnswersNotWatched) {
    DesktopHostShell& shell = Install(5);
    std::vector<bool> got;
    ClientIdeSystem::IS_GAME_CLIENT("ADShowVideo", "Random props", [&](bool ok) { got.push_back(ok); });
    // Only 2 of the 5 seconds pass, so the answer must come from closing the advert and not from
    // its end.
    rt.RunFor(2);
    shell.CloseAdvert();
    EXPECT_TRUE(got.empty()) << "the answer comes in a later frame";
    // The callback runs when the bridge takes the queued answer during a frame, not inside
    // CloseAdvert.
    rt.RunFrames(2);
    EXPECT_EQ(got, std::vector<bool>{false});
    shell.CloseAdvert();  // nothing on screen: nothing happens
    rt.RunFrames(2);
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(DesktopHostTest, ASecondRequestJoinsTheAdvertOnScreen) {
    DesktopHostShell& shell = Install(2);
    std::vector<std::string> got;
    ClientIdeSystem::Control("ADShowVideo", "Coins", true,
                             VideoCallback([&](bool) { got.push_back("first"); }));
    rt.RunFor(1);
    ClientIdeSystem::Control("ADShowVideo", "Brawns", true,
                             VideoCallback([&](bool) { got.push_back("second"); }));
    EXPECT_EQ(static_cast<HeadlessHostView&>(shell.view()).advertTag(), "Coins") << "not restarted";
    // The total is now 2.2 s, past the end of the first advert's 2 s. Had the second request
    // restarted the countdown, it would run until 3 s and the list would still be empty.
    rt.RunFor(1.2f);
    EXPECT_EQ(got, std::vector<std::string>{"second"}) << "one slot: the later callback, called once";
    EXPECT_FALSE(shell.advertShowing());
}

TEST_F(DesktopHostTest, AnswersNeverArriveDuringTheCall) {
    dir.Write("channel.json", R"({"safeSize":20})");
    DesktopHostShell& shell = Install();
    for (const char* op : {"onChannelInfo", "YinSiZhengCeVal", "onAbPath"}) {
        // Called directly, past the receiver, so that the test can poll within the same frame and
        // see whether an answer is already there.
        shell.Call(op, "");
        std::vector<HostMessage> out;
        shell.Poll(out);
        EXPECT_TRUE(out.empty()) << op << " answered in the frame of its call";
    }
    rt.RunFrames(1);
    std::vector<HostMessage> out;
    shell.Poll(out);  // the frame's own poll took them already
    EXPECT_TRUE(out.empty());
}

TEST_F(DesktopHostTest, TheChannelFileAnswersChannelInfo) {
    // The file holds the host's record plus operateChance, a setting for the shell itself. The
    // record reader ignores members it does not know, so the same text can serve both.
    dir.Write("channel.json", R"({"channelName":"test","showExit":true,"safeSize":24,"operateChance":0})");
    Install();
    std::vector<ChannelObj> got;
    ClientIdeSystem::Control("onChannelInfo",
                             ChannelCallback([&](const ChannelObj& c) { got.push_back(c); }));
    rt.RunFrames(2);
    // Fatal on purpose: got[0] must not be read when no answer came.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].initChannel(), Channel::test);
    EXPECT_TRUE(got[0].showExit());
    EXPECT_EQ(got[0].safeSize(), 24);
}

TEST_F(DesktopHostTest, WithoutAUsableChannelFileTheGameGetsItsDefaults) {
    // The empty string stands for "no file at all"; the other text is valid JSON with a safeSize
    // of the wrong type.
    for (const char* content : {"", "{\"safeSize\": \"wide\"}"}) {
        HostDir d;
        if (*content) d.Write("channel.json", content);
        DesktopHostShell::Config config;
        config.hostDir = d.path();
        // The capture has to exist before the shell, which reports a bad file while it is being
        // constructed.
        engine::LogCapture log;
        DesktopHostShell& shell = HostBridge::Of(rt).Use<DesktopHostShell>(config);
        // A file that the reader refuses is dropped as a whole. The shell then answers with an
        // empty record, and the receiver turns that into default fields, hence the inset of 0
        // below.
        EXPECT_EQ(shell.channelRecord(), "");
        EXPECT_TRUE(log.Contains("channel.json")) << content;
        std::vector<int> insets;
        ClientIdeSystem::Control(
            "onChannelInfo", ChannelCallback([&](const ChannelObj& c) { insets.push_back(c.safeSize()); }));
        rt.RunFrames(2);
        EXPECT_EQ(insets, std::vector<int>{0}) << content;
    }
}

TEST_F(DesktopHostTest, PrivacyTextAndNotices) {
    dir.Write("privacy.txt", "We keep your saves on this computer.");
    DesktopHostShell& shell = Install();
    auto& view = static_cast<HeadlessHostView&>(shell.view());
    std::vector<std::string> texts;
    // This request hands the text back to the game, while AdYscl below asks the host to show it;
    // both take it from privacy.txt.
    ClientIdeSystem::Control("YinSiZhengCeVal",
                             TextCallback([&](const std::string& t) { texts.push_back(t); }));
    AdShow::AdYscl();
    AdShow::AdAlert("金币+1000", "Coins +1000");
    // The language changes between the two notices, so the first toast is in English and the
    // second in Chinese. The text is chosen when the call is made, not when the toast is shown.
    LanguageManager::mLanguage = Language::Chinese;
    AdShow::AdLogout();
    rt.RunFrames(2);
    EXPECT_EQ(texts, std::vector<std::string>{"We keep your saves on this computer."});
    EXPECT_TRUE(view.privacyShown());
    EXPECT_EQ(view.privacyText(), "We keep your saves on this computer.");
    // toasts() keeps the earlier notices, while currentToast() is only what is on screen now and
    // becomes empty with time.
    EXPECT_EQ(view.toasts(), (std::vector<std::string>{"Coins +1000", "已退出登录"}));
    EXPECT_EQ(view.currentToast(), "已退出登录");
    rt.RunFor(2.5f);
    EXPECT_EQ(view.currentToast(), "") << "toasts go away by themselves";
    shell.ClosePrivacyText();
    EXPECT_FALSE(view.privacyShown());
}

TEST_F(DesktopHostTest, WithoutAPrivacyFileThePolicyTextIsMinusOne) {
    Install();
    std::vector<std::string> texts;
    ClientIdeSystem::Control("YinSiZhengCeVal",
                             TextCallback([&](const std::string& t) { texts.push_back(t); }));
    rt.RunFrames(2);
    // A missing file still produces an answer, the text "-1", so the callback runs in either case.
    EXPECT_EQ(texts, std::vector<std::string>{"-1"});
}

TEST_F(DesktopHostTest, NativeAdvertsComeFromTheFileWhenThereIsOne) {
    // The smallest record that counts as an advert here: code 200 and one entry in the list.
    constexpr const char* kHouse = R"({"code":200,"adList":[{"adId":"house"}]})";
    struct Row {
        const char* file;  // nullptr: no file
        bool agreed;       // the player has agreed to the privacy policy
        const char* position;
        const char* answer;  // nullptr: none
        const char* why;
    } rows[] = {
        {nullptr, true, "106", nullptr, "no house advert"},
        {kHouse, true, "106", "callNaviteData", "the home screen"},
        {kHouse, true, "103", nullptr, "a won battle's panel: its reward stays in view"},
        {kHouse, true, "104", nullptr, "a lost battle's panel"},
        {kHouse, true, "108", nullptr, "in a battle"},
        {kHouse, true, "144", nullptr, "the end of a loading screen, which opens a battle"},
        {kHouse, true, "101", nullptr, "a pop-up such as the pause panel"},
        {R"({"code":"200"})", true, "106", nullptr, "a broken file is not served"},
        {kHouse, false, "106", nullptr, "nothing over the privacy prompt"},
    };
    for (const Row& r : rows) {
        // The consent is kept in Settings and not in the shell, so it lasts from row to row and
        // has to be set or deleted explicitly each time.
        if (r.agreed)
            engine::Settings::SetString(TarnPrivacyPolicy::kConsentKey, "Agreed");
        else
            engine::Settings::DeleteKey(TarnPrivacyPolicy::kConsentKey);
        HostDir d;
        if (r.file) d.Write("native.json", r.file);
        DesktopHostShell::Config config;
        config.hostDir = d.path();
        // This shell is not given to the bridge, so the runtime's frames do not collect its
        // answers and the Poll below sees them. The frame in between is still needed, because an
        // answer is held back until the frame after its call.
        DesktopHostShell shell(config);
        shell.Call("ADShowNative", r.position);
        rt.RunFrames(1);
        std::vector<HostMessage> out;
        shell.Poll(out);
        // Fatal on a mismatch, since the next check reads out[0].
        ASSERT_EQ(out.size(), r.answer ? 1u : 0u) << r.why;
        if (r.answer) {
            EXPECT_EQ(out[0].method, r.answer) << r.why;
        }
    }
}

TEST_F(DesktopHostTest, TheHouseAdvertGoesWithTheHomeScreenAndWaitsItsIntervalOnceClosed) {
    // Without the consent the shell would serve no advert, and the first expectation would fail
    // for the wrong reason.
    engine::Settings::SetString(TarnPrivacyPolicy::kConsentKey, "Agreed");
    dir.Write("native.json", R"({"code":200,"adList":[{"adId":"house"}]})");
    DesktopHostShell::Config config;
    config.hostDir = dir.path();
    config.houseAdvertEverySeconds = 60;
    DesktopHostShell shell(config);
    // Sends one request, lets a frame pass and names the first message that comes back, or "none".
    // Poll empties the queue, so an answer does not leak into the next step.
    const auto answer = [&](const char* op, const char* parameter) {
        shell.Call(op, parameter);
        rt.RunFrames(1);
        std::vector<HostMessage> out;
        shell.Poll(out);
        return out.empty() ? std::string("none") : out[0].method;
    };
    EXPECT_EQ(answer("ADShowNative", "106"), "callNaviteData") << "the first showing is at once";
    EXPECT_EQ(answer("ADShowNative", "106"), "none") << "already up";
    EXPECT_EQ(answer("ADShowNative", "101"), "hideNavite") << "a pop-up takes it down";
    // Being taken down by a pop-up does not start the waiting time; only the player's own close,
    // reported in the next step, does.
    EXPECT_EQ(answer("ADShowNative", "106"), "callNaviteData") << "not closed by the player: again";
    EXPECT_EQ(answer("reportAdclose", "house"), "none");
    shell.Advance(59);
    EXPECT_EQ(answer("ADShowNative", "106"), "none") << "59 s after the player closed it";
    EXPECT_EQ(answer("ADShowNative", "108"), "none") << "nothing up, nothing to take down";
    // 59 and 2 seconds make 61, just past the 60 set above. Together with the refusal at 59 this
    // pins the interval from both sides.
    shell.Advance(2);
    EXPECT_EQ(answer("ADShowNative", "106"), "callNaviteData") << "past the interval";
}

TEST_F(DesktopHostTest, OperateRequestsAreAnsweredAtTheFileChance) {
    // The bounds count accepted requests out of 40. For a chance of 0.5 about 20 are expected, and
    // the wide range of 5 to 35 keeps the test from depending on the exact sequence of draws.
    struct Row {
        const char* chance;
        int minAccepted, maxAccepted;
        const char* why;
    } rows[] = {
        {"0", 0, 0, "never"},
        {"1", 40, 40, "always"},
        {"0.5", 5, 35, "about half, with the shell's own fixed draws"},
        {"1.5", 0, 0, "out of range: ignored"},
    };
    for (const Row& r : rows) {
        HostDir d;
        d.Write("channel.json", std::string(R"({"operateChance":)") + r.chance + "}");
        DesktopHostShell::Config config;
        config.hostDir = d.path();
        DesktopHostShell shell(config);
        // The parameter runs through 1, 2, 3, 4 and round again, ten times each. An accepted
        // request gives one message and a refused one gives none, so the size of the queue is the
        // number accepted.
        for (int i = 0; i < 40; ++i) shell.Call("onReqOperate", std::to_string(1 + i % 4));
        rt.RunFrames(1);
        std::vector<HostMessage> out;
        shell.Poll(out);
        EXPECT_GE(static_cast<int>(out.size()), r.minAccepted) << r.why;
        EXPECT_LE(static_cast<int>(out.size()), r.maxAccepted) << r.why;
        for (const HostMessage& m : out) {
            EXPECT_EQ(m.method, "callAcceptOperate");
            EXPECT_TRUE(m.argument == "Lucky bag rain" || m.argument == "Random props") << m.argument;
        }
    }
}

TEST_F(DesktopHostTest, QuitQuits) {
    Install();
    AdShow::AdQuit();
    // Quitting only leaves a request on the runtime, which can be seen at once without running a
    // frame, and the test program goes on.
    EXPECT_TRUE(rt.quitRequested());
}

// The files shipped in content/host are what the desktop game serves: they must read cleanly.
TEST(DesktopHostContentTest, TheShippedHostFilesAreReadable) {
    // The real content directory, not a temporary one, so this test fails when a shipped file is
    // edited into something the readers refuse.
    const fs::path hostDir = DesktopHostShell::DefaultHostDir();
    std::ifstream channelFile(hostDir / "channel.json");
    ASSERT_TRUE(channelFile) << hostDir;
    // The text is kept as it was read, because the last check expects the shell to hold the same
    // record unchanged.
    const std::string channel((std::istreambuf_iterator<char>(channelFile)), {});
    ChannelFields f;
    std::string error;
    EXPECT_TRUE(ChannelRecordReader::Read(channel, f, error)) << error;
    EXPECT_EQ(f.initChannel, Channel::test);

    std::ifstream nativeFile(hostDir / "native.json");
    ASSERT_TRUE(nativeFile);
    const std::string native((std::istreambuf_iterator<char>(nativeFile)), {});
    auto record = TarnelNaviteAdData::FromJson(native, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->code, 200);
    EXPECT_FALSE(record->adList.empty());

    DesktopHostShell::Config config;
    config.hostDir = hostDir;
    // This test has no fixture, so it brings its own runtime. Locals are destroyed in reverse
    // order, so the shell goes before the runtime does.
    engine::Runtime rt;
    engine::LogCapture log;
    DesktopHostShell shell(config);
    EXPECT_FALSE(log.Contains("desktop host: ")) << "every shipped file loads without a complaint";
    EXPECT_EQ(shell.channelRecord(), channel);
}

}  // namespace
}  // namespace toyfront::test

namespace toyfront::test {
namespace {

// Gives null when the path does not exist or the object there has no Text. The checks below use
// the result directly, so their paths have to match the object names that CanvasHostView builds.
engine::Text* TextUnder(engine::GameObject* root, const char* path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}

// The view the game uses on screen: the same shell, drawn with the interface widgets.
TEST_F(DesktopHostTest, TheCanvasViewShowsTheAdvertToastAndPolicy) {
    dir.Write("privacy.txt", "Line one.\nLine two.");
    DesktopHostShell::Config config;
    config.hostDir = dir.path();
    // The view is passed in and moves into the shell. The reference taken from it below is valid
    // only as long as the shell lives, and its cast must name the type created here.
    auto& shell = HostBridge::Of(rt).Use<DesktopHostShell>(config, std::make_unique<CanvasHostView>());
    auto& view = static_cast<CanvasHostView&>(shell.view());
    EXPECT_EQ(view.root(), nullptr) << "nothing is built before something is shown";

    LanguageManager::mLanguage = Language::Chinese;
    std::vector<bool> got;
    ClientIdeSystem::Control("ADShowVideo", "Coins", true,
                             VideoCallback([&](bool ok) { got.push_back(ok); }));
    // The request itself builds the widgets, with no frame in between, so the root can be fetched
    // straight after it but not earlier.
    engine::GameObject* root = view.root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->survivesSceneLoad());
    engine::GameObject* advert = root->transform()->Find("Advert")->gameObject();
    EXPECT_TRUE(advert->activeSelf());
    EXPECT_EQ(TextUnder(root, "Advert/Seconds")->text(), "5");
    EXPECT_EQ(TextUnder(root, "Advert/Title")->text(), "视频广告 · Coins");
    EXPECT_EQ(TextUnder(root, "Advert/Close/Label")->text(), "关闭");
    // About 3.95 s are left, shown as the whole number 4.
    rt.RunFor(1.05f);
    EXPECT_EQ(TextUnder(root, "Advert/Seconds")->text(), "4");

    // The close button is what the player presses to leave early.
    root->transform()->Find("Advert/Close")->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
    // The button goes through the same early close as CloseAdvert, so its answer also needs a
    // later frame. The advert object is switched off rather than destroyed, which is why the
    // pointer taken above can still be used.
    rt.RunFrames(2);
    EXPECT_FALSE(advert->activeSelf());
    EXPECT_EQ(got, std::vector<bool>{false});

    AdShow::AdAlert("已领取", "Claimed");
    engine::GameObject* toast = root->transform()->Find("Toast")->gameObject();
    EXPECT_TRUE(toast->activeSelf());
    EXPECT_EQ(TextUnder(root, "Toast/Text")->text(), "已领取");
    rt.RunFor(2.5f);
    EXPECT_FALSE(toast->activeSelf());

    AdShow::AdYscl();
    engine::GameObject* privacy = root->transform()->Find("Privacy")->gameObject();
    EXPECT_TRUE(privacy->activeSelf());
    // The line break from the file has to reach the widget unchanged.
    EXPECT_EQ(TextUnder(root, "Privacy/Frame/Viewport/Content/Text")->text(), "Line one.\nLine two.");
    root->transform()
        ->Find("Privacy/Frame/Close")
        ->gameObject()
        ->GetComponent<engine::Button>()
        ->onClick.Invoke();
    // Closing the policy text sends no answer to the game, so the panel is hidden at once and no
    // frame has to run first.
    EXPECT_FALSE(privacy->activeSelf());
}

}  // namespace
}  // namespace toyfront::test
