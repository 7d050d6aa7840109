/*
 * Turns a click on one of three cards into the player's side and the enemy's side in PlayerData,
 * then leads on to SelectPanel. BuildTemplate makes the cards and Init wires them, both going by
 * position: card i, the i-th button reference and row i of kSidePairs belong together. Reordering
 * one of these without the others would pair a card with the wrong sides.
 */
#include "game/panels/SelectSoldierPanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hostshell/AdShow.h"
#include "game/panels/GamePanel.h"
#include "game/panels/MenuLayout.h"
#include "game/panels/PanelSound.h"
#include "game/panels/PanelTemplates.h"
#include "game/panels/SelectPanel.h"
#include "game/panels/UIManager.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

using engine::Color;
using engine::Vector2;
using L = MenuLayout;

void SelectSoldierPanel::Init() {
    if (engine::Button* b = closeBtn.get())
        b->onClick += [] {
            UIManager::Instance().HidePanel<SelectSoldierPanel>();
            PanelSound::Play(PanelSound::kButton);
        };
    // Pointers to the references let one loop wire all three buttons; the order must match the
    // rows of kSidePairs.
    const engine::Ref<engine::Button>* sides[] = {&silderOneBtn, &silderTwoBtn, &silderThreeBtn};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::Button* b = sides[i]->get();
        if (!b) continue;
        // Copied into the handler by value, because the loop variables are gone by the time of a
        // click. The second button (i = 1) stores own 1 and enemy 2.
        const int own = kSidePairs[i][0], enemy = kSidePairs[i][1];
        b->onClick += [own, enemy] {
            // The sides are written after this call, so code that runs inside it still reads the
            // previous choice. Without a profile the panel opens all the same and no choice is
            // stored.
            UIManager::Instance().ShowPanel<SelectPanel>();
            PanelSound::Play(PanelSound::kButton);
            if (PlayerData* pd = PlayerData::instance) {
                pd->selectedCountry = own;
                pd->enemyCountry = enemy;
            }
        };
    }
}

void SelectSoldierPanel::ShowPanel() {
    BasePanel::ShowPanel();
    AdShow::AdLevelChoose();
}

// The host is asked for the same advert as on opening, right after the base call and without
// waiting for cellBack.
void SelectSoldierPanel::HidePanel(std::function<void()> cellBack) {
    BasePanel::HidePanel(std::move(cellBack));
    AdShow::AdLevelChoose();
}

void SelectSoldierPanel::BuildTemplate(engine::GameObject& root) {
    auto* panel = root.AddComponent<SelectSoldierPanel>();
    engine::Transform* form = PanelTemplates::BuildPanelFrame(root, *panel)->transform();
    engine::Transform* window = L::AddWindow(form, Vector2(1060, 520), "选择阵营", "Choose your side");
    panel->closeBtn = L::AddCloseButton(window);

    // One card per side, its name filled from the profile when the panel is built in a run that
    // has one (the template is made fresh at every opening).
    const Color tints[] = {Color(0.3f, 0.5f, 0.75f, 1), Color(0.42f, 0.6f, 0.32f, 1),
                           Color(0.72f, 0.45f, 0.3f, 1)};
    // Used one by one: with a profile that lists only two sides, the third card takes the third
    // name here and the others keep theirs.
    const char* fallback[] = {"Norse Division", "Backyard Troops", "Couch Coalition"};
    engine::Ref<engine::Button>* slots[] = {&panel->silderOneBtn, &panel->silderTwoBtn,
                                            &panel->silderThreeBtn};
    // Centres fall at -330, 0 and 330, so cards 300 wide stand 30 apart and span -480..480 inside
    // the 1060-wide window.
    for (int i = 0; i < 3; ++i) {
        engine::Button* card =
            PanelTemplates::AddButton(window, "SilderBtn" + std::to_string(i),
                                      Vector2(-330.f + 330.f * i, -30), Vector2(300, 340), tints[i]);
        L::AddIcon(card->transform(), engine::IconKind::Star, Vector2(0, 60), Vector2(120, 120),
                   L::kCardFace);
        const PlayerData* pd = PlayerData::instance;
        // The size is cast to int so that the comparison with the signed i is not made in unsigned
        // arithmetic.
        const std::string name = pd && static_cast<int>(pd->countrys.size()) > i
                                     ? pd->countrys[static_cast<std::size_t>(i)].name
                                     : std::string(fallback[i]);
        engine::Text* label = L::AddValue(card->transform(), "Name", Vector2(0, -60), Vector2(280, 50), 28);
        // Profile names and fallback names both pass through the same translation, so this label
        // is set once as plain text, unlike the bilingual one below it.
        label->setText(GamePanel::LanguageEnToCh(name));
        PanelTemplates::AddLabel(card->transform(), "Vs", Vector2(0, -120), Vector2(280, 40), "出战", "Fight",
                                 24, L::kGold);
        *slots[i] = card;
    }
}

}  // namespace toyfront
