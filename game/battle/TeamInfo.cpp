/*
 * Keeps the three unit lists of a team in step with the battle and reports when the team has lost.
 * BotType picks the list for adding, removing and random choice, while GetBot reads the three
 * lists as one numbered sequence. Health changes and losses are passed on to the BotController
 * found through GameController::instance; without one, the lists and the total still change but
 * nobody is told.
 */
#include "game/battle/TeamInfo.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/battle/BattleLinks.h"
#include "game/battle/Bot.h"
#include "game/battle/BotController.h"
#include "game/battle/GameController.h"

namespace toyfront {

namespace {
BotController* Spawner() {
    GameController* gc = GameController::instance;
    return gc ? gc->botController : nullptr;
}

std::vector<Bot*>* ListOf(TeamInfo& team, BotType type) {
    switch (type) {
        case BotType::Tank:
            return &team.botsTanks;
        case BotType::Plane:
            return &team.botsPlanes;
        case BotType::Artillery:
            return &team.botsArts;
        case BotType::None:
            break;
    }
    return nullptr;
}

bool EraseFirst(std::vector<Bot*>& list, Bot* bot) {
    auto it = std::find(list.begin(), list.end(), bot);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

// Stores the value before asking for the recalculation, so the slider can be worked out from the
// new total.
void TeamInfo::setTotalTanksHealth(float value) {
    _totalTanksHealth = value;
    if (BotController* s = Spawner()) s->RecalculateHealthSliderValue();
}

void TeamInfo::AddBot(Bot* bot) {
    if (auto* list = ListOf(*this, bot->botType)) list->push_back(bot);
}

void TeamInfo::RemoveBot(Bot* bot) {
    auto* list = ListOf(*this, bot->botType);
    if (!list) return;
    // Erasing comes before the emptiness test, so the last tank's own removal leaves an empty list
    // and triggers the loss.
    EraseFirst(*list, bot);
    if (bot->botType != BotType::Tank) return;
    GameController* gc = GameController::instance;
    if (!botsTanks.empty() || !gc || !gc->isStartBattle) return;
    // The closing shot: half speed, the camera on the last wreck, the in-battle menu away.
    engine::Time::setTimeScale(0.5f);
    if (BattleLinks::cameras)
        BattleLinks::cameras->FollowDecidingUnit(bot->transform(), 20.f, gc->delayBeforeFinish);
    if (BattleLinks::menus) BattleLinks::menus->HideGameMenu();
    LoseTeam();
}

Bot* TeamInfo::GetBot(int id) const {
    if (id < 0) return nullptr;
    auto n = static_cast<std::size_t>(id);
    if (n < botsPlanes.size()) return botsPlanes[n];
    // Each subtraction turns id into an index for the next list. With 2 planes, 1 artillery and 3
    // tanks, id 4 becomes 2, then 1, and returns botsTanks[1]; id 6 runs past the end and gives
    // null.
    n -= botsPlanes.size();
    if (n < botsArts.size()) return botsArts[n];
    n -= botsArts.size();
    if (n < botsTanks.size()) return botsTanks[n];
    return nullptr;
}

Bot* TeamInfo::GetBotRandomBot(BotType type) const {
    const std::vector<Bot*>* list = nullptr;
    switch (type) {
        case BotType::Tank:
            list = &botsTanks;
            break;
        case BotType::Plane:
            list = botsPlanes.empty() ? &botsTanks : &botsPlanes;
            break;
        case BotType::Artillery:
            list = &botsArts;
            break;
        case BotType::None:
            return nullptr;
    }
    // Also covers Plane when its fallback list of tanks is empty.
    if (list->empty()) return nullptr;
    return (*list)[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list->size())))];
}

void TeamInfo::LoseTeam() {
    if (BotController* s = Spawner()) s->FindLoser(this);
}

void TeamInfo::Forget(Bot* bot) {
    // Compares pointers only and never reads botType; the chain stops at the first list that held
    // the unit.
    EraseFirst(botsTanks, bot) || EraseFirst(botsPlanes, bot) || EraseFirst(botsArts, bot);
}

}  // namespace toyfront
