/*
 * Keeps one record per unit in an append-only list, where a record's id is its index. The counting
 * calls go through Find and silently ignore unknown or removed ids. Start and Finish each keep the
 * first time they accept, and Units works out secondsAlive from those times on the copies it
 * returns. ByType sums such copies and does not touch the ledger.
 */
#include "game/battle/BattleStats.h"

#include <algorithm>
#include <map>
#include <utility>

namespace toyfront {

int BattleStats::Add(int team, int side, int unitType, BotType kind, const std::string& name) {
    Entry e;
    e.stats.team = team;
    e.stats.side = side;
    e.stats.unitType = unitType;
    e.stats.kind = kind;
    e.stats.name = name;
    _entries.push_back(std::move(e));
    return static_cast<int>(_entries.size()) - 1;
}

void BattleStats::Remove(int id) {
    // Only flags the record, since erasing it would shift the later ones and make their ids point
    // at the wrong units.
    if (id >= 0 && id < static_cast<int>(_entries.size()))
        _entries[static_cast<std::size_t>(id)].removed = true;
}

void BattleStats::Start(double now) {
    if (_started) return;
    _started = true;
    _startTime = now;
}

void BattleStats::Finish(double now) {
    if (!_started || _finished) return;
    _finished = true;
    _finishTime = now;
}

// The pointer leads into _entries, so it must not be kept across an Add, which may reallocate the
// vector.
UnitStats* BattleStats::Find(int id) {
    if (id < 0 || id >= static_cast<int>(_entries.size())) return nullptr;
    Entry& e = _entries[static_cast<std::size_t>(id)];
    return e.removed ? nullptr : &e.stats;
}

void BattleStats::CountShot(int shooter) {
    if (UnitStats* s = Find(shooter)) ++s->shots;
}

void BattleStats::CountHit(int shooter, int target, double damage, bool killed) {
    if (UnitStats* s = Find(shooter)) {
        ++s->hits;
        s->damageDealt += damage;
        if (killed) ++s->kills;
    }
    // Looked up apart from the shooter, so the target's loss counts even when the shooter has no
    // record.
    if (UnitStats* t = Find(target)) t->damageTaken += damage;
}

void BattleStats::CountDistance(int id, double worldUnits) {
    if (!_started) return;
    if (UnitStats* s = Find(id)) s->distance += worldUnits;
}

void BattleStats::CountDeath(int id, double now) {
    UnitStats* s = Find(id);
    // Only the first death sets diedAt.
    if (!s || !s->alive) return;
    s->alive = false;
    _entries[static_cast<std::size_t>(id)].diedAt = now;
}

std::vector<UnitStats> BattleStats::Units(double now) const {
    std::vector<UnitStats> out;
    const double end = _finished ? _finishTime : now;
    for (const Entry& e : _entries) {
        if (e.removed) continue;
        UnitStats s = e.stats;
        // A unit that died before the start (a test that destroys it by hand) lived no fighting time.
        const double until = s.alive ? end : std::min(e.diedAt, end);
        // With a start at 10 and an end at 70, a unit that died at 40 gets 30 and a survivor 60. A
        // death at 5 would give -5 and is raised to 0.
        s.secondsAlive = _started ? std::max(0.0, until - _startTime) : 0.0;
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<UnitTypeStats> BattleStats::ByType(const std::vector<UnitStats>& units) {
    // The map's key order, team and then unit type, is the order of the result.
    std::map<std::pair<int, int>, UnitTypeStats> sums;
    for (const UnitStats& u : units) {
        UnitTypeStats& t = sums[{u.team, u.unitType}];
        t.team = u.team;
        t.side = u.side;
        t.unitType = u.unitType;
        t.kind = u.kind;
        t.name = u.name;
        t.units += 1;
        t.survivors += u.alive ? 1 : 0;
        t.kills += u.kills;
        t.shots += u.shots;
        t.hits += u.hits;
        t.damageDealt += u.damageDealt;
        t.damageTaken += u.damageTaken;
        t.distance += u.distance;
        t.secondsAlive += u.secondsAlive;
    }
    std::vector<UnitTypeStats> out;
    out.reserve(sums.size());
    for (auto& [key, t] : sums) out.push_back(std::move(t));
    return out;
}

}  // namespace toyfront
