/*
 * Measures a path by summing gaps between neighbouring corners; under two give 0.
 */
#include "engine/nav/NavMeshPath.h"

namespace engine {

float NavMeshPath::length() const {
    float sum = 0.0f;
    for (std::size_t i = 1; i < _corners.size(); ++i) sum += Vector3::Distance(_corners[i - 1], _corners[i]);
    return sum;
}

}  // namespace engine
