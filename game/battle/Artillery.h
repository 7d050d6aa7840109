#pragma once
// Marks an artillery template. It carries no behaviour.
#include "engine/core/Behaviour.h"

namespace toyfront {

class Artillery : public engine::Behaviour {};

}  // namespace toyfront
