/*
 * Turns a unit type's stored parameter into label text: ValueText picks the start value and level
 * by index, UnitParamValues does the arithmetic and formatting, and Show writes the result through
 * MenuWidgets.
 */
#include "game/menus/ParamUIElement.h"

#include "game/menus/MenuWidgets.h"
#include "game/menus/UnitParamValues.h"
#include "game/profile/UpgradeParam.h"
#include "game/profile/VehicleInfo.h"

namespace toyfront {

bool ParamUIElement::Applies(int param, const VehicleInfo& vehicle) {
    return param != UnitParamValues::kDetectRadius || vehicle.usedDetectedRadius;
}

std::string ParamUIElement::ValueText(int param, const VehicleInfo& vehicle, const UpgradeParam& upgrade) {
    if (param < 0 || param >= static_cast<int>(vehicle.startParams.size())) return {};
    const auto j = static_cast<std::size_t>(param);
    // A type with fewer upgrades than startParams counts as level 0 for the rest, so its start
    // value shows unchanged.
    const int level = j < vehicle.upgrades.size() ? vehicle.upgrades[j] : 0;
    return UnitParamValues::ValueText(param,
                                      UnitParamValues::Value(param, vehicle.startParams[j], level, upgrade));
}

void ParamUIElement::Show(const std::string& name, const VehicleInfo& vehicle, const UpgradeParam& upgrade) {
    MenuWidgets::SetText(paramNameText, name);
    MenuWidgets::SetText(curValueParamText, ValueText(id, vehicle, upgrade));
}

}  // namespace toyfront
