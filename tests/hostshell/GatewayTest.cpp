// ClientIdeSystem: what each overload sends and where its callback goes.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "engine/core/Log.h"
#include "game/hostshell/ClientIdeSystem.h"

namespace toyfront::test {
namespace {

using Call = ScriptedHost::CallRecord;

// Calls the static ClientIdeSystem functions and checks what reaches a scripted host, what stays
// waiting on the receiver and what is logged. The fixture tests lean on the runtime, host and
// receiver that HostFixture sets up, because a request with a callback needs the receiver to hold
// it. The tests of a missing and of a broken transport build a bare runtime instead, with no
// receiver. In those the log is the evidence, together with the fact that no exception reaches the
// test.
class GatewayTest : public HostFixture {};

// Besides the values, the table pins overload resolution. A string literal converts to bool by a
// standard conversion, which C++ prefers to building a std::string, so without a fitting overload
// the "105" row would end up in the bool form and go out as TestADShowNative with an empty
// parameter.
TEST_F(GatewayTest, EachOverloadSendsItsOperation) {
    struct Row {
        // Held as a function so that the call runs inside the loop, after the record has been
        // cleared, and not while the table is being built.
        std::function<void()> send;
        Call want;
        const char* why;
    } rows[] = {
        {[] { ClientIdeSystem::Control("onReqOperate", 3); },
         {"onReqOperate", "3"},
         "an index as decimal text"},
        {[] { ClientIdeSystem::Control("onReqOperate", -12); }, {"onReqOperate", "-12"}, "negative index"},
        {[] { ClientIdeSystem::Control("ADShowNative", "105"); },
         {"ADShowNative", "105"},
         "a literal parameter"},
        {[] { ClientIdeSystem::Control("ADShowNative", std::string("106")); },
         {"ADShowNative", "106"},
         "a string"},
        {[] { ClientIdeSystem::Control("ADShowNative", "103", true); },
         {"TestADShowNative", "103"},
         "test flag"},
        {[] { ClientIdeSystem::Control("ADShowNative", "103", false); },
         {"ADShowNative", "103"},
         "test flag off"},
        {[] { ClientIdeSystem::Control("ADInterstitial", true); },
         {"TestADInterstitial", ""},
         "test flag, no parameter"},
        {[] { ClientIdeSystem::Control("ADShowQuit"); }, {"ADShowQuit", ""}, "no parameter"},
        {[] { ClientIdeSystem::Control("ADShowVideo", "Brawns", true, VideoCallback([](bool) {})); },
         {"TestADShowVideo", "Brawns"},
         "video with the test flag"},
        {[] { ClientIdeSystem::Control("ADShowVideo", "Random props", VideoCallback([](bool) {})); },
         {"ADShowVideo", "Random props"},
         "video without the flag"},
        {[] { ClientIdeSystem::Control("onChannelInfo", ChannelCallback([](const ChannelObj&) {})); },
         {"onChannelInfo", ""},
         "channel listener"},
        {[] { ClientIdeSystem::Control("onChannelInfo", "x", ChannelCallback([](const ChannelObj&) {})); },
         {"onChannelInfo", "x"},
         "channel listener with a parameter"},
        {[] { ClientIdeSystem::Control("YinSiZhengCeVal", TextCallback([](const std::string&) {})); },
         {"YinSiZhengCeVal", ""},
         "privacy text"},
        {[] { ClientIdeSystem::Control("onAbPath", PathCallback([](const std::vector<std::string>&) {})); },
         {"onAbPath", ""},
         "asset paths"},
    };
    for (const Row& r : rows) {
        host->ClearCalls();
        r.send();
        // Comparing the whole list rather than its last entry also fails when an overload sends
        // twice or sends nothing.
        EXPECT_EQ(host->calls(), std::vector<Call>{r.want}) << r.why;
    }
}

TEST_F(GatewayTest, OnlyVideoOperationsParkTheirCallback) {
    int calls = 0;
    ClientIdeSystem::IS_GAME_CLIENT("ADShowAlert", "hi", [&](bool) { ++calls; });
    EXPECT_FALSE(receiver->Action) << "any other name drops the callback";
    // The name already carries the Test prefix here, so parking has to work for the prefixed form
    // as well as for plain ADShowVideo.
    ClientIdeSystem::IS_GAME_CLIENT("TestADShowVideo", "Coins", [&](bool) { ++calls; });
    EXPECT_TRUE(receiver->Action);
    ClientIdeSystem::Control("ADShowVideo", "Coins", true);  // a video request without a callback
    EXPECT_FALSE(receiver->Action) << "it replaces the waiting one with none";
    // With the slot emptied this answer finds nobody waiting. Both lambdas share one counter, so
    // zero shows that neither the dropped callback nor the replaced one ran.
    Receive("callMsg", "1");
    EXPECT_EQ(calls, 0);
}

// The text is matched to the letter, spaces included: an empty parameter leaves two spaces after
// "parame:". The privacy request logs a fixed Chinese label there, although the parameter it sends
// is empty.
TEST_F(GatewayTest, SendersWriteTheirLogLines) {
    engine::LogCapture log;
    ClientIdeSystem::Control("ADShowNative", "101");
    ClientIdeSystem::Control("onChannelInfo", ChannelCallback([](const ChannelObj&) {}));
    ClientIdeSystem::Control("YinSiZhengCeVal", TextCallback([](const std::string&) {}));
    EXPECT_TRUE(log.Contains(
        "<color=#005aff> ============== Cell: ADShowNative , parame: 101 ============ </color>"));
    EXPECT_TRUE(
        log.Contains("<color=#fbff00> ============== Cell: onChannelInfo , parame:  ============ </color>"));
    EXPECT_TRUE(log.Contains(
        "<color=#fbff00> ============== Cell: YinSiZhengCeVal , parame: 隐私政策内容 ============ </color>"));
}

TEST(GatewayWithoutTransportTest, CallsAreDroppedWithALogLine) {
    // The runtime exists but its bridge was given no transport, so the call has nowhere to go and
    // must come back normally.
    engine::Runtime rt;
    engine::LogCapture log;
    ClientIdeSystem::Control("ADShowNative", "101");
    EXPECT_TRUE(log.Contains("no transport"));
}

// A transport whose wire is broken: every call and poll throws.
struct BrokenWire final : HostTransport {
    void Call(const std::string&, const std::string&) override { throw std::runtime_error("wire cut"); }
    void Poll(std::vector<HostMessage>&) override { throw std::runtime_error("wire cut"); }
    const char* kind() const override { return "broken"; }
};

TEST(GatewayWithoutTransportTest, ABrokenTransportIsLoggedNotFatal) {
    engine::Runtime rt;
    HostBridge::Of(rt).Use<BrokenWire>();
    engine::LogCapture log;
    ClientIdeSystem::Control("ADShowNative", "101");
    // Control exercises the throwing Call, while the throwing Poll is reached by running frames.
    // Both log lines must repeat the exception's own text.
    rt.RunFrames(2);
    EXPECT_TRUE(log.Contains("call ADShowNative failed: wire cut"));
    EXPECT_TRUE(log.Contains("reading messages failed: wire cut"));
}

}  // namespace
}  // namespace toyfront::test
