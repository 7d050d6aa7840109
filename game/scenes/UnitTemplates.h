#pragma once
// Builds the templates a battle copies: for every unit type a toy model of named parts (body,
// turret, barrel, muzzle, propellers on planes) carrying the combat unit, its weapon and pool,
// physics body, collider, wreck obstacle and, for ground units, a navigation agent; a pooled
// projectile template stored inactive per unit type; the muzzle, impact and death effects. Each
// is registered in the resources of the current runtime under the paths below.
#include <string>

#include "game/profile/GameContent.h"

namespace engine {
class GameObject;
}

namespace toyfront {

class UnitTemplates {
public:
    // "Units/<side>/<type>"; the template (and so the unit object) is named "<side>_<name>".
    static std::string UnitPath(int side, int type);
    static std::string ProjectilePath(int side, int type);
    static constexpr const char* kMuzzleEffect = "Effects/Muzzle";
    static constexpr const char* kImpactEffect = "Effects/Impact";
    static constexpr const char* kBurstEffect = "Effects/Burst";
    static constexpr const char* kDeathEffect = "Effects/Death";

    // Registers every template for the content in the current runtime's resources.
    static void Register(const GameContent& content);
    // Only the toy model of a unit type (its named parts and their looks) under root, in colour:
    // what the unit portraits are photographed from.
    static void BuildLook(engine::GameObject& root, const UnitTypeContent& unit, const engine::Color& colour);
};

}  // namespace toyfront
