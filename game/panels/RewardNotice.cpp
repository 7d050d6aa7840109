/*
 * Routes three follow-ups of a reward: the notice, the coin offer and the home refresh. Each first
 * tries its static replacement function and otherwise goes through UIManager. The replacements are
 * shared by the whole program and stay set until they are reassigned or ResetRoutes clears them.
 */
#include "game/panels/RewardNotice.h"

#include "game/panels/GetCoinsPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/TipsPanel.h"
#include "game/panels/UIManager.h"

namespace toyfront {

void RewardNotice::Show(int type, int count, std::function<void()> cellBack) {
    if (showRoute) {
        showRoute(type, count, std::move(cellBack));
        return;
    }
    UIManager& ui = UIManager::Instance();
    ui.ShowPanel<TipsPanel>();
    // The panel must be shown before it is fetched and filled. cellBack is moved only inside a
    // branch that returns, so the fallback below still holds it.
    if (TipsPanel* tips = ui.GetPanel<TipsPanel>()) {
        tips->UpdateContext(type, count, std::move(cellBack));
        return;
    }
    // Without the notice the reward's follow-up must still run (it frees the wheel, for one).
    if (cellBack) cellBack();
}

void RewardNotice::OfferCoins() {
    if (offerCoinsRoute) {
        offerCoinsRoute();
        return;
    }
    UIManager::Instance().ShowPanel<GetCoinsPanel>();
}

void RewardNotice::RefreshHome() {
    if (refreshHomeRoute) {
        refreshHomeRoute();
        return;
    }
    if (MainPanel* home = UIManager::Instance().GetPanel<MainPanel>()) {
        home->ChangeBrawn();
        home->ChangeCoins();
    }
}

void RewardNotice::ResetRoutes() {
    showRoute = nullptr;
    offerCoinsRoute = nullptr;
    refreshHomeRoute = nullptr;
}

}  // namespace toyfront
