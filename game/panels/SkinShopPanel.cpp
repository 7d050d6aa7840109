/*
 * Sells skins and switches the worn one, with the stored state of each skin (0 not owned, 1 owned,
 * 2 worn) as the source of truth. Init repairs the store if needed. Buy and Use change it, save it
 * and then call RefItem, which copies the stored states back to the cards. The cards call Buy and
 * Use with their ids, and those ids double as indexes into skinItems.
 */
#include "game/panels/SkinShopPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/RewardArt.h"
#include "game/panels/RewardNotice.h"
#include "game/panels/SkinCatalog.h"
#include "game/panels/SkinItem.h"
#include "game/panels/UIManager.h"

namespace toyfront {

using engine::Settings;

// A skin with no stored state reads as 0, not owned.
int SkinShopPanel::StoredState(int id) const {
    return Settings::GetInt(SaveSkinName + std::to_string(id), 0);
}

// Changes the value without saving, so that several changes can share one Settings::Save by the
// caller.
void SkinShopPanel::StoreState(int id, int state) {
    Settings::SetInt(SaveSkinName + std::to_string(id), state);
}

void SkinShopPanel::ChangeCoins() {
    if (engine::Text* t = coins.get()) t->setText(std::to_string(BrawnManager::Instance().Coins()));
}

// Wires the two panel buttons, then puts the stored states in order before the cards are drawn
// from them.
void SkinShopPanel::Init() {
    ChangeCoins();
    if (engine::Button* b = CloseBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<SkinShopPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    if (engine::Button* b = GetCoinsBtn.get())
        b->onClick += [] {
            RewardNotice::OfferCoins();
            PanelSound::Play(PanelSound::kButton);
        };
    // State 0 for skin 0 means the shop has not been set up in this store yet; skin 0 is then
    // given as owned and worn without payment.
    if (StoredState(0) == 0) {
        StoreState(0, 2);
        Settings::SetInt(SaveCurrentSkinName, 0);
        Settings::Save();
    }
    // Exactly one skin is worn: a store that lost track (none worn) goes back to skin 0.
    bool anyWorn = false;
    // Uses card indexes as skin ids, which holds because BuildTemplate adds the cards in id order.
    for (std::size_t i = 0; i < skinItems.size(); ++i)
        anyWorn = anyWorn || StoredState(static_cast<int>(i)) == 2;
    if (!anyWorn) {
        engine::Log::Warning("SkinShopPanel: no skin was worn; skin 0 is worn again");
        StoreState(0, 2);
        Settings::SetInt(SaveCurrentSkinName, 0);
        Settings::Save();
    }
    RefItem();
}

// Cards are updated from the store and not from their own state field, so this must follow each
// change to the store.
void SkinShopPanel::RefItem() {
    for (auto& ref : skinItems)
        if (SkinItem* item = ref.get()) item->UpdateState(StoredState(item->id));
}

// Pays for a skin and marks it owned, not worn; wearing it takes a separate Use. Nothing is
// charged for an id out of range, a card that is gone, a skin already owned or a balance that is
// too small.
void SkinShopPanel::Buy(int id) {
    PanelSound::Play(PanelSound::kButton);
    if (id < 0 || id >= static_cast<int>(skinItems.size()) || !skinItems[id]) return;
    if (StoredState(id) != 0) {
        RefItem();  // owned already: nothing to pay
        return;
    }
    const int price = skinItems[id]->price;
    BrawnManager& store = BrawnManager::Instance();
    // A balance equal to the price is enough: 800 coins buy the 800 skin, while 799 lead to the
    // offer of more coins.
    if (store.Coins() < price) {
        RewardNotice::OfferCoins();
        return;
    }
    // The price is taken and the state set before the save. The home view, the balance and the
    // cards are refreshed last, so they show the values after the purchase.
    store.DelCoins(price);
    StoreState(id, 1);
    Settings::Save();
    RewardNotice::RefreshHome();
    ChangeCoins();
    RefItem();
}

void SkinShopPanel::Use(int id) {
    PanelSound::Play(PanelSound::kButton);
    // A skin that is not owned is refused here as well, whatever the card shows.
    if (id < 0 || id >= static_cast<int>(skinItems.size()) || StoredState(id) == 0) return;
    // Takes the worn mark off before setting the new one, which keeps a single skin at 2. With
    // skin 2 worn, Use(4) sets skin 2 to 1 and then skin 4 to 2. Using the skin already worn sets
    // it to 1 and straight back to 2.
    for (std::size_t i = 0; i < skinItems.size(); ++i)
        if (StoredState(static_cast<int>(i)) == 2) StoreState(static_cast<int>(i), 1);
    StoreState(id, 2);
    // SkinCatalog::Worn needs both this id and state 2 on the same skin, so the two are written
    // together.
    Settings::SetInt(SaveCurrentSkinName, id);
    Settings::Save();
    RefItem();
}

void SkinShopPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdCom();
}

void SkinShopPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdHome();
}

// Builds the window, the balance and one card for each skin in the catalogue. Presses on the cards
// are wired later, in SkinItem::Start.
void SkinShopPanel::BuildTemplate(engine::GameObject& root) {
    using engine::Color;
    using engine::Vector2;
    auto* panel = root.AddComponent<SkinShopPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* box =
        PanelTemplates::AddBox(form, "Window", Vector2(0, 0), Vector2(1200, 600), RewardArt::kWindow, 24)
            ->transform();
    RewardArt::AddTitle(box, Vector2(0, 240), "皮肤商店", "Skin shop");
    panel->CloseBtn = RewardArt::AddCloseButton(box, Vector2(568, 268));

    // The balance and the way to more coins, top left.
    engine::Image* balance =
        PanelTemplates::AddBox(box, "Coins", Vector2(-440, 240), Vector2(240, 64), Color(0, 0, 0, 0.3f), 18);
    balance->setRaycastTarget(false);
    RewardArt::AddCoinStack(balance->transform(), Vector2(-88, 0), 44);
    panel->coins = RewardArt::AddText(balance->transform(), "CoinsText", Vector2(10, 0), Vector2(140, 56), 32,
                                      RewardArt::kGold);
    engine::Button* more = PanelTemplates::AddButton(balance->transform(), "GetCoinsBtn", Vector2(150, 0),
                                                     Vector2(56, 56), RewardArt::kGreen);
    RewardArt::AddIcon(more->transform(), engine::IconKind::Plus, Vector2(0, 0), 34, Color::white());
    panel->GetCoinsBtn = more;

    const auto& skins = SkinCatalog::All();
    // Centres the row for any number of skins: six give left = -190 * 5 / 2 = -475, so the cards
    // run from -475 to 475.
    const float step = 190.f, left = -step * (static_cast<float>(skins.size()) - 1) / 2;
    for (const SkinInfo& skin : skins) {
        engine::Image* card =
            PanelTemplates::AddBox(box, "Skin" + std::to_string(skin.id), Vector2(left + step * skin.id, -40),
                                   Vector2(176, 400), RewardArt::kCard, 20);
        card->setRaycastTarget(false);
        engine::Transform* t = card->transform();
        // A toy tank in green plastic with the skin's trim.
        const Color plastic(0.45f, 0.55f, 0.35f, 1);
        PanelTemplates::AddBox(t, "Hull", Vector2(0, 100), Vector2(140, 60), plastic, 10)
            ->setRaycastTarget(false);
        PanelTemplates::AddBox(t, "Turret", Vector2(0, 146), Vector2(70, 36), Color(0.36f, 0.44f, 0.28f, 1),
                               8)
            ->setRaycastTarget(false);
        PanelTemplates::AddBox(t, "Barrel", Vector2(52, 150), Vector2(44, 12), Color(0.3f, 0.36f, 0.24f, 1),
                               4)
            ->setRaycastTarget(false);
        // The trim is added after the hull and turret parts it dresses: two bands 38 to either
        // side of the hull's middle and a rim at the foot of the turret.
        if (skin.trimmed) {
            for (float x : {-38.f, 38.f})
                PanelTemplates::AddBox(t, "Band", Vector2(x, 100), Vector2(20, 64), skin.band, 4)
                    ->setRaycastTarget(false);
            PanelTemplates::AddBox(t, "Rim", Vector2(0, 131), Vector2(76, 10), skin.rim, 3)
                ->setRaycastTarget(false);
        }
        PanelTemplates::AddLabel(t, "Name", Vector2(0, 40), Vector2(168, 44), skin.chineseName,
                                 skin.englishName, 30, RewardArt::kInk);

        auto* item = card->gameObject()->AddComponent<SkinItem>();
        // SkinItem::Start reads the id for its handlers and the price for its label, so both are
        // set here.
        item->id = skin.id;
        item->price = skin.price;
        engine::GameObject* price = PanelTemplates::AddChild(t, "Price", Vector2(0, -30), Vector2(168, 50));
        RewardArt::AddCoinStack(price->transform(), Vector2(-50, 0), 38);
        item->priceText = RewardArt::AddText(price->transform(), "PriceText", Vector2(20, 0),
                                             Vector2(120, 46), 28, Color(0.75f, 0.5f, 0.05f, 1));
        item->priceObj = price;
        // The buy, use and in-use buttons share one position and size; UpdateState keeps just one
        // of them active.
        item->buyBtn = RewardArt::AddActionButton(t, "BuyBtn", Vector2(0, -130), Vector2(150, 70), "购买",
                                                  "Buy", false, RewardArt::kOrange);
        item->UseBtn =
            RewardArt::AddActionButton(t, "UseBtn", Vector2(0, -130), Vector2(150, 70), "使用", "Use", false);
        engine::Button* used =
            RewardArt::AddActionButton(t, "UsedBtn", Vector2(0, -130), Vector2(150, 70), "使用中", "In use",
                                       false, Color(0.4f, 0.45f, 0.52f, 1));
        // The in-use button is only a mark, so it takes no presses.
        used->setInteractable(false);
        item->UsedBtn = used;
        // Leaves the card looking like state 0, the initial state of SkinItem, until RefItem
        // applies the stored one.
        item->UseBtn->gameObject()->SetActive(false);
        used->gameObject()->SetActive(false);
        // The order matters: the card at index i must have id i, since Buy and Use index this list
        // by id.
        panel->skinItems.push_back(item);
    }
}

}  // namespace toyfront
