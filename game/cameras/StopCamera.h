#pragma once
// A marker that scenes put on objects; no behaviour of its own.
#include "engine/core/Behaviour.h"

namespace toyfront {

class StopCamera : public engine::Behaviour {};

}  // namespace toyfront
