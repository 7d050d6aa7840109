// The profile menu: ranks at every level in both languages, the statistics, the favourite side
// and the experience to the next rank.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/ProfileMenu.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront {
namespace {

// Writes values into the player profile, reopens the profile page and compares its texts, slider
// and colour with the expected ones. Because the page is filled on opening, a changed value is
// followed by Open before a widget is read. The static helpers for ranks and the favourite side
// are also called directly, which reaches levels outside the normal range without the page. SetUp
// looks the page up once, and the pointer holds while the menu scene stays loaded.
class ProfileMenuTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        Start(runtime);
        LoadMenu();
        menu = mc->menus[MenuController::kProfile].get()->GetComponent<ProfileMenu>();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override { Stop(); }
    void Open() {
        // Going through the main menu closes the profile first. Called on a page that is already
        // showing, ShowProfileMenu would not be a fresh opening.
        mc->ShowMainMenu();
        mc->ShowProfileMenu();
        runtime.RunFrames(1);
    }
    // A member rather than a local, so it still exists when TearDown calls Stop.
    engine::Runtime runtime;
    // Not owned: the component belongs to the page's game object.
    ProfileMenu* menu = nullptr;
};

TEST_F(ProfileMenuTest, EveryLevelNamesItsRankInEachSeriesInBothLanguages) {
    // One row per level and one column per rank series, in the order rankSever, ranksDvor,
    // ranksDivan.
    const struct {
        const char* en[3];
        const char* zh[3];
    } ranks[10] = {
        {{"Foreman", "Lieutenant", "Aquilifer"}, {"工头", "中尉", "海兵"}},
        {{"Leader", "Captain", "Decanus"}, {"领袖", "上尉", "官员"}},
        {{"Commander", "Major", "Decurio"}, {"指挥官", "少校", "议员"}},
        {{"Warlord", "Lieutenant Colonel", "Tesserarius"}, {"军阀", "中校", "卫哨长"}},
        {{"Nobleman", "Colonel", "Optio"}, {"贵族", "上校", "副百夫长"}},
        {{"Bannerlord", "Brigadier General", "Centurion"}, {"领主", "准将", "百夫长"}},
        {{"Baron", "Major General", "Primus Pilus"}, {"男爵", "少将", "首席百夫长"}},
        {{"Lord", "Lieutenant General", "Tribun"}, {"勋爵", "中将", "副将"}},
        {{"Prince", "General", "Legion Legate"}, {"亲王", "将军", "军团长"}},
        {{"King", "General of the Army", "Imperial Legate"}, {"国王", "陆军元帅", "帝国团长"}},
    };
    for (Language language : {Language::English, Language::Chinese}) {
        LanguageManager::mLanguage = language;
        for (int level = 1; level <= 10; ++level) {
            SCOPED_TRACE(level);
            pd->playerLevel = level;
            Open();
            // Levels count from 1 and rows from 0, so level 10 reads row 9.
            const auto& row = ranks[level - 1];
            const auto& want = language == Language::Chinese ? row.zh : row.en;
            EXPECT_EQ(TextOf(menu->rankSever), want[0]);
            EXPECT_EQ(TextOf(menu->ranksDvor), want[1]);
            EXPECT_EQ(TextOf(menu->ranksDivan), want[2]);
        }
        // Read from the page as the last pass of the loop left it; the side's name does not depend
        // on the level.
        EXPECT_EQ(TextOf(menu->sideDvor), language == Language::Chinese ? "特种部队" : "Backyard Troops");
    }
}

TEST_F(ProfileMenuTest, OtherTitlesAreShownInCapitalsAndOddLevelsStillNameARank) {
    // A title outside the rank table comes back in capitals, while a known one such as Baron keeps
    // its spelling.
    EXPECT_EQ(ProfileMenu::LanguageEnToCh("Field Marshal"), "FIELD MARSHAL");
    EXPECT_EQ(ProfileMenu::LanguageEnToCh("Baron"), "Baron");
    // RankAt holds the level within the list: 0 gives the first rank, the same as level 1, and 12
    // gives the tenth.
    EXPECT_EQ(ProfileMenu::RankAt(pd->ranksSever, 0), "Foreman") << "a level of 0 read from a short save";
    EXPECT_EQ(ProfileMenu::RankAt(pd->ranksSever, 12), "King") << "past the last level";
}

TEST_F(ProfileMenuTest, StatisticsComeFromTheProfile) {
    // The four figures all differ, so two labels that were swapped would be noticed.
    pd->countWins = 12;
    pd->countLose = 5;
    pd->earnedGoldForAchievement = 4321;
    pd->spendedGoldForAchievement = 1234;
    Open();
    EXPECT_EQ(TextOf(menu->winCountText), "12");
    EXPECT_EQ(TextOf(menu->loseCountText), "5");
    EXPECT_EQ(TextOf(menu->earnMoneyText), "4321");
    EXPECT_EQ(TextOf(menu->spendMoneyText), "1234");
}

TEST_F(ProfileMenuTest, TheFavouriteSideIsTheOnePlayedMostTheLaterOnATie) {
    // A later side wins when its count is at least the best so far. In {4, 7, 7} side 1 passes
    // side 0 and side 2 then draws level and takes over; with no battles the same rule ends at
    // side 2.
    const struct {
        int battles[3];
        int favourite;
        const char* why;
    } rows[] = {
        {{4, 7, 7}, 2, "a tie goes to the later side"},
        {{0, 0, 0}, 2, "no battle yet: the last side"},
        {{9, 2, 3}, 0, "the first side played most"},
        {{1, 5, 2}, 1, "the middle side"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        for (int i = 0; i < 3; ++i) pd->countrys[static_cast<std::size_t>(i)].battlesCount = row.battles[i];
        EXPECT_EQ(ProfileMenu::FavoriteCountry(), row.favourite);
        Open();
        // The page shows the favourite as a colour, so the image must carry the one that belongs
        // to the computed side.
        EXPECT_EQ(menu->favoriteCountryImage.get()->color(), MenuWidgets::SideColor(row.favourite));
    }
}

TEST_F(ProfileMenuTest, ExperienceToTheNextRankAndNoneAtTheLastLevel) {
    pd->playerLevel = 1;
    pd->playerExp = 120;
    Open();
    // Level 1 needs 350 points, so 120 of them fill the slider to about 0.343.
    EXPECT_EQ(TextOf(menu->expText), "120/350 exp.");
    EXPECT_NEAR(menu->expSlider.get()->value(), 120.f / 350.f, 1e-4f);
    EXPECT_TRUE(Shown(menu->toNextRankText.get()));
    // The last level that still has a rank to reach, and so the last one with a target to show.
    pd->playerLevel = 9;
    pd->playerExp = 0;
    Open();
    EXPECT_EQ(TextOf(menu->expText), "0/1550 exp.");
    // There is no next rank here, so text, slider and caption are all hidden instead of showing a
    // target that does not exist.
    pd->playerLevel = 10;
    Open();
    EXPECT_FALSE(Shown(menu->expText.get()));
    EXPECT_FALSE(Shown(menu->expSlider.get()));
    EXPECT_FALSE(Shown(menu->toNextRankText.get()));
}

}  // namespace
}  // namespace toyfront
