// The nine-box draw: two free boxes per installation, the rest by video, each box opened once
// and paid once, and an exhausted grid that pays nothing more.
#include <gtest/gtest.h>

#include <set>

#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "game/panels/GirdItem.h"
#include "game/panels/GirdPanel.h"
#include "tests/rewards/RewardFixture.h"

namespace toyfront {
namespace {

using engine::Settings;

class GirdPanelTest : public test::RewardFixture {
protected:
    GirdPanel* Open() {
        GirdPanel* p = ui().ShowPanel<GirdPanel>();
        Frames(1);
        return p;
    }
    // The 45 frames let the closing run to its end before the panel is shown again. The returned
    // pointer replaces the earlier one, which must not be used after this call.
    GirdPanel* Reopen() {
        ui().HidePanel<GirdPanel>();
        Frames(45);
        return Open();
    }
    static bool FreeShown(GirdPanel* p) { return p->freeBtn->gameObject()->activeSelf(); }
    static bool VideoShown(GirdPanel* p) { return p->openBtn->gameObject()->activeSelf(); }
    // Reads what the player sees: a box counts as open when its cover is inactive. Comparing this
    // with StoredOpen shows whether the screen and the saved state agree.
    static std::set<int> CoversOpen(GirdPanel* p) {
        std::set<int> out;
        for (auto& item : p->Items)
            if (!item->box->activeSelf()) out.insert(item->id);
        return out;
    }
    // Goes through IsOpened and needs no live panel, so it also works while the grid is closed.
    static std::set<int> StoredOpen() {
        std::set<int> out;
        for (int id = 0; id < GirdPanel::kBoxes; ++id)
            if (GirdPanel::IsOpened(id)) out.insert(id);
        return out;
    }
    // The count is read anew on every turn, so a notice raised by another notice's follow-up is
    // closed as well.
    void CloseAllNotices() {
        while (openNotices() > 0) CloseNotice();
    }
};

TEST_F(GirdPanelTest, PrizesFollowTheTable) {
    // Even boxes pay type 1, coins, from this table. The zeros only fill the odd places, where the
    // prize is type 2 and the amount is (id + 1) / 2: box 1 pays 1, box 3 pays 2, box 5 pays 3 and
    // box 7 pays 4.
    const int coins[] = {100, 0, 200, 0, 300, 0, 400, 0, 2000};
    for (int id = 0; id < GirdPanel::kBoxes; ++id) {
        const GirdPanel::Prize prize = GirdPanel::PrizeOf(id);
        EXPECT_EQ(prize.type, id % 2 == 0 ? 1 : 2) << id;
        EXPECT_EQ(prize.amount, id % 2 == 0 ? coins[id] : (id + 1) / 2) << id;
    }
}

TEST_F(GirdPanelTest, TwoFreeBoxesThenTheVideoButtonReplacesTheFreeOne) {
    GirdPanel* p = Open();
    EXPECT_TRUE(FreeShown(p));
    EXPECT_FALSE(VideoShown(p));
    EXPECT_TRUE(CoversOpen(p).empty());

    p->freeBtn->Press();
    EXPECT_TRUE(FreeShown(p));
    p->freeBtn->Press();
    EXPECT_EQ(StoredOpen().size(), 2u) << "two different boxes";
    EXPECT_EQ(CoversOpen(p), StoredOpen());
    EXPECT_FALSE(FreeShown(p));
    EXPECT_TRUE(VideoShown(p));
    p->DrawBox();  // a tap that got through: no third free box
    EXPECT_EQ(StoredOpen().size(), 2u);

    // Which boxes open is up to the draw, so the expected totals are added up from the stored ids.
    // Boxes 2 and 5, for example, would give 200 coins and 3 brawns.
    int coins = 0, brawns = 0;
    for (int id : StoredOpen())
        (GirdPanel::PrizeOf(id).type == 1 ? coins : brawns) += GirdPanel::PrizeOf(id).amount;
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Brawns(), brawns);
    EXPECT_EQ(Paid(1), coins);
    EXPECT_EQ(Paid(2), brawns);

    p = Reopen();
    EXPECT_FALSE(FreeShown(p)) << "after two boxes only the video opens more";
    EXPECT_TRUE(VideoShown(p));
    EXPECT_EQ(CoversOpen(p), StoredOpen()) << "opened boxes stay open";
}

TEST_F(GirdPanelTest, ReopeningThePanelGivesNoThirdFreeBox) {
    GirdPanel* p = Open();
    p->DrawBox();
    p = Reopen();
    EXPECT_TRUE(FreeShown(p)) << "one free box left";
    // One box was drawn before the reopening, so the first of these two draws uses up the last
    // free box and the second must change nothing.
    p->DrawBox();
    p->DrawBox();
    EXPECT_EQ(StoredOpen().size(), 2u);
    EXPECT_TRUE(VideoShown(p));
}

TEST_F(GirdPanelTest, VideoDrawsOpenOneBoxEachUntilTheGridIsExhausted) {
    GirdPanel* p = Open();
    p->DrawBox();
    p->DrawBox();
    host->ClearCalls();
    p->openBtn->Press();
    EXPECT_EQ(host->ParametersOf("TestADShowVideo"), (std::vector<std::string>{"GirdDraw"}));
    // A video that was not watched opens no box and ends in an alert.
    AnswerVideo(false);
    EXPECT_EQ(StoredOpen().size(), 2u);
    EXPECT_EQ(host->ParametersOf("ADShowAlert").back(), "Failed to draw lottery!");

    // n is the number of open boxes after each draw. Two are open already, so seven videos bring
    // the grid to nine.
    for (int n = 3; n <= 9; ++n) {
        p->AdDrawBox();
        AnswerVideo(true);
        AnswerVideo(true);  // repeated by the host: still one box
        EXPECT_EQ(StoredOpen().size(), static_cast<std::size_t>(n));
    }
    CloseAllNotices();
    // With all nine boxes open the totals no longer depend on the order of the draws: 3000 coins
    // and 10 brawns.
    EXPECT_EQ(Coins(), 100 + 200 + 300 + 400 + 2000);
    EXPECT_EQ(Brawns(), 1 + 2 + 3 + 4);
    EXPECT_EQ(CoversOpen(p).size(), 9u);

    host->ClearCalls();
    p->DrawBox();
    p->AdDrawBox();
    // With the grid full, even a watched answer pays nothing: the notices stay at nine, and the
    // two attempts leave one alert each.
    AnswerVideo(true);
    EXPECT_EQ(Coins(), 3000);
    EXPECT_EQ(notices.size(), 9u);
    EXPECT_EQ(host->ParametersOf("ADShowAlert"),
              (std::vector<std::string>(2, "Congratulations on receiving all the Nine Palaces rewards!")));
}

TEST_F(GirdPanelTest, StaminaPrizesGoAboveTheRegenerationCap) {
    BrawnManager::Instance().setBrawns(10);
    // All boxes but 7 are marked open in the settings before the panel is shown, which forces the
    // draw. Box 7 pays (7 + 1) / 2 = 4 brawns, so 10 becomes 14.
    for (int id = 0; id < GirdPanel::kBoxes; ++id)
        if (id != 7) Settings::SetInt("GirdBox" + std::to_string(id), 1);
    GirdPanel* p = Open();
    p->AdDrawBox();
    AnswerVideo(true);
    EXPECT_EQ(Brawns(), 14);
    EXPECT_EQ(CoversOpen(p).size(), 9u);
}

TEST_F(GirdPanelTest, ABoxWonByVideoIsOwedEvenIfTheGridWasClosed) {
    GirdPanel* p = Open();
    p->DrawBox();
    p->DrawBox();
    p->AdDrawBox();
    ui().HidePanel<GirdPanel>();
    Frames(45);
    // The answer arrives when the panel that asked for it is gone. The box must still be stored,
    // and p may no longer be used here.
    AnswerVideo(true);
    EXPECT_EQ(StoredOpen().size(), 3u);
    EXPECT_EQ(ui().panelDic.count("GirdPanel"), 1u) << "the grid opens again to show it";
}

}  // namespace
}  // namespace toyfront
