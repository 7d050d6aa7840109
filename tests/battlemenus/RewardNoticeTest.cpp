// The reward pop-ups of the panel layer: the coin pop-up's video (1000 coins, or a failure notice
// with the pop-up left open) and the notice that shows what a reward gave and runs its follow-up
// once when closed.
#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/GetCoinsPanel.h"
#include "game/panels/TipsPanel.h"
#include "tests/panels/PanelFixture.h"

namespace toyfront::test {
namespace {

// Clicks the buttons of the two reward panels and checks what the player gets and sees. In the
// coin test the code also plays the host: it checks the video request, sends back success or
// failure and runs frames for the panel to react. The notice test fills the panel through both
// forms of UpdateContext and counts the follow-up calls. Table rows share one fixture, so each row
// ends with its panel closed before the next opens it again.
class RewardNoticeTest : public PanelFixture {};

TEST_F(RewardNoticeTest, TheCoinVideoPaysAThousandOrLeavesThePopUpForAnotherTry) {
    struct Row {
        Language language;
        const char* answer;
        // Starting from 250 coins, success gives 250 + 1000 = 1250 and failure leaves 250.
        int wantCoins;
        bool wantOpen;
        const char* wantAlert;
    } rows[] = {
        {Language::English, "callMsg", 1250, false, "Congratulations on successfully get 1000 coins!"},
        {Language::Chinese, "callMsg", 1250, false, "恭喜成功领取1000金币!"},
        {Language::English, "callFail", 250, true, "Failed to collect coins!"},
        {Language::Chinese, "callFail", 250, true, "领取金币失败!"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.answer) + (r.language == Language::Chinese ? " zh" : " en"));
        // The language is a static setting, so it is chosen before the panel opens and set again
        // for each row.
        LanguageManager::mLanguage = r.language;
        BrawnManager::Instance().setCoins(250);
        GetCoinsPanel* p = ui().ShowPanel<GetCoinsPanel>();
        ASSERT_NE(p, nullptr);
        Frames(30);
        // Cleared after the panel has opened, so the exact one-entry lists below hold only what
        // this row's click and answer caused.
        host->ClearCalls();
        sounds.clear();

        Click(CentreOf(p->freeBtn.get()));
        EXPECT_EQ(host->ParametersOf("TestADShowVideo"), std::vector<std::string>{"Coins"});
        EXPECT_EQ(sounds, std::vector<std::string>{"Sounds/Button"});
        EXPECT_EQ(BrawnManager::Instance().Coins(), 250) << "nothing before the answer";
        host->Send(r.answer, "1");
        Frames(31);
        EXPECT_EQ(BrawnManager::Instance().Coins(), r.wantCoins);
        EXPECT_EQ(ui().panelDic.count("GetCoinsPanel"), r.wantOpen ? 1u : 0u);
        EXPECT_EQ(host->ParametersOf("ADShowAlert"), std::vector<std::string>{r.wantAlert});
        if (r.wantOpen) {
            // p is used again only in the failure rows, where the panel is still open; after a
            // success it has already left panelDic.
            Click(CentreOf(p->noBtn.get()));
            Frames(31);
            EXPECT_EQ(ui().panelDic.count("GetCoinsPanel"), 0u) << "closed by its close button";
        }
    }
}

TEST_F(RewardNoticeTest, TheNoticeShowsTheRewardAndRunsItsFollowUpOnceWhenClosed) {
    struct Row {
        const char* why;
        int type;
        // An index into the panel's sprites: stamina uses 1, while type 1 and the unknown type 7
        // both use 0.
        int wantSprite;
    } rows[] = {{"stamina", TipsPanel::kStaminaType, 1}, {"coins", 1, 0}, {"any other kind: coins", 7, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        ui().ShowPanel<TipsPanel>();
        TipsPanel* p = ui().GetPanel<TipsPanel>();
        int followUps = 0;
        // The follow-up holds a reference to this row's counter, so the panel has to be finished
        // with it before the row ends.
        p->UpdateContext(r.type, 60, [&followUps] { ++followUps; });
        Frames(30);
        EXPECT_EQ(p->countText.get()->text(), "60");
        EXPECT_EQ(p->image.get()->sprite().get(),
                  p->sprites.at(static_cast<std::size_t>(r.wantSprite)).get());
        EXPECT_EQ(engine::RectTransform::Of(p->image.get())->sizeDelta(),
                  p->sprites[static_cast<std::size_t>(r.wantSprite)]->rect().size())
            << "at the picture's own size";

        // No frames are requested between the two clicks, so the second arrives while the panel is
        // still leaving. Running the follow-up again could hand out a reward twice.
        Click(CentreOf(p->getBtn.get()));
        Click(CentreOf(p->getBtn.get()));  // a second tap during the exit
        EXPECT_EQ(followUps, 1);
        Frames(31);
        EXPECT_EQ(ui().panelDic.count("TipsPanel"), 0u);
    }

    // A named item keeps the follow-up that was set and shows its own picture.
    ui().ShowPanel<TipsPanel>();
    TipsPanel* p = ui().GetPanel<TipsPanel>();
    int followUps = 0;
    // Sets the follow-up first, because the named form below takes none. The count of 1 at the end
    // shows that the second call did not drop it.
    p->UpdateContext(0, 5, [&followUps] { ++followUps; });
    auto pack = engine::SpriteFactory::Icon(engine::IconKind::Star, 64);
    p->UpdateContext("神秘大礼包", pack);
    Frames(30);
    EXPECT_EQ(p->countText.get()->text(), "神秘大礼包");
    // Compares the pointers, so it must be the very sprite passed in and not one of the panel's
    // own.
    EXPECT_EQ(p->image.get()->sprite().get(), pack.get());
    Click(CentreOf(p->getBtn.get()));
    EXPECT_EQ(followUps, 1);
}

}  // namespace
}  // namespace toyfront::test
