#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
