#pragma once
// The upgrades menu: every unit type of the selected side with each parameter's current value,
// what the next level changes and its price; a buy button raises a level for coins. Purchases
// are saved at once and announced to the achievements.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace toyfront {

class Country;
class UpgradesUIElement;

class UpgradesMenu : public engine::Behaviour {
public:
    std::vector<engine::Ref<UpgradesUIElement>> elements;
    Country* tempC = nullptr;
    // A parameter reached its last level (the parameter index).
    engine::Event<int> OnMaxUpgradeLevel;
    // After a purchase: the lowest level among the bought unit type's parameters.
    engine::Event<int> OnUpgradeCheckMinLevel;

    void SetStartInfo();
    void UpdateInfo();
    // Buys the next level of parameter paramId of unit type vehicleId. Refused (false, nothing
    // changes) when the level is already the last one or the coins do not cover the price: the
    // button's state is not the only guard, since a tap may arrive before the next refresh.
    bool OnUpgradeButtonClick(int vehicleId, int paramId);
    static std::string LanguageEnToCh(std::string_view name);

    void Start() override { SetStartInfo(); }
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace toyfront
