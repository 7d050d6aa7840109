#pragma once
// The host's promotion events ("callAcceptOperate" with "Random props" or "Lucky bag rain") land
// on one TarnOperateFunction that lives for the whole run; each event creates one object from the
// templates below (tagged "FD" or "FDY", carrying FDScene or FDYScene), which opens the
// challenge panel and is removed when the panel closes.
namespace engine {
class GameObject;
}

namespace toyfront {

class PromotionStartup {
public:
    static constexpr const char* kRandomPropsPath = "UI/Promotion/RP";
    static constexpr const char* kLuckyBagRainPath = "UI/Promotion/LBR";
    static constexpr const char* kObjectName = "TarnOperate";

    // The two event templates (RewardPanels::Register calls it).
    static void Register();
    // The object with the TarnOperateFunction, made once per runtime and kept across scene
    // loads; the templates must be registered.
    static engine::GameObject* Install();
};

}  // namespace toyfront
