#pragma once
// The reward plug-ins' content (content/plugins.json): the daily reward's week of coins and the
// prize wheel's table, curves and titles, with their player texts in English and Chinese. Loaded
// and checked with the rest of the content at start-up; without a loaded file the built-in
// defaults below hold (a week of 100 to 700 coins and an eight-prize wheel).
#include <filesystem>
#include <string>
#include <vector>

#include "game/plugins/SpinCurve.h"
#include "game/plugins/SpinWheelSetup.h"

namespace toyfront {

class PluginContent {
public:
    static constexpr const char* kFile = "plugins.json";
    static constexpr int kMaxWeek = 31;
    static constexpr int kMaxPrizes = 24;
    static constexpr int kMaxCoins = 1000000;

    struct Text {
        std::string en;
        std::string zh;
        // The text of the current language with {0} replaced by value.
        std::string Format(int value) const;
    };

    std::vector<int> week{100, 200, 300, 400, 500, 600, 700};
    Text subTitle{"CONGRATULATIONS, TODAY YOU HAVE WON {0}!", "恭喜!今天你赢得了 {0} 金币!"};
    Text comeBack{"COME BACK TOMORROW FOR {0} COINS", "明天再来领取 {0} 金币"};

    SpinWheelSetup wheel = DefaultWheel();
    bool useRandomCurve = true;
    std::vector<SpinCurve> curves{SpinCurve::FromEase(engine::Ease::OutCubic),
                                  SpinCurve::FromEase(engine::Ease::OutQuart)};
    SpinCurve curve = SpinCurve::FromEase(engine::Ease::OutQuart);
    SpinCurve pitchCurve = SpinCurve::FromKeys({{0, 0.8f}, {0.1f, 1.8f}, {0.5f, 1.1f}, {1, 0.35f}});
    Text formatTitle[2] = {{"JACKPOT! {0} COINS!", "大奖!{0} 金币!"},
                           {"YOU WON {0} COINS!", "你赢得了 {0} 金币!"}};

    // Loads dir/plugins.json; a missing file keeps the defaults. False with "file: $.path: what"
    // for a file that is broken or breaks a rule.
    static bool Load(const std::filesystem::path& dir, std::string& error);
    static bool LoadFromText(const std::string& text, PluginContent& out, std::string& error);
    // What the game uses now.
    static const PluginContent& Current();
    static void Use(const PluginContent& content);

private:
    static SpinWheelSetup DefaultWheel();
};

}  // namespace toyfront
