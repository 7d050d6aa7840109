// The skin shop: buying once, wearing one skin at a time, and the worn skin's trim on the
// player's toys.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/panels/SkinCatalog.h"
#include "game/panels/SkinItem.h"
#include "game/panels/SkinShopPanel.h"
#include "game/scenes/PartLook.h"
#include "game/scenes/SkinLook.h"
#include "game/scenes/UnitLookRenderer.h"
#include "tests/rewards/RewardFixture.h"

namespace toyfront {
namespace {

using engine::Settings;

// Drives the skin shop through its buttons and its direct calls, then compares what the cards show
// with what the settings hold. Each skin has its own stored number: 0 for not owned, 1 for owned
// and 2 for worn, while a separate key holds the number of the chosen skin. Cards reads the state
// from the scene and Worn reads it from the settings, so the two can be checked against each
// other. The last test needs no panel: it writes the settings itself, dresses a small toy and
// counts the trim parts.
class SkinShopTest : public test::RewardFixture {
protected:
    SkinShopPanel* Open() {
        SkinShopPanel* p = ui().ShowPanel<SkinShopPanel>();
        Frames(2);  // Init, then the cards start
        return p;
    }
    // One letter per card: B buy offered (with its price), U use offered, W worn.
    static std::string Cards(SkinShopPanel* p) {
        std::string out;
        for (auto& item : p->skinItems) {
            const bool buy = item->buyBtn->gameObject()->activeSelf() && item->priceObj->activeSelf();
            const bool use = item->UseBtn->gameObject()->activeSelf();
            const bool worn = item->UsedBtn->gameObject()->activeSelf();
            // The three flags add up as 0 or 1, so a card offering nothing or two things at once
            // gives '?' and fails the comparison with any expected string.
            out += buy + use + worn != 1 ? '?' : buy ? 'B' : use ? 'U' : 'W';
        }
        return out;
    }
    // Counts in the settings, not on the cards, so a second skin left at 2 shows up here.
    static int Worn() {
        int n = 0;
        for (const SkinInfo& s : SkinCatalog::All())
            n += Settings::GetInt("OrrimexItemSkin" + std::to_string(s.id)) == 2;
        return n;
    }
};

TEST_F(SkinShopTest, SkinZeroIsWornFromTheStartAndTheOthersAreForSale) {
    SkinShopPanel* p = Open();
    EXPECT_EQ(Cards(p), "WBBBBB");
    EXPECT_EQ(Settings::GetInt("OrrimexItemSkin0"), 2);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Settings::GetInt("CurrentOrrimexSkinNum", -1), 0);
    EXPECT_EQ(p->skinItems[1]->priceText->text(), "X800");
    EXPECT_EQ(p->coins->text(), "0");
}

TEST_F(SkinShopTest, BuyingPaysOnceAndOnlyWithEnoughCoins) {
    // One coin short of skin 1's price of 800.
    BrawnManager::Instance().setCoins(799);
    SkinShopPanel* p = Open();
    p->skinItems[1]->buyBtn->Press();
    EXPECT_EQ(coinOffers, 1);
    EXPECT_EQ(Settings::GetInt("OrrimexItemSkin1"), 0) << "nothing stored";
    EXPECT_EQ(Coins(), 799);

    BrawnManager::Instance().setCoins(800);
    p->skinItems[1]->buyBtn->Press();
    EXPECT_EQ(Coins(), 0) << "the exact balance buys it";
    EXPECT_EQ(Cards(p), "WUBBBB");
    EXPECT_EQ(p->coins->text(), "0");
    // The refused press at 799 refreshed nothing; the one refresh comes from the purchase.
    EXPECT_EQ(homeRefreshes, 1);

    BrawnManager::Instance().setCoins(5000);
    // 5000 would cover the price, so only ownership can stop these calls, which go past the hidden
    // buy button.
    p->Buy(1);  // owned already
    p->Buy(0);
    EXPECT_EQ(Coins(), 5000);
    EXPECT_EQ(Cards(p), "WUBBBB");
}

TEST_F(SkinShopTest, ExactlyOneOwnedSkinIsWorn) {
    BrawnManager::Instance().setCoins(10000);
    SkinShopPanel* p = Open();
    p->Use(3);  // not owned: nothing
    EXPECT_EQ(Cards(p), "WBBBBB");
    p->skinItems[2]->buyBtn->Press();
    p->skinItems[2]->UseBtn->Press();
    EXPECT_EQ(Cards(p), "UBWBBB") << "skin 0 goes back to owned";
    EXPECT_EQ(Settings::GetInt("CurrentOrrimexSkinNum"), 2);
    // From UBWBBB, buying 4 gives UBWBUB, wearing 4 gives UBUBWB and wearing 0 gives WBUBUB.
    p->skinItems[4]->buyBtn->Press();
    p->Use(4);
    p->Use(0);
    EXPECT_EQ(Cards(p), "WBUBUB");
    EXPECT_EQ(Worn(), 1);

    ui().HidePanel<SkinShopPanel>();
    // Long enough for the closed panel to go, so the next Open builds its cards from the settings.
    Frames(45);
    EXPECT_EQ(Cards(Open()), "WBUBUB") << "as stored";
}

TEST_F(SkinShopTest, AStoreWithNoWornSkinWearsSkinZeroAgain) {
    // Written before the panel opens: skins 0 and 2 are owned, but neither is worn.
    Settings::SetInt("OrrimexItemSkin0", 1);
    Settings::SetInt("OrrimexItemSkin2", 1);
    EXPECT_EQ(Cards(Open()), "WBUBBB");
    EXPECT_EQ(Worn(), 1);
}

// A toy as the unit templates build it: a body and a turret part.
engine::GameObject* Toy() {
    engine::GameObject* root = engine::GameObject::Create("Toy");
    UnitLookRenderer::AddPart(root->transform(), "body", PartLook::Mesh::Box, engine::Vector3(0, 0.5f, 0),
                              engine::Vector3(2, 1, 3), engine::Color(0.4f, 0.5f, 0.3f, 1));
    UnitLookRenderer::AddPart(root->transform(), "turret", PartLook::Mesh::Box, engine::Vector3(0, 1.2f, 0),
                              engine::Vector3(1, 0.4f, 1), engine::Color(0.3f, 0.4f, 0.2f, 1));
    return root;
}

TEST_F(SkinShopTest, TheWornSkinTrimsThePlayersToys) {
    struct Row {
        const char* why;
        int stored;  // "CurrentOrrimexSkinNum"
        bool owned;
        int trimParts;
    } rows[] = {
        {"the plain plastic", 0, true, 0},
        {"a worn skin: two bands and a rim", 3, true, 3},
        {"a stored choice of a skin not worn", 3, false, 0},
        {"a choice that names no skin", 42, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        // Without this, the 2 stored for skin 3 by one row would make it count as worn in the
        // next.
        Settings::DeleteAll();
        Settings::SetInt("CurrentOrrimexSkinNum", r.stored);
        // For 42 this stores a worn mark too, so only the missing catalogue entry can keep the
        // trim off.
        if (r.owned) Settings::SetInt("OrrimexItemSkin" + std::to_string(r.stored), 2);
        engine::GameObject* toy = Toy();
        SkinLook::Apply(toy);
        // A second set of trims would make six parts where the row expects three.
        SkinLook::Apply(toy);  // dressed once
        int trims = 0;
        for (PartLook* part : toy->GetComponentsInChildren<PartLook>(true)) {
            // Skips parts whose name does not start with the prefix, such as the toy's own body
            // and turret.
            if (part->gameObject()->name().rfind(SkinLook::kPartPrefix, 0) != 0) continue;
            ++trims;
            // Skin 3 can be fixed here because it is the only row that expects trims.
            const SkinInfo& skin = SkinCatalog::All()[3];
            const bool rim = part->gameObject()->name() == "SkinTrimRim";
            EXPECT_EQ(part->colour, rim ? skin.rim : skin.band);
        }
        EXPECT_EQ(trims, r.trimParts);
        engine::Object::Destroy(toy);
    }
}

}  // namespace
}  // namespace toyfront
