#include "game/scenes/BattleStart.h"

#include "game/profile/GameContent.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/GameSetup.h"
#include "game/scenes/InterfaceArt.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

bool BattleStart::Register(const std::string& contentDir, std::string& error) {
    if (!GameSetup::hasContent() && !GameSetup::LoadContent(GameContent::FindDirectory(contentDir), error)) {
        error = "bad content: " + error;
        return false;
    }
    // A broken picture is named in the log and only that picture is missing: panels fall back
    // to shapes drawn in code, so the game still starts.
    InterfaceArt::Register((GameContent::FindDirectory(contentDir) / "art").string());
    UnitLookRenderer::Enable();
    BattleScene::options().playable = true;
    GameSetup::RegisterTemplatesAndScenes();
    return true;
}

bool BattleStart::Check(const BattleChoice& c, std::string& error) {
    const GameContent& content = GameSetup::content();
    const int sides = static_cast<int>(content.sides.size());
    if (c.side < 0 || c.side >= sides || c.enemy < 0 || c.enemy >= sides) {
        error = "a side must be from 0 to " + std::to_string(sides - 1);
        return false;
    }
    if (c.mode == GameType::Deafult && c.side == c.enemy) {
        error = "the enemy side must differ from the own side in a campaign battle";
        return false;
    }
    if (c.mission < 0 || c.mission >= content.allBattlesCount) {
        error = "the mission must be from 0 to " + std::to_string(content.allBattlesCount - 1);
        return false;
    }
    return true;
}

bool BattleStart::Choose(const BattleChoice& c, std::string& error) {
    if (!Check(c, error)) return false;
    PlayerData* pd = GameSetup::CreateProfileStore();
    if (!pd) {
        error = "the profile store could not be created";
        return false;
    }
    pd->gameType = c.mode;
    pd->selectedCountry = c.side;
    pd->enemyCountry = c.enemy;
    pd->selectedBattleId = c.mission;
    BattleScene::options().isNeedRandomBots = c.autoPlace && c.mode == GameType::Deafult;
    BattleScene::options().autoStart = c.autoPlace;
    return true;
}

}  // namespace toyfront
