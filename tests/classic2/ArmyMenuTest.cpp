// The army choice of a classic battle: the budget it opens with and what it costs to place, the
// types the points left cannot pay for, the pick and its colours, the start button, the side
// switcher of a sandbox battle, the parameter values per unit type, and its hand-over to the
// battle (placement takes its pick, the panel HUD keeps only the pause button and health bar).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bot.h"
#include "game/battle/SpawnSelectedBot.h"
#include "game/panels/GamePanel.h"
#include "game/panels/UIManager.h"
#include "tests/classic2/ArmyFixture.h"

namespace toyfront {
namespace {

// Drives the army menu by taps and reads back the menu, the battle and the player data. Content
// loads once for the suite, while each test gets its own runtime, started in SetUp and stopped in
// TearDown. A test sets language and upgrades first, then calls LoadClassicBattle, which refreshes
// gc and hud (and menu for the "game" scene), then OpenList where the list is not up yet. Placing
// goes through the battle's command queue and shows up after some frames, so points and team
// counts are read after PlacePicked has run them. Pointers to cards or buttons belong to the
// loaded scene and must be fetched again after another load.
class ArmyMenuTest : public ::testing::Test, public test::ArmyFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override { Start(runtime); }
    void TearDown() override { Stop(); }

    // Gives null both when no panel is registered under this name and when the entry is of another
    // type, so callers assert on the result before using it.
    static GamePanel* Panel() {
        auto& panels = UIManager::Instance().panelDic;
        auto it = panels.find("GamePanel");
        return it == panels.end() ? nullptr : dynamic_cast<GamePanel*>(it->second.get());
    }
    // Rows count from 0 in the order armour, defence, damage figure, reload, detection; at()
    // throws on a row the card lacks instead of reading past the end.
    std::string Param(int card, int param) const {
        return TextOf(
            Card(card)->paramUIElements.at(static_cast<std::size_t>(param)).get()->curValueParamText);
    }
    // Asks the row itself rather than its text, since a hidden row may still hold a string.
    bool ParamShown(int card, int param) const {
        return Shown(Card(card)->paramUIElements.at(static_cast<std::size_t>(param)).get());
    }

    engine::Runtime runtime;
};

TEST_F(ArmyMenuTest, TheListOpensWithTheFullBudgetAndEachPlacedUnitIsCharged) {
    LoadClassicBattle(GameType::Deafult, 350);
    EXPECT_FALSE(Shown(menu)) << "closed until the camera's opening move ends";
    OpenList();
    ASSERT_TRUE(Shown(menu));
    EXPECT_EQ(menu->pointsCount, 350);
    EXPECT_EQ(TextOf(menu->pointsText), "350 PTS");
    Click(Card(5)->selectButton.get());  // Scorcher, 60 points
    PlacePicked();
    ASSERT_EQ(gc->botController->teamsInfos[0].botsCount(), 1);
    // Card position and idInCountry must agree: card 5 has to place type 5, or the player would
    // get another unit than the one tapped.
    EXPECT_EQ(gc->botController->teamsInfos[0].botsTanks[0]->idInCountry, 5) << "the menu's pick is placed";
    // 350 less the Scorcher's 60 leaves 290; the label is checked apart from the number because it
    // has to be rewritten on each charge.
    EXPECT_EQ(menu->pointsCount, 290);
    EXPECT_EQ(TextOf(menu->pointsText), "290 PTS");

    // The battle starts from the menu's own button, which then goes with the list.
    engine::Button* start = menu->StartBattleButton.get();
    ASSERT_TRUE(Shown(start));
    Click(start);
    runtime.RunFrames(1);  // the start lands at the next step boundary
    EXPECT_TRUE(gc->isStartBattle);
    EXPECT_FALSE(Shown(menu));
    EXPECT_FALSE(Shown(start));
}

TEST_F(ArmyMenuTest, TheBudgetLabelFollowsTheLanguage) {
    LanguageManager::mLanguage = Language::Chinese;
    LoadClassicBattle(GameType::Deafult, 500);
    OpenList();
    EXPECT_EQ(TextOf(menu->pointsText), "500 分");
    // The card's cost carries the same unit word as the budget, so both have to follow the
    // language.
    EXPECT_EQ(TextOf(Card(0)->costText), "20 分");
}

TEST_F(ArmyMenuTest, TypesThePointsLeftCannotPayForAreGreyedAndCannotBePicked) {
    // Side 0 costs 20, 30, 45, 50, 55, 60, 120, 140, 110, 150.
    LoadClassicBattle(GameType::Deafult, 100);
    OpenList();
    // The rows are successive steps of one battle, not separate cases: the second places a unit
    // and the third takes that same unit back, so their order matters.
    const struct {
        int pointsLeft;
        std::vector<int> pickable;
        const char* why;
    } rows[] = {
        {100, {0, 1, 2, 3, 4, 5}, "the opening budget pays up to 60"},
        {40, {0, 1}, "after a 60-point unit only the two cheapest remain"},
        {100, {0, 1, 2, 3, 4, 5}, "taking the unit back gives the types back"},
    };
    // Picked once, before the loop. Type 5 stays the pick throughout, even in the second row,
    // where 40 points cannot pay its 60 and its frame turns grey.
    Click(Card(5)->selectButton.get());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        if (row.pointsLeft == 40) PlacePicked();
        // The first and third rows both have 100 points, so the step is told by the row's address.
        // The loop must therefore bind row by reference; a copy would never match.
        if (&row == &rows[2]) {
            Bot* placed = gc->botController->teamsInfos[0].botsTanks.at(0);
            // Removal takes a collider, as a touch on the unit would deliver, so the bot's own is
            // looked up among its children.
            gc->currentBattleField()->spawnZoneGO->GetComponent<SpawnSelectedBot>()->TryDestroy(
                placed->GetComponentInChildren<engine::Collider>());
            runtime.RunFrames(2);  // the removal lands at the next step boundary
        }
        // Stops here on a wrong budget, as the pickable lists below hold just for the stated
        // points.
        ASSERT_EQ(menu->pointsCount, row.pointsLeft);
        for (int i = 0; i < 10; ++i) {
            const bool pickable =
                std::find(row.pickable.begin(), row.pickable.end(), i) != row.pickable.end();
            EXPECT_EQ(Pickable(i), pickable) << "type " << i;
            if (pickable) {
                // Checks merely that the frame is not grey, because a payable card may wear either
                // the picked or the unpicked colour.
                EXPECT_NE(FrameOf(i), menu->notInteractableColor) << "type " << i;
            } else {
                EXPECT_EQ(FrameOf(i), menu->notInteractableColor) << "type " << i;
            }
        }
    }
    EXPECT_EQ(FrameOf(5), menu->selectedColor) << "the pick keeps its highlight once it can be paid again";

    // A greyed card ignores a tap; the pick stays.
    Click(Card(9)->selectButton.get());
    // Type 9 costs 150 against the 100 points left, so its button is not interactable and the tap
    // must not replace pick 5.
    EXPECT_EQ(menu->selectedElementId, 5);
}

TEST_F(ArmyMenuTest, APickIsHighlightedAndTheRestShowUnpicked) {
    LoadClassicBattle(GameType::Deafult, 100);
    OpenList();
    // -1 stands for no pick, and the money check has to refuse it rather than use it as an index.
    EXPECT_EQ(menu->selectedElementId, -1);
    EXPECT_FALSE(BattleLinks::hud->CheckIsHaveMoneyToSeletItem()) << "nothing picked places nothing";
    // The flag is true while the card is unpicked and turns false with the tap.
    EXPECT_TRUE(Card(2)->flag);
    Click(Card(2)->selectButton.get());
    EXPECT_EQ(menu->selectedElementId, 2);
    EXPECT_EQ(BattleLinks::hud->selectedElementId(), 2);
    EXPECT_FALSE(Card(2)->flag);
    // Moving the pick from card 2 to card 0 shows that the old one is released: card 2 must return
    // to the unpicked colour.
    Click(Card(0)->selectButton.get());
    for (int i = 0; i < 10; ++i) {
        // With 100 points, card 0 is picked, cards 1 to 5 (30 to 60 points) are unpicked and cards
        // 6 to 9 (110 and up) are grey.
        const engine::Color expected =
            i == 0 ? menu->selectedColor : (Pickable(i) ? menu->unSelectedColor : menu->notInteractableColor);
        EXPECT_EQ(FrameOf(i), expected) << "type " << i;
    }
}

TEST_F(ArmyMenuTest, ThePointsLeftMustCoverThePickedType) {
    LoadClassicBattle(GameType::Deafult, 100);
    OpenList();
    // Pick and points are written straight into the menu, so the check is tried at its limits
    // without placing units. 60 points for a cost of 60 passes and 59 fails; type 12 gets 1000
    // points so that the missing type, not the money, is what refuses it.
    const struct {
        int picked, pointsLeft;
        bool places;
        const char* why;
    } rows[] = {
        {-1, 100, false, "nothing picked"},
        {5, 60, true, "exactly the cost"},
        {5, 59, false, "one point short"},
        {0, 20, true, "the cheapest type with its cost left"},
        {12, 1000, false, "a type the side does not have"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        menu->selectedElementId = row.picked;
        menu->pointsCount = row.pointsLeft;
        EXPECT_EQ(BattleLinks::hud->CheckIsHaveMoneyToSeletItem(), row.places);
    }
}

TEST_F(ArmyMenuTest, TheStartButtonWaitsForAUnitOfThePlacingTeam) {
    // Sandbox comes last on purpose: the steps after the loop carry on in the battle that its
    // final round leaves open.
    const GameType modes[] = {GameType::Deafult, GameType::Sandbox};
    for (GameType mode : modes) {
        SCOPED_TRACE(mode == GameType::Sandbox ? "sandbox" : "campaign");
        LoadClassicBattle(mode, 300);
        // A sandbox battle has its list up right after loading, which the next assertion checks; a
        // campaign needs the opening call.
        if (mode == GameType::Deafult) OpenList();
        ASSERT_TRUE(Shown(menu));
        EXPECT_FALSE(Shown(menu->StartBattleButton.get())) << "an empty team cannot start";
        Click(Card(0)->selectButton.get());
        PlacePicked();
        EXPECT_TRUE(Shown(menu->StartBattleButton.get())) << "one unit is enough";
    }
    // In the sandbox the button moves on to the second side, which starts empty with a fresh budget.
    Click(menu->StartBattleButton.get());
    runtime.RunFrames(1);  // the sandbox step lands at the next step boundary
    EXPECT_EQ(gc->curSandboxPoint, 1);
    EXPECT_FALSE(gc->isStartBattle);
    OpenList();
    // The first side spent 20 of its 300, so 300 here shows that the second side's budget is its
    // own and not the remainder.
    EXPECT_EQ(menu->pointsCount, 300);
    EXPECT_FALSE(Shown(menu->StartBattleButton.get()));
    // No card is tapped for the second side, so the earlier pick has to survive the change of
    // side. PlacePicked finds the start point through curSandboxPoint, which is now 1.
    PlacePicked();
    EXPECT_EQ(gc->botController->teamsInfos[1].botsCount(), 1);
    ASSERT_TRUE(Shown(menu->StartBattleButton.get()));
    Click(menu->StartBattleButton.get());
    runtime.RunFrames(1);  // the start lands at the next step boundary
    EXPECT_TRUE(gc->isStartBattle);
}

TEST_F(ArmyMenuTest, TheSideSwitcherIsASandboxControlAndWrapsRound) {
    LoadClassicBattle(GameType::Deafult);
    OpenList();
    EXPECT_FALSE(Shown(menu->chooseCountryPanelGO.get()->transform())) << "a campaign fights with its side";
    EXPECT_EQ(TextOf(menu->countryNameText), "Norse Division");

    LoadClassicBattle(GameType::Sandbox);
    ASSERT_TRUE(Shown(menu->chooseCountryPanelGO.get()->transform()));
    const int sides = static_cast<int>(pd->countrys.size());
    // The taps build on one another from side 0, which the loader selects: back wraps to the last
    // side, forward wraps to 0, and forward again reaches 1.
    const struct {
        int turn, side;
        const char* name;
    } taps[] = {{-1, sides - 1, "Couch Coalition"}, {+1, 0, "Norse Division"}, {+1, 1, "Backyard Troops"}};
    for (const auto& tap : taps) {
        engine::Button* arrow = ButtonNamed(tap.turn < 0 ? "PrevSideBtn" : "NextSideBtn");
        ASSERT_NE(arrow, nullptr);
        Click(arrow);
        EXPECT_EQ(pd->selectedCountry, tap.side);
        EXPECT_EQ(TextOf(menu->countryNameText), tap.name);
        // Vehicle() reads through pd->selectedCountry, which the arrow has just changed, so the
        // expected name comes from the new side.
        EXPECT_EQ(TextOf(Card(0)->nameText), Vehicle(0).name) << "the cards list the new side";
    }
}

TEST_F(ArmyMenuTest, EachCardShowsItsParametersAtThePlayersUpgradeLevels) {
    // Levels follow the order of the card's rows. They are set before the scene loads, and on side
    // 0 because the loader selects it.
    pd->countrys[0].possibleVehicles[0].upgrades = {2, 2, 0, 4, 3};
    pd->countrys[0].possibleVehicles[7].upgrades = {0, 0, 1, 0, 0};
    LoadClassicBattle(GameType::Deafult);
    OpenList();
    const struct {
        int card;
        const char* values[5];  // null: the row is not shown
        // Rookie's sums: 80 x 1.10 = 88, 0 - 0.04 = -4 percent, 16 without upgrade, 1.4 x 0.90 =
        // 1.26, and 30 + 6 = 36.
        const char* why;
    } rows[] = {
        // Rookie: 80 armour +5 % twice, defence 0 down 0.02 twice (in percent), reload 1.4 less
        // 2.5 % four times, detection 30 up 2 three times.
        {0, {"88", "-4", "16", "1.26", "36"}, "an upgraded infantry type"},
        {1, {"100", "0", "26", "2", "40"}, "no upgrades: the start values"},
        {7, {"220", "-10", "25.2", "1.1", nullptr}, "a plane has no detection radius"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        for (int j = 0; j < 5; ++j) {
            EXPECT_EQ(ParamShown(row.card, j), row.values[j] != nullptr) << "parameter " << j;
            // A null entry ends here, since comparing a std::string with a null pointer is
            // undefined.
            if (row.values[j]) {
                EXPECT_EQ(Param(row.card, j), row.values[j]) << "parameter " << j;
            }
        }
    }
    EXPECT_EQ(TextOf(Card(0)->paramUIElements[0].get()->paramNameText), "HEALTH");
    EXPECT_EQ(TextOf(Card(9)->nameText), "Hero Heavy trooper");
    EXPECT_EQ(TextOf(Card(6)->costText), "120 PTS");
}

TEST_F(ArmyMenuTest, InChineseTheNamesAreTranslated) {
    LanguageManager::mLanguage = Language::Chinese;
    LoadClassicBattle(GameType::Deafult);
    OpenList();
    // The same side and cards read "Norse Division" and "Hero Heavy trooper" in English, so these
    // strings show the lookup by language at work.
    EXPECT_EQ(TextOf(menu->countryNameText), "突袭部队");
    EXPECT_EQ(TextOf(Card(0)->nameText), "新兵");
    EXPECT_EQ(TextOf(Card(9)->nameText), "英雄 射击兵");
    EXPECT_EQ(TextOf(Card(0)->paramUIElements[3].get()->paramNameText), "装填");
}

TEST_F(ArmyMenuTest, ThePanelHudKeepsOnlyThePauseButtonAndTheHealthBar) {
    LoadClassicBattle(GameType::Sandbox);
    GamePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(panel->pauseBtn.get()));
    EXPECT_TRUE(Shown(panel->allHealthSlider.get()));
    // The casts give the list one element type; the members are of different component classes.
    for (engine::Component* c : {static_cast<engine::Component*>(panel->startBattleBtn.get()),
                                 static_cast<engine::Component*>(panel->prevBtn.get()),
                                 static_cast<engine::Component*>(panel->nextBtn.get()),
                                 static_cast<engine::Component*>(panel->pointsCount.get()),
                                 static_cast<engine::Component*>(panel->countryNameText.get())})
        EXPECT_FALSE(Shown(c)) << c->gameObject()->name() << ": the army menu shows it";
    EXPECT_FALSE(panel->selectSoldierView.get()->activeInHierarchy());
    // The bar shows the first share of the total: 30 / (30 + 10) = 0.75. The call enters through
    // the army menu's HUD and is read on the panel, so that HUD must pass it on.
    BattleLinks::hud->SetHealthSliderValue(30, 10);
    EXPECT_FLOAT_EQ(panel->allHealthSlider.get()->value(), 0.75f) << "the health bar still hears the battle";
}

TEST_F(ArmyMenuTest, TheHudBattleHasNoArmyMenu) {
    LoadClassicBattle(GameType::Deafult, 1000, "GameScene");
    EXPECT_EQ(hud, nullptr) << "the panel layer's battle keeps its own unit strip";
    // Searches the scene as well, because a null hud alone would not rule out a menu that exists
    // unlinked.
    EXPECT_EQ(engine::Object::FindObjectOfType<ChooseArmyMenu>(), nullptr);
    GamePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(Shown(panel->pointsCount.get()));
}

TEST_F(ArmyMenuTest, LeavingTheBattleHandsTheHudSlotBack) {
    LoadClassicBattle(GameType::Deafult);
    engine::SceneManager::LoadScene("menu");
    runtime.RunFrames(2);
    // The cast gives null for an empty slot and for another kind of HUD alike, so either passes.
    // The hud member still points into the battle just left and must not be used until the next
    // load sets it.
    EXPECT_EQ(dynamic_cast<ChooseArmyHud*>(BattleLinks::hud), nullptr);
    LoadClassicBattle(GameType::Deafult);
    EXPECT_NE(hud, nullptr) << "the next classic battle links its own menu";
}

}  // namespace
}  // namespace toyfront
