#pragma once
// The battle scene ("GameScene", also reachable as "game" from the classic menus): the main
// camera, the battle controller with its army spawner and location chooser, the parent of every
// pooled projectile and the locations.
#include <cstdint>
#include <optional>
#include <vector>

#include "game/profile/BattleLimits.h"

namespace toyfront {

class Location;

class BattleScene {
public:
    static constexpr const char* kName = "GameScene";
    static constexpr const char* kClassicName = "game";
    static constexpr int kBuildIndex = 2;
    static constexpr int kClassicBuildIndex = 12;

    // Scene values a tool may change before the scene is loaded.
    struct Options {
        // Team 0 of a campaign battle gets a spawned army too (with the player's upgrades).
        bool isNeedRandomBots = false;
        // The battle as the game plays it: every location (campaign missions on their own),
        // the battle camera rig and the battle screen. Off, every battle is fought on the test
        // location with no camera rig: the headless battles of the simulator and the tests.
        bool playable = false;
        // With playable: the battle starts by itself once the camera's opening move has ended.
        bool autoStart = false;
        // The most units a team may field in the battle (a benchmark's ceiling raises it): the
        // locations size their navigation meshes' room for wreck carves by it.
        int unitsPerTeam = BattleLimits::kMaxUnitsPerTeam;
        // The seed of the battle's random stream; unset, one is drawn from the game's stream.
        std::optional<std::uint64_t> seed;
        // Off playable: builds the battle's location instead of the test location (a benchmark's
        // own field). It must give one battlefield with two start points and two sandbox zones.
        Location* (*location)() = nullptr;
    };
    static Options& options();

    // How many battlefields each location of the scene has, by location index.
    static std::vector<int> BattleFieldCounts();

    // Registers both scene names in the current runtime.
    static void Register();
    // Builds the scene's objects (what the registered builders run).
    static void Build();
};

}  // namespace toyfront
