// The battle HUD in the battle scene: opened by the scene's start-up component, the campaign and
// sandbox flows of the unit list and the start button, the card pick feeding the placement, the
// points, the cards' texts in both languages, the health bar and the side arrows.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/panels/GameScene.h"
#include "game/scenes/BattleRecorder.h"
#include "game/scenes/ReplayFile.h"
#include "tests/hud/HudFixture.h"

namespace toyfront {
namespace {

using test::HudFixture;

// Each test gets a fresh runtime, loads a battle scene in campaign or sandbox form, and then works
// the HUD as the game does: by presses, by calls through BattleLinks::hud, or by setting its
// fields. Changes to pd that the first drawing must show come before Load; later ones need
// UpdateInfo or an arrow press to reach the cards.
class HudTest : public ::testing::Test, public HudFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override { Start(runtime); }
    // gtest calls this before the fixture's members are destroyed, so Stop still finds runtime
    // alive.
    void TearDown() override { Stop(); }

    // Reads the price from the live profile, so the expectations follow the data. side indexes the
    // countries, not the battle's teams, and neither index is checked: both must be in range, as a
    // negative one becomes a huge std::size_t.
    int TypeCost(int side, int type) const {
        return pd->countrys[static_cast<std::size_t>(side)]
            .possibleVehicles[static_cast<std::size_t>(type)]
            .pointsCost;
    }

    engine::Runtime runtime;
};

// The zero count has to be read before time runs on, since it is what proves the delay; 1.1 s then
// leaves a margin past the second.
TEST_F(HudTest, TheBattleSceneOpensTheHudAndTellsTheHostOneSecondLater) {
    Load(GameType::Deafult);
    EXPECT_TRUE(hud->gameObject()->activeSelf()) << "shown by GameScene, without an entrance animation";
    EXPECT_TRUE(hud->gameScene.get()) << "Init found the scene's start-up component";
    EXPECT_NE(BattleLinks::hud, nullptr) << "the battle reaches the HUD";
    EXPECT_EQ(host->CountOf("onReqOperate"), 0) << "not before the second has passed";

    RunSeconds(1.1f);
    // The whole list is compared, so a second entry fails the test just as a wrong value does.
    EXPECT_EQ(host->ParametersOf("onReqOperate"), std::vector<std::string>{"2"});

    // Leaving the scene takes the link with it; the panel stays until a loading scene hides it.
    engine::SceneManager::LoadScene(kOtherScene);
    runtime.RunFrames(1);
    EXPECT_EQ(BattleLinks::hud, nullptr);
    EXPECT_TRUE(UIManager::Instance().panelDic.count("GamePanel"));
}

// The link is set before Load because the scene's start-up is what would otherwise fill it.
TEST_F(HudTest, AHudLinkAlreadyInPlaceIsKept) {
    BattleLinks::Hud recorder;
    BattleLinks::hud = &recorder;
    Load(GameType::Deafult);
    // EXPECT rather than ASSERT: a failure here must still reach the next line. recorder lives on
    // this function's stack, and TearDown runs after it is gone, so the global pointer may not
    // keep its address.
    EXPECT_EQ(BattleLinks::hud, &recorder);
    BattleLinks::hud = nullptr;
}

// Follows one campaign placement from the closed list to the started battle. The steps build on
// each other: the refusals are checked while nothing is picked, and the start button only after
// units stand on the field.
TEST_F(HudTest, CampaignListOpensWithTheCameraAndThePickFeedsThePlacement) {
    Load(GameType::Deafult);
    EXPECT_FALSE(ListShown()) << "closed until the opening camera move ends";
    EXPECT_FALSE(Shown(hud->startBattleBtn.get())) << "team 0 has no unit yet";
    EXPECT_FALSE(Shown(hud->prevBtn.get()));
    EXPECT_FALSE(Shown(hud->nextBtn.get()));
    // cost holds the points still left, not a price: it starts at the full budget, and each
    // placement takes the unit's price off it.
    EXPECT_EQ(hud->cost, pd->pointsToBots);
    EXPECT_EQ(TextOf(hud->pointsCount), std::to_string(pd->pointsToBots) + " PTS");
    EXPECT_EQ(TextOf(hud->countryNameText), "Norse Division");

    // What the camera director calls at the end of its move.
    BattleLinks::hud->ShowSelectSoldier();
    ASSERT_TRUE(ListShown());

    // Must come before the first card press. With no pick both the placement and the money check
    // refuse, although the budget is still whole.
    EXPECT_EQ(Place(), nullptr) << "no card picked: nothing placed";
    EXPECT_FALSE(BattleLinks::hud->CheckIsHaveMoneyToSeletItem());

    Click(Card(2)->selectBtn.get());
    EXPECT_EQ(hud->selectedElementId, 2) << "the card pressed on the screen";
    EXPECT_TRUE(Card(2)->selectedMark.get()->activeSelf());
    EXPECT_FALSE(Card(0)->selectedMark.get()->activeSelf());
    EXPECT_TRUE(BattleLinks::hud->CheckIsHaveMoneyToSeletItem());

    ASSERT_NE(Place(), nullptr);
    ASSERT_NE(Place(), nullptr);
    // Two units of type 2 from side 0 were placed, so twice that price is gone. The number and its
    // text are checked separately, because the text has to be refreshed after each placement.
    const int left = pd->pointsToBots - 2 * TypeCost(0, 2);
    EXPECT_EQ(hud->cost, left);
    EXPECT_EQ(TextOf(hud->pointsCount), std::to_string(left) + " PTS");
    EXPECT_EQ(hud->selectedElementId, 2) << "placing does not clear the pick";
    EXPECT_TRUE(Shown(hud->startBattleBtn.get())) << "team 0 has ground units now";
    EXPECT_EQ(bc->teamsInfos[0].botsTanks.size(), 2u);

    Click(hud->startBattleBtn.get());
    EXPECT_TRUE(gc->isStartBattle);
    EXPECT_FALSE(ListShown());
    EXPECT_FALSE(Shown(hud->startBattleBtn.get())) << "hidden although team 0 has units";
    // The start refills cost although the army has been paid for, so what was spent cannot be
    // worked out from cost afterwards.
    EXPECT_EQ(hud->cost, pd->pointsToBots) << "a fresh budget";
    EXPECT_TRUE(sounds.empty()) << "the start button plays no click";
}

TEST_F(HudTest, AReplayInItsPlacementNeverOffersTheStartButton) {
    // A replay starts its battle at the recorded step and ignores presses: the button would be a
    // dead control over the army being placed.
    Load(GameType::Deafult);
    BattleLinks::hud->ShowSelectSoldier();
    Click(Card(2)->selectBtn.get());
    ASSERT_NE(Place(), nullptr);
    // Without this check the last one could pass for the wrong reason, with a button that had
    // never been shown.
    ASSERT_TRUE(Shown(hud->startBattleBtn.get())) << "a battle being placed offers it";

    // An empty ReplayFile is enough: the button depends on a playback being on, not on what was
    // recorded. UpdateInfo then makes the HUD decide again over the same army.
    BattleRecorder::Current().PlayBack(ReplayFile{});
    hud->UpdateInfo();
    EXPECT_FALSE(Shown(hud->startBattleBtn.get())) << "the same placement as a replay does not";
}

// Two different comparisons are kept apart here: placing looks at cost, the points left, while a
// card's colour and pressability look at pointsToBots, the whole budget.
TEST_F(HudTest, RemainingPointsDecideThePlacementNotTheCardLook) {
    Load(GameType::Deafult);
    const int lightTank = 6;  // Norse Division's "Light Tank"
    const int price = TypeCost(0, lightTank);
    struct Row {
        const char* why;
        int picked, remaining;
        bool allowed;
    } const rows[] = {
        {"exactly enough points", lightTank, price, true},
        {"one point short", lightTank, price - 1, false},
        {"plenty of points", lightTank, 1000, true},
        {"no card picked", -1, 1000, false},
        {"a pick beyond the listed side's unit types", 40, 1000, false},
    };
    // Both fields are overwritten for each row, so no row depends on the one before. With the tank
    // at 120 points, 120 left is allowed and 119 is not; a pick of -1 or 40 is refused whatever
    // the points.
    for (const Row& r : rows) {
        hud->selectedElementId = r.picked;
        hud->cost = r.remaining;
        EXPECT_EQ(hud->CheckIsHaveMoneyToSeletItem(), r.allowed) << r.why;
    }

    // The cards compare with the full budget: a card stays pressable after the points ran low.
    hud->cost = price - 1;
    // The tank is now one point out of reach for placing, yet its card has to keep the normal look
    // after a refresh.
    hud->UpdateInfo();
    EXPECT_TRUE(Card(lightTank)->selectBtn.get()->interactable());
    EXPECT_EQ(Card(lightTank)->selectImg.get()->color(), hud->interactableColor);
}

TEST_F(HudTest, CardsShowTheListedSidesUnitTypesWithUpgrades) {
    // Each slot holds an upgrade level, and a figure is multiplied by 1 + level: slot 0 is armour,
    // slot 2 damage and slot 3 reload. It is set before Load so that the first filling of the
    // cards already uses it.
    pd->countrys[0].possibleVehicles[0].upgrades = {2, 0, 1, 3, 0};  // armour x3, damage x2, reload x4
    Load(GameType::Deafult);
    const auto& units = pd->countrys[0].possibleVehicles;
    // Stops the test if the side does not fill the cards exactly, since the checks below take card
    // 9 to be its last unit type.
    ASSERT_EQ(units.size(), static_cast<std::size_t>(GamePanel::kCardCount));

    EXPECT_EQ(TextOf(Card(0)->nameText), "Rookie");
    EXPECT_EQ(TextOf(Card(0)->costText), "20 PTS");
    EXPECT_EQ(TextOf(Card(0)->hpText), "240") << "80 x (1 + 2)";
    // The text fields' names do not match what they show: fillText carries the damage and
    // damageText the reload figure.
    EXPECT_EQ(TextOf(Card(0)->fillText), "32") << "damage 16 x (1 + 1)";
    EXPECT_EQ(TextOf(Card(0)->damageText), "5.6") << "reload 1.4 x (1 + 3)";
    EXPECT_EQ(TextOf(Card(1)->damageText), "2");
    EXPECT_EQ(TextOf(Card(9)->nameText), "Hero Heavy trooper") << "the last card is the hero";
    EXPECT_EQ(TextOf(Card(9)->damageText), "0.35");
    for (int i = 0; i < GamePanel::kCardCount; ++i) EXPECT_EQ(Card(i)->id, i) << "cards numbered in order";
}

// The budget of 100 lies between the prices 60 and 120, so the same list has both kinds of card.
// It is lowered before Load, which colours the cards.
TEST_F(HudTest, CardsBeyondTheBudgetAreGreyAndCannotBePicked) {
    pd->pointsToBots = 100;
    Load(GameType::Deafult);
    BattleLinks::hud->ShowSelectSoldier();
    const struct {
        int card;
        bool affordable;
        const char* why;
    } rows[] = {
        {0, true, "Rookie, 20"},
        {5, true, "Scorcher, 60"},
        {6, false, "Light Tank, 120"},
        {9, false, "Heavy trooper, 150"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(Card(r.card)->selectBtn.get()->interactable(), r.affordable) << r.why;
        EXPECT_EQ(Card(r.card)->selectImg.get()->color(),
                  r.affordable ? hud->interactableColor : hud->notInteractableColor)
            << r.why;
    }
    // The press goes to a card whose button is not interactable, so the pick must stay at -1, the
    // value for no card.
    Click(Card(6)->selectBtn.get());
    EXPECT_EQ(hud->selectedElementId, -1) << "a grey card does not react";

    // A bigger budget (the next side's) brings the grey card back to the normal colour.
    pd->pointsToBots = 1000;
    // Changing the profile alone does not repaint anything here; the refresh compares the prices
    // with the new budget and has to undo the grey as well as set it.
    hud->UpdateInfo();
    EXPECT_TRUE(Card(6)->selectBtn.get()->interactable());
    EXPECT_EQ(Card(6)->selectImg.get()->color(), hud->interactableColor);
}

// The language is chosen before Load, so the texts are Chinese from their first filling. The
// hero's card joins two translated parts, the word for hero and the unit's name, with a space.
TEST_F(HudTest, ChineseNamesPointsAndHero) {
    LanguageManager::mLanguage = Language::Chinese;
    Load(GameType::Deafult);
    EXPECT_EQ(TextOf(hud->countryNameText), "突袭部队");
    EXPECT_EQ(TextOf(hud->pointsCount), std::to_string(pd->pointsToBots) + " 分");
    EXPECT_EQ(TextOf(Card(0)->nameText), "新兵");
    EXPECT_EQ(TextOf(Card(0)->costText), "20 分");
    EXPECT_EQ(TextOf(Card(6)->nameText), "轻型坦克") << "vehicles have Chinese names too";
    EXPECT_EQ(TextOf(Card(9)->nameText), "英雄 射击兵");
}

// The lookup takes the whole name and its exact case; a name it does not find comes back
// unchanged, which is why "rookie" and "Paratrooper" stay as they are.
TEST(HudNames, LanguageEnToChByLanguage) {
    struct Row {
        const char* why;
        Language language;
        const char* name;
        const char* expected;
    } const rows[] = {
        {"English leaves names alone", Language::English, "Rookie", "Rookie"},
        {"a unit type", Language::Chinese, "Rookie", "新兵"},
        {"a side", Language::Chinese, "Couch Coalition", "越野部队"},
        {"a parameter label", Language::Chinese, "DETECT RADIUS", "探测范围"},
        {"two names share one Chinese name", Language::Chinese, "Shotgunner", "射击兵"},
        {"case matters", Language::Chinese, "rookie", "rookie"},
        {"unlisted", Language::Chinese, "Paratrooper", "Paratrooper"},
        {"a vehicle", Language::Chinese, "Field Gun", "野战炮"},
        {"empty", Language::Chinese, "", ""},
    };
    for (const Row& r : rows) {
        LanguageManager::mLanguage = r.language;
        EXPECT_EQ(GamePanel::LanguageEnToCh(r.name), r.expected) << r.why;
    }
    // The language is a global that would otherwise stay Chinese for the tests that run after this
    // one.
    LanguageManager::mLanguage = Language::English;
}

// The text has just enough digits to read back as the same float, so a third ends in 4 after seven
// threes. Large values get no exponent, and minus zero loses its sign.
TEST(HudNames, FloatTextIsTheShortestPlainForm) {
    struct Row {
        float value;
        const char* expected;
    } const rows[] = {
        {80.f, "80"},  {1.4f, "1.4"},      {0.35f, "0.35"},
        {2.8f, "2.8"}, {1e7f, "10000000"}, {0.f, "0"},
        {-0.f, "0"},   {-1.5f, "-1.5"},    {1.f / 3.f, "0.33333334"},
    };
    for (const Row& r : rows) EXPECT_EQ(GamePanel::FloatText(r.value), r.expected) << r.value;
}

// The value is team0 / (team0 + team1) after negative totals are raised to 0: 30 and 10 give 30 /
// 40 = 0.75, and 10 against -3 gives 10 / 10 = 1.
TEST_F(HudTest, HealthBarIsTeamZerosShareOfBothTotals) {
    Load(GameType::Deafult);
    engine::Slider* bar = hud->allHealthSlider.get();
    ASSERT_NE(bar, nullptr);
    struct Row {
        const char* why;
        float team0, team1, value;
    } const rows[] = {
        {"a negative total counts as 0", -5, 10, 0},
        {"three quarters", 30, 10, 0.75f},
        {"team 1 below 0", 10, -3, 1},
        {"both empty: an even bar, not a division by zero", 0, 0, 0.5f},
    };
    for (const Row& r : rows) {
        hud->SetHealthSliderValue(r.team0, r.team1);
        EXPECT_FLOAT_EQ(bar->value(), r.value) << r.why;
    }

    // In the battle the army spawner keeps it current: the enemy army is there, then ours comes.
    BattleLinks::hud->ShowSelectSoldier();
    hud->selectedElementId = 6;
    ASSERT_NE(Place(), nullptr);
    bc->RecalculateHealthSliderValue();
    const float t0 = bc->teamsInfos[0].totalTanksHealth(), t1 = bc->teamsInfos[1].totalTanksHealth();
    // Both totals must be positive, or the comparison below would touch the special cases of the
    // table instead of the plain share.
    ASSERT_GT(t0, 0);
    ASSERT_GT(t1, 0);
    EXPECT_NEAR(bar->value(), t0 / (t0 + t1), 1e-5f);
}

// In the sandbox one button serves two stages: the first press hands over to the second side, and
// only the second press starts the battle.
TEST_F(HudTest, SandboxWalksBothSidesThroughTheList) {
    Load(GameType::Sandbox);
    EXPECT_TRUE(ListShown()) << "opened by the battle controller at set-up";
    EXPECT_TRUE(Shown(hud->prevBtn.get()));
    EXPECT_TRUE(Shown(hud->nextBtn.get()));
    EXPECT_FALSE(Shown(hud->startBattleBtn.get()));

    // Arrows wrap round the three sides; the cards follow.
    struct Step {
        engine::Button* arrow;
        int side;
        const char* firstCard;
    } const steps[] = {
        {hud->prevBtn.get(), 2, "Storm trooper"},
        {hud->nextBtn.get(), 0, "Rookie"},
        {hud->nextBtn.get(), 1, "Trooper"},
    };
    // The steps are a chain, each starting from the side the last one left: 0 back to 2, on to 0,
    // on to 1. The walk ends on side 1, whose price the placement below pays.
    for (const Step& s : steps) {
        Click(s.arrow);
        EXPECT_EQ(pd->selectedCountry, s.side);
        EXPECT_EQ(TextOf(Card(0)->nameText), s.firstCard);
    }
    EXPECT_EQ(sounds.size(), 3u) << "every arrow clicks";

    hud->selectedElementId = 0;
    ASSERT_NE(Place(0), nullptr);
    EXPECT_TRUE(Shown(hud->startBattleBtn.get())) << "the first side has a unit";
    EXPECT_EQ(hud->cost, pd->pointsToBots - TypeCost(1, 0));

    Click(hud->startBattleBtn.get());
    // The first press moves the sandbox point on to 1 and leaves the battle unstarted.
    EXPECT_EQ(gc->curSandboxPoint, 1);
    EXPECT_FALSE(gc->isStartBattle);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(hud->cost, pd->pointsToBots) << "a fresh budget for the second side";

    BattleLinks::hud->ShowSelectSoldier();  // the camera has arrived at the second side
    hud->UpdateInfo();
    EXPECT_FALSE(Shown(hud->startBattleBtn.get())) << "team 1 has no unit yet";
    // No card is picked again for the second side, so this placement relies on a pick still being
    // in force.
    ASSERT_NE(Place(1), nullptr);
    EXPECT_TRUE(Shown(hud->startBattleBtn.get()));
    Click(hud->startBattleBtn.get());
    EXPECT_TRUE(gc->isStartBattle) << "the last side's press starts the battle";
}

TEST_F(HudTest, ASideWithFewerUnitTypesLeavesTheExtraCardsEmpty) {
    pd->countrys[2].possibleVehicles.resize(4);
    Load(GameType::Sandbox);
    // Slot 7 exists on side 0 but not on side 2, which was cut to the types 0 to 3.
    hud->selectedElementId = 7;
    hud->OnArrowButtonClick(-1);  // side 0 -> side 2
    ASSERT_EQ(pd->selectedCountry, 2);
    for (int i = 0; i < GamePanel::kCardCount; ++i) EXPECT_EQ(Shown(Card(i)), i < 4) << "card " << i;
    EXPECT_FALSE(hud->CheckIsHaveMoneyToSeletItem()) << "the pick names no unit type of this side";
    EXPECT_EQ(Place(0), nullptr);

    hud->OnArrowButtonClick(1);
    for (int i = 0; i < GamePanel::kCardCount; ++i) EXPECT_TRUE(Shown(Card(i))) << "card " << i;
    // The pick of 7 was refused on the short side but not cleared, so it counts again once a side
    // with that many types is listed.
    EXPECT_TRUE(hud->CheckIsHaveMoneyToSeletItem());
}

// The HUD opens the pause panel through a replaceable function, so a counter can stand in for the
// panel. One press must give one call and one sound.
TEST_F(HudTest, PauseButtonClicksAndOpensThePausePanel) {
    int opened = 0;
    GamePanel::showPausePanel = [&] { ++opened; };
    Load(GameType::Deafult);
    Click(hud->pauseBtn.get());
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sounds, std::vector<std::string>{"Sounds/Button"});
}

// Hiding has two stages: the object goes inactive at once, while the manager's entry lasts until
// the exit time is over. After the wait only the dictionary is asked, not hud.
TEST_F(HudTest, HidingDeactivatesAtOnceAndForgetsThePanelAfterTheExit) {
    Load(GameType::Deafult);
    UIManager::Instance().HidePanel<GamePanel>();
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    EXPECT_TRUE(UIManager::Instance().panelDic.count("GamePanel")) << "kept during the exit";
    RunSeconds(0.6f);
    EXPECT_FALSE(UIManager::Instance().panelDic.count("GamePanel"));
}

}  // namespace
}  // namespace toyfront
