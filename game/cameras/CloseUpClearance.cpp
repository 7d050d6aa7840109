#include "game/cameras/CloseUpClearance.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Bot.h"

namespace toyfront {

using engine::Bounds;
using engine::Vector3;

namespace {
// Distance along the ray from origin in dir at which it leaves the box (origin inside it).
float ExitDistance(const Vector3& origin, const Vector3& dir, const Bounds& box) {
    const Vector3 lo = box.min(), hi = box.max();
    float exit = std::numeric_limits<float>::infinity();
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {dir.x, dir.y, dir.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-6f) continue;  // parallel: this slab never ends the stay
        const float t = ((d[i] > 0.f ? h[i] : l[i]) - o[i]) / d[i];
        exit = std::min(exit, t);
    }
    return std::max(0.f, exit);
}
}  // namespace

float CloseUpClearance::ClearDistance(const Vector3& aim, const Vector3& back, float distance,
                                      const std::vector<Bounds>& boxes, float margin) {
    float d = std::max(0.f, distance);
    const Vector3 dir = back.normalized();
    if (dir == Vector3::zero()) return d;
    // A ray leaves a box once and never comes back, so every pass that moves the camera moves it
    // out of one more box: at most one pass per box, then one to find it clear.
    for (std::size_t pass = 0; pass <= boxes.size(); ++pass) {
        bool moved = false;
        const Vector3 p = aim + dir * d;
        for (Bounds box : boxes) {
            box.Expand(margin * 2.f);
            if (!box.Contains(p)) continue;
            d = std::max(d, ExitDistance(aim, dir, box) + 1e-3f);
            moved = true;
        }
        if (!moved) break;
    }
    return d;
}

std::vector<Bounds> CloseUpClearance::UnitBoxes() {
    std::vector<Bounds> out;
    for (Bot* bot : engine::Object::FindObjectsOfType<Bot>(false)) {
        bool any = false;
        Bounds box;
        auto add = [&](const Bounds& b) {
            if (!any)
                box = b;
            else
                box.Encapsulate(b);
            any = true;
        };
        for (engine::Collider* c : bot->GetComponentsInChildren<engine::Collider>(false))
            if (c->enabled() && !c->isTrigger()) add(c->bounds());
        for (engine::MeshRenderer* r : bot->GetComponentsInChildren<engine::MeshRenderer>(false))
            if (r->enabled() && r->mesh()) add(r->bounds());
        if (any) out.push_back(box);
    }
    return out;
}

}  // namespace toyfront
