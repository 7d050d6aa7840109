// The upgrades menu: values as the battle applies them, prices, the guards of a purchase, the
// two achievement events, the detection-radius row and the saved levels.
#include <gtest/gtest.h>

#include "game/battle/Bot.h"
#include "game/menus/UnitParamValues.h"
#include "game/menus/UpgradesMenu.h"
#include "game/menus/UpgradesParamUIElement.h"
#include "game/menus/UpgradesUIElement.h"
#include "tests/classic/ClassicFixture.h"

namespace toyfront {
namespace {

// Buys upgrades through the page's buttons or directly through the menu, then checks the profile,
// the saved key, the labels and the events raised. SetUp selects side 0 and provides plenty of
// coins before the page opens, so purchases fail only where a test arranges it. Levels written
// straight into a unit reach the labels after UpdateInfo, whereas a purchase refreshes them
// itself. The value and price formulas are tested apart from the page, and compared with a Bot
// that receives the same upgrades.
class UpgradesMenuTest : public ::testing::Test, public test::ClassicFixture {
protected:
    static void SetUpTestSuite() { LoadContentOnce(); }
    void SetUp() override {
        Start(runtime);
        LoadMenu();
        pd->selectedCountry = 0;
        pd->setGold(100000);
        mc->ShowUpgradesMenu();
        runtime.RunFrames(1);
        menu = mc->upgradesMenu;
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override { Stop(); }
    // The parameter order is health, defence, damage, reload, detection radius, the same as in the
    // unit's startParams and upgrades.
    UpgradesParamUIElement* Cell(int unit, int param) {
        return menu->elements[static_cast<std::size_t>(unit)]
            .get()
            ->upgradeParamElements[static_cast<std::size_t>(param)]
            .get();
    }
    // Returns a reference into the profile, so assigning to its upgrades changes what the menu
    // sells and shows.
    VehicleInfo& Unit(int unit) { return pd->countrys[0].possibleVehicles[static_cast<std::size_t>(unit)]; }

    engine::Runtime runtime;
    UpgradesMenu* menu = nullptr;
};

TEST_F(UpgradesMenuTest, PricesRiseByTheStepCostPerLevelBought) {
    // The price is the base cost plus the step cost for each level owned: 100 + 4 * 10 = 140 at
    // level 4.
    UpgradeParam p{"HEALTH", 0.05f, 10, 100};
    const struct { int level, price; } rows[] = {{0, 100}, {1, 110}, {4, 140}};
    for (const auto& row : rows) EXPECT_EQ(UnitParamValues::Price(p, 10, row.level), row.price) << row.level;
}

TEST_F(UpgradesMenuTest, ShownValuesAreTheOnesAUnitGetsInBattle) {
    // A unit type made and upgraded the way the army spawner does it.
    Unit(1).upgrades = {3, 2, 4, 5, 6};
    const VehicleInfo& v = Unit(1);
    engine::GameObject* go = engine::GameObject::Create("Probe");
    Bot* bot = go->AddComponent<Bot>();
    // Start values go in before the upgrades, because the upgrades change values that must already
    // be there.
    bot->SetStartParams(v.startParams);
    bot->AddUpgrades(v.upgrades);
    // Listed in parameter order, so that index j below means the same parameter on both sides of
    // the comparison.
    const float battle[] = {bot->maxArmor, bot->defence, bot->damage, bot->reload, bot->detectRadius};
    for (int j = 0; j < 5; ++j) {
        SCOPED_TRACE(j);
        const float shown = UnitParamValues::Value(j, v.startParams[static_cast<std::size_t>(j)],
                                                   v.upgrades[static_cast<std::size_t>(j)],
                                                   pd->upgradeParams[static_cast<std::size_t>(j)]);
        EXPECT_NEAR(shown, battle[j], 1e-4f);
    }
    menu->UpdateInfo();
    EXPECT_EQ(TextOf(Cell(1, 0)->curValueParamText), UnitParamValues::Number(battle[0]));
    EXPECT_EQ(TextOf(Cell(1, 1)->curValueParamText), UnitParamValues::Number(battle[1] * 100.f))
        << "the defence factor in percent";
}

TEST_F(UpgradesMenuTest, TextsOfValuesAndChanges) {
    const UpgradeParam grow{"HEALTH", 0.05f, 10, 50};
    const UpgradeParam defence{"DEFENCE", -0.02f, 10, 60};
    const UpgradeParam reload{"RELOAD", 0.025f, 10, 50};
    // Defence adds its step as it is, the others take it as a share of the start value. Health 200
    // at level 2 is 200 + 2 * 0.05 * 200 = 220 with a step of 10. Reload subtracts although its
    // factor is positive: 2.1 - 4 * 0.025 * 2.1 = 1.89, and the step of 0.0525 is shown as -0.05.
    const struct {
        int param;
        float start;
        int level;
        const UpgradeParam* up;
        const char* value;
        const char* change;
    } rows[] = {
        {0, 200.f, 2, &grow, "220", "+10"},
        {1, 0.06f, 2, &defence, "2", "-2"},  // 0.06 - 0.04, shown in percent
        {1, 0.f, 0, &defence, "0", "-2"},
        {3, 2.1f, 4, &reload, "1.89", "-0.05"},  // reload always shortens
        {2, 16.f, 1, &grow, "16.8", "+0.8"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(
            UnitParamValues::ValueText(r.param, UnitParamValues::Value(r.param, r.start, r.level, *r.up)),
            r.value);
        EXPECT_EQ(UnitParamValues::ChangeText(r.param, UnitParamValues::Step(r.param, r.start, *r.up)),
                  r.change);
    }
}

TEST_F(UpgradesMenuTest, APurchasePaysRaisesTheLevelSavesAndReportsTheLowestLevel) {
    std::vector<int> lowest;
    menu->OnUpgradeCheckMinLevel += [&lowest](int l) { lowest.push_back(l); };
    const int coins = pd->gold();
    // Worked out for level 0 before the click, since the purchase raises the price of the next
    // level.
    const int price = UnitParamValues::Price(pd->upgradeParams[2], pd->upgradeStepCost, 0);
    Click(Cell(1, 2)->buyUpgradeButton.get());
    EXPECT_EQ(Unit(1).upgrades[2], 1);
    EXPECT_EQ(pd->gold(), coins - price);
    EXPECT_EQ(pd->countrys[0].spendedMoneyForUpgrades, price);
    EXPECT_EQ(pd->spendedGoldForAchievement, price);
    // The key is made from side, unit and parameter, in that order.
    EXPECT_EQ(store->GetInt(PlayerData::UpgradeKey(0, 1, 2), -1), 1) << "saved at once";
    EXPECT_EQ(TextOf(mc->moneyTexts[0]), std::to_string(coins - price));
    // The label already offers the next level, which costs one step more than the one just bought.
    EXPECT_EQ(TextOf(Cell(1, 2)->upgradeCostText), std::to_string(price + pd->upgradeStepCost));
    EXPECT_EQ(lowest, std::vector<int>{0}) << "the other parameters are still at level 0";
    // The event reports the lowest of the unit's five levels after the purchase. Raising parameter
    // 2 from 1 to 2 gives {2, 3, 2, 4, 5}, so the lowest is 2.
    Unit(1).upgrades = {2, 3, 1, 4, 5};
    ASSERT_TRUE(menu->OnUpgradeButtonClick(1, 2));
    EXPECT_EQ(lowest.back(), 2);
}

TEST_F(UpgradesMenuTest, TheLastLevelRaisesItsEventAndHidesTheButtonAndChange) {
    std::vector<int> maxed;
    menu->OnMaxUpgradeLevel += [&maxed](int p) { maxed.push_back(p); };
    const int steps = pd->upgradeParams[1].stepsCount;
    // Two below the maximum: the first purchase must stay silent, and only the second, which
    // reaches stepsCount, raises the event with the parameter's index.
    Unit(0).upgrades[1] = steps - 2;
    ASSERT_TRUE(menu->OnUpgradeButtonClick(0, 1));
    EXPECT_TRUE(maxed.empty());
    ASSERT_TRUE(menu->OnUpgradeButtonClick(0, 1));
    EXPECT_EQ(maxed, std::vector<int>{1});
    EXPECT_FALSE(Shown(Cell(0, 1)->buyUpgradeButton.get()));
    EXPECT_FALSE(Shown(Cell(0, 1)->incrementValueParamText.get()));
    // The value itself stays visible, since the player still needs to see what the unit has.
    EXPECT_TRUE(Shown(Cell(0, 1)->curValueParamText.get()));
}

TEST_F(UpgradesMenuTest, APurchaseAtTheLastLevelOrWithTooFewCoinsChangesNothing) {
    const int steps = pd->upgradeParams[0].stepsCount;
    // The first row has coins to spare and no level left, the second has levels left and too few
    // coins, so each guard is tested by itself.
    const struct {
        int level, coins;
        const char* why;
    } rows[] = {{steps, 100000, "already at the last level"}, {0, 10, "the price is more than the coins"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        Unit(2).upgrades[0] = row.level;
        pd->setGold(row.coins);
        // Read again for each row, so a refused purchase that still counted as spending would
        // show.
        const int spent = pd->spendedGoldForAchievement;
        menu->UpdateInfo();
        EXPECT_FALSE(menu->OnUpgradeButtonClick(2, 0));
        EXPECT_EQ(Unit(2).upgrades[0], row.level);
        EXPECT_EQ(pd->gold(), row.coins);
        EXPECT_EQ(pd->spendedGoldForAchievement, spent);
    }
    // The page still shows the second row here: the button stays visible but cannot be pressed
    // when coins are short, unlike at the last level, where it is hidden.
    EXPECT_FALSE(Cell(2, 0)->buyUpgradeButton.get()->interactable()) << "the button says so too";
}

TEST_F(UpgradesMenuTest, AUnitTypeWithoutDetectionRadiusHasNoSuchRow) {
    Unit(4).usedDetectedRadius = false;
    // A stored level must not bring the row back; the unit's flag alone decides. Parameter 3 of
    // the same unit is checked below to show that just this one row goes.
    Unit(4).upgrades[4] = 3;
    Unit(5).usedDetectedRadius = true;
    menu->UpdateInfo();
    EXPECT_FALSE(Shown(Cell(4, 4)));
    EXPECT_TRUE(Shown(Cell(4, 3)));
    EXPECT_TRUE(Shown(Cell(5, 4)));
}

TEST_F(UpgradesMenuTest, NamesAreTranslatedButSideNamesAreNot) {
    LanguageManager::mLanguage = Language::Chinese;
    // The page was filled in SetUp, before the language changed, so its labels have to be written
    // again.
    menu->UpdateInfo();
    EXPECT_EQ(TextOf(Cell(0, 0)->paramNameText), "血量");
    EXPECT_EQ(TextOf(menu->elements[0].get()->nameText), "新兵");
    // Side names go through the same lookup and must come back unchanged even in Chinese.
    EXPECT_EQ(UpgradesMenu::LanguageEnToCh("Norse Division"), "Norse Division");
    EXPECT_EQ(UpgradesMenu::LanguageEnToCh("Paratrooper"), "Paratrooper") << "a name the table lacks";
}

}  // namespace
}  // namespace toyfront
