#include "game/panels/RewardNotice.h"

#include <string>

#include "game/hostshell/AdShow.h"

namespace toyfront {

void RewardNotice::Show(int type, int count, std::function<void()> cellBack) {
    if (showRoute) {
        showRoute(type, count, std::move(cellBack));
        return;
    }
    const std::string n = std::to_string(count);
    if (type == kBrawns)
        AdShow::AdAlert("获得" + n + "体力!", "You got " + n + " brawns!");
    else
        AdShow::AdAlert("获得" + n + "金币!", "You got " + n + " coins!");
    if (cellBack) cellBack();
}

void RewardNotice::OfferCoins() {
    if (offerCoinsRoute) {
        offerCoinsRoute();
        return;
    }
    AdShow::AdAlert("金币不足!", "Not enough coins!");
}

void RewardNotice::RefreshHome() {
    if (refreshHomeRoute) refreshHomeRoute();
}

void RewardNotice::ResetRoutes() {
    showRoute = nullptr;
    offerCoinsRoute = nullptr;
    refreshHomeRoute = nullptr;
}

}  // namespace toyfront
