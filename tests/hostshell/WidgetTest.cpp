// The channel-driven widgets and the privacy text view, against the scripted host.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShowIcon.h"
#include "game/hostshell/AdShowNotBtnView.h"
#include "game/hostshell/AdShowSideBar.h"
#include "game/hostshell/AdShowView.h"
#include "game/hostshell/AdaptScreen.h"
#include "game/hostshell/TarnPPDetails.h"

namespace toyfront::test {
namespace {

using engine::GameObject;
using engine::Vector2;

// The tests build widgets on bare GameObjects, let a frame or a direct call start them, and check
// what they ask of the scripted host. Where a widget waits for an answer, the test delivers it by
// hand with Receive, so the order of the Receive calls decides which pending request is served.
class WidgetTest : public HostFixture {};

TEST_F(WidgetTest, IconsAndSideBarsFollowTheirChannelFlags) {
    auto* icon1 = GameObject::Create("Icon1")->AddComponent<AdShowIcon>();
    auto* icon2 = GameObject::Create("Icon2")->AddComponent<AdShowIcon>();
    auto* bar = GameObject::Create("Bar")->AddComponent<AdShowSideBar>();
    rt.RunFrames(1);  // they start
    EXPECT_EQ(host->CountOf("onChannelInfo"), 3) << "one request per widget";
    // Each answer serves one registration, in the order the widgets were created: icon1, icon2,
    // then the bar. Adding or reordering widgets above shifts which answer belongs to whom.
    Receive("callChannel", R"({"showAdIcon":false,"showSideCard":true})");  // serves icon1's registration
    EXPECT_FALSE(icon1->gameObject()->activeSelf());
    EXPECT_FALSE(icon2->gameObject()->activeSelf()) << "one answer sets every live icon";
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "an icon's answer leaves side bars alone";
    // Both icons are inactive by now, so applying an answer has to reach inactive objects too;
    // otherwise an icon once hidden could never return.
    Receive("callChannel", R"({"showAdIcon":true})");  // icon2's registration
    EXPECT_TRUE(icon1->gameObject()->activeSelf()) << "inactive icons come back";
    EXPECT_TRUE(icon2->gameObject()->activeSelf());
    Receive("callChannel", R"({"showAdIcon":true})");  // the side bar's: showSideCard missing
    // A missing flag counts as false, and the showAdIcon in the same record means nothing to a
    // side bar.
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(WidgetTest, TheIconViewSpotAsksForAnIconAdvert) {
    GameObject::Create("Spot")->AddComponent<AdShowNotBtnView>();
    rt.RunFrames(1);
    // Comparing the whole list also proves that the request went out exactly once.
    EXPECT_EQ(host->ParametersOf("showIconNavtive"), std::vector<std::string>{"0_100"});
}

TEST_F(WidgetTest, AdaptScreenInsetsItsFrame) {
    struct Row {
        bool portrait;
        const char* record;
        Vector2 offsetMin, offsetMax;
        const char* why;
    } rows[] = {
        {false, R"({"safeSize":40})", {40, 0}, {-40, 0}, "landscape: left and right"},
        {true, R"({"safeSize":40})", {0, 0}, {0, -40}, "portrait: the top"},
        {false, R"({"channelName":"vivo"})", {0, 0}, {0, 0}, "no safeSize: no inset"},
    };
    for (const Row& r : rows) {
        GameObject* go = GameObject::Create("Frame");
        auto* rect = engine::RectTransform::Require(go);
        // Anchors at opposite corners make the offsets plain insets from the parent's edges. The
        // starting 7 and -7 match no expected value, so the row expecting zeros passes only if the
        // offsets are really rewritten.
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setOffsetMin({7, 7});
        rect->setOffsetMax({-7, -7});
        auto* adapt = go->AddComponent<AdaptScreen>();
        adapt->IsPortrait = r.portrait;
        rt.RunFrames(1);
        Receive("callChannel", r.record);
        EXPECT_EQ(rect->offsetMin(), r.offsetMin) << r.why;
        EXPECT_EQ(rect->offsetMax(), r.offsetMax) << r.why;
        // At most one part of offsetMax is non-zero, so the negated sum is the inset: landscape
        // gives 40 - 0 = 40 in width, portrait 0 + 40 = 40 in hight, and the last row 0.
        EXPECT_EQ(r.portrait ? adapt->hight : adapt->width, static_cast<int>(-r.offsetMax.x - r.offsetMax.y))
            << r.why;
        engine::Object::Destroy(go);
    }
}

TEST_F(WidgetTest, AdShowViewShowsWhatTheChannelAllowsAndWiresItsButtons) {
    auto button = [](const char* name) { return GameObject::Create(name)->AddComponent<engine::Button>(); };
    auto* view = GameObject::Create("View")->AddComponent<AdShowView>();
    view->ysclBtn = button("Policy");
    view->moreBtn = button("More");
    view->logoutBtn = button("Logout");
    engine::Text* mail = GameObject::Create("Mail")->AddComponent<engine::Text>();
    view->mailText = mail;
    LanguageManager::mLanguage = Language::Chinese;
    rt.RunFrames(1);
    Receive("callChannel",
            R"({"ysclBtn":true,"showLogout":true,"showMail":true,"mail":"kf@toyfront.example"})");
    EXPECT_TRUE(view->ysclBtn->gameObject()->activeSelf());
    // The record has no flag for this button, which is enough to hide it.
    EXPECT_FALSE(view->moreBtn->gameObject()->activeSelf());
    EXPECT_TRUE(view->logoutBtn->gameObject()->activeSelf());
    EXPECT_TRUE(mail->gameObject()->activeSelf());
    EXPECT_EQ(mail->text(), "客服邮箱:kf@toyfront.example");
    // MailLine picks its label from the global language at each call, so the switch shows without
    // another answer from the host.
    LanguageManager::mLanguage = Language::English;
    EXPECT_EQ(AdShowView::MailLine("a@b"), "Email:a@b");

    // Drops the calls recorded so far, because the comparison below is exact in order, count and
    // parameters.
    host->ClearCalls();
    view->ysclBtn->onClick.Invoke();
    // Invoke runs the listeners directly, so the hidden button still reports its click.
    view->moreBtn->onClick.Invoke();
    view->logoutBtn->onClick.Invoke();
    EXPECT_EQ(host->calls(), (std::vector<ScriptedHost::CallRecord>{
                                 {"YinSiZhengCe", ""}, {"ADShowMoreExciting", ""}, {"onLogout", ""}}));
}

TEST_F(WidgetTest, ThePrivacyTextViewShowsTheTextScrolledToTheTop) {
    GameObject* viewRoot = GameObject::Create("PolicyView");
    // Starts hidden, so that finding it active later proves the answer opened it.
    viewRoot->SetActive(false);
    auto* details = GameObject::Create("Details")->AddComponent<TarnPPDetails>();
    engine::Text* text = GameObject::Create("Text")->AddComponent<engine::Text>();
    text->setText("old text");
    details->contetText = text;
    details->View = viewRoot;
    // A 100-tall view over 500 of content, scrolled to the bottom.
    GameObject* scrollGo = GameObject::Create("Scroll");
    engine::RectTransform::Require(scrollGo)->setSizeDelta({100, 100});
    auto* scroll = scrollGo->AddComponent<engine::ScrollRect>();
    GameObject* content = GameObject::Create("Content");
    content->transform()->SetParent(scrollGo->transform(), false);
    auto* contentRect = engine::RectTransform::Require(content);
    contentRect->setSizeDelta({100, 500});
    // With the pivot on its top edge the content hangs downwards; 500 of content in a 100-tall
    // view leaves 400 to scroll, where 0 is the bottom and 1 the top.
    contentRect->setPivot({0.5f, 1});
    scroll->setContent(contentRect);
    scroll->setVerticalNormalizedPosition(0);
    // Without this precondition the later check for 1 could pass on a view that never moved.
    ASSERT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    details->scrollView = scroll;

    details->show();
    EXPECT_EQ(host->calls().back(), (ScriptedHost::CallRecord{"YinSiZhengCeVal", ""}));
    Receive("callYSVal", "-1");
    EXPECT_EQ(text->text(), "old text") << "-1 keeps the text the view had";
    EXPECT_TRUE(viewRoot->activeSelf()) << "and still shows the view";
    details->hide();
    EXPECT_FALSE(viewRoot->activeSelf());
    // The first request was used up by the "-1" answer, so a new show() is needed before the next
    // text can arrive.
    details->show();
    Receive("callYSVal", "The policy.");
    EXPECT_EQ(text->text(), "The policy.");
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

    details->show();
    engine::Object::Destroy(details->gameObject());
    // Lets the destruction take effect while the request from show() is still unanswered.
    rt.RunFrames(1);
    Receive("callYSVal", "too late");  // the view went meanwhile: nothing to show it on
    // The text sits on its own object and outlives the details, so it can still be read to show
    // that the late answer changed nothing.
    EXPECT_EQ(text->text(), "The policy.");
}

}  // namespace
}  // namespace toyfront::test
