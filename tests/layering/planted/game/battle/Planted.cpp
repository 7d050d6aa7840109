#include "engine/physics/PhysicsWorld_impl.h"
