#include "game/achievements/AchievementContent.h"

#include <functional>
#include <map>

#include "game/achievements/AchievementIcons.h"
#include "game/achievements/AllLevelUpgradeAchievement.h"
#include "game/achievements/AllWinAtCountryAchievement.h"
#include "game/achievements/CountOfEarnedMoneyAchievement.h"
#include "game/achievements/CountOfSpendedMoneyAchievement.h"
#include "game/achievements/MaxLevelUpgradeAchievement.h"
#include "game/achievements/OnlyOneTypeOfUnits.h"
#include "game/achievements/PlayerLevelAchievement.h"
#include "game/achievements/SandboxBattleCountCbyCAchievement.h"
#include "game/achievements/WinCountAchievement.h"
#include "game/achievements/WinCountAtCountryAchievement.h"
#include "game/achievements/WinWithMoreThan100PTS.h"
#include "game/profile/ContentReader.h"

namespace toyfront {

namespace {

constexpr int kBig = 1000000000;
constexpr int kParams = 5;

// Reads one entry's kind parameters (only the kind's own keys are allowed) into a new object.
using Maker = std::function<std::unique_ptr<Achievement>(const ContentReader&, int sides)>;

template <class T>
std::unique_ptr<T> Make() {
    return std::make_unique<T>();
}

const std::map<std::string, std::pair<std::vector<const char*>, Maker>>& Kinds() {
    static const std::map<std::string, std::pair<std::vector<const char*>, Maker>> kinds = {
        {"CountOfEarnedMoneyAchievement",
         {{"moneyCount"},
          [](const ContentReader& r, int) {
              auto a = Make<CountOfEarnedMoneyAchievement>();
              a->moneyCount = static_cast<float>(r.Int("moneyCount", 0, kBig));
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"CountOfSpendedMoneyAchievement",
         {{"moneyCount"},
          [](const ContentReader& r, int) {
              auto a = Make<CountOfSpendedMoneyAchievement>();
              a->moneyCount = r.Int("moneyCount", 0, kBig);
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"PlayerLevelAchievement",
         {{"targetLevel"},
          [](const ContentReader& r, int) {
              auto a = Make<PlayerLevelAchievement>();
              a->targetLevel = r.Int("targetLevel", 1, 1000);
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"AllLevelUpgradeAchievement",
         {{"targetLevel"},
          [](const ContentReader& r, int) {
              auto a = Make<AllLevelUpgradeAchievement>();
              a->targetLevel = r.Int("targetLevel", 0, 1000);
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"MaxLevelUpgradeAchievement",
         {{"paramId"},
          [](const ContentReader& r, int) {
              auto a = Make<MaxLevelUpgradeAchievement>();
              a->paramId = r.Int("paramId", 0, kParams - 1);
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"AllWinAtCountryAchievement",
         {{"countryId"},
          [](const ContentReader& r, int sides) {
              auto a = Make<AllWinAtCountryAchievement>();
              a->countryId = r.Int("countryId", 0, sides - 1);
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"WinCountAtCountryAchievement",
         {{"countryId", "winsCount"},
          [](const ContentReader& r, int sides) {
              auto a = Make<WinCountAtCountryAchievement>();
              a->countryId = r.Int("countryId", 0, sides - 1);
              a->winsCount = r.Int("winsCount", 0, kBig);
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"SandboxBattleCountCbyCAchievement",
         {{"battleCount"},
          [](const ContentReader& r, int) {
              auto a = Make<SandboxBattleCountCbyCAchievement>();
              a->battleCount = r.Int("battleCount", 0, kBig);
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"OnlyOneTypeOfUnits",
         {{"countryId", "winsCount"},
          [](const ContentReader& r, int sides) {
              auto a = Make<OnlyOneTypeOfUnits>();
              a->countryId = r.Int("countryId", 0, sides - 1);
              a->winsCount = r.Int("winsCount", 0, kBig);
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"WinWithMoreThan100PTS",
         {{"countryId", "winsCount"},
          [](const ContentReader& r, int sides) {
              auto a = Make<WinWithMoreThan100PTS>();
              a->countryId = r.Int("countryId", 0, sides - 1);
              a->winsCount = r.Int("winsCount", 0, kBig);
              return std::unique_ptr<Achievement>(std::move(a));
          }}},
        {"WinCountAchievement",
         {{},
          [](const ContentReader&, int) {
              return std::unique_ptr<Achievement>(Make<WinCountAchievement>());
          }}},
    };
    return kinds;
}

std::vector<std::string> KindNames() {
    std::vector<std::string> names;
    for (const auto& [name, kind] : Kinds()) names.push_back(name);
    return names;
}

std::unique_ptr<Achievement> Build(const ContentReader& r, int sides) {
    const std::vector<std::string> names = KindNames();
    const std::string kind = names[static_cast<std::size_t>(r.Enum("kind", names))];
    const auto& [params, maker] = Kinds().at(kind);
    std::vector<const char*> allowed = {"kind", "en", "zh", "icon", "reward", "require"};
    allowed.insert(allowed.end(), params.begin(), params.end());
    r.ExpectObject(allowed);
    std::unique_ptr<Achievement> a = maker(r, sides);
    a->localizationKeyName = r.String("en");
    a->localizationKeyCHName = r.String("zh");
    a->sprite =
        AchievementIcons::Names()[static_cast<std::size_t>(r.Enum("icon", AchievementIcons::Names()))];
    a->rewardMoney = r.Int("reward", 0, 100000);
    a->requireActionCount = r.Int("require", 0, kBig);
    return a;
}

}  // namespace

bool AchievementContent::Load(const std::filesystem::path& dir, int sides, AchievementContent& out,
                              std::string& error) {
    const std::filesystem::path file = dir / kFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        out = AchievementContent{};
        return true;
    }
    try {
        ContentDocument root = ContentReader::ParseFile(file, kFile);
        return LoadDocument(std::make_shared<const ContentDocument>(std::move(root)), sides, out, error);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

bool AchievementContent::LoadFromText(const std::string& text, int sides, AchievementContent& out,
                                      std::string& error) {
    try {
        ContentDocument root = ContentReader::ParseText(text, kFile);
        return LoadDocument(std::make_shared<const ContentDocument>(std::move(root)), sides, out, error);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

bool AchievementContent::LoadDocument(std::shared_ptr<const ContentDocument> document, int sides,
                                      AchievementContent& out, std::string& error) {
    try {
        ContentReader r(kFile, "$", *document);
        r.ExpectObject({"achievements"});
        // Every entry must build: the check is the same code that makes the objects.
        const std::vector<ContentReader> entries = r.Child("achievements").Elements(0, kMaxAchievements);
        for (const ContentReader& e : entries) Build(e, sides);
        AchievementContent c;
        c._document = std::move(document);
        c._count = static_cast<int>(entries.size());
        c._sides = sides;
        out = std::move(c);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

std::unique_ptr<AchievementsData> AchievementContent::Create() const {
    auto data = std::make_unique<AchievementsData>();
    if (!_document) return data;
    const ContentReader list = ContentReader(kFile, "$", *_document).Child("achievements");
    for (std::size_t i = 0; i < static_cast<std::size_t>(_count); ++i)
        data->achievements.push_back(Build(list.Element(i), _sides));
    return data;
}

}  // namespace toyfront
