#pragma once
// Where the reward panels send the player after a draw: the notice that shows what a reward gave
// (with a callback run when the player closes it), the coin pop-up when a purchase lacks coins,
// and the refresh of the home panel's coin and stamina texts. The three routes are replaceable
// functions so that the panels that own those screens plug themselves in, and tests can hold a
// notice open or close it when they choose.
//
// Until a route is plugged in, the notice is the host's alert with the amount (closed at once,
// so the callback runs straight away), the coin pop-up is the host's "not enough coins" alert and
// the home refresh does nothing.
#include <functional>

namespace toyfront {

class RewardNotice {
public:
    // Notice types: what the amount counts.
    static constexpr int kCoins = 1;
    static constexpr int kBrawns = 2;

    using ShowRoute = std::function<void(int type, int count, std::function<void()> cellBack)>;

    // The reward notice; cellBack runs once, when the player closes it.
    static void Show(int type, int count, std::function<void()> cellBack);
    // The coin pop-up (a purchase lacked coins).
    static void OfferCoins();
    // The home panel's coin and stamina texts.
    static void RefreshHome();

    static inline ShowRoute showRoute;
    static inline std::function<void()> offerCoinsRoute;
    static inline std::function<void()> refreshHomeRoute;
    // Drops every plugged-in route.
    static void ResetRoutes();
};

}  // namespace toyfront
