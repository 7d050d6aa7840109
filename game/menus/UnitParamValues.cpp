/*
 * Computes upgraded unit values and prices and formats them for the menus. Growth is linear: Value
 * adds Step times the level to the start value, so steps do not compound, and the text functions
 * turn the defence factor into percent before Number trims it.
 */
#include "game/menus/UnitParamValues.h"

#include <cmath>
#include <cstdio>

#include "game/profile/UpgradeParam.h"

namespace toyfront {

float UnitParamValues::Step(int param, float start, const UpgradeParam& upgrade) {
    switch (param) {
        case kDefence:
        case kDetectRadius:
            return upgrade.increment;
        case kReload:
            // The negative step shortens the reload: from 4.0, two levels give 4.0 - 0.1 * 2 =
            // 3.8.
            return start * -0.025f;
        default:
            return start * 0.05f;
    }
}

float UnitParamValues::Value(int param, float start, int level, const UpgradeParam& upgrade) {
    return start + Step(param, start, upgrade) * static_cast<float>(level);
}

std::string UnitParamValues::Number(float value) {
    if (!std::isfinite(value)) return "0";
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    // Two decimals are always printed, so stripping zeros stops at the point: 10.00 becomes 10,
    // and -0.001 goes from -0.00 to -0 and then to 0.
    std::string text(buffer);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text;
}

std::string UnitParamValues::ValueText(int param, float value) {
    return Number(param == kDefence ? value * 100.f : value);
}

std::string UnitParamValues::ChangeText(int param, float change) {
    const std::string number = Number(param == kDefence ? change * 100.f : change);
    return change > 0 ? "+" + number : number;
}

int UnitParamValues::Price(const UpgradeParam& upgrade, int upgradeStepCost, int level) {
    return upgrade.startCost + upgradeStepCost * level;
}

}  // namespace toyfront
