#pragma once
// Turns pointer presses into OnMouseDown / OnMouseUp on colliders. The pointer ray comes from
// the main camera (the renderer passes it in; tests inject one). OnMouseDown goes to every
// active, enabled behaviour of the object whose collider the ray meets first; OnMouseUp goes to
// the same object when the pointer is released, wherever the pointer is then.
#include "engine/math/Mathf.h"
#include "engine/math/Ray.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Collider;

class PointerRaycaster {
public:
    // Returns the collider that received OnMouseDown, or null when the ray met none.
    static Collider* PointerDown(const Ray& pointerRay, float maxDistance = Mathf::Infinity,
                                 int layerMask = LayerMask::kDefaultRaycastLayers);
    // Sends OnMouseUp to the object that got the last OnMouseDown (if it still exists).
    static void PointerUp();
};

}  // namespace engine
