#include "game/profile/PlayerData.h"
