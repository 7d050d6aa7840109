/*
 * Gives the mask its object's rectangle, adding one if it is absent.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Mask::rectTransform() const {
    return RectTransform::Require(gameObject());
}

}  // namespace engine
