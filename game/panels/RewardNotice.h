#pragma once
// Where the reward panels send the player after a draw: the reward notice (TipsPanel, whose
// callback runs when the player closes it), the coin pop-up (GetCoinsPanel) when a purchase lacks
// coins, and the refresh of the home panel's coin and stamina texts (MainPanel, made hidden when
// it is not live). Each route can be replaced, so that a test can hold a notice open or close it
// when it chooses.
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
