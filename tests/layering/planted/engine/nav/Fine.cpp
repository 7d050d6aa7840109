#include "engine/physics/ColliderGeometry_impl.h"
