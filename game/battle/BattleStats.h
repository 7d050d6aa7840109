#pragma once
// The ledger of one battle's per-unit statistics. Every unit the army spawner creates gets a
// record here, addressed by the id it carries (Bot::statsId); units taken back during placement
// leave the ledger. The records outlive the units' objects, so the result screens and the
// simulator can read them after the battle.
#include <string>
#include <vector>

#include "game/battle/UnitStats.h"

namespace toyfront {

// The records of one unit type of one team, summed.
struct UnitTypeStats {
    int team = 0, side = 0, unitType = 0;
    BotType kind = BotType::Tank;
    std::string name;
    int units = 0, survivors = 0;
    int kills = 0, shots = 0, hits = 0;
    double damageDealt = 0.0, damageTaken = 0.0, distance = 0.0, secondsAlive = 0.0;
};

class BattleStats {
public:
    // A new record; returns its id.
    int Add(int team, int side, int unitType, BotType kind, const std::string& name);
    // A unit taken back before the battle started: its record goes.
    void Remove(int id);

    // The fight begins (game seconds): time alive and distances count from here.
    void Start(double now);
    // The battle is decided: the survivors' time alive stops here.
    void Finish(double now);
    bool started() const { return _started; }

    void CountShot(int shooter);
    // A hit of `damage` armour (what the target actually lost) that `killed` the target or not.
    void CountHit(int shooter, int target, double damage, bool killed);
    void CountDistance(int id, double worldUnits);
    void CountDeath(int id, double now);

    // The records of the units in the battle, in the order they were created. Survivors' time
    // alive reaches to the decision or, while undecided, to `now`.
    std::vector<UnitStats> Units(double now) const;
    // Summed by team, then by unit type, in that order.
    static std::vector<UnitTypeStats> ByType(const std::vector<UnitStats>& units);

private:
    struct Entry {
        UnitStats stats;
        bool removed = false;
        double diedAt = 0.0;
    };
    UnitStats* Find(int id);

    std::vector<Entry> _entries;
    bool _started = false, _finished = false;
    double _startTime = 0.0, _finishTime = 0.0;
};

}  // namespace toyfront
