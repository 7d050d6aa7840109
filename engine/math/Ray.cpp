/*
 * Writes a ray as text, origin first, then its stored direction.
 */
#include "engine/math/Ray.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, const Ray& r) {
    return out << "Ray(" << r.origin() << " -> " << r.direction() << ')';
}

}  // namespace engine
