#pragma once
// The side's unit types, one card each, with their figures and a level-up button. A level-up costs
// panel coins (BrawnManager) and raises every upgrade level of the unit type by one; the price
// grows by 3 x upgradeStepCost per level. Without enough coins the coin pop-up opens instead.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "game/panels/BasePanel.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace toyfront {

class Country;
class PlayerData;
class SoldierItem;
struct VehicleInfo;

class SoldierLevelPanel final : public BasePanel {
public:
    static constexpr int kCardCount = 10;

    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Button> coinsBtn;
    engine::Ref<engine::Button> closeBtn;
    std::vector<engine::Ref<SoldierItem>> soldierItems;
    // The side shown (set by UpdateInfo).
    Country* tempC = nullptr;

    void Init() override;
    void ShowPanel() override;
    void HidePanel(std::function<void()> cellBack) override;

    // paramId is not used: a level-up raises every parameter.
    void OnUpgradeButtonClick(int vehicleId, int paramId);
    void ChangeCoins();
    void UpdateInfo();
    // Unit names in Chinese when the language is; the three side names stay as they are.
    static std::string LanguageEnToCh(std::string_view name);
    // The price of the next level of v.
    static int Price(const PlayerData& pd, const VehicleInfo& v);

    static void BuildTemplate(engine::GameObject& root);
};

}  // namespace toyfront
