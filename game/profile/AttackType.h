#pragma once
// Hit-test shape of a projectile: one ray, an area where a ray meets the ground, or a fan of
// eleven rays.
#include <cstdint>

namespace toyfront {

enum class AttackType : std::int32_t { Straight = 0, Sphere = 1, Cone = 2 };

}  // namespace toyfront
