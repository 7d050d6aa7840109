#pragma once
// The achievement list as authored in content/achievements.json, validated when loaded:
//   { "achievements": [ { "kind": "WinCountAtCountryAchievement", "en": "First blood",
//       "zh": "...", "icon": "Star", "reward": 150, "require": 1, "countryId": 0,
//       "winsCount": 1 }, ... ] }
// Each kind takes exactly its own parameters. Create() builds a fresh list with no progress
// (one per profile store), so the definitions stay untouched by play.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/achievements/AchievementsData.h"

namespace toyfront {

class ContentDocument;

class AchievementContent {
public:
    static constexpr const char* kFile = "achievements.json";
    static constexpr int kMaxAchievements = 200;

    // Reads dir/achievements.json. sides: how many sides the game has (countryId must name one).
    // A missing file gives an empty list; a broken one false with "<file>: <JSON path>: <problem>".
    static bool Load(const std::filesystem::path& dir, int sides, AchievementContent& out,
                     std::string& error);
    static bool LoadFromText(const std::string& text, int sides, AchievementContent& out, std::string& error);

    std::unique_ptr<AchievementsData> Create() const;
    int size() const { return static_cast<int>(_entries.size()); }

    // One validated entry: the kind, the shared fields and the kind's own parameters.
    struct Entry {
        std::string kind, en, zh, icon;
        int reward = 0, require = 1;
        std::map<std::string, int> params;
    };
    const std::vector<Entry>& entries() const { return _entries; }

private:
    static bool Fill(const ContentDocument& doc, int sides, AchievementContent& out, std::string& error);
    std::vector<Entry> _entries;
};

}  // namespace toyfront
