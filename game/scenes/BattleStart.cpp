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
    // Command-line choices: messages name the options.
    return c.Validate(GameSetup::content(), "--", error);
}

bool BattleStart::Choose(const BattleChoice& c, std::string& error) {
    if (!Check(c, error)) return false;
    PlayerData* pd = GameSetup::CreateProfileStore();
    if (!pd) {
        error = "the profile store could not be created";
        return false;
    }
    c.WriteTo(*pd);
    BattleScene::options().isNeedRandomBots = c.autoPlace && c.mode == GameType::Deafult;
    BattleScene::options().autoStart = c.autoPlace;
    return true;
}

}  // namespace toyfront
