// HTTP GET against a server on 127.0.0.1 started by the test: answers arrive on the main thread
// in a later frame, and every kind of failure arrives as a failed response.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/WebRequest.h"

using namespace engine;

namespace {

// The lengths are passed explicitly because the second literal starts with zero bytes, and a
// std::string built from a plain char pointer would end at the first of them.
const std::string kPng =
    std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8) + "rest-of-file";

}  // namespace

// Each test gets its own server, runtime and request system. Requests only make progress towards
// their callbacks while the test steps frames, so a test asks first and then steps until the
// answer it wants has been recorded.
class WebRequestTest : public ::testing::Test {
public:
    void SetUp() override {
        // A proxy from the environment must not see loopback traffic.
        setenv("no_proxy", "*", 1);
        // Routes are added before a test sends its first request.
        server.AddOk("/hello", "text/plain; charset=utf-8", "hello, world");
        server.AddOk("/pic.png", "image/png", kPng);
        // The header says picture and the body says otherwise. The same route is fetched both ways
        // later, to show that GetPicture looks at the bytes while GetText accepts them.
        server.AddOk("/page.html", "image/png", "<html>a page, whatever the header says</html>");
        server.AddOk("/big", "text/plain", std::string(5000, 'x'));
        // No length up front: only counting the bytes as they come can stop it.
        server.Add("/stream", {"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" +
                               std::string(5000, 'y')});
        server.Add("/teapot",
                   {"HTTP/1.1 418 I'm a teapot\r\nContent-Length: 3\r\nConnection: close\r\n\r\ntea"});
        server.Add(
            "/moved",
            {"HTTP/1.1 302 Found\r\nLocation: /hello\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
        // The redirect leaves http, so following it would get round the scheme check made on the
        // URL the caller passed in.
        server.Add("/to-file", {"HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n"
                                "Connection: close\r\n\r\n"});
        server.Add("/hang", {"", true});
    }

    // Steps frames until the answer is in. The wall-clock bound only keeps a broken build from
    // hanging the suite; nothing is asserted about how long it took.
    bool StepUntil(const std::function<bool()>& done) {
        // The limit uses the steady clock because each Step is handed a fixed 1/60 s, whatever the
        // real time spent. The condition is tested before the first step, so one that already
        // holds costs no frame, and the short sleep lets the server threads and the transfer get
        // on.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            rt.Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Fetches one URL and waits for its answer.
    WebResponse Fetch(const std::string& url, bool picture = false, WebRequest::Options options = {}) {
        // An empty optional means no answer yet, which a default WebResponse could not be told
        // apart from. If the wait runs out, the failure is recorded with the URL and a default
        // response is returned, so the caller's own checks still run.
        std::optional<WebResponse> got;
        auto cb = [&](const WebResponse& r) { got = r; };
        if (picture)
            web.GetPicture(url, cb, options);
        else
            web.GetText(url, cb, options);
        EXPECT_TRUE(StepUntil([&] { return got.has_value(); })) << url;
        return got.value_or(WebResponse{});
    }

    // The order of these members matters. web is a reference obtained from rt, so rt must be built
    // before it; and since members are destroyed in reverse, the runtime goes down while the
    // server is still there.
    LocalHttpServer server;
    Runtime rt;
    WebRequest& web = rt.GetSystem<WebRequest>();
};

TEST_F(WebRequestTest, TextArrivesOnTheMainThreadInALaterFrame) {
    std::optional<WebResponse> got;
    std::thread::id callbackThread;
    // The answer frame starts at -1, below a real frame number, so the later comparison cannot
    // pass unless the callback has set it.
    long long askedInFrame = Time::frameCount(), answeredInFrame = -1;
    bool inFrame = false;
    web.GetText(server.Url("/hello"), [&](const WebResponse& r) {
        got = r;
        callbackThread = std::this_thread::get_id();
        answeredInFrame = Time::frameCount();
        inFrame = rt.inFrame();
    });
    // No frame has been stepped yet, so the request has to be pending and the callback must not
    // have run, however fast the loopback server is.
    EXPECT_FALSE(got) << "never answered inside Get";
    EXPECT_EQ(web.pendingCount(), 1u);
    ASSERT_TRUE(StepUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->body, "hello, world");
    EXPECT_EQ(got->contentType, "text/plain; charset=utf-8");
    EXPECT_EQ(got->url, server.Url("/hello"));
    // The test thread is the one that steps the runtime, so equal ids mean the callback ran inside
    // Step and not on a transfer thread.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_GT(answeredInFrame, askedInFrame);
    EXPECT_TRUE(inFrame);
    EXPECT_EQ(web.pendingCount(), 0u);
}

TEST_F(WebRequestTest, AnswersAndFailuresByCase) {
    WebRequest::Options small;
    // Both large bodies are 5000 bytes, five times this cap, so they fail here and pass under the
    // default options.
    small.maxBytes = 1000;
    WebRequest::Options quick;
    // Kept short because the hang row has to wait it out in full.
    quick.timeoutSeconds = 0.3f;
    const std::string refused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/x";
    struct Row {
        std::string url;
        bool picture;
        WebRequest::Options options;
        bool ok;
        long status;
        std::string errorPart;  // a word the reason must contain
        const char* why;
    } rows[] = {
        {server.Url("/pic.png"), true, {}, true, 200, "", "a PNG as a picture"},
        {server.Url("/page.html"), true, {}, false, 200, "not a picture", "a page claiming to be a PNG"},
        {server.Url("/page.html"), false, {}, true, 200, "", "the same page as text is fine"},
        {server.Url("/teapot"), false, {}, false, 418, "418", "an HTTP error status"},
        {server.Url("/nothing-here"), false, {}, false, 404, "404", "not found"},
        {server.Url("/big"), false, small, false, 200, "larger than 1000", "over the cap, length announced"},
        {server.Url("/stream"), false, small, false, 200, "larger than 1000", "over the cap, length unknown"},
        {server.Url("/big"), false, {}, true, 200, "", "the same body under the default cap"},
        {server.Url("/moved"), false, {}, true, 200, "", "a redirect is followed"},
        {server.Url("/to-file"), false, {}, false, 302, "", "a redirect off http is not"},
        {server.Url("/hang"), false, quick, false, 0, "timed out", "a server that never answers"},
        {refused, false, {}, false, 0, "", "nothing listening"},
    };
    // The status shows how far the exchange got. It stays 0 when no response came (timeout,
    // refused connection), but a response that is rejected afterwards keeps its code: 200 for a
    // body over the cap or one that is not a picture, 302 for the redirect that was not followed.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        const WebResponse got = Fetch(r.url, r.picture, r.options);
        EXPECT_EQ(got.ok, r.ok) << got.error;
        EXPECT_EQ(got.status, r.status);
        if (r.ok) {
            EXPECT_TRUE(got.error.empty());
            EXPECT_FALSE(got.body.empty());
        } else {
            EXPECT_FALSE(got.error.empty());
            EXPECT_NE(got.error.find(r.errorPart), std::string::npos) << got.error;
            EXPECT_TRUE(got.body.empty()) << "a failed answer carries no body";
        }
    }
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreFetched) {
    // Besides other schemes, the list holds malformed input: an empty URL, a scheme without a
    // host, a host without a scheme, and a space in the path. All of them must give the same
    // reason.
    const char* urls[] = {"file:///etc/passwd", "ftp://127.0.0.1/x",   "gopher://127.0.0.1/", "", "http://",
                          "127.0.0.1/hello",    "http://127.0.0.1/a b"};
    int answered = 0;
    for (const char* url : urls) {
        // url is captured by value because the callbacks run after the loop, when the loop
        // variable is gone; the counter is shared by reference.
        web.GetText(url, [&, url](const WebResponse& r) {
            ++answered;
            EXPECT_FALSE(r.ok) << url;
            EXPECT_NE(r.error.find("only http and https"), std::string::npos) << url;
        });
    }
    EXPECT_EQ(answered, 0) << "refusals are answered like the rest, in a later frame";
    // One frame is enough for the whole batch, since a refusal waits for no transfer. The request
    // count of 0 then shows that none of them reached the server.
    rt.Step(1.f / 60.f);
    EXPECT_EQ(answered, static_cast<int>(std::size(urls)));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(WebRequestTest, CancelledRequestsNeverAnswer) {
    bool hangAnswered = false, helloAnswered = false;
    // Two kinds of pending request are cancelled: one that may already be talking to the server,
    // and one that was refused at once and is only waiting for its frame. They share a flag, so an
    // answer from either fails the test.
    const WebRequest::Id hang =
        web.GetText(server.Url("/hang"), [&](const WebResponse&) { hangAnswered = true; });
    const WebRequest::Id bad = web.GetText("ftp://x", [&](const WebResponse&) { hangAnswered = true; });
    web.Cancel(hang);
    web.Cancel(bad);
    web.Cancel(12345);  // unknown: nothing happens
    // This request is made after the cancels and serves as a marker: once it is answered, the
    // refused one has had its turn to answer too. The extra step afterwards gives a late callback
    // one more frame to show up.
    web.GetText(server.Url("/hello"), [&](const WebResponse&) { helloAnswered = true; });
    ASSERT_TRUE(StepUntil([&] { return helloAnswered; }));
    rt.Step(1.f / 60.f);
    EXPECT_FALSE(hangAnswered);
    EXPECT_EQ(web.pendingCount(), 0u);
}

TEST_F(WebRequestTest, ACallbackCanAskAgain) {
    std::vector<std::string> bodies;
    // The second request is made while the first answer is being delivered, so the system has to
    // accept new requests from inside a callback. /moved redirects to /hello, which is why both
    // bodies are the same.
    web.GetText(server.Url("/hello"), [&](const WebResponse& r) {
        bodies.push_back(r.body);
        web.GetText(server.Url("/moved"), [&](const WebResponse& again) { bodies.push_back(again.body); });
    });
    ASSERT_TRUE(StepUntil([&] { return bodies.size() == 2; }));
    EXPECT_EQ(bodies, (std::vector<std::string>{"hello, world", "hello, world"}));
}

// The fixture is not used here, because the runtime has to be destroyed in the middle of the test
// while the server stays up. The flag is declared outside the inner scope so that it can still be
// read after the runtime has gone.
TEST(WebRequestTeardown, DestroyingTheRuntimeAbortsTransfersInFlight) {
    setenv("no_proxy", "*", 1);
    LocalHttpServer server;
    server.Add("/hang", {"", true});
    bool answered = false;
    {
        Runtime rt;
        rt.GetSystem<WebRequest>().GetText(server.Url("/hang"), [&](const WebResponse&) { answered = true; });
        // Steps until the server has counted the request, for at most 100 rounds of 5 ms, about
        // half a second. Leaving the scope earlier could destroy the runtime before it had
        // connected, and nothing would be in flight to abort.
        for (int i = 0; i < 100 && server.requestCount() == 0; ++i) {
            rt.Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(server.requestCount(), 1) << "the transfer was really in flight";
    }
    EXPECT_FALSE(answered);
}
