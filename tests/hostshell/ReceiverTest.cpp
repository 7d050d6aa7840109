// The receiver: the channel listener queue, the single slots, the views it forwards to, and host
// messages that are faulty at the bridge.
#include <gtest/gtest.h>

#include <stdexcept>

#include "HostFixture.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/store/Settings.h"
#include "game/hostshell/AdShow.h"
#include "game/hostshell/ClientIdeSystem.h"
#include "game/hostshell/INativeAdIconView.h"
#include "game/hostshell/INativeAdView.h"
#include "game/hostshell/TarnADMask.h"
#include "game/hostshell/TarnOperateFunction.h"
#include "game/hostshell/TarnPrivacyPolicy.h"

namespace toyfront::test {
namespace {

using engine::GameObject;
using engine::LogCapture;

// Plays host messages to the receiver and checks who gets the answer. Receive queues a message on
// the scripted host and runs a frame, in which the bridge hands it to the receiver's handler of
// that name. Channel listeners wait in a queue, whereas the video callback has a single slot that
// a newer request takes over. Messages about adverts, offers and consent go on to components that
// the tests place in the scene. Tests that depend on start-up or on loading scenes build their own
// runtime instead of using the fixture's.
class ReceiverTest : public HostFixture {};

// The fixture has already created the first receiver, so the one made here is the second.
TEST_F(ReceiverTest, TheFirstReceiverTakesChargeLaterOnesDestroyThemselves) {
    EXPECT_EQ(ClientIdeMessage::Instance, receiver);
    EXPECT_TRUE(receiver->gameObject()->survivesSceneLoad());
    LogCapture log;
    GameObject* second = ClientIdeMessage::Create();
    EXPECT_TRUE(log.Contains("销毁自身"));
    EXPECT_EQ(ClientIdeMessage::Instance, receiver);
    // The fixture cleared the first receiver's greeting, so a count of zero speaks for the second
    // receiver alone.
    EXPECT_EQ(host->CountOf("onReady"), 0) << "only the receiver in charge greets the host";
    // The second object is looked for after a frame has passed. Host messages find their target by
    // object name, so a leftover of the same name could catch them.
    rt.RunFrames(1);
    EXPECT_EQ(GameObject::Find(HostBridge::kReceiverObjectName), receiver->gameObject());
    (void)second;
}

// Needs its own runtime, because HostFixture wipes the onReady call from the record before a test
// begins.
TEST(ReceiverStartTest, TheReceiverGreetsTheHostWithOnReady) {
    engine::Runtime rt;
    auto& h = HostBridge::Of(rt).Use<ScriptedHost>();
    LogCapture log;
    ClientIdeMessage::Create();
    EXPECT_TRUE(log.Contains("赋值自身instance"));
    EXPECT_EQ(h.calls(), (std::vector<ScriptedHost::CallRecord>{{"onReady", ""}}));
}

// A request with a callback is useless without a receiver to keep the callback, so it is dropped
// before the host hears of it. Comparing the full call list proves that none of the three slipped
// through.
TEST(ReceiverStartTest, ARequestWithoutAReceiverIsNotSent) {
    engine::Runtime rt;
    auto& h = HostBridge::Of(rt).Use<ScriptedHost>();
    LogCapture log;
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, VideoCallback([](bool) {}));
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([](const ChannelObj&) {}));
    ClientIdeSystem::Control("YinSiZhengCeVal", TextCallback([](const std::string&) {}));
    ClientIdeSystem::Control("ADShowNative", "101");  // needs no slot: sent
    EXPECT_EQ(h.calls(), (std::vector<ScriptedHost::CallRecord>{{"ADShowNative", "101"}}));
    EXPECT_TRUE(log.Contains("no receiver"));
}

TEST_F(ReceiverTest, OneChannelMessageServesOneListenerOldestFirst) {
    std::vector<std::string> served;
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([&](const ChannelObj& c) {
                                 served.push_back("first:" + std::to_string(c.safeSize()));
                             }));
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([&](const ChannelObj& c) {
                                 served.push_back("second:" + std::to_string(c.safeSize()));
                             }));
    EXPECT_EQ(host->CountOf("onChannelInfo"), 2) << "each registration asks on its own";
    EXPECT_TRUE(served.empty());
    // The record goes to the listener at the front and takes it out of the queue. With two
    // listeners and three records the results are first:30, second:31 and then nobody.
    Receive("callChannel", R"({"safeSize":30})");
    EXPECT_EQ(served, std::vector<std::string>{"first:30"});
    Receive("callChannel", R"({"safeSize":31})");
    EXPECT_EQ(served, (std::vector<std::string>{"first:30", "second:31"}));
    Receive("callChannel", R"({"safeSize":32})");
    EXPECT_EQ(served.size(), 2u) << "with the queue empty a record only updates the cache";
    EXPECT_EQ(receiver->safeSize, 32);
}

// The argument may be empty in two situations: before any record has come, where the listener gets
// the defaults, and after one, where it gets the last values read.
TEST_F(ReceiverTest, AnEmptyChannelMessageServesTheCache) {
    std::vector<ChannelObj> got;
    // Each use registers one more listener, which the next message with no fault uses up.
    const auto listen = [&] {
        ClientIdeSystem::Control("onChannelInfo",
                                 ChannelCallback([&](const ChannelObj& c) { got.push_back(c); }));
    };
    listen();
    LogCapture log;
    Receive("callChannel", "");
    EXPECT_TRUE(log.Contains("使用默认参数"));
    ASSERT_EQ(got.size(), 1u);
    const ChannelObj& c = got[0];
    EXPECT_EQ(c.initChannel(), Channel::Null);
    EXPECT_EQ(c.platform(), Platform::Null);
    EXPECT_EQ(c.mail(), "");
    EXPECT_EQ(c.safeSize(), 0);
    // Joined by "or", so a single flag that is on by default fails the check.
    EXPECT_FALSE(c.moreGames() || c.ysclBtn() || c.showMail() || c.showAdIcon() || c.showLogout() ||
                 c.showExit() || c.showSideCard());

    // The listener from above has been served, so this record finds the queue empty and fills the
    // cache. The empty message that follows must then deliver honor and 12.
    Receive("callChannel",
            R"({"channelName":"honor","mail":"a@b.c","showLogout":true,"safeSize":12})");  // cache only
    listen();
    Receive("callChannel", "");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].initChannel(), Channel::honor);
    EXPECT_EQ(got[1].mail(), "a@b.c");
    EXPECT_TRUE(got[1].showLogout());
    EXPECT_EQ(got[1].safeSize(), 12);
}

TEST_F(ReceiverTest, AnUnreadableRecordServesNoListenerAndKeepsWhatWasRead) {
    int served = 0;
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([&](const ChannelObj&) { ++served; }));
    LogCapture log;
    // The platform value is not one the reader accepts. Members read before it stay in the
    // receiver although the record as a whole fails, so a fault leaves the cache partly updated.
    Receive("callChannel", R"({"channelName":"wx","mail":"m@x","platform":"Linux","safeSize":9})");
    EXPECT_EQ(served, 0);
    EXPECT_TRUE(log.Contains("platform"));
    EXPECT_EQ(receiver->initChannel, Channel::wx);
    EXPECT_EQ(receiver->mail, "m@x");
    EXPECT_EQ(receiver->safeSize, 0) << "read after the fault: not reached";
    // Text that is no JSON must not use up the listener either.
    Receive("callChannel", "{]");
    EXPECT_EQ(served, 0);
    // Still the listener registered at the top; after two faulty records it is served exactly
    // once.
    Receive("callChannel", R"({"channelName":"wx"})");
    EXPECT_EQ(served, 1) << "the listener waited for a readable record";
}

// AdQuitFrom decides when the next channel record arrives: showExit true runs the first action, a
// record without it the second. The trailing spaces keep the names apart in the collected text,
// which also fixes the order.
TEST_F(ReceiverTest, ARecordWithoutShowExitRunsTheSecondActionOfAdQuitFrom) {
    std::string ran;
    AdShow::AdQuitFrom([&] { ran += "exit-panel "; }, [&] { ran += "quit "; });
    Receive("callChannel", R"({"showExit":true})");
    AdShow::AdQuitFrom([&] { ran += "exit-panel "; }, [&] { ran += "quit "; });
    Receive("callChannel", R"({"channelName":"vivo"})");
    // Empty functions must be checked before they are called, since invoking an empty
    // std::function throws.
    AdShow::AdQuitFrom(nullptr, nullptr);  // both missing: skipped
    Receive("callChannel", R"({"showExit":true})");
    EXPECT_EQ(ran, "exit-panel quit ");
}

// The match is on the exact channel: oppo_rpk shares the prefix but does not count. Each record
// answers one AdIsOppo request, hence the second registration.
TEST_F(ReceiverTest, AdIsOppoRunsOnlyForTheOppoChannel) {
    int ran = 0;
    AdShow::AdIsOppo([&] { ++ran; });
    Receive("callChannel", R"({"channelName":"oppo_rpk"})");
    AdShow::AdIsOppo([&] { ++ran; });
    Receive("callChannel", R"({"channelName":"oppo"})");
    EXPECT_EQ(ran, 1);
}

// Every row makes two requests and then plays its answers. The wanted lists name only "second", so
// any sign of the first callback fails the row. A non-empty callMsg means true whatever its text,
// callFail means false, and an empty callMsg is no answer.
TEST_F(ReceiverTest, TheSingleVideoSlot) {
    struct Row {
        std::vector<std::pair<const char*, const char*>> answers;  // in order, one frame each
        std::vector<std::string> want;                             // calls of the waiting callback
        const char* why;
    } rows[] = {
        {{{"callMsg", "1"}}, {"second:1"}, "a second request replaces the first callback"},
        {{{"callFail", "no fill"}}, {"second:0"}, "callFail answers false"},
        {{{"callMsg", ""}, {"callFail", "closed"}}, {"second:0"}, "an empty callMsg keeps it waiting"},
        {{{"callMsg", ""}, {"callMsg", "done"}}, {"second:1"}, "still waiting after an empty callMsg"},
        {{{"callMsg", "1"}, {"callMsg", "1"}, {"callFail", "x"}},
         {"second:1"},
         "the slot is emptied by the answer"},
    };
    for (const Row& r : rows) {
        // Local to the row, so the calls of one row cannot show up in another. The callbacks hold
        // it by reference, which works because each row leaves the slot empty.
        std::vector<std::string> calls;
        ClientIdeSystem::Control("ADShowVideo", "Brawns", true, VideoCallback([&](bool ok) {
                                     calls.push_back(std::string("first:") + (ok ? "1" : "0"));
                                 }));
        ClientIdeSystem::Control("ADShowVideo", "Coins", true, VideoCallback([&](bool ok) {
                                     calls.push_back(std::string("second:") + (ok ? "1" : "0"));
                                 }));
        for (auto [method, arg] : r.answers) Receive(method, arg);
        EXPECT_EQ(calls, r.want) << r.why;
        // A callback left over here would point to a list that is about to go out of scope.
        EXPECT_FALSE(receiver->Action) << r.why;
    }
    // Five rows with two requests each give ten; replacing a callback does not cancel the request
    // already sent.
    EXPECT_EQ(host->ParametersOf("TestADShowVideo").size(), 10u) << "the test flag puts Test in front";
}

// Even a host that answers at once has its answer queued until the next frame. Callers can
// therefore finish their own work after the request before the callback runs.
TEST_F(ReceiverTest, AVideoAnswerNeverArrivesDuringTheCall) {
    host->AnswerCalls("TestADShowVideo", "callMsg", "1");
    int calls = 0;
    ClientIdeSystem::Control("ADShowVideo", "Brawns", true, VideoCallback([&](bool) { ++calls; }));
    EXPECT_EQ(calls, 0);
    rt.RunFrames(1);
    EXPECT_EQ(calls, 1);
}

// The slot has to be emptied before the callback is invoked. If it were cleared afterwards, the
// request made inside the callback would be wiped and the chain would stop at one answer instead
// of three.
TEST_F(ReceiverTest, ACallbackMayAskForTheNextVideoFromInsideItsAnswer) {
    host->AnswerCalls("ADShowVideo", "callMsg", "ok");
    std::vector<bool> got;
    // Refers to itself by reference, so the variable must outlive the last answer. It asks again
    // after the first and second answers and stops at the third.
    std::function<void(bool)> again = [&](bool ok) {
        got.push_back(ok);
        if (got.size() < 3) ClientIdeSystem::IS_GAME_CLIENT("ADShowVideo", "Lucky bag rain", again);
    };
    ClientIdeSystem::IS_GAME_CLIENT("ADShowVideo", "Lucky bag rain", again);
    // More frames than the three answers need, so a fourth, unwanted answer would show up as well.
    rt.RunFrames(5);
    EXPECT_EQ(got, (std::vector<bool>{true, true, true}));
}

// Unlike the video slot, an empty message does count as an answer here: the callback gets the
// empty text, a line is logged and the slot is free again.
TEST_F(ReceiverTest, ThePrivacyTextSlot) {
    std::vector<std::string> got;
    auto ask = [&] {
        ClientIdeSystem::Control("YinSiZhengCeVal",
                                 TextCallback([&](const std::string& t) { got.push_back(t); }));
    };
    ask();
    EXPECT_EQ(host->calls().back(), (ScriptedHost::CallRecord{"YinSiZhengCeVal", ""}));
    Receive("callYSVal", "Policy text");
    ask();
    LogCapture log;
    Receive("callYSVal", "");
    EXPECT_TRUE(log.Contains("没有接收到参数"));
    Receive("callYSVal", "late");  // nobody waits: nothing happens
    EXPECT_EQ(got, (std::vector<std::string>{"Policy text", ""}));
}

// A list is accepted as a whole or not at all; the number behind "a" spoils the second message,
// and the valid first entry is not delivered by itself.
TEST_F(ReceiverTest, ThePathSlotTakesAJsonListOfPaths) {
    std::vector<std::vector<std::string>> got;
    ClientIdeSystem::Control("onAbPath",
                             PathCallback([&](const std::vector<std::string>& p) { got.push_back(p); }));
    Receive("callAbPath", "not a list");
    Receive("callAbPath", R"(["a", 1])");
    EXPECT_TRUE(got.empty()) << "unreadable lists leave the callback waiting";
    Receive("callAbPath", R"(["/data/a.ab","/data/b.ab"])");
    // Exactly one delivery, and it stops the test before got[0] is read from an empty list.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (std::vector<std::string>{"/data/a.ab", "/data/b.ab"}));
}

// Stand-ins for the native-advert views of the scene.
struct FakeFullView final : engine::Behaviour, INativeAdView {
    // Keeps copies, because the record is passed by reference and the checks look at it after the
    // message has been handled.
    std::vector<TarnelNaviteAdData> shown;
    int closed = 0;
    void showNativeAD(const TarnelNaviteAdData& d) override { shown.push_back(d); }
    void onCallNativeClose() override { ++closed; }
};
// Derives from Behaviour so that it can sit on a scene object, and from the interface through
// which the receiver addresses it. The extra flag records the last IconSetActive.
struct FakeIconView final : engine::Behaviour, INativeAdIconView {
    std::vector<TarnelNaviteAdData> shown;
    int closed = 0;
    bool visible = false;
    void showNativeAD(const TarnelNaviteAdData& d) override { shown.push_back(d); }
    void onCallNativeClose() override { ++closed; }
    void setIconShow(bool show) override { visible = show; }
};

TEST_F(ReceiverTest, IconSetActiveShowsOnlyForExactlyTrue) {
    auto* icon = GameObject::Create("Icon")->AddComponent<FakeIconView>();
    struct Row {
        const char* argument;
        bool shown;
        const char* why;
    } rows[] = {
        {"true", true, "the one word that shows"},
        {"True", false, "capital T"},
        {"TRUE", false, "capitals"},
        {"true ", false, "trailing space"},
        {"1", false, "a number"},
        {"", false, "empty"},
        {"false", false, "false"},
    };
    for (const Row& r : rows) {
        // Starts from the opposite of the wanted state, so the message has to change something.
        // For the rows that expect false this proves that such a word hides a visible icon and is
        // not merely ignored.
        icon->visible = !r.shown;
        Receive("IconSetActive", r.argument);
        EXPECT_EQ(icon->visible, r.shown) << r.why;
    }
}

TEST_F(ReceiverTest, NativeAdvertMessagesGoToTheViewsOfTheScene) {
    const std::string record = R"({"code":200,"adList":[{"adId":"x1","creativeType":105}]})";
    {
        // Runs before any view exists. The handlers must then log a request to add the prefab and
        // return, without touching a view.
        LogCapture log;
        Receive("callNaviteData", record);
        Receive("hideNavite");
        Receive("callIconNaviteData", record);
        Receive("hideIconNavite");
        Receive("IconSetActive", "true");
        EXPECT_TRUE(log.Contains("接受到调用命令================>"));
        EXPECT_TRUE(log.Contains("请添加广告预制体"));
        EXPECT_TRUE(log.Contains("请添加ICON广告预制体"));
    }
    // Created after the messages above and found all the same, so the lookup cannot rest on what
    // was in the scene when the receiver started.
    auto* full = GameObject::Create("Native")->AddComponent<FakeFullView>();
    auto* icon = GameObject::Create("Icon")->AddComponent<FakeIconView>();
    Receive("callNaviteData", record);
    Receive("callIconNaviteData", record);
    ASSERT_EQ(full->shown.size(), 1u);
    // at() is bounds-checked, so an advert list that came out empty raises an exception instead of
    // undefined behaviour.
    EXPECT_EQ(full->shown[0].adList.at(0).adId, "x1");
    ASSERT_EQ(icon->shown.size(), 1u);
    {
        LogCapture log;
        // Readable JSON with the code as text, followed by text that is no JSON. Each handler must
        // log its own failure and leave its view alone, which is why both counts stay at one.
        Receive("callNaviteData", R"({"code":"200"})");
        Receive("callIconNaviteData", "[[[");
        EXPECT_TRUE(log.Contains("原生加载失败"));
        EXPECT_TRUE(log.Contains("原生ICON加载失败"));
        EXPECT_EQ(full->shown.size(), 1u) << "no record, nothing shown";
        EXPECT_EQ(icon->shown.size(), 1u);
    }
    // No payload is sent with these. Each view must be closed once, and the two messages must not
    // be mixed up.
    Receive("hideNavite");
    Receive("hideIconNavite");
    EXPECT_EQ(full->closed, 1);
    EXPECT_EQ(icon->closed, 1);
}

TEST_F(ReceiverTest, OperateOffersOpenTheMatchingPromotion) {
    // The template's root is switched off, so an active panel at the end proves that the handler
    // turned the copy on and did not just create it.
    engine::Template rain(
        "FDYPanel", [](GameObject& root) { root.SetActive(false); }, false);
    auto* ops = GameObject::Create("Operate")->AddComponent<TarnOperateFunction>();
    ops->LBR = &rain;  // RP stays unset
    LogCapture log;
    Receive("callAcceptOperate", "Lucky bag rain");
    // The second offer has no template set and must end with its log line. The third is an unknown
    // type, which is logged with its name. Neither may add a child, so the count stays at one.
    Receive("callAcceptOperate", "Random props");
    Receive("callAcceptOperate", "Free gems");
    // Stops the test on any other count, as the next line takes the first child without a check.
    ASSERT_EQ(ops->transform()->childCount(), 1);
    GameObject* panel = ops->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(panel->name(), "FDYPanel");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(log.Contains("福袋雨事件处理"));
    EXPECT_TRUE(log.Contains("随机道具事件处理"));
    EXPECT_TRUE(log.Contains("接收到类型Free gems,请求显示"));
}

TEST_F(ReceiverTest, AbMaskHidesTheAdvertMask) {
    GameObject* view = GameObject::Create("MaskView");
    auto* mask = GameObject::Create("Mask")->AddComponent<TarnADMask>();
    mask->View = view;
    // The mask hides its view when it starts, and that takes a frame. Without it the later check
    // could not tell the message from the start.
    rt.RunFrames(1);
    EXPECT_FALSE(view->activeSelf()) << "hidden when it starts";
    // Shown again by hand, so that the message is what hides it. The argument is an arbitrary
    // word, since the handler is expected to work without a particular one.
    view->SetActive(true);
    Receive("abMask", "whatever");
    EXPECT_FALSE(view->activeSelf());
}

// The argument "jump" opens the game regardless of consent. With "show" the stored consent
// decides, and only the exact word "Agreed" passes; otherwise the consent view appears.
TEST(ConsentTest, ShowPpJumpOpensTheGameWhateverTheConsent) {
    struct Row {
        const char* argument;
        const char* consent;
        bool opens;
        const char* why;
    } rows[] = {
        {"jump", "", true, "jump without consent"},
        {"jump", "Agreed", true, "jump with consent"},
        {"show", "Agreed", true, "agreed in an earlier run"},
        {"show", "", false, "not agreed: the consent view"},
        {"", "Declined", false, "anything but Agreed"},
    };
    for (const Row& r : rows) {
        // A new runtime per row, so that a scene change, a view or a receiver of one row does not
        // decide the next.
        engine::Runtime local;
        HostBridge::Of(local).Use<ScriptedHost>();
        ClientIdeMessage::Create();
        engine::SceneManager::RegisterScene("Start", 0, [] {});
        engine::SceneManager::RegisterScene("Menu", 1, [] {});
        // Begins in scene 0, so an active scene with index 1 afterwards means that the game was
        // opened.
        engine::SceneManager::LoadScene(0);
        // Stored before the message is delivered, as it would be by an earlier run of the game.
        engine::Settings::SetString(TarnPrivacyPolicy::kConsentKey, r.consent);
        GameObject* view = GameObject::Create("ConsentView");
        // Hidden at first, so finding it active below shows that the message opened it.
        view->SetActive(false);
        auto* pp = GameObject::Create("Consent")->AddComponent<TarnPrivacyPolicy>();
        pp->view = view;
        // Delivered before the screen's own start (which opens the game as well).
        HostBridge::Of(local).Deliver({{}, "callSHowPP", r.argument});
        EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex == 1, r.opens) << r.why;
        if (!r.opens) {
            EXPECT_TRUE(view->activeSelf()) << r.why;
        }
        // Settings are static and may outlast the local runtime; removing the key keeps the
        // consent out of later rows and tests.
        engine::Settings::DeleteKey(TarnPrivacyPolicy::kConsentKey);
    }
}

TEST_F(ReceiverTest, TheConsentScreenStoresTheAcceptanceAndDeclineQuits) {
    // Accepting loads the scene with index 1, which therefore has to be registered first.
    engine::SceneManager::RegisterScene("Menu", 1, [] {});
    auto* pp = GameObject::Create("Consent")->AddComponent<TarnPrivacyPolicy>();
    // Declining asks the host to quit and does not end the process, so the test can go on. The
    // call list also shows that showPP sends a request of its own, after the quit.
    pp->onExit();
    pp->showPP();
    EXPECT_EQ(host->calls(),
              (std::vector<ScriptedHost::CallRecord>{{"ADShowQuit", ""}, {"YinSiZhengCe", ""}}));
    // Two effects are expected together: the consent is stored under the key the next start reads,
    // and the menu scene becomes active.
    pp->onEnter();
    EXPECT_EQ(engine::Settings::GetString(TarnPrivacyPolicy::kConsentKey), "Agreed");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, 1);
    engine::Settings::DeleteKey(TarnPrivacyPolicy::kConsentKey);
}

TEST_F(ReceiverTest, FaultyMessagesAreDroppedAtTheBridge) {
    int watched = 0;
    // A waiting video serves as the probe: several rows are callMsg with a non-empty argument, so
    // one that slipped through would raise the counter.
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, VideoCallback([&](bool) { ++watched; }));
    HostBridge& bridge = HostBridge::Of(rt);
    struct Row {
        HostMessage message;
        const char* why;
    } rows[] = {
        {{"", "", "1"}, "no method"},
        {{"", "call Msg", "1"}, "a space in the method"},
        {{"", std::string(HostBridge::kMaxNameBytes + 1, 'a'), "1"}, "method name too long"},
        {{"", "callMsg", std::string(HostBridge::kMaxArgumentBytes + 1, 'x')}, "argument too large"},
        {{"", "callMsg", "\xff\xfe"}, "argument not UTF-8"},
        {{"", "callMsg", std::string("\xed\xa0\x80", 3)}, "a UTF-16 surrogate in UTF-8"},
        {{"Nobody", "callMsg", "1"}, "no such object"},
        {{"Bad\nName", "callMsg", "1"}, "control character in the object name"},
        {{"", "noSuchMethod", "1"}, "a method the receiver does not have"},
    };
    LogCapture log;
    // Uses Deliver directly for its return value, which tells whether the message was accepted.
    // The two long rows exceed their caps by one byte. The bytes ED A0 80 would encode U+D800, a
    // surrogate, which UTF-8 forbids.
    for (const Row& r : rows) EXPECT_FALSE(bridge.Deliver(r.message)) << r.why;
    EXPECT_EQ(watched, 0);
    // The same request is still waiting after the rejected messages, and naming the receiver's
    // object explicitly works like leaving the name empty.
    EXPECT_TRUE(bridge.Deliver({HostBridge::kReceiverObjectName, "callMsg", "1"}));
    EXPECT_EQ(watched, 1);
}

TEST_F(ReceiverTest, AHandlerThatThrowsIsLoggedAndTheGameGoesOn) {
    ClientIdeSystem::Control("ADShowVideo", "Coins", true,
                             VideoCallback([](bool) { throw std::runtime_error("boom"); }));
    LogCapture log;
    // Reaching the next line is part of the test: the exception must be caught on its way out of
    // the frame, and its text must be in the log.
    Receive("callMsg", "1");
    EXPECT_TRUE(log.Contains("boom"));
    int later = 0;
    // A failed callback must not block the slot. The new request is parked as usual, and callFail
    // runs it once, since the lambda counts calls whatever the result.
    ClientIdeSystem::Control("ADShowVideo", "Coins", true, VideoCallback([&](bool) { ++later; }));
    Receive("callFail", "x");
    EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace toyfront::test
