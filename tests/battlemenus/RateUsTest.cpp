// The rate-us prompt after campaign victories: shown after the 7th, 9th, 11th ... win, above the
// victory panel, in both languages; rate opens this game's store page and ends the prompts, later
// only closes it, never ends the prompts for good (stored).
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/store/Settings.h"
#include "game/panels/RateUsPanel.h"
#include "game/panels/RateUsPrompt.h"
#include "game/panels/WinPanel.h"
#include "tests/battlemenus/BattleMenusFixture.h"

namespace toyfront {
namespace {

using test::BattleMenusFixture;

class RateUsTest : public ::testing::Test, public BattleMenusFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        StartMenus(runtime);
        engine::Application::setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        engine::Application::setUrlOpener(nullptr);
        Stop();
    }

    // Wins a campaign battle that is the win-th; true when the prompt came up.
    bool WinNumber(int win) {
        pd->countWins = win - 1;
        Load(GameType::Deafult);
        Finish(true);
        RunRealSeconds(0.5f);
        EXPECT_EQ(pd->countWins, win);
        return Live<RateUsPanel>();
    }
    void Clear() {
        UIManager::Instance().HidePanel<RateUsPanel>();
        UIManager::Instance().HidePanel<WinPanel>();
        engine::Time::setTimeScale(1);
        RunSeconds(1);
    }

    std::vector<std::string> opened;
    engine::Runtime runtime;
};

TEST_F(RateUsTest, ThePromptComesAfterTheSeventhAndEveryOtherWinThenAndSitsOnTop) {
    const struct {
        int win;
        bool want;
    } rows[] = {{1, false}, {6, false}, {7, true}, {8, false}, {9, true}, {10, false}, {11, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE("win " + std::to_string(r.win));
        EXPECT_EQ(WinNumber(r.win), r.want);
        if (r.want) {
            BasePanel* rate = Panel<RateUsPanel>();
            BasePanel* win = Panel<WinPanel>();
            ASSERT_TRUE(rate && win);
            EXPECT_GT(rate->transform()->GetSiblingIndex(), win->transform()->GetSiblingIndex())
                << "above the victory panel that opened after it";
        }
        Clear();
    }
}

TEST_F(RateUsTest, TheAnswers) {
    struct Row {
        const char* why;
        const char* button;  // "rate", "later" or "never"
        bool wantAgain;      // the 9th win shows it again
        std::vector<std::string> wantOpened;
    } rows[] = {
        {"later: asked again", "later", true, {}},
        {"never: not asked again", "never", false, {}},
        {"rate: the store page, not asked again",
         "rate",
         false,
         {"https://play.google.com/store/apps/details?id=com.toyfront.game"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        engine::Settings::DeleteKey(RateUsPrompt::kDoneKey);
        opened.clear();
        ASSERT_TRUE(WinNumber(7));
        rt->RunFrames(30);
        RateUsPanel* panel = Panel<RateUsPanel>();
        ASSERT_NE(panel, nullptr);
        const std::string b = r.button;
        ClickButton(b == "rate" ? panel->rateBtn : b == "later" ? panel->laterBtn : panel->neverBtn);
        EXPECT_EQ(opened, r.wantOpened);
        EXPECT_EQ(engine::Settings::GetInt(RateUsPrompt::kDoneKey, 0), r.wantAgain ? 0 : 1);
        Clear();
        EXPECT_FALSE(Live<RateUsPanel>());
        EXPECT_EQ(WinNumber(9), r.wantAgain);
        Clear();
    }
}

}  // namespace
}  // namespace toyfront
