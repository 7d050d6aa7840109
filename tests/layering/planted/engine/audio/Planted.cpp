#include "../../game/battle/Bot.h"
