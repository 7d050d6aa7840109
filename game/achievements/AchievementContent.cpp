/*
 * Reads the achievement list from a content document, checks it and builds achievement objects
 * from it. Load and LoadFromText parse their input and hand it to Fill, which passes each element
 * to Read; Create later turns the stored entries into objects. The table in Kinds() serves both
 * halves: it tells Read which parameters to accept and gives Create the matching maker, so a kind
 * accepted while reading is also found when creating. A ContentError becomes a false result with
 * its message in the error string.
 */
#include "game/achievements/AchievementContent.h"

#include <functional>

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

// Fits a 32-bit int, whose largest value is 2147483647.
constexpr int kBig = 1000000000;
constexpr int kParams = 5;

using Params = std::map<std::string, int>;

// A kind: its parameters with their ranges (the upper bound of a side index is the side count
// less one, marked by kSide) and the maker of its objects.
constexpr int kSide = -1;
// Both bounds belong to the range: a maximum of kParams - 1 allows 0 to 4.
struct Param {
    const char* name;
    int min, max;
};
// The makers look parameters up with at(), which throws std::out_of_range for an unknown name.
// Read stores a value for each name in params, so the names in that list and in the maker must be
// spelled alike.
struct Kind {
    std::vector<Param> params;
    std::function<std::unique_ptr<Achievement>(const Params&)> make;
};

// Hands ownership over as a base pointer after the maker has set fields through the concrete type.
// Deleting through the base is correct because Achievement has a virtual destructor.
template <class T>
std::unique_ptr<Achievement> Made(std::unique_ptr<T> a) {
    return std::unique_ptr<Achievement>(std::move(a));
}

// Built on the first call and kept for the rest of the program, so references into it, like the
// one Read holds, stay valid. A new kind needs an entry here with its parameters and maker.
const std::map<std::string, Kind>& Kinds() {
    static const std::map<std::string, Kind> kinds = {
        {"CountOfEarnedMoneyAchievement",
         {{{"moneyCount", 0, kBig}},
          [](const Params& p) {
              auto a = std::make_unique<CountOfEarnedMoneyAchievement>();
              a->moneyCount = static_cast<float>(p.at("moneyCount"));
              return Made(std::move(a));
          }}},
        {"CountOfSpendedMoneyAchievement",
         {{{"moneyCount", 0, kBig}},
          [](const Params& p) {
              auto a = std::make_unique<CountOfSpendedMoneyAchievement>();
              a->moneyCount = p.at("moneyCount");
              return Made(std::move(a));
          }}},
        {"PlayerLevelAchievement",
         {{{"targetLevel", 1, 1000}},
          [](const Params& p) {
              auto a = std::make_unique<PlayerLevelAchievement>();
              a->targetLevel = p.at("targetLevel");
              return Made(std::move(a));
          }}},
        {"AllLevelUpgradeAchievement",
         {{{"targetLevel", 0, 1000}},
          [](const Params& p) {
              auto a = std::make_unique<AllLevelUpgradeAchievement>();
              a->targetLevel = p.at("targetLevel");
              return Made(std::move(a));
          }}},
        {"MaxLevelUpgradeAchievement",
         {{{"paramId", 0, kParams - 1}},
          [](const Params& p) {
              auto a = std::make_unique<MaxLevelUpgradeAchievement>();
              a->paramId = p.at("paramId");
              return Made(std::move(a));
          }}},
        {"AllWinAtCountryAchievement",
         {{{"countryId", 0, kSide}},
          [](const Params& p) {
              auto a = std::make_unique<AllWinAtCountryAchievement>();
              a->countryId = p.at("countryId");
              return Made(std::move(a));
          }}},
        {"WinCountAtCountryAchievement",
         {{{"countryId", 0, kSide}, {"winsCount", 0, kBig}},
          [](const Params& p) {
              auto a = std::make_unique<WinCountAtCountryAchievement>();
              a->countryId = p.at("countryId");
              a->winsCount = p.at("winsCount");
              return Made(std::move(a));
          }}},
        {"SandboxBattleCountCbyCAchievement",
         {{{"battleCount", 0, kBig}},
          [](const Params& p) {
              auto a = std::make_unique<SandboxBattleCountCbyCAchievement>();
              a->battleCount = p.at("battleCount");
              return Made(std::move(a));
          }}},
        {"OnlyOneTypeOfUnits",
         {{{"countryId", 0, kSide}, {"winsCount", 0, kBig}},
          [](const Params& p) {
              auto a = std::make_unique<OnlyOneTypeOfUnits>();
              a->countryId = p.at("countryId");
              a->winsCount = p.at("winsCount");
              return Made(std::move(a));
          }}},
        {"WinWithMoreThan100PTS",
         {{{"countryId", 0, kSide}, {"winsCount", 0, kBig}},
          [](const Params& p) {
              auto a = std::make_unique<WinWithMoreThan100PTS>();
              a->countryId = p.at("countryId");
              a->winsCount = p.at("winsCount");
              return Made(std::move(a));
          }}},
        {"WinCountAchievement",
         {{}, [](const Params&) { return Made(std::make_unique<WinCountAchievement>()); }}},
    };
    return kinds;
}

AchievementContent::Entry Read(const ContentReader& r, int sides) {
    std::vector<std::string> names;
    for (const auto& [name, kind] : Kinds()) names.push_back(name);
    AchievementContent::Entry e;
    // The enum result is used as an index into this same vector, so the name list must not be
    // reordered between the two uses.
    e.kind = names[static_cast<std::size_t>(r.Enum("kind", names))];
    const Kind& kind = Kinds().at(e.kind);
    // Each kind takes its own parameters only: a stray one is a mistake in the list.
    std::vector<const char*> allowed = {"kind", "en", "zh", "icon", "reward", "require"};
    for (const Param& p : kind.params) allowed.push_back(p.name);
    r.ExpectObject(allowed);
    // The side count is known only at load time, so the kSide marker is resolved here: with 4
    // sides a countryId may be 0 to 3.
    for (const Param& p : kind.params)
        e.params[p.name] = r.Int(p.name, p.min, p.max == kSide ? sides - 1 : p.max);
    e.en = r.String("en");
    e.zh = r.String("zh");
    e.icon = AchievementIcons::Names()[static_cast<std::size_t>(r.Enum("icon", AchievementIcons::Names()))];
    e.reward = r.Int("reward", 0, 100000);
    // Zero is accepted, but Count compares after adding one, so both 0 and 1 complete on the first
    // counted event.
    e.require = r.Int("require", 0, kBig);
    return e;
}

}  // namespace

// Having no file is valid and gives an empty list with a true result. When parsing or reading
// raises a ContentError, the previous contents of out are kept.
bool AchievementContent::Load(const std::filesystem::path& dir, int sides, AchievementContent& out,
                              std::string& error) {
    const std::filesystem::path file = dir / kFile;
    std::error_code ec;
    // This overload reports trouble through ec instead of throwing. It returns false then, so a
    // failed query takes the same path as an absent file.
    if (!std::filesystem::exists(file, ec)) {
        out = AchievementContent{};
        return true;
    }
    try {
        // The handler below is for errors raised while parsing; Fill turns its own into a false
        // result.
        return Fill(ContentReader::ParseFile(file, kFile), sides, out, error);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

bool AchievementContent::LoadFromText(const std::string& text, int sides, AchievementContent& out,
                                      std::string& error) {
    try {
        return Fill(ContentReader::ParseText(text, kFile), sides, out, error);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

bool AchievementContent::Fill(const ContentDocument& doc, int sides, AchievementContent& out,
                              std::string& error) {
    try {
        // Entries are collected in a local object and moved to out only after the last one has
        // been read, so one bad entry leaves out unchanged rather than half filled.
        AchievementContent c;
        ContentReader r(kFile, "$", doc);
        r.ExpectObject({"achievements"});
        for (const ContentReader& e : r.Child("achievements").Elements(0, kMaxAchievements))
            c._entries.push_back(Read(e, sides));
        out = std::move(c);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

// The entries are only read, so this can be called repeatedly, and each call gives separate
// objects in list order. Saved progress is not applied here: info keeps the value it has after
// construction.
std::unique_ptr<AchievementsData> AchievementContent::Create() const {
    auto data = std::make_unique<AchievementsData>();
    for (const Entry& e : _entries) {
        std::unique_ptr<Achievement> a = Kinds().at(e.kind).make(e.params);
        a->localizationKeyName = e.en;
        a->localizationKeyCHName = e.zh;
        a->sprite = e.icon;
        a->rewardMoney = e.reward;
        a->requireActionCount = e.require;
        data->achievements.push_back(std::move(a));
    }
    return data;
}

}  // namespace toyfront
