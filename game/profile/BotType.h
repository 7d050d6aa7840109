#pragma once
// Kind of a combat unit. Tank is every ground unit, foot soldiers included: it walks the
// navigation mesh, and a team whose ground units are all gone has lost. None is never entered in
// a team roster.
#include <cstdint>

namespace toyfront {

enum class BotType : std::int32_t { None = 0, Tank = 1, Plane = 2, Artillery = 3 };

}  // namespace toyfront
