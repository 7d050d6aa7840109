#pragma once
// The roster of one team: its start point and its units by kind, plus a running health total
// for the HUD's bar. A team has lost when its ground-unit list empties after the battle start;
// planes and artillery do not keep it alive.
#include <vector>

#include "game/profile/BotType.h"

namespace engine {
class Transform;
}

namespace toyfront {

class Bot;

class TeamInfo {
public:
    engine::Transform* startPlace = nullptr;
    std::vector<Bot*> botsTanks;
    std::vector<Bot*> botsPlanes;
    std::vector<Bot*> botsArts;
    float _totalTanksHealth = 0.f;

    // Statistics of the team's fire, for the simulator and result screens: projectiles launched,
    // hits that reached a living enemy and the armour those hits removed.
    int shots = 0;
    int hits = 0;
    double damageDealt = 0.0;

    // A display figure: it grows by each unit's full armour when its upgrades are applied and
    // follows every raw armour change of a living ground unit. Assigning refreshes the HUD bar.
    float totalTanksHealth() const { return _totalTanksHealth; }
    void setTotalTanksHealth(float value);

    int botsCount() const { return static_cast<int>(botsPlanes.size() + botsArts.size() + botsTanks.size()); }

    void AddBot(Bot* bot);
    // Removes the unit from the list of its kind; for a ground unit the loss check follows (also
    // when the unit was not in the list).
    void RemoveBot(Bot* bot);
    // Planes first, then artillery, then ground units.
    Bot* GetBot(int id) const;
    // A uniformly chosen unit of the kind; Plane falls back to Tank when there are no planes.
    Bot* GetBotRandomBot(BotType type) const;
    void LoseTeam();
    // Takes the unit out of its list without any check (a unit being torn down with the scene).
    void Forget(Bot* bot);
};

}  // namespace toyfront
