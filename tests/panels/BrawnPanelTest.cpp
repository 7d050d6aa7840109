// The stamina pop-up: its adverts, its buttons, and the video that pays ten stamina.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/ui/Button.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/BrawnPanel.h"

namespace toyfront::test {
namespace {

using Call = ScriptedHost::CallRecord;

// Drives the stamina panel with mouse clicks fed through the frame loop, and judges it by the
// calls the scripted host recorded, the sounds played and the stamina held by BrawnManager. The
// order is open, click, answer: the click only asks the host for the video, and the payment waits
// until callMsg comes back, while callFail pays nothing. BrawnManager is shared state, so a test
// that counts stamina sets it before opening the panel.
class BrawnPanelTest : public PanelFixture {
protected:
    BrawnPanel* Open() {
        BrawnPanel* p = ui().ShowPanel<BrawnPanel>();
        Frames(30);  // started and past its entrance
        return p;
    }
    bool Has(const Call& call) const {
        for (const Call& c : host->calls())
            if (c == call) return true;
        return false;
    }
};

TEST_F(BrawnPanelTest, OpensWithTheCommonAdvertAndClosesWithTheHomeAdvert) {
    BrawnPanel* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(Has({"ADShowNative", "101"}));
    EXPECT_FALSE(Has({"ADShowNative", "106"}));
    // p dangles once the panel is destroyed, while the Ref turns false, so it is taken while the
    // panel still lives.
    engine::Ref<BrawnPanel> ref(p);

    Click(CentreOf(p->noBtn.get()));
    EXPECT_TRUE(Has({"ADShowNative", "106"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"Sounds/Button"}));
    Frames(30);
    EXPECT_FALSE(ref) << "closed and destroyed after its exit";
    EXPECT_EQ(host->CountOf("TestADShowVideo"), 0);
}

TEST_F(BrawnPanelTest, TheVideoPaysTenStaminaOrLeavesThePanelForAnotherTry) {
    struct Row {
        Language language;
        const char* answer;
        int wantBrawns;
        bool wantOpen;
        const char* wantAlert;
    } rows[] = {
        {Language::English, "callMsg", 18, false, "Congratulations on successfully get 10 brawns!"},
        {Language::English, "callFail", 8, true, "Failed to collect brawns!"},
        {Language::Chinese, "callMsg", 18, false, "恭喜成功领取10体力!"},
        {Language::Chinese, "callFail", 8, true, "领取体力失败!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.answer) + (r.language == Language::Chinese ? " zh" : " en"));
        LanguageManager::mLanguage = r.language;
        // Set anew for each row, since a paid row leaves 18 behind: 8 + 10 = 18 after callMsg,
        // still 8 after callFail.
        BrawnManager::Instance().setBrawns(8);
        BrawnPanel* p = Open();
        // Drops what opening the panel recorded, so the exact list comparisons below see only what
        // the click and the answer cause.
        host->ClearCalls();
        sounds.clear();

        Click(CentreOf(p->freeBtn.get()));
        EXPECT_EQ(host->ParametersOf("TestADShowVideo"), (std::vector<std::string>{"Brawns"}));
        EXPECT_EQ(sounds, (std::vector<std::string>{"Sounds/Button"}));
        EXPECT_EQ(BrawnManager::Instance().Brawns(), 8) << "nothing before the answer";

        host->Send(r.answer, "1");
        // Room for the answer to arrive and then for the exit, which takes 30 frames.
        Frames(31);
        EXPECT_EQ(BrawnManager::Instance().Brawns(), r.wantBrawns);
        EXPECT_EQ(ui().panelDic.count("BrawnPanel"), r.wantOpen ? 1u : 0u);
        EXPECT_EQ(host->ParametersOf("ADShowAlert"), (std::vector<std::string>{r.wantAlert}));
        // A failed video leaves the panel open. Without this removal the next row's ShowPanel
        // would find the old entry and reuse it.
        if (r.wantOpen) {
            engine::Object::DestroyImmediate(p->gameObject());
            ui().panelDic.clear();
        }
    }
}

TEST_F(BrawnPanelTest, AVideoWatchedAfterThePanelClosedIsStillPaid) {
    BrawnManager::Instance().setBrawns(0);
    BrawnPanel* p = Open();
    Click(CentreOf(p->freeBtn.get()));
    // The panel goes while the host still owes its answer, so the payment cannot depend on the
    // panel being alive.
    ui().HidePanel<BrawnPanel>();
    Frames(31);
    ASSERT_EQ(ui().panelDic.count("BrawnPanel"), 0u);

    host->Send("callMsg", "1");
    Frames(1);
    EXPECT_EQ(BrawnManager::Instance().Brawns(), 10);
    EXPECT_EQ(engine::Settings::GetInt("KorvessaBrawns"), 10);
    EXPECT_EQ(ui().panelDic.count("BrawnPanel"), 0u) << "nothing reopened it";
}

TEST_F(BrawnPanelTest, TemplateProvidesWhatThePanelNeedsInLandscape) {
    BrawnPanel* p = Open();
    ASSERT_TRUE(p->noBtn);
    ASSERT_TRUE(p->freeBtn);
    EXPECT_FALSE(p->IsPortrait);
    EXPECT_TRUE(p->formTransForm);
    EXPECT_TRUE(p->rectTransform);
    EXPECT_NE(p->canvasGroup.get(), p->panelCanvasGroup.get());
    // Both buttons lie on the 1280 x 720 screen, inside the frame.
    const engine::Rect frame = p->formTransForm->worldRect();
    // Open has run past the entrance, so the rectangles are at full scale. Sideways the frame is
    // the limit, up and down the screen height.
    for (engine::Button* b : {p->noBtn.get(), p->freeBtn.get()}) {
        const engine::Rect r = engine::RectTransform::Of(b)->worldRect();
        EXPECT_GE(r.xMin(), frame.xMin());
        EXPECT_LE(r.xMax(), frame.xMax());
        EXPECT_GE(r.yMin(), 0.f);
        EXPECT_LE(r.yMax(), 720.f);
    }
}

}  // namespace
}  // namespace toyfront::test
