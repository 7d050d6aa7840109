#pragma once
// One parameter of a unit type as a menu shows it: its name and its value at the unit type's
// current upgrade level. The army choice shows these alone; the upgrades menu's rows are the same
// element with the next level's change, its price and the buy button added.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace toyfront {

struct UpgradeParam;
struct VehicleInfo;

class ParamUIElement : public engine::Behaviour {
public:
    int id = 0;        // parameter index
    int parentId = 0;  // unit type index
    engine::Ref<engine::Text> paramNameText;
    engine::Ref<engine::Text> curValueParamText;

    // Whether the row means anything for the unit type: the detection radius only for types
    // that use one.
    static bool Applies(int param, const VehicleInfo& vehicle);
    // The value text of parameter `param` of vehicle at its current level ("" when the unit type
    // has no such parameter).
    static std::string ValueText(int param, const VehicleInfo& vehicle, const UpgradeParam& upgrade);
    // Writes the (already translated) name and the current value of parameter `id`.
    void Show(const std::string& name, const VehicleInfo& vehicle, const UpgradeParam& upgrade);
};

}  // namespace toyfront
