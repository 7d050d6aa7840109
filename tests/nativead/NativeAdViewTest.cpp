// Both native-advert views driven by the host's messages: what they show, and every report they
// send back.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/nativead/NativeAdFixture.h"

namespace toyfront {
namespace {

using Strings = std::vector<std::string>;

class NativeAdViewTest : public test::NativeAdFixture {};

TEST_F(NativeAdViewTest, ATextAdvertIsShownWithItsTextsAndReportedOnce) {
    Receive("callNaviteData", Record(105));
    EXPECT_TRUE(full->NativeAd->activeSelf());
    EXPECT_EQ(full->AdTitle->text(), "Toy tanks");
    EXPECT_EQ(full->AdSourceText->text(), "Toyfront");
    EXPECT_EQ(full->AdBtnText->text(), "Play");
    // A text-only advert uses none of the four picture groups, so all of them must be off while
    // the advert itself is on.
    for (auto* g : {&full->AdImageGroup, &full->AdSmallGroup, &full->AdThreeGroup, &full->AdVideoGroup})
        EXPECT_FALSE((*g)->activeSelf());
    EXPECT_EQ(Reports("reportAdShow"), Strings{"ad-7"});
    EXPECT_EQ(full->adId, "ad-7");
}

TEST_F(NativeAdViewTest, ARecordWithoutAnAdvertShowsAndReportsNothing) {
    // Five ways to have no advert: a failure code, two layouts without their pictures, text that
    // does not parse, and a record whose code is a string and which has no list.
    for (const std::string& record : {Record(105, "[]", "", 404), Record(2, "[]"), Record(8, "[]"),
                                      std::string("not json"), std::string(R"({"code": "200"})")}) {
        SCOPED_TRACE(record);
        Receive("callNaviteData", record);
        EXPECT_FALSE(full->NativeAd->activeSelf());
    }
    // The calls are not cleared between rounds, so this covers all five records at once.
    EXPECT_TRUE(host->calls().empty());
}

TEST_F(NativeAdViewTest, EachLayoutShowsItsGroup) {
    struct Row {
        int type;
        const char* images;
        // A pointer to a member lets a row name the group it expects; full->*r.group reads that
        // field from the live view.
        engine::Ref<engine::GameObject> ADCanvasInfo::*group;
    } rows[] = {
        {2, R"(["http://127.0.0.1:9/a.png"])", &ADCanvasInfo::AdImageGroup},
        {6, R"(["http://127.0.0.1:9/a.png"])", &ADCanvasInfo::AdVideoGroup},
        {7, R"([""])", &ADCanvasInfo::AdSmallGroup},
        {108, R"(["http://127.0.0.1:9/a.png"])", &ADCanvasInfo::AdThreeGroup},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        Receive("callNaviteData", Record(r.type, r.images));
        EXPECT_TRUE(full->NativeAd->activeSelf());
        EXPECT_TRUE((full->*r.group)->activeSelf());
        // Adding up the active flags proves that the group of the round before was switched off,
        // since exactly one may be left on.
        int shown = 0;
        for (auto* g : {&full->AdImageGroup, &full->AdSmallGroup, &full->AdThreeGroup, &full->AdVideoGroup})
            shown += (*g)->activeSelf();
        EXPECT_EQ(shown, 1);
    }
    // The same id is reported again for each new record: four records, four reports.
    EXPECT_EQ(host->CountOf("reportAdShow"), 4);
}

TEST_F(NativeAdViewTest, ButtonsReportClicksDownloadsAndTheClose) {
    // Before any advert: clicks and downloads send nothing, a close still reports.
    full->clickNativeBtn();
    full->onNativeDownload();
    full->onNativeClose();
    EXPECT_EQ(host->CountOf("reportAdClick") + host->CountOf("startDownload"), 0);
    // No record has set an id yet, so the close goes out with an empty one.
    EXPECT_EQ(Reports("reportAdclose"), Strings{""});

    host->ClearCalls();
    Receive("callNaviteData", Record(105));
    // Pressing the buttons, unlike the direct calls above, also checks that they are wired to the
    // handlers.
    full->AdBtn->Press();
    full->AdDownloadBtn->Press();
    EXPECT_EQ(Reports("reportAdClick"), Strings{"ad-7"});
    EXPECT_EQ(Reports("startDownload"), Strings{"ad-7"});
    full->AdCloseIcon->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(full->NativeAd->activeSelf());
    // The report still carries the advert's id, although the same press empties the view.
    EXPECT_EQ(Reports("reportAdclose"), Strings{"ad-7"});
    EXPECT_EQ(full->AdTitle->text(), "") << "closed and cleared";
}

TEST_F(NativeAdViewTest, TheCloseAreaAndTheTextsClickOnlyWhenTheRecordSaysSo) {
    // Passed as extra, so the text starts with the comma that joins it to the record.
    const std::string clicks = R"(, "config": {"closeBgBtn": true, "isTextBtn": true, "isTest": true,
        "closeBtnWidth": 80, "closeBtnHeight": 50, "closePosX": 4, "closePosY": 6})";
    Receive("callNaviteData", Record(105, "[]", clicks));
    full->AdCloseBtn->Press();
    full->AdTextGroup->GetComponent<engine::Button>()->Press();
    // Both presses count, one from the close area and one from the texts, and each sends its own
    // report.
    EXPECT_EQ(Reports("reportAdClick"), (Strings{"ad-7", "ad-7"}));
    EXPECT_TRUE(full->NativeAd->activeSelf()) << "a click on the close area does not close";
    auto* closeRect = engine::RectTransform::Of(full->AdCloseBtn.get());
    EXPECT_EQ(closeRect->sizeDelta(), engine::Vector2(80, 50));
    // The record's y of 6 counts downward and becomes -6 here.
    EXPECT_EQ(closeRect->anchoredPosition(), engine::Vector2(4, -6));
    // In test the alpha is 120 / 255, about 0.47, hence the bound of 0.4.
    EXPECT_GT(full->AdCloseBtn->gameObject()->GetComponent<engine::Image>()->color().a, 0.4f);

    host->ClearCalls();
    // This record has no config, so it also shows that the click flags of the record before do not
    // carry over.
    Receive("callNaviteData", Record(105));
    full->AdCloseBtn->Press();
    full->AdTextGroup->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(host->CountOf("reportAdClick"), 0);
    EXPECT_EQ(full->AdCloseBtn->gameObject()->GetComponent<engine::Image>()->color().a, 0.f)
        << "invisible outside test, still there to be tapped";
}

// The host asked for this hide itself, so unlike the player's press on the close icon it sends
// nothing back.
TEST_F(NativeAdViewTest, TheHostsHideClosesWithoutAReport) {
    Receive("callNaviteData", Record(105));
    Receive("hideNavite");
    EXPECT_FALSE(full->NativeAd->activeSelf());
    EXPECT_EQ(host->CountOf("reportAdclose"), 0);
}

TEST_F(NativeAdViewTest, TheIconViewShowsAMiniIconWhereTheRecordPlacesIt) {
    const std::string mini = R"(, "icon": {"type": 2, "horizontal": "right", "vertical": "top",
        "horizontal_num": 10, "vertical_num": 20})";
    // Icon type 2 picks the mini icon and not the card, even though the advert's own type 7 has a
    // layout to draw.
    Receive("callIconNaviteData", Record(7, R"(["http://127.0.0.1:9/a.png"])", mini));
    EXPECT_TRUE(icon->Icon_NativeGroup->activeSelf());
    EXPECT_TRUE(icon->Icon_miniAD->activeSelf());
    EXPECT_FALSE(icon->Icon_NativeAd->activeSelf());
    auto* rt = engine::RectTransform::Require(icon->Icon_miniAD.get());
    EXPECT_EQ(rt->anchorMin(), engine::Vector2(1, 1));
    // Half the frame is 60 each way, so x = -(10 + 60) = -70 and y = -(20 + 60) = -80 from the top
    // right corner.
    EXPECT_EQ(rt->anchoredPosition(), engine::Vector2(-70, -80));
    EXPECT_EQ(Reports("icon_reportAdShow"), Strings{"ad-7"});
    EXPECT_EQ(host->CountOf("reportAdShow"), 0) << "the full view's report is not the icon's";

    icon->Icon_miniAD->GetComponent<engine::Button>()->Press();
    icon->onNativeDownload();
    EXPECT_EQ(Reports("icon_reportAdClick"), Strings{"ad-7"});
    EXPECT_EQ(Reports("icon_startDownload"), Strings{"ad-7"});

    // The view is switched on again before each text, so each one is seen to hide it. Only the
    // exact lower-case "true" shows it here; "True", an empty text and "1" all count as off.
    for (const char* arg : {"True", "", "1"}) {
        Receive("IconSetActive", "true");
        EXPECT_TRUE(icon->Icon_NativeGroup->activeSelf());
        Receive("IconSetActive", arg);
        EXPECT_FALSE(icon->Icon_NativeGroup->activeSelf()) << arg;
    }
    // The loop left the group hidden, so it is shown again before its own close button is pressed.
    Receive("IconSetActive", "true");
    icon->Icon_miniAdCloseIcon->gameObject()->GetComponent<engine::Button>()->Press();
    EXPECT_FALSE(icon->Icon_NativeGroup->activeSelf());
    EXPECT_EQ(Reports("icon_reportAdclose"), Strings{"ad-7"});
}

TEST_F(NativeAdViewTest, TheIconViewsCardFollowsTheLayoutsAndTheHostsHide) {
    // Icon type 1 picks the card. The record gives no vertical edge, so only the x of the anchor
    // is checked below.
    Receive("callIconNaviteData", Record(105, "[]", R"(, "icon": {"type": 1, "horizontal": "left"})"));
    EXPECT_TRUE(icon->Icon_NativeAd->activeSelf());
    EXPECT_FALSE(icon->Icon_miniAD->activeSelf());
    EXPECT_EQ(icon->Icon_AdTitle->text(), "Toy tanks");
    EXPECT_EQ(engine::RectTransform::Require(icon->Icon_NativeAd.get())->anchorMin().x, 0.f);
    Receive("hideIconNavite");
    EXPECT_FALSE(icon->Icon_NativeGroup->activeSelf());
    // As in the full view, a hide from the host is not reported as a close.
    EXPECT_EQ(host->CountOf("icon_reportAdclose"), 0);
    EXPECT_EQ(host->CountOf("icon_reportAdShow"), 1);
    // With a failure code the group stays hidden, and the count of shows stays at the one from the
    // first record.
    Receive("callIconNaviteData", Record(105, "[]", "", 500));
    EXPECT_FALSE(icon->Icon_NativeGroup->activeSelf());
    EXPECT_EQ(host->CountOf("icon_reportAdShow"), 1);
}

}  // namespace
}  // namespace toyfront
