#include <SDL.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
