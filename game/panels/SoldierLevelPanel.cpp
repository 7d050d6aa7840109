/*
 * Draws the unit types of the side selected in the player's profile as cards and sells level-ups
 * for them. BuildTemplate creates the widgets and fills the references, Init wires the close and
 * coin buttons and paints once, and UpdateInfo repaints from PlayerData. UpdateInfo has to run
 * before a purchase, because it sets tempC, the side that OnUpgradeButtonClick reads and changes.
 * A purchase runs as price check, payment, level raise, repaint and save; prices and figures are
 * worked out from the stored levels on every repaint.
 */
#include "game/panels/SoldierLevelPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/BrawnManager.h"
#include "game/panels/GamePanel.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/SoldierItem.h"
#include "game/panels/UIManager.h"
#include "game/profile/Country.h"
#include "game/profile/PlayerData.h"
#include "game/profile/VehicleInfo.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;
using L = MenuLayout;

namespace {

// An unset label is skipped, so a card that lacks one of its texts still gets the others filled.
void SetText(const engine::Ref<engine::Text>& t, std::string value) {
    if (engine::Text* text = t.get()) text->setText(std::move(value));
}

// The shown figure grows by the full start value per level: a start value of 100 gives 100 at
// level 0 and 300 at level 2. A missing start value counts as 0 and a missing level as 0, so short
// lists are never read past their end.
float Figure(const VehicleInfo& v, std::size_t param) {
    const float p = param < v.startParams.size() ? v.startParams[param] : 0.f;
    const int u = param < v.upgrades.size() ? v.upgrades[param] : 0;
    return p * (1.f + static_cast<float>(u));
}

}  // namespace

// Adds the start costs of parameters 0, 2 and 3 to one step cost for each level these three have.
// With start costs 100, 150 and 200, a step of 50 and all levels at 1, the price is 450 + 50 * 3 =
// 600. Parameters 1 and 4 are raised by a purchase too but do not enter the price. Missing entries
// count as 0.
int SoldierLevelPanel::Price(const PlayerData& pd, const VehicleInfo& v) {
    auto start = [&](std::size_t i) {
        return i < pd.upgradeParams.size() ? pd.upgradeParams[i].startCost : 0;
    };
    auto level = [&](std::size_t i) { return i < v.upgrades.size() ? v.upgrades[i] : 0; };
    return start(0) + start(2) + start(3) + pd.upgradeStepCost * (level(0) + level(2) + level(3));
}

std::string SoldierLevelPanel::LanguageEnToCh(std::string_view name) {
    for (const char* side : {"Norse Division", "Backyard Troops", "Couch Coalition"})
        if (name == side) return std::string(name);
    return GamePanel::LanguageEnToCh(name);
}

void SoldierLevelPanel::Init() {
    if (engine::Button* b = closeBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<SoldierLevelPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    // Without a coin panel template the button would lead nowhere, so it is hidden. This is
    // decided once, when Init runs.
    if (engine::Button* b = coinsBtn.get()) {
        if (!UIManager::HasTemplate("GetCoinsPanel")) {
            b->gameObject()->SetActive(false);
        } else {
            b->onClick += [] {
                UIManager::Instance().ShowPanel("GetCoinsPanel");
                PanelSound::Play(PanelSound::kButton);
            };
        }
    }
    UpdateInfo();
    // UpdateInfo returns before its own ChangeCoins when no side is selected; this call fills the
    // purse in that case too.
    ChangeCoins();
}

void SoldierLevelPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdLevelChoose();
}

void SoldierLevelPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdLevelChoose();
}

void SoldierLevelPanel::ChangeCoins() {
    SetText(coins, std::to_string(BrawnManager::Instance().Coins()));
}

void SoldierLevelPanel::UpdateInfo() {
    PlayerData* pd = PlayerData::instance;
    // With no profile or an index outside the side list, tempC is cleared, which makes
    // OnUpgradeButtonClick ignore clicks. The cards keep what they showed before.
    if (!pd || pd->selectedCountry < 0 || pd->selectedCountry >= static_cast<int>(pd->countrys.size())) {
        tempC = nullptr;
        return;
    }
    // Points into the profile's own list, so levels raised through tempC change the profile
    // itself. Resizing countrys can leave the pointer dangling until UpdateInfo runs again.
    tempC = &pd->countrys[static_cast<std::size_t>(pd->selectedCountry)];
    for (std::size_t i = 0; i < soldierItems.size(); ++i) {
        SoldierItem* card = soldierItems[i].get();
        if (!card) continue;
        // A side with fewer unit types than cards leaves the rest hidden.
        const bool has = i < tempC->possibleVehicles.size();
        card->gameObject()->SetActive(has);
        if (!has) continue;
        const VehicleInfo& v = tempC->possibleVehicles[i];
        SetText(card->nameText, LanguageEnToCh(v.name));
        // When the sprite name is empty or finds nothing, the icon keeps its present picture, at
        // first the plain circle from BuildTemplate.
        if (engine::Image* icon = card->avatarIcon.get()) {
            if (engine::Sprite* s = v.avatarSprite.empty()
                                        ? nullptr
                                        : engine::Resources::Find<engine::Sprite>(v.avatarSprite))
                icon->setSprite(s);
        }
        // Parameters 0, 2 and 3 are the ones shown. Go by the captions in BuildTemplate, not the
        // field names: fillText stands beside "DMG" and damageText beside "RLD".
        SetText(card->hpText, GamePanel::FloatText(Figure(v, 0)));
        SetText(card->fillText, GamePanel::FloatText(Figure(v, 2)));
        SetText(card->damageText, GamePanel::FloatText(Figure(v, 3)));
        SetText(card->costText, std::to_string(Price(*pd, v)));
    }
    ChangeCoins();
}

void SoldierLevelPanel::OnUpgradeButtonClick(int vehicleId, int /*paramId*/) {
    PlayerData* pd = PlayerData::instance;
    if (!pd || !tempC || vehicleId < 0 || vehicleId >= static_cast<int>(tempC->possibleVehicles.size()))
        return;
    VehicleInfo& v = tempC->possibleVehicles[static_cast<std::size_t>(vehicleId)];
    // Taken before the levels rise, since Price reads them; afterwards it would give the cost of
    // the following level.
    const int price = Price(*pd, v);
    BrawnManager& store = BrawnManager::Instance();
    // Coins equal to the price are enough and leave the purse at 0. On this path neither the purse
    // nor the levels change.
    if (store.Coins() < price) {
        // Until the coin pop-up is part of the build, a notice says why nothing happened.
        if (!UIManager::Instance().ShowPanel("GetCoinsPanel"))
            AdShow::AdAlert("金币不足!", "Not enough coins!");
        return;
    }
    store.DelCoins(price);
    tempC->spendedMoneyForUpgrades += price;
    // Pads a short level list with zeros so the loop below stays in range. A longer list keeps its
    // length, and its entries from index 5 on are not raised.
    if (v.upgrades.size() < 5) v.upgrades.resize(5, 0);
    for (std::size_t i = 0; i < 5; ++i) ++v.upgrades[i];
    // Repaints the figures, the next price and the purse; the save comes last, after both the
    // levels and the spending tally have changed.
    UpdateInfo();
    pd->SaveData();
}

void SoldierLevelPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<SoldierLevelPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* window = L::AddWindow(form, Vector2(1200, 660), "士兵升级", "Level up your soldiers");
    panel->closeBtn = L::AddCloseButton(window);

    // The purse, in the title band's left end.
    engine::Image* purse =
        PanelTemplates::AddBox(window, "Coins", Vector2(-470, 290), Vector2(210, 52), L::kPanelBlue, 16);
    purse->setRaycastTarget(false);
    L::AddIcon(purse->transform(), engine::IconKind::Coin, Vector2(-76, 0), Vector2(36, 36), L::kGold);
    panel->coins = L::AddValue(purse->transform(), "CoinsText", Vector2(-4, 0), Vector2(110, 48), 26);
    engine::Button* plus =
        PanelTemplates::AddButton(purse->transform(), "CoinsBtn", Vector2(80, 0), Vector2(40, 40), L::kGreen);
    L::AddIcon(plus->transform(), engine::IconKind::Plus, Vector2(0, 0), Vector2(24, 24));
    panel->coinsBtn = plus;

    // Two rows of five cards.
    for (int i = 0; i < kCardCount; ++i) {
        // Columns are 230 apart for cards 214 wide, leaving gaps of 16; rows are 280 apart for a
        // height of 266. Card 7 is column 2 of the lower row: x = -460 + 460 = 0, y = -170.
        const float x = -460.f + 230.f * static_cast<float>(i % 5);
        const float y = i < 5 ? 110.f : -170.f;
        engine::Image* face = PanelTemplates::AddBox(window, "Card" + std::to_string(i), Vector2(x, y),
                                                     Vector2(214, 266), L::kCardFace, 16);
        engine::Transform* t = face->transform();
        auto* card = face->gameObject()->AddComponent<SoldierItem>();
        // The id equals the card's position in soldierItems, because cards are appended in this
        // order. UpdateInfo uses that position as the index into possibleVehicles.
        card->id = i;
        auto* avatar = PanelTemplates::AddChild(t, "Avatar", Vector2(-52, 76), Vector2(92, 92))
                           ->AddComponent<engine::Image>();
        avatar->setSprite(engine::SpriteFactory::Circle(92));
        avatar->setColor(i == kCardCount - 1 ? Color(0.95f, 0.7f, 0.15f, 1) : Color(0.45f, 0.55f, 0.4f, 1));
        avatar->setPreserveAspect(true);
        avatar->setRaycastTarget(false);
        card->avatarIcon = avatar;
        card->nameText =
            L::AddValue(t, "Name", Vector2(0, 12), Vector2(204, 30), 20, Color(0.12f, 0.14f, 0.18f, 1));
        // Each row carries the address of the card field that receives its value text, so one loop
        // can build all three. The y values step by 24, the height of a row.
        struct Row {
            const char* name;
            const char* zh;
            const char* en;
            float y;
            engine::Ref<engine::Text>* slot;
        } rows[] = {{"Hp", "生命", "HP", -22, &card->hpText},
                    {"Fill", "伤害", "DMG", -46, &card->fillText},
                    {"Damage", "装填", "RLD", -70, &card->damageText}};
        for (const Row& r : rows) {
            PanelTemplates::AddLabel(t, std::string(r.name) + "Label", Vector2(-56, r.y), Vector2(90, 24),
                                     r.zh, r.en, 18, Color(0.3f, 0.32f, 0.36f, 1));
            *r.slot = L::AddValue(t, std::string(r.name) + "Text", Vector2(44, r.y), Vector2(110, 24), 18,
                                  Color(0.12f, 0.14f, 0.18f, 1));
        }
        engine::Button* up =
            PanelTemplates::AddButton(t, "LevelUpBtn", Vector2(0, -108), Vector2(190, 42), L::kGreen);
        L::AddIcon(up->transform(), engine::IconKind::Coin, Vector2(-66, 0), Vector2(28, 28), L::kGold);
        card->costText = L::AddValue(up->transform(), "Cost", Vector2(14, 0), Vector2(130, 40), 22);
        card->levelUpBtn = up;
        panel->soldierItems.push_back(card);
    }
}

}  // namespace toyfront
