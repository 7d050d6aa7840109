#pragma once
// The reward plug-ins' sounds, made in code like the rest of the game's: the wheel's ratchet
// whirr (a seamless loop whose clicks speed up and slow down with the source's pitch), the
// coins of a wheel prize and the chime of the daily reward panel. Registered as AudioClip
// resources at the paths below.
#include <memory>

namespace engine {
class AudioClip;
}

namespace toyfront {

class PluginSounds {
public:
    static constexpr const char* kWheelWhirr = "Sounds/WheelWhirr";
    static constexpr const char* kWheelCoins = "Sounds/WheelCoins";
    static constexpr const char* kDailyReward = "Sounds/DailyReward";
    // Clicks per second of the whirr at pitch 1.
    static constexpr float kWhirrClicksPerSecond = 24.f;

    static std::shared_ptr<engine::AudioClip> MakeWhirr();
    static std::shared_ptr<engine::AudioClip> MakeCoins();
    static std::shared_ptr<engine::AudioClip> MakeDailyChime();
    // Registers the three clips in the current runtime (made once per process).
    static void Register();
};

}  // namespace toyfront
