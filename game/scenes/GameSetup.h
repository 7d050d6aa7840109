#pragma once
// Start-up of the game's content in a runtime: loads and validates content/*.json once, then
// per runtime registers the templates and scenes and creates the profile store filled with the
// content.
#include <filesystem>
#include <string>

#include "game/profile/GameContent.h"

namespace toyfront {

class PlayerData;

class GameSetup {
public:
    // Loads the content of dir (see GameContent::FindDirectory); false with a one-line error.
    static bool LoadContent(const std::filesystem::path& dir, std::string& error);
    // Uses content already loaded (tests).
    static void UseContent(const GameContent& content);
    static const GameContent& content();
    static bool hasContent();
    // The fingerprint of the content LoadContent read last (ContentDigest); empty for content
    // handed in with UseContent.
    static const std::string& contentDigest();

    // In the current runtime: the unit, projectile and effect templates and the battle scene.
    static void RegisterTemplatesAndScenes();
    // In the current runtime: the profile store, filled with the content and wired to the unit
    // templates, which loads the profile from the settings store in use. Returns the shared
    // instance (an existing one is kept).
    static PlayerData* CreateProfileStore();
    // Both of the above.
    static PlayerData* Install();
};

}  // namespace toyfront
