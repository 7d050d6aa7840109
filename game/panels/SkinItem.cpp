/*
 * Drives one shop card: Start fills in the price and passes presses on to the shop panel by id,
 * and the shop calls UpdateState to show the result.
 */
#include "game/panels/SkinItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/panels/SkinShopPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void SkinItem::Start() {
    if (engine::Text* t = priceText.get()) t->setText("X" + std::to_string(price));
    // The handlers keep a copy of the id, so it must be set before Start runs; a later change
    // would not reach them.
    const int card = id;
    if (engine::Button* b = buyBtn.get())
        b->onClick += [card] {
            if (SkinShopPanel* shop = UIManager::Instance().GetPanel<SkinShopPanel>()) shop->Buy(card);
        };
    if (engine::Button* b = UseBtn.get())
        b->onClick += [card] {
            if (SkinShopPanel* shop = UIManager::Instance().GetPanel<SkinShopPanel>()) shop->Use(card);
        };
}

// Exactly one of the three buttons is shown for a valid state: buy for 0 (with the price), use for
// 1, in use for 2.
void SkinItem::UpdateState(int newState) {
    if (newState < 0 || newState > 2) return;
    state = newState;
    if (engine::GameObject* p = priceObj.get()) p->SetActive(state == 0);
    if (engine::Button* b = buyBtn.get()) b->gameObject()->SetActive(state == 0);
    if (engine::Button* b = UseBtn.get()) b->gameObject()->SetActive(state == 1);
    if (engine::Button* b = UsedBtn.get()) b->gameObject()->SetActive(state == 2);
}

}  // namespace toyfront
