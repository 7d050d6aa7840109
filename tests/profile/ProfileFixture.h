#pragma once
// A runtime with a settings store in memory (or on disk in a temporary directory) and helpers
// to create the profile store from a small content set.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/profile/PlayerData.h"
#include "tests/support/TempDir.h"

namespace toyfront::test {

using engine::test::TempDir;

// Three sides of two unit types each, five upgrade parameters: enough to see every key.
inline void FillSmallContent(PlayerData& pd) {
    pd.countrys.resize(3);
    for (int s = 0; s < 3; ++s) {
        Country& c = pd.countrys[static_cast<std::size_t>(s)];
        c.name = "Side" + std::to_string(s);
        c.complitedMissions.assign(3, 0);
        c.SandBoxBattleCount.assign(3, 0);
        c.possibleVehicles.resize(3);
        c.levelsInfos.resize(5);
    }
    pd.upgradeParams.assign(5, UpgradeParam{});
}

// Creates a profile store the way the game does: content fields are filled before it wakes.
inline PlayerData* CreateProfile(const std::function<void(PlayerData&)>& fill = FillSmallContent) {
    engine::Template t("PlayerData",
                       [&fill](engine::GameObject& root) { fill(*root.AddComponent<PlayerData>()); });
    engine::Object::Instantiate(t);
    return PlayerData::instance;
}

// One runtime with its own store; the store outlives the runtime so a test can reopen it.
struct Session {
    explicit Session(engine::SettingsStore* store) { engine::Settings::Use(store); }
    ~Session() {
        runtime.reset();
        engine::Settings::Use(nullptr);
    }
    std::unique_ptr<engine::Runtime> runtime = std::make_unique<engine::Runtime>();
};

}  // namespace toyfront::test
