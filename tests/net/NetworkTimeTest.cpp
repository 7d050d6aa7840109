// The network time client against servers on 127.0.0.1 that the test starts: HTTPS with a
// certificate made for the run and plain HTTP. Every answer — a time, an error status, silence,
// an oversized body, nothing listening — comes back through the callback on the main thread in a
// later frame while the frames go on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "LocalHttpServer.h"
#include "LocalHttpsServer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/Text.h"
#include "game/plugins/Example.h"
#include "game/plugins/NetworkSettings.h"
#include "game/plugins/NetworkTimeFormat.h"
#include "game/plugins/UTime.h"
#include "game/plugins/UTimeText.h"
#include "game/profile/DateTimeText.h"

namespace toyfront {
namespace {

using namespace std::chrono;

// What one callback delivered, along with the frame and thread it ran on. The frame starts at -1,
// so an answer that never came fails the later-frame check.
struct Answer {
    bool success = false;
    std::string error;
    sys_seconds time{};
    long long frame = -1;
    std::thread::id thread;
};

// Each test gets its own two servers and runtime. SetUp fills the routes and shortens the
// time-out; TearDown puts back the options, settings and zone, which are static and would
// otherwise leak into the next test.
class NetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps a proxy configured in the environment out of the way, since it couldn't reach this
        // process's loopback servers as meant.
        setenv("no_proxy", "*", 1);
        setenv("TZ", "UTC0", 1);
        tzset();
        // Saved before the time-out is changed, so that TearDown restores the real values. One
        // second keeps the tests of silent routes short.
        savedOptions = UTime::options();
        UTime::options().timeoutSeconds = 1.f;
        // The run's certificate is self-signed, so the client accepts it only after being given it
        // as trusted.
        web.setTrustedCertificatesPem(tls.certificatePem());
        tls.AddOk("/utc", "text/plain", "2026-01-02T03:04:05Z");
        tls.AddRaw(
            "/broken",
            "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\nConnection: close\r\n\r\noops");
        tls.AddHang("/silent");
        // One byte more than the client's limit, so the body is refused for its size alone.
        tls.AddOk("/huge", "text/plain", std::string(UTime::options().maxBytes + 1, '7'));
        tls.AddOk("/garbage", "text/html", "<html>maintenance</html>");
        // The offset makes this answer differ from its UTC form: 09:10:11+02:00 is 07:10:11 UTC.
        plain.AddOk("/utc", "text/plain", "2026-07-08T09:10:11+02:00");
        plain.Add("/broken",
                  {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
        plain.Add("/silent", {"", true});
    }
    void TearDown() override {
        UTime::options() = savedOptions;
        NetworkSettings::Use(NetworkSettings{});
        unsetenv("TZ");
        tzset();
    }

    void UseEndpoint(const std::string& url) {
        NetworkSettings s;
        s.timeServer = url;
        NetworkSettings::Use(s);
    }

    // Steps frames until done; the wall-clock bound only keeps a broken build from hanging.
    bool StepUntil(const std::function<bool()>& done, int* frames = nullptr) {
        // Each step advances the game by 1/60 s but sleeps only 2 ms, which gives the server and
        // network threads time to work. Game time and wall-clock time therefore run at different
        // speeds, and this limit is in wall-clock time.
        const auto giveUp = steady_clock::now() + seconds(20);
        while (!done()) {
            if (steady_clock::now() > giveUp) return false;
            rt.Step(1.f / 60.f);
            if (frames) ++*frames;
            std::this_thread::sleep_for(milliseconds(2));
        }
        return true;
    }

    // Sends one request and steps frames until its callback has run. The callback writes to locals
    // of this method, so the method has to stay until the answer is in. If none comes, a default
    // Answer is returned, whose success is false and whose error is empty.
    Answer Ask(const std::string& url, int* frames = nullptr) {
        UseEndpoint(url);
        std::optional<Answer> got;
        UTime::GetUtcTimeAsync([&](bool success, const std::string& error, sys_seconds t) {
            got = Answer{success, error, t, engine::Time::frameCount(), std::this_thread::get_id()};
        });
        // No frame has been stepped yet, so an answer here would mean the callback ran inside the
        // call itself.
        EXPECT_FALSE(got) << "never answered inside the call";
        EXPECT_TRUE(StepUntil([&] { return got.has_value(); }, frames)) << url;
        return got.value_or(Answer{});
    }

    // Members are destroyed in reverse order, so the runtime goes before the servers it talks to.
    // web refers to a system inside rt and must stay declared after it.
    LocalHttpsServer tls;
    LocalHttpServer plain;
    engine::Runtime rt;
    engine::WebRequest& web = rt.GetSystem<engine::WebRequest>();
    engine::WebRequest::Options savedOptions;
};

TEST_F(NetworkTimeTest, AnswersByCase) {
    // A port with no listener, so the connection fails instead of waiting for an answer.
    const std::string nobody = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/utc";
    struct Row {
        std::string url;
        bool success;
        std::string expect;  // the time shown in UTC, or a part of the error
        const char* why;
    } rows[] = {
        {tls.Url("/utc"), true, "2026-01-02 03:04:05", "https with the run's certificate"},
        {plain.Url("/utc"), true, "2026-07-08 07:10:11", "plain http, an offset"},
        {tls.Url("/broken"), false, "500", "an error status"},
        {plain.Url("/broken"), false, "500", "an error status over http"},
        {tls.Url("/huge"), false, "larger than", "a body past the cap"},
        {tls.Url("/garbage"), false, "not a date", "a page instead of a time"},
        {nobody, false, "", "nothing listening"},
        {"https://time.toyfront.games/utc", false, "internet is not used", "tests never leave the machine"},
    };
    // Every row is also held to the common rules: answered in a later frame, on the thread that
    // steps the frames, with either a time and no error or an error and MinValue.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        const long long asked = engine::Time::frameCount();
        const Answer a = Ask(r.url);
        EXPECT_EQ(a.success, r.success) << a.error;
        EXPECT_GT(a.frame, asked) << "answered in a later frame";
        EXPECT_EQ(a.thread, std::this_thread::get_id());
        if (r.success) {
            EXPECT_TRUE(a.error.empty());
            EXPECT_EQ(NetworkTimeFormat::FormatUtc(a.time), r.expect);
        } else {
            EXPECT_FALSE(a.error.empty());
            // An empty expect is found at position 0 of any text, so for the closed port only the
            // check for a non-empty error counts.
            EXPECT_NE(a.error.find(r.expect), std::string::npos) << a.error;
            EXPECT_EQ(a.time, NetworkTimeFormat::MinValue());
        }
    }
}

TEST_F(NetworkTimeTest, AnUntrustedCertificateIsRefused) {
    // Undoes what SetUp installed, so the same URL that succeeds elsewhere now fails during
    // certificate checking.
    web.setTrustedCertificatesPem("");  // back to the system's store, which does not know the run's
    const Answer a = Ask(tls.Url("/utc"));
    EXPECT_FALSE(a.success);
    EXPECT_NE(a.error.find("certificate"), std::string::npos) << a.error;
}

// Both silent routes accept the connection and read the request, so only the client's own time-out
// can end the wait.
TEST_F(NetworkTimeTest, ASilentServerTimesOutWhileFramesGoOn) {
    for (const std::string& url : {tls.Url("/silent"), plain.Url("/silent")}) {
        SCOPED_TRACE(url);
        int frames = 0;
        const auto started = steady_clock::now();
        const Answer a = Ask(url, &frames);
        EXPECT_FALSE(a.success);
        EXPECT_NE(a.error.find("timed out"), std::string::npos) << a.error;
        // Frames of at most a few milliseconds each kept coming for the whole second of waiting.
        EXPECT_GE(steady_clock::now() - started, milliseconds(900));
        // A step sleeps about 2 ms, so a second of waiting leaves room for hundreds of frames; a
        // request that blocked the main thread would leave only a few.
        EXPECT_GT(frames, 50);
    }
}

// A server that replies with status 500 counts as no connection, just like a port where nothing
// listens: only the working route reports true.
TEST_F(NetworkTimeTest, ConnectionReportsWhetherTheEndpointAnswered) {
    const std::string nobody = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/utc";
    for (const auto& [url, reachable] :
         {std::pair{tls.Url("/utc"), true}, std::pair{nobody, false}, std::pair{tls.Url("/broken"), false}}) {
        SCOPED_TRACE(url);
        UseEndpoint(url);
        std::optional<bool> got;
        UTime::HasConnection([&](bool c) { got = c; });
        ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
        EXPECT_EQ(*got, reachable);
    }
}

// The three requests are started without a frame between them, so they are in flight together.
TEST_F(NetworkTimeTest, SeveralRequestsEachCallBackOnce) {
    UseEndpoint(tls.Url("/utc"));
    int answers = 0;
    // success is added as 0 or 1, so a failed answer leaves the sum short and the wait below runs
    // out.
    for (int i = 0; i < 3; ++i)
        UTime::GetUtcTimeAsync([&](bool success, const std::string&, sys_seconds) { answers += success; });
    ASSERT_TRUE(StepUntil([&] { return answers == 3; }));
    // Extra frames give a repeated callback the chance to push the count past 3. The server's
    // count shows that each call sent a request of its own.
    rt.RunFrames(5);
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(tls.requestCount(), 3);
}

// Destroying the game object that carries the instance has to cancel its requests, so that no
// callback runs later into state that is gone.
TEST_F(NetworkTimeTest, LeavingTheInstanceDropsItsRequests) {
    UseEndpoint(tls.Url("/silent"));
    bool called = false;
    UTime::GetUtcTimeAsync([&](bool, const std::string&, sys_seconds) { called = true; });
    // The silent route keeps the request open, so it is certain to be in flight when the object is
    // destroyed.
    UTime& instance = UTime::Instance();
    EXPECT_EQ(instance.requestsInFlight(), 1u);
    engine::Object::Destroy(instance.gameObject());
    rt.RunFrames(3);
    // Checked before the time-out could have ended the request, so an empty list here comes from
    // the destruction.
    EXPECT_EQ(web.pendingCount(), 0u);
    rt.RunFrames(80);  // past the time-out
    EXPECT_FALSE(called);
    // The static reference must be cleared as well, or later users would reach a destroyed object.
    EXPECT_EQ(UTime::_instance.get(), nullptr);
}

// The component is given only a text to write to; the rest is seen from outside, through that text
// and the log.
TEST_F(NetworkTimeTest, ExampleShowsTheTimeAndLogsTheConnection) {
    UseEndpoint(tls.Url("/utc"));
    std::vector<std::string> lines;
    // The sink refers to the local lines, so it is removed at the end, before the vector goes.
    const int sink =
        engine::Log::AddSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    engine::GameObject* go = engine::GameObject::Create("Clock");
    auto* text = go->AddComponent<engine::Text>();
    go->AddComponent<Example>()->Time = text;
    ASSERT_TRUE(StepUntil([&] { return !text->text().empty(); }));
    // The fixture sets the zone to UTC, so the local line shows the same clock as the network
    // line.
    EXPECT_EQ(text->text(),
              "Network time (UTC+0) = 2026-01-02 03:04:05\nTo local time = 2026-01-02 03:04:05");
    // The connection check is a separate request with its own answer, so its log line may come
    // some frames after the text.
    ASSERT_TRUE(StepUntil([&] {
        for (const std::string& l : lines)
            if (l.find("Connection: True") != std::string::npos) return true;
        return false;
    }));
    bool asked = false;
    for (const std::string& l : lines)
        asked = asked || l.find("Requesting network time from: " + tls.Url("/utc")) != std::string::npos;
    EXPECT_TRUE(asked);
    engine::Log::RemoveSink(sink);
}

// The clock text in its three modes, run periodically as a menu would.
TEST_F(NetworkTimeTest, ClockTextByMode) {
    // A zone nine hours ahead makes local and UTC texts differ, so a mix-up of the two would show.
    // TearDown clears it again.
    setenv("TZ", "JST-9", 1);
    tzset();
    // The replaced clock gives 05:00 UTC on March 4, which the local mode shows as 14:00 in this
    // zone. Its date differs from the server's answer, so the text tells which source was used.
    DateTimeText::setClock([] { return DateTime(sys_days(year(2026) / 3 / 4) + hours(5)); });
    const std::string nobody = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/utc";
    struct Row {
        UTimeText::TypeTime type;
        std::string endpoint;
        std::string shown;
        const char* why;
    } rows[] = {
        {UTimeText::TypeTime::local, tls.Url("/utc"), "Local time = 2026-03-04 14:00:00", "the device clock"},
        {UTimeText::TypeTime::internet, tls.Url("/utc"), "Network time (UTC+0) = 2026-01-02 03:04:05",
         "network"},
        {UTimeText::TypeTime::all, tls.Url("/utc"),
         "Network time (UTC+0) = 2026-01-02 03:04:05\nTo local time = 2026-01-02 12:04:05", "both"},
        {UTimeText::TypeTime::internet, tls.Url("/broken"), "HTTP status 500", "the error is shown"},
        {UTimeText::TypeTime::all, nobody, "", "nothing listening: some error text"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        UseEndpoint(r.endpoint);
        engine::GameObject* go = engine::GameObject::Create("Clock");
        auto* text = go->AddComponent<engine::Text>();
        auto* clock = go->AddComponent<UTimeText>();
        clock->Run = RunOnState::RunType::Periodically;
        clock->currentType = r.type;
        // Waits for any text, since an error is written to the same place as a time.
        ASSERT_TRUE(StepUntil([&] { return !text->text().empty(); }));
        // The message for a closed port isn't pinned down, so that row only demands some text that
        // doesn't pretend to be a network time.
        if (!r.shown.empty())
            EXPECT_EQ(text->text(), r.shown);
        else
            EXPECT_EQ(text->text().find("Network time"), std::string::npos) << text->text();
        // The clock runs periodically, so it is removed before the next row; left alone, it would
        // go on asking the next row's endpoint.
        engine::Object::Destroy(go);
        rt.RunFrames(2);
    }
    // The replaced clock is static and would otherwise stay in force for later tests.
    DateTimeText::setClock(nullptr);
}

// Covers both halves of a periodic clock's life: it keeps asking while it exists, and once
// destroyed it neither asks again nor trips over an answer that is still due.
TEST_F(NetworkTimeTest, APeriodicClockAsksAgainEachPeriodAndOutlivesItsText) {
    UseEndpoint(tls.Url("/utc"));
    engine::GameObject* go = engine::GameObject::Create("Clock");
    go->AddComponent<engine::Text>();
    auto* clock = go->AddComponent<UTimeText>();
    clock->Run = RunOnState::RunType::Periodically;
    clock->RunFrequency = 0.25f;
    clock->currentType = UTimeText::TypeTime::internet;
    // Three requests prove repetition: the first could come from the start alone, the others only
    // from periods that ran out.
    ASSERT_TRUE(StepUntil([&] { return tls.requestCount() >= 3; }));
    // A request in flight when the text goes: its answer finds nothing to write on.
    UseEndpoint(tls.Url("/silent"));
    rt.RunFrames(20);
    engine::Object::Destroy(go);
    // Waiting for the last request to end makes the count below final and lets late answers arrive
    // after the text is gone.
    EXPECT_TRUE(StepUntil([&] { return web.pendingCount() == 0; })) << "the silent requests time out";
    const int asked = tls.requestCount();
    int frames = 0;
    // The condition reads the same counter that StepUntil raises, so this runs exactly 40 frames,
    // or 0.67 s of game time against a period of 0.25 s.
    StepUntil([&] { return frames >= 40; }, &frames);  // two thirds of a second: two more periods
    EXPECT_EQ(tls.requestCount(), asked) << "a clock that is gone asks no more";
}

}  // namespace
}  // namespace toyfront

namespace toyfront {
namespace {

// Which addresses a run that has not allowed the internet may fetch.
TEST(WebRequestLoopback, OnlyThisMachinesAddresses) {
    struct Row {
        const char* url;
        bool loopback;
    } rows[] = {
        {"http://127.0.0.1:8080/x", true},
        {"https://127.10.20.30/x", true},
        {"http://localhost/x", true},
        {"https://LOCALHOST:443", true},
        {"http://[::1]:80/x", true},
        {"http://user@127.0.0.1/x", true},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://127.0.0.1@evil.example/x", false},
        {"http://evil.example/127.0.0.1", false},
        {"http://128.0.0.1/x", false},
        {"http://127.0.0.256/x", false},
        {"http://0x7f.0.0.1/x", false},
        {"http://2130706433/x", false},
        {"https://time.toyfront.games/utc", false},
        {"ftp://127.0.0.1/x", false},
    };
    for (const Row& r : rows) EXPECT_EQ(engine::WebRequest::IsLoopbackUrl(r.url), r.loopback) << r.url;
    // The loopback rule only matters while this switch is off, so the test also pins its starting
    // value.
    EXPECT_FALSE(engine::WebRequest::internetAllowed()) << "a test run starts without the internet";
}

}  // namespace
}  // namespace toyfront
