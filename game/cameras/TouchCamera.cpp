/*
 * Pans the camera by the pointer's movement between two frames, then nudges it back towards the
 * limits. Update keeps the previous pointer position in entry 0 of oldTouchPositions and empties
 * both entries on release, so the next press starts afresh instead of jumping from the old spot.
 */
#include "game/cameras/TouchCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace toyfront {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

void TouchCamera::Start() {
    m_transform = transform();
}

void TouchCamera::Update() {
    if (!m_transform) m_transform = transform();
    const bool mouse = Input::GetMouseButton(0);
    const int touches = Input::touchCount();
    if (touches == 0 && !mouse) {
        oldTouchPositions[0].reset();
        oldTouchPositions[1].reset();
        return;
    }
    if (touches != 1 && !mouse) return;

    const Vector2 pointer = touches > 0 ? Input::GetTouch(0).position : Vector2(Input::mousePosition());
    if (!oldTouchPositions[0] || oldTouchPositions[1]) {
        // The frame a drag begins only records where it began.
        oldTouchPositions[0] = pointer;
        oldTouchPositions[1].reset();
    } else {
        engine::Camera* cam = GetComponent<engine::Camera>();
        if (cam && cam->pixelHeight() > 0) {
            // Previous minus current moves the camera against the pointer, so the scene follows
            // it. With orthographicSize 100, a 1000 pixel high view and modif 20, a 10 pixel drag
            // pans 10 * 100 / 1000 * 20 = 20 units.
            const Vector2 delta = (*oldTouchPositions[0] - pointer) * cam->orthographicSize() /
                                  static_cast<float>(cam->pixelHeight()) * modif;
            m_transform->setPosition(m_transform->position() +
                                     m_transform->TransformDirection(Vector3(delta.x, delta.y, 0.f)));
        } else if (!_warnedNoCamera) {
            _warnedNoCamera = true;
            engine::Log::Warning("TouchCamera on '", name(), "': no camera with a screen to pan over");
        }
        oldTouchPositions[0] = pointer;
    }
    KeepInBox();
}

void TouchCamera::KeepInBox() {
    const Vector3 local = m_transform->localPosition();
    Vector3 p = m_transform->position();
    const float maxs[3] = {limitXMax, limitYMax, limitZMax};
    const float mins[3] = {limitXMin, limitYMin, limitZMin};
    // A fixed step, not a clamp: at the default limits a local x of 5300 exceeds 5289 and takes 20
    // off, while a larger overshoot needs several frames.
    for (int i = 0; i < 3; ++i) {
        if (local[i] > maxs[i])
            p[i] -= kBoxStep;
        else if (local[i] < mins[i])
            p[i] += kBoxStep;
    }
    m_transform->setPosition(p);
}

}  // namespace toyfront
