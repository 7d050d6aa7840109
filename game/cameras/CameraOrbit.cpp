#include "game/cameras/CameraOrbit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "game/cameras/CloseUpClearance.h"

namespace toyfront {

using engine::Input;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

float CameraOrbit::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return Mathf::Clamp(angle, min, max);
}

bool CameraOrbit::PinchOverInterface() {
    // A finger on a widget (the card strip, a panel) belongs to it: two fingers there scroll or
    // tap the interface and must not zoom the world behind it.
    const engine::EventSystem& events = engine::EventSystem::current();
    return events.IsPointerOverUI(Input::GetTouch(0).fingerId) ||
           events.IsPointerOverUI(Input::GetTouch(1).fingerId);
}

void CameraOrbit::Awake() {
    curCam = GetComponent<engine::Camera>();
    x = angles.y;
    y = angles.x + heightKoef * 20.f;
    // A body on the camera must not be spun by contacts; the rig sets the rotation itself.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->setFreezeRotation(true);
}

void CameraOrbit::Start() {
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    if (engine::Transform* look = target.get()) Place(look);
}

void CameraOrbit::LateUpdate() {
    engine::Transform* look = target.get();
    if (!look) return;
    rotation = transform()->rotation();
    position = transform()->position();

    const int touches = Input::touchCount();
    if (Input::GetMouseButton(0) || touches > 0) {
        if (isFirstTap) {
            isFirstTap = false;
        } else if (touches < 2) {
            xAxis = Mathf::Clamp(Input::GetAxis("HorizontalTouch"), -1.f, 1.f);
            yAxis = Mathf::Clamp(Input::GetAxis("VerticalTouch"), -1.f, 1.f);
            x += xAxis * xSpeed * engine::Time::deltaTime();
            y += -yAxis * ySpeed * engine::Time::deltaTime();
            y = ClampAngle(y, yMinLimit, yMaxLimit);
        } else if (touches == 2 && !PinchOverInterface()) {
            touchZero = Input::GetTouch(0);
            touchOne = Input::GetTouch(1);
            touchZeroPrevPos = touchZero.position - touchZero.deltaPosition;
            touchOnePrevPos = touchOne.position - touchOne.deltaPosition;
            prevTouchDeltaMag = (touchZeroPrevPos - touchOnePrevPos).magnitude();
            touchDeltaMag = (touchZero.position - touchOne.position).magnitude();
            // Fingers moving apart make the difference negative: the camera closes in.
            deltaMagnitudeDiff = prevTouchDeltaMag - touchDeltaMag;
            distance += deltaMagnitudeDiff * coeffOfCam;
            curSize += deltaMagnitudeDiff * coeffOfCam;
        }
        // Three or more fingers: neither turn nor zoom.
    }

    distance = Mathf::Clamp(distance, minDist, maxDist);
    curSize = Mathf::Clamp(curSize, minDist, maxDist);

    // The wheel comes after the clamp, so a notch may overshoot the limits for this one frame;
    // the next frame's clamp brings the distance back. A wheel turned over the interface scrolls
    // the widget under the pointer, not the world.
    const float scroll = Input::mouseScrollDelta().y;
    if (scroll != 0.f && !engine::EventSystem::current().IsPointerOverUI(-1))
        distance += engine::Time::deltaTime() * (scroll * -100.f);

    Place(look);

    // The look target keeps only the yaw, so its forward and right lie on the ground plane.
    look->setRotation(rotation);
    tempV3Rot = look->localEulerAngles();
    look->setLocalEulerAngles(Vector3(0.f, tempV3Rot.y, tempV3Rot.z));
}

void CameraOrbit::Place(engine::Transform* look) {
    rotation = Quaternion::Euler(y, x, 0.f);
    const Vector3 aim = look->position() + Vector3::up() * heightKoef;
    const Vector3 back = rotation * Vector3::back();
    const float d = keepClearOfUnits
                        ? CloseUpClearance::ClearDistance(aim, back, distance, CloseUpClearance::UnitBoxes())
                        : distance;
    position = aim + back * d;
    if (engine::Camera* cam = curCam.get()) cam->setOrthographicSize(curSize);
    transform()->setRotation(rotation);
    transform()->setPosition(position);
}

}  // namespace toyfront
