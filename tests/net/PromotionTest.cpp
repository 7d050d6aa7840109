// The promotion banner, the store and share links and their settings: list parsing, the gate on
// what is opened, and the banner sequence against a server on 127.0.0.1 started by the test.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "LocalHttpServer.h"
#include "PromotionPictures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/plugins/CrossPromoBanner.h"
#include "game/plugins/DravexSocialButtons.h"
#include "game/plugins/NetworkSettings.h"
#include "game/plugins/PromotionLinks.h"
#include "game/plugins/URLButton.h"

namespace toyfront {
namespace {

using Game = CrossPromoBanner::CrossGame;

// Records the log and every address handed to the platform; restores the identifier.
class PromotionTest : public ::testing::Test {
protected:
    // Log sink, URL opener, settings and identifier are global to the process, so what is set here
    // or in a test is put back in TearDown.
    void SetUp() override {
        setenv("no_proxy", "*", 1);
        // The line arrives as a view, so it is copied into a string of its own to be searched
        // after the call has returned.
        sink = engine::Log::AddSink([this](engine::LogLevel, std::string_view l) { log.emplace_back(l); });
        engine::Application::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        // Starts from the built-in defaults, so a test that needs other values has to call Use
        // itself, before it creates the component that reads them.
        NetworkSettings::Use(NetworkSettings{});
    }
    void TearDown() override {
        // The sink and the opener both hold this and write into the vectors below, so they have to
        // be gone before the members are destroyed.
        engine::Log::RemoveSink(sink);
        engine::Application::setUrlOpener(nullptr);
        engine::Application::setIdentifier("com.toyfront.game");
        NetworkSettings::Use(NetworkSettings{});
    }
    // Matches any part of any line since the log was last cleared, so a test that checks several
    // cases in a row has to clear it between them.
    bool Logged(const std::string& part) const {
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Declared first and therefore destroyed last, after log and opened. Nothing may still be
    // recording into those two by then.
    engine::Runtime rt;
    std::vector<std::string> log;
    std::vector<std::string> opened;
    int sink = 0;
};

// Init is fed the text directly, without a server. Of the thirteen lines, five become entries,
// three are blank and pass without a message, and five are refused with their line number in the
// log.
TEST_F(PromotionTest, ListLinesBothSeparatorsBlankLinesAndBadLines) {
    auto* banner = engine::GameObject::Create("B")->AddComponent<CrossPromoBanner>();
    // Keeps every valid entry, so the identifier of the running game has no say in the result.
    banner->removeThisApp = false;
    // The query is there to show that it does not get into picture addresses: a.png resolves to
    // the list's folder, without list.txt and ?v=2.
    banner->bannerServerURL = "https://promo.test/{0}/{1}/list.txt?v=2";
    banner->Init(
        "a.png;com.x.one\n"
        "\r\n\n"
        "https://cdn.example/b.png,com.x.two,123\r\n"
        "   \n"
        "https://cdn.example/c.png ; com.x.three ; 77 ; extra field\r"
        "javascript:alert(1);com.x.bad\n"
        "https://cdn.example/d.png;not a package\n"
        "https://cdn.example/e.png\n"
        "https://cdn.example/f.png;com.x.four;12ab\n"
        "/pics/g.png;com.x.five\n"
        "//elsewhere.example/h.png;com.x.six\n"
        "http://cdn.example/i.png;com.x.seven");
    const struct {
        const char* img;
        const char* bundle;
        const char* iosId;
    } expected[] = {
        {"https://promo.test/toyfront/android/a.png", "com.x.one", ""},  // beside the list
        {"https://cdn.example/b.png", "com.x.two", "123"},
        {"https://cdn.example/c.png", "com.x.three", "77"},
        {"https://promo.test/pics/g.png", "com.x.five", ""},  // on the list's host
        {"http://cdn.example/i.png", "com.x.seven", ""},
    };
    // Has to stop the test on a mismatch, since the loop indexes tempBase up to the expected
    // count.
    ASSERT_EQ(banner->tempBase.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(banner->tempBase[i].img, expected[i].img) << i;
        EXPECT_EQ(banner->tempBase[i].bundle, expected[i].bundle) << i;
        EXPECT_EQ(banner->tempBase[i].iosId, expected[i].iosId) << i;
    }
    EXPECT_EQ(banner->tempBase[4].GetUrl(), "market://details?id=com.x.seven");
    // Numbered as a text editor would: CR, LF and CR LF each end one line.
    for (int line : {7, 8, 9, 10, 12})
        EXPECT_TRUE(Logged("line " + std::to_string(line) + " skipped")) << line;
    for (int line : {1, 4, 6, 11, 13})
        EXPECT_FALSE(Logged("line " + std::to_string(line) + " skipped")) << line;
}

TEST_F(PromotionTest, TheTwoLinesOfTheExampleList) {
    auto* banner = engine::GameObject::Create("B")->AddComponent<CrossPromoBanner>();
    // One list may mix both separators, and the third field may be left out, which gives an empty
    // iosId.
    banner->Init("a.png;com.x.one\nb.png,com.x.two,123");
    ASSERT_EQ(banner->tempBase.size(), 2u);
    EXPECT_EQ(banner->tempBase[0].iosId, "");
    EXPECT_EQ(banner->tempBase[1].iosId, "123");
}

TEST_F(PromotionTest, ThisGameIsDroppedOnlyWhenAsked) {
    // The capital G differs from the list's spelling on purpose: the entry is found only because
    // the identifier is lower-cased first.
    engine::Application::setIdentifier("com.toyfront.Game");
    // This game is listed twice, so that dropping the first entry can be told from dropping both.
    const char* list =
        "https://p/1.png;com.x.one\nhttps://p/2.png;com.toyfront.game\nhttps://p/3.png;com.toyfront.game";
    for (bool remove : {true, false}) {
        SCOPED_TRACE(remove);
        auto* banner = engine::GameObject::Create("B")->AddComponent<CrossPromoBanner>();
        banner->removeThisApp = remove;
        banner->Init(list);
        // Lower-cased identifier against the list exactly; only the first listing goes.
        ASSERT_EQ(banner->tempBase.size(), remove ? 2u : 3u);
        // Holds in both passes for different reasons: with removal the entries are 1.png and
        // 3.png, without it index 1 is still 2.png. The picture address below tells the two apart.
        EXPECT_EQ(banner->tempBase[1].bundle, "com.toyfront.game");
        if (remove) {
            EXPECT_EQ(banner->tempBase[1].img, "https://p/3.png");
        }
    }
}

TEST_F(PromotionTest, PublisherPartAndListAddress) {
    // The publisher is the part between the first dot and the next one or the end. An identifier
    // without a dot has none and gives an empty string.
    struct Row {
        const char* id;
        const char* company;
    } rows[] = {
        {"com.example.game", "example"}, {"com.toyfront.game", "toyfront"}, {"a.b", "b"}, {"single", ""}};
    auto* banner = engine::GameObject::Create("B")->AddComponent<CrossPromoBanner>();
    EXPECT_EQ(banner->bannerServerURL, NetworkSettings{}.bannerServerURL) << "taken from the settings";
    for (const Row& r : rows) {
        engine::Application::setIdentifier(r.id);
        EXPECT_EQ(CrossPromoBanner::GetCompanyName(), r.company) << r.id;
    }
    engine::Application::setIdentifier("com.example.game");
    // {0} stands here twice, and both places have to be filled, the one in the query too.
    banner->bannerServerURL = "https://promo.test/{0}/{1}/list.txt?p={0}";
    EXPECT_EQ(banner->ListUrl(), "https://promo.test/example/android/list.txt?p=example");
}

TEST_F(PromotionTest, OnlyStoreAndHttpsAddressesAreOpened) {
    // The refused rows each fail on one point: an empty package id, a market address that is
    // neither details nor search, plain http, a foreign scheme, a space in the address, or no
    // address at all.
    struct Row {
        const char* url;
        bool allowed;
    } rows[] = {
        {"market://details?id=com.x.one", true},
        {"market://search?q=pub:Toyfront+Games", true},
        {"https://toyfront.games/privacy", true},
        {"market://details?id=", false},
        {"market://launch?id=com.x", false},
        {"http://toyfront.games/privacy", false},
        {"mailto:someone@example.org", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"https://host/with space", false},
        {"", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url);
        // Cleared for each row, so the count below belongs to this address alone.
        opened.clear();
        // The return value and the opener have to agree: a refused address gives false and never
        // reaches the platform.
        EXPECT_EQ(PromotionLinks::Open(r.url), r.allowed);
        EXPECT_EQ(opened.size(), r.allowed ? 1u : 0u);
    }
}

TEST_F(PromotionTest, StoreButtonsUseTheCompanyTable) {
    // The table is searched by the first 15 characters of the identifier. com.toyfront.game and
    // com.toyfront.gamez.extra both start with com.toyfront.ga and so share a row.
    struct Row {
        const char* id;
        const char* search;
    } rows[] = {
        {"com.toyfront.game", "market://search?q=pub:Toyfront+Games"},
        {"com.toyfront.gamez.extra", "market://search?q=pub:Toyfront+Games"},  // 15-character prefix
        {"com.other.game", "market://search?q=pub:Editor+Name"},               // no row: editor value
        {"com.toy", "market://search?q=pub:Editor+Name"},                      // shorter than the key
    };
    NetworkSettings s;
    // The fallback for identifiers without a row. It differs from the table's value, so the result
    // shows which of the two was used.
    s.companyName = "Editor+Name";
    NetworkSettings::Use(s);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        engine::Application::setIdentifier(r.id);
        opened.clear();
        auto* b = engine::GameObject::Create("U")->AddComponent<URLButton>();
        b->FreeGamesBtn();
        b->RateUs();
        // FreeGamesBtn was called first, so its search address has to be the first entry.
        ASSERT_EQ(opened.size(), 2u);
        EXPECT_EQ(opened[0], r.search);
        // Unlike the search, the rating link uses the whole identifier and needs no table row.
        EXPECT_EQ(opened[1], std::string("market://details?id=") + r.id);
    }
}

TEST_F(PromotionTest, ShareAndPrivacyLinks) {
    engine::Application::setIdentifier("com.toyfront.game");
    auto* social = engine::GameObject::Create("S")->AddComponent<DravexSocialButtons>();
    // The store address travels as a query value, so its own reserved characters are
    // percent-encoded: : as %3A, / as %2F, ? as %3F and = as %3D.
    const std::string store =
        "https%3A%2F%2Fplay.google.com%2Fstore%2Fapps%2Fdetails%3Fid%3Dcom.toyfront.game";
    EXPECT_EQ(social->GetPrivacyURL(), "https://toyfront.games/privacy");
    EXPECT_EQ(social->GetFacebookURL(), "https://www.facebook.com/sharer/sharer.php?u=" + store);
    // An empty title or description leaves out its whole parameter. A space becomes %20 and &
    // becomes %26; a bare & would end the title and begin another parameter.
    struct Row {
        const char* title;
        const char* description;
        std::string tail;
    } rows[] = {
        {"", "", ""},
        {"", "Toy war", "&description=Toy%20war"},
        {"A & B", "", "&title=A%20%26%20B"},
        {"T", "D", "&title=T&description=D"},
    };
    for (const Row& r : rows) {
        social->title = r.title;
        social->description = r.description;
        EXPECT_EQ(social->GetVkURL(), "https://vk.com/share.php?url=" + store + r.tail)
            << r.title << r.description;
        // The built link also has to pass the gate in PromotionLinks, or the button would open
        // nothing.
        EXPECT_TRUE(PromotionLinks::IsAllowed(social->GetVkURL()));
    }
    // Too short to match a key in the table. The component has a bundle field of its own, so it is
    // set along with the identifier.
    engine::Application::setIdentifier("com.toy");
    social->bundle = "com.toy";
    // No match gives an empty address and a log line, not a guess at some other page.
    EXPECT_EQ(social->GetPrivacyURL(), "");
    EXPECT_TRUE(Logged("not in the privacy-page table"));
}

TEST_F(PromotionTest, SocialButtonsOpenTheirPagesWhenClicked) {
    engine::GameObject* go = engine::GameObject::Create("S");
    auto* social = go->AddComponent<DravexSocialButtons>();
    engine::Button* buttons[3];
    // Each button sits on its own object with an Image; no caption or canvas is needed, because
    // the clicks are invoked directly.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* child = engine::GameObject::Create("b" + std::to_string(i));
        child->AddComponent<engine::Image>();
        buttons[i] = child->AddComponent<engine::Button>();
    }
    // The buttons have to be assigned before the first frame, since Start attaches the handlers
    // then.
    social->privacyButton = buttons[0];
    social->facebookButton = buttons[1];
    social->vkButton = buttons[2];
    rt.RunFrames(1);  // Start wires them
    for (engine::Button* b : buttons) b->onClick.Invoke();
    // The buttons were invoked in array order, so the addresses must arrive as privacy, Facebook,
    // VK.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], social->GetPrivacyURL());
    EXPECT_EQ(opened[1], social->GetFacebookURL());
    EXPECT_EQ(opened[2], social->GetVkURL());
}

// Uses no fixture: it works on settings objects of its own and never puts one into use, so there
// is nothing to restore.
TEST(NetworkSettingsFile, ReadsTheShippedFileAndNamesWhatIsWrong) {
    NetworkSettings shipped;
    std::string error;
    // Reads the real content file, so a mistake in it fails here, with the loader's message as the
    // explanation.
    ASSERT_TRUE(NetworkSettings::Load(std::string(TOYFRONT_CONTENT_DIR) + "/" + NetworkSettings::kFile,
                                      shipped, error))
        << error;
    EXPECT_EQ(NetworkSettings::Lookup(shipped.companyNames, "com.toyfront.game",
                                      NetworkSettings::kCompanyKeyLength),
              "Toyfront+Games");
    EXPECT_FALSE(
        NetworkSettings::Lookup(shipped.privacyPages, "com.toyfront.game", NetworkSettings::kPrivacyKeyLength)
            .empty());

    struct Row {
        const char* json;
        const char* errorPart;  // "" = accepted
    } rows[] = {
        {R"({"timeServer": "https://t.example/now"})", ""},
        {R"({"timeServer": "http://127.0.0.1:8080/now"})", ""},
        {R"({"timeServer": "http://t.example/now"})", "$.timeServer: must be an https"},
        {R"({"timeServer": "https://t.example/a b"})", "$.timeServer"},
        {R"({"vkSharePage": "http://127.0.0.1/share?url="})", "$.vkSharePage: must be an https"},
        {R"({"bannerServerURL": "https://p.example/{2}/x"})", "only {0}"},
        {R"({"companyNames": [{"prefix": "com.short", "value": "X"}]})",
         "$.companyNames[0].prefix: must be exactly 15"},
        {R"({"privacyPages": [{"prefix": "com.toyfro", "value": "javascript:x"}]})",
         "$.privacyPages[0].value"},
        {R"({"timeServr": "https://t.example/now"})", "unknown field"},
        {R"({"timeServer": 5})", "$.timeServer"},
        {R"({"timeServer": )", "network.json"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.json);
        NetworkSettings s;
        error.clear();
        const bool ok = NetworkSettings::LoadFromText(r.json, "network.json", s, error);
        // An empty errorPart marks a row that must load; any other text marks one that must be
        // refused.
        EXPECT_EQ(ok, std::string(r.errorPart).empty()) << error;
        if (!ok) {
            EXPECT_NE(error.find(r.errorPart), std::string::npos) << error;
            EXPECT_EQ(s.timeServer, NetworkSettings{}.timeServer) << "a refused file changes nothing";
        }
    }
}

// The banner sequence against a list and pictures served on 127.0.0.1.
class BannerTest : public PromotionTest {
protected:
    void SetUp() override {
        // The base goes first, as it resets the settings and installs the recorders that the
        // banner tests rely on.
        PromotionTest::SetUp();
        // Does two jobs: its publisher part makes the server paths start with /toyfront, and it
        // makes the second entry of good.txt this very game.
        engine::Application::setIdentifier("com.toyfront.game");
        // The width of 64 is checked again on the sprite, to show that the served picture is the
        // one on display.
        png = test::SolidPng(64, 200, 40, 40);
        server.AddOk("/pic.png", "image/png", png);
        server.AddOk("/huge.png", "image/png", test::HugeClaimPng());
        // Sent as image/png with HTML inside, so the banner has to judge the bytes and not the
        // declared type.
        server.AddOk("/page.png", "image/png", "<html>not a picture</html>");
        server.AddOk(
            "/toyfront/android/good.txt", "text/plain",
            server.Url("/pic.png") + ";com.x.one\n" + server.Url("/pic.png") + ";com.toyfront.game\n");
        server.AddOk("/toyfront/android/huge.txt", "text/plain", server.Url("/huge.png") + ";com.x.one\n");
        server.AddOk("/toyfront/android/page.txt", "text/plain", server.Url("/page.png") + ";com.x.one\n");
        server.AddOk("/toyfront/android/empty.txt", "text/plain", "");
        server.AddOk("/toyfront/android/bad.txt", "text/plain", "nothing;useful\n\n");
        // Ten bytes over the limit, so the list is refused for its size before its content
        // matters.
        server.AddOk("/toyfront/android/long.txt", "text/plain",
                     std::string(CrossPromoBanner::kMaxListBytes + 10, '#'));
        server.Add("/toyfront/android/error.txt",
                   {"HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
        // Accepts the request and sends nothing, which leaves the banner in its List stage until
        // the time limit ends it.
        server.Add("/toyfront/android/silent.txt", {"", true});
        // listOptions returns a reference to options shared by all banners, so a copy is kept and
        // put back in TearDown.
        savedList = CrossPromoBanner::listOptions();
        // Keeps the silent.txt case short while leaving the local server ample time for its other
        // answers.
        CrossPromoBanner::listOptions().timeoutSeconds = 1.f;
    }
    void TearDown() override {
        CrossPromoBanner::listOptions() = savedList;
        PromotionTest::TearDown();
    }

    // A banner like the menu's: the picture inside a hidden view, on an active holder.
    CrossPromoBanner* MakeBanner(const std::string& list, float delay = 0) {
        engine::GameObject* holder = engine::GameObject::Create("Promo");
        auto* banner = holder->AddComponent<CrossPromoBanner>();
        // Replaces the address taken from the settings. It works because no frame has run yet, so
        // nothing has been requested.
        banner->bannerServerURL = server.Url("/{0}/{1}/" + list);
        banner->delay = delay;
        engine::GameObject* view = engine::GameObject::Create("BannerCanvas");
        view->transform()->SetParent(holder->transform(), false);
        engine::GameObject* img = engine::GameObject::Create("BannerImage");
        img->transform()->SetParent(view->transform(), false);
        banner->uiBannerImg = img->AddComponent<engine::Image>();
        // Only the view is hidden. The banner component sits on the holder, which has to stay
        // active for the sequence to run.
        view->SetActive(false);
        return banner;
    }

    // Steps the runtime until the sequence has ended, well or badly. It returns false only after
    // 20 seconds of real time, so callers assert the result and then check the stage.
    bool Settle(CrossPromoBanner* b) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (b->stage() != CrossPromoBanner::Stage::Shown &&
               b->stage() != CrossPromoBanner::Stage::Stopped) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            // Game time moves by a fixed 1/60 s per step, while the transfer needs real time; the
            // short sleep provides it.
            rt.Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    LocalHttpServer server;
    std::string png;
    engine::WebRequest::Options savedList;
};

TEST_F(BannerTest, ShowsAGameOtherThanThisOneAndOpensItsStorePage) {
    CrossPromoBanner* b = MakeBanner("good.txt");
    ASSERT_TRUE(Settle(b));
    ASSERT_EQ(b->stage(), CrossPromoBanner::Stage::Shown);
    // good.txt has two entries, and the second is this game, so one is left and the choice is
    // certain.
    ASSERT_EQ(b->tempBase.size(), 1u) << "this game is not promoted to itself";
    EXPECT_TRUE(b->CanvasBanner()->activeSelf());
    ASSERT_NE(b->uiBannerImg->sprite(), nullptr);
    EXPECT_EQ(b->uiBannerImg->sprite()->rect().width, 64);
    EXPECT_EQ(b->bannerAppURL, "market://details?id=com.x.one");
    // Called directly in place of a tap. It has to open the address and hide the view, but leaves
    // the holder alone.
    b->BtnBanner();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "market://details?id=com.x.one");
    EXPECT_FALSE(b->CanvasBanner()->activeSelf());
    EXPECT_TRUE(Logged("OPEN market://details?id=com.x.one"));
}

TEST_F(BannerTest, NothingIsShownForABadListOrPicture) {
    // missing.txt was never added to the server, hence the 404. empty.txt has no log text to look
    // for, so only its outcome is checked.
    struct Row {
        const char* list;
        const char* logPart;
    } rows[] = {
        {"huge.txt", "100000 x 100000"}, {"page.txt", "not a picture"}, {"empty.txt", ""},
        {"bad.txt", "no game to show"},  {"long.txt", "larger than"},   {"error.txt", "500"},
        {"silent.txt", "timed out"},     {"missing.txt", "404"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.list);
        // Without this, a row could pass on a message left by an earlier one.
        log.clear();
        CrossPromoBanner* b = MakeBanner(r.list);
        ASSERT_TRUE(Settle(b));
        EXPECT_EQ(b->stage(), CrossPromoBanner::Stage::Stopped);
        EXPECT_FALSE(b->CanvasBanner()->activeSelf());
        // The sprite stays null even when the list was good and only the picture was refused.
        EXPECT_EQ(b->uiBannerImg->sprite(), nullptr);
        if (*r.logPart) {
            EXPECT_TRUE(Logged(r.logPart)) << r.logPart;
        }
        b->BtnBanner();  // a tap on nothing opens nothing
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(BannerTest, WaitsItsDelayBeforeAsking) {
    // Zero and negative delays behave alike: at least 8 frames pass, about 0.13 s, and no more
    // than 12. A delay of 0.5 s is still running after 29 frames, 0.48 s, and over by frame 33,
    // 0.55 s.
    struct Row {
        float delay;
        int framesBefore;  // frames of 1/60 s that pass without a request
    } rows[] = {{0, 8}, {-1, 8}, {0.5f, 29}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.delay);
        // The server counts over all rows, so each row compares with the count at its own start.
        const int before = server.requestCount();
        CrossPromoBanner* b = MakeBanner("good.txt", r.delay);
        rt.RunFrames(r.framesBefore);
        EXPECT_EQ(b->stage(), CrossPromoBanner::Stage::Waiting);
        rt.RunFrames(4);
        EXPECT_NE(b->stage(), CrossPromoBanner::Stage::Waiting);
        ASSERT_TRUE(Settle(b));
        EXPECT_GT(server.requestCount(), before);
        // Takes this banner away and runs a frame, so that it is out of the runtime when the next
        // row makes its own.
        engine::Object::Destroy(b->gameObject());
        rt.RunFrames(1);
    }
}

TEST_F(BannerTest, AHiddenPageStartsOverWhenShownAgain) {
    CrossPromoBanner* b = MakeBanner("silent.txt");
    // 12 frames are 0.2 s, enough for the shortest wait to end and far below the one-second time
    // limit, so the list request is still open.
    rt.RunFrames(12);
    ASSERT_EQ(b->stage(), CrossPromoBanner::Stage::List);
    b->gameObject()->SetActive(false);
    // Hiding resets the stage at once; no frame runs in between.
    EXPECT_EQ(b->stage(), CrossPromoBanner::Stage::Idle);
    // Changed while the banner is idle. Reaching Shown then proves that the new start asks again
    // with this address and is not held up by the abandoned request.
    b->bannerServerURL = server.Url("/{0}/{1}/good.txt");
    b->gameObject()->SetActive(true);
    ASSERT_TRUE(Settle(b));
    EXPECT_EQ(b->stage(), CrossPromoBanner::Stage::Shown);
}

}  // namespace
}  // namespace toyfront
