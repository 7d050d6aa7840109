/*
 * Registers the light with the render system while it is enabled, limits its shadow map size and
 * takes its direction from the transform.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    Runtime::Current().GetSystem<RenderSystem>().Add(this);
}

void Light::OnDisable() {
    // With no render system present there is nothing to leave.
    if (auto* rs = Runtime::Current().FindSystem<RenderSystem>()) rs->Remove(this);
}

void Light::setShadowResolution(int texels) {
    _shadowResolution = std::clamp(texels, 256, 4096);
}

Vector3 Light::direction() const {
    return transform()->forward();
}

}  // namespace engine
