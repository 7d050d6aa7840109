#pragma once
// The value of a unit parameter at an upgrade level, as the battle applies it to a unit, and the
// texts the menus show for it. Armour and damage grow by 5 % of the level-0 value per level and
// the reload time shrinks by 2.5 % of it; the defence factor and the detection radius move by
// their upgrade parameter's increment per level. The defence factor (incoming damage is scaled by
// 1 + factor) is shown in percent, so a level of -0.02 reads -2.
#include <string>

namespace toyfront {

struct UpgradeParam;

class UnitParamValues {
public:
    static constexpr int kHealth = 0, kDefence = 1, kDamage = 2, kReload = 3, kDetectRadius = 4;

    // The value after `level` levels from the level-0 value `start`.
    static float Value(int param, float start, int level, const UpgradeParam& upgrade);
    // What one more level changes.
    static float Step(int param, float start, const UpgradeParam& upgrade);
    // The shown value and change ("+" before a positive change, a minus before a negative one).
    static std::string ValueText(int param, float value);
    static std::string ChangeText(int param, float change);
    // Price of the level after `level`.
    static int Price(const UpgradeParam& upgrade, int upgradeStepCost, int level);
    // A plain decimal number with at most two decimals and no trailing zeros.
    static std::string Number(float value);
};

}  // namespace toyfront
