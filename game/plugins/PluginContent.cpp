/*
 * Reads the reward plug-ins' JSON into a PluginContent and keeps the one in use. Load and
 * LoadFromText both go through Fill, which checks each value as it reads and reports a problem by
 * a ContentError that the two turn into false and a message. Only Load and Use change the shared
 * content behind Loaded; Current reads it and falls back to the built-in defaults.
 */
#include "game/plugins/PluginContent.h"

#include <optional>

#include "game/panels/LanguageManager.h"
#include "game/profile/ContentReader.h"

namespace toyfront {

namespace {

// Empty until the first successful Load or a call to Use.
std::optional<PluginContent>& Loaded() {
    static std::optional<PluginContent> content;
    return content;
}

PluginContent::Text ReadText(const ContentReader& r, bool needsValue) {
    r.ExpectObject({"en", "zh"});
    PluginContent::Text t{r.String("en"), r.String("zh")};
    // The placeholder has to be in both languages, or one of them would hide the amount won.
    if (needsValue && (t.en.find("{0}") == std::string::npos || t.zh.find("{0}") == std::string::npos))
        r.Fail("both texts must show the coins with {0}");
    return t;
}

SpinCurve ReadEase(const ContentReader& r) {
    const std::string name = r.AsString();
    const auto ease = SpinCurve::EaseNamed(name);
    // The dereference below relies on Fail not returning.
    if (!ease) r.Fail("\"" + name + "\" is not an easing (for example OutQuart)");
    return SpinCurve::FromEase(*ease);
}

// Everything is read into a local copy and moved to out at the very end, so a failure halfway
// leaves out untouched.
void Fill(const ContentDocument& doc, PluginContent& out) {
    PluginContent c;
    ContentReader root(PluginContent::kFile, "$", doc);
    root.ExpectObject({"dailyReward", "rewardSpin"});

    const ContentReader daily = root.Child("dailyReward");
    daily.ExpectObject({"week", "subTitle", "comeBack"});
    // The defaults already hold seven days; without clearing, the file's days would be appended to
    // them.
    c.week.clear();
    for (const ContentReader& e : daily.Child("week").Elements(1, PluginContent::kMaxWeek))
        c.week.push_back(e.AsInt(0, PluginContent::kMaxCoins));
    c.subTitle = ReadText(daily.Child("subTitle"), true);
    c.comeBack = ReadText(daily.Child("comeBack"), true);

    const ContentReader spin = root.Child("rewardSpin");
    spin.ExpectObject({"prizes", "useChances", "speed", "spinDurationMin", "spinDurationMax",
                       "useRandomCurve", "curves", "curve", "pitchCurve", "formatTitle"});
    SpinWheelSetup& w = c.wheel;
    w.rewardsList.clear();
    for (const ContentReader& p : spin.Child("prizes").Elements(1, PluginContent::kMaxPrizes)) {
        p.ExpectObject({"count", "chance"});
        w.rewardsList.push_back({p.Int("count", 0, PluginContent::kMaxCoins), p.Int("chance", 0, 1000000)});
    }
    w.useChances = spin.Bool("useChances", true);
    // Zero chances are accepted when useChances is off.
    if (w.useChances && w.GetTotalChanceSum() <= 0)
        spin.Child("prizes").Fail("every chance is 0: no prize can win");
    w.speed = spin.Int("speed", 1, 20);
    w.spinDurationMin = spin.Int("spinDurationMin", 1, 10);
    w.spinDurationMax = spin.Int("spinDurationMax", 2, 11);
    // With a minimum of 4, a maximum of 4 leaves no value to pick, while 5 leaves exactly 4.
    if (w.spinDurationMax <= w.spinDurationMin)
        spin.Fail("spinDurationMax must be above spinDurationMin (the maximum is exclusive)");

    c.useRandomCurve = spin.Bool("useRandomCurve", true);
    c.curves.clear();
    // The list may be empty only when no random curve is to be picked from it.
    for (const ContentReader& e : spin.Child("curves").Elements(c.useRandomCurve ? 1 : 0, 16))
        c.curves.push_back(ReadEase(e));
    c.curve = ReadEase(spin.Child("curve"));
    std::vector<SpinCurve::Key> keys;
    // Starting below 0 lets the first key stand at t = 0; a repeated t is refused like a falling
    // one.
    float lastT = -1;
    for (const ContentReader& k : spin.Child("pitchCurve").Elements(1, 32)) {
        k.ExpectObject({"t", "pitch"});
        const SpinCurve::Key key{k.Float("t", 0, 1), k.Float("pitch", 0.05f, 8)};
        if (key.t <= lastT) k.Fail("keys must be in rising order of t");
        lastT = key.t;
        keys.push_back(key);
    }
    c.pitchCurve = SpinCurve::FromKeys(std::move(keys));
    const std::vector<ContentReader> titles = spin.Child("formatTitle").Elements(2, 2);
    c.formatTitle[0] = ReadText(titles[0], true);
    c.formatTitle[1] = ReadText(titles[1], true);
    out = std::move(c);
}

}  // namespace

std::string PluginContent::Text::Format(int value) const {
    std::string s = LanguageManager::mLanguage == Language::Chinese ? zh : en;
    // Only the first {0} is replaced; a text without one is returned as it stands.
    const auto at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(value));
    return s;
}

SpinWheelSetup PluginContent::DefaultWheel() {
    SpinWheelSetup w;
    // The chances add up to 100, so they read as percentages: 1000 coins has 2, and the two empty
    // prizes have 12 + 6 = 18 together.
    w.rewardsList = {{1000, 2}, {50, 20}, {0, 12}, {250, 10}, {25, 18}, {150, 12}, {0, 6}, {100, 20}};
    return w;
}

bool PluginContent::Load(const std::filesystem::path& dir, std::string& error) {
    const std::filesystem::path file = dir / kFile;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // A missing file also discards content loaded earlier, whereas a broken file leaves it in
        // use.
        Loaded() = PluginContent{};
        return true;
    }
    try {
        PluginContent c;
        Fill(ContentReader::ParseFile(file, kFile), c);
        Loaded() = std::move(c);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

// Leaves the content in use alone; pass out to Use to put it in force.
bool PluginContent::LoadFromText(const std::string& text, PluginContent& out, std::string& error) {
    try {
        Fill(ContentReader::ParseText(text, kFile), out);
        return true;
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
}

const PluginContent& PluginContent::Current() {
    static const PluginContent defaults;
    // A reference taken while the defaults hold keeps pointing at them after a later Load or Use,
    // so call again rather than store it.
    return Loaded() ? *Loaded() : defaults;
}

void PluginContent::Use(const PluginContent& content) {
    Loaded() = content;
}

}  // namespace toyfront
