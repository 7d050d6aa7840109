#pragma once
// The achievement list as authored in content/achievements.json, validated when loaded:
//   { "achievements": [ { "kind": "WinCountAtCountryAchievement", "en": "First blood",
//       "zh": "...", "icon": "Star", "reward": 150, "require": 1, "countryId": 0,
//       "winsCount": 1 }, ... ] }
// Each kind takes exactly its own parameters. Create() builds a fresh list with no progress
// (one per profile store), so the definitions stay untouched by play.
#include <filesystem>
#include <memory>
#include <string>

#include "game/achievements/AchievementsData.h"
#include "game/profile/ContentReader.h"

namespace toyfront {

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
    int size() const { return _count; }

private:
    static bool LoadDocument(std::shared_ptr<const ContentDocument> document, int sides,
                             AchievementContent& out, std::string& error);

    // The validated file; Create() reads its entries again for every fresh list.
    std::shared_ptr<const ContentDocument> _document;
    int _count = 0;
    int _sides = 0;
};

}  // namespace toyfront
