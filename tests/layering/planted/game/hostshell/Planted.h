#pragma once
#include "game/hostshell/Json_impl.h"
