/*
 * Keeps the process-wide content in function-local statics and turns it into live objects of a
 * runtime. LoadContent or UseContent has to fill those slots first. RegisterTemplatesAndScenes
 * then registers from content(), and CreateProfileStore applies the same content to a PlayerData
 * component and looks its units up among the registered templates, so the order matters.
 */
#include "game/scenes/GameSetup.h"

#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/achievements/AchievementContent.h"
#include "game/achievements/AchievementsData.h"
#include "game/plugins/PluginContent.h"
#include "game/profile/ContentDigest.h"
#include "game/profile/PlayerData.h"
#include "game/scenes/BattleScene.h"
#include "game/scenes/ClassicMenuScene.h"
#include "game/scenes/UnitTemplates.h"

namespace toyfront {

namespace {
std::optional<GameContent>& Loaded() {
    static std::optional<GameContent> c;
    return c;
}
std::string& Digest() {
    static std::string d;
    return d;
}
AchievementContent& Achievements() {
    static AchievementContent a;
    return a;
}
// The achievement list of the profile store in use; replaced with every new store.
std::unique_ptr<AchievementsData>& CurrentAchievements() {
    static std::unique_ptr<AchievementsData> a;
    return a;
}
}  // namespace

// Reads into locals and moves them into the shared slots only after every step has passed: if the
// digest fails, the slots still hold the previous content, achievements and digest.
bool GameSetup::LoadContent(const std::filesystem::path& dir, std::string& error) {
    GameContent c;
    if (!GameContent::Load(dir, BattleScene::BattleFieldCounts(), c, error)) return false;
    AchievementContent a;
    // Takes the side count from the content just read, so it has to follow GameContent::Load.
    if (!AchievementContent::Load(dir, static_cast<int>(c.sides.size()), a, error)) return false;
    if (!PluginContent::Load(dir, error)) return false;
    std::string digest;
    if (!ContentDigest::Of(dir, digest, error)) return false;
    Loaded() = std::move(c);
    Achievements() = std::move(a);
    Digest() = std::move(digest);
    return true;
}

void GameSetup::UseContent(const GameContent& content) {
    Loaded() = content;
    Digest().clear();
}
const std::string& GameSetup::contentDigest() {
    return Digest();
}
bool GameSetup::hasContent() {
    return Loaded().has_value();
}

// Before any load this refers to a static empty content, so callers get a valid reference but
// should ask hasContent() to tell the two apart.
const GameContent& GameSetup::content() {
    static const GameContent empty;
    return Loaded() ? *Loaded() : empty;
}

void GameSetup::RegisterTemplatesAndScenes() {
    UnitTemplates::Register(content());
    BattleScene::Register();
    ClassicMenuScene::Register();
}

PlayerData* GameSetup::CreateProfileStore() {
    if (PlayerData::instance) return PlayerData::instance;
    const GameContent& c = content();
    // A fresh list for the new store: its progress is this profile's, loaded with it.
    CurrentAchievements() = Achievements().Create();
    // The assignment above destroyed the previous list, so the shared pointer has to move to the
    // new one before the lambda below reads it.
    AchievementsData::instance = CurrentAchievements().get();
    engine::Template profile("PlayerData", [&c](engine::GameObject& root) {
        auto* pd = root.AddComponent<PlayerData>();
        c.ApplyTo(*pd);
        pd->achievementsData = AchievementsData::instance->SaveRecords();
        // Side and unit indices form the template path, so the lookup relies on
        // UnitTemplates::Register having run in this runtime.
        for (std::size_t s = 0; s < pd->countrys.size(); ++s)
            for (std::size_t u = 0; u < pd->countrys[s].possibleVehicles.size(); ++u)
                pd->countrys[s].possibleVehicles[u].unitTemplate = engine::Resources::Find<engine::Template>(
                    UnitTemplates::UnitPath(static_cast<int>(s), static_cast<int>(u)));
    });
    engine::Object::Instantiate(profile);
    return PlayerData::instance;
}

PlayerData* GameSetup::Install() {
    RegisterTemplatesAndScenes();
    return CreateProfileStore();
}

}  // namespace toyfront
