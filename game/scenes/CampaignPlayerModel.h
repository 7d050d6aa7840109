#pragma once
// The player the campaign is balanced for. Before mission m of a side's campaign this player has
// won missions 0 .. m-1 once each, with the win reward of each mission's band and nothing else
// (no losses, sign-in sheets, wheels or achievements), and has spent those coins on the side's
// upgrades as they came in: again and again the cheapest next level of any unit type and
// parameter still below its maximum (ties to the lower unit type, then the lower parameter), as
// long as the coins reach. Cheapest-first keeps the levels of all unit types close together, which
// suits the auto-placed army that fields every type alike. Parameters a unit type does not use
// (its detection radius when it ignores it) are never bought.
#include <vector>

namespace toyfront {

class GameContent;

struct ModelledPlayer {
    int coinsEarned = 0;  // by the missions won before
    int coinsLeft = 0;    // after the upgrades bought
    // The upgrade level of every parameter of every unit type of the side, [unit type][parameter].
    std::vector<std::vector<int>> upgrades;
    // The mean level over the parameters the side's unit types use.
    double meanLevel = 0.0;
};

class CampaignPlayerModel {
public:
    // Coins the win of campaign mission `mission` pays.
    static int WinReward(const GameContent& content, int mission);
    // The modelled player as it stands before `mission` of `side`'s campaign.
    static ModelledPlayer Before(const GameContent& content, int side, int mission);
};

}  // namespace toyfront
