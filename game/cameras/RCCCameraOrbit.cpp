/*
 * Turns drags into a yaw and a pitch and rebuilds the camera's pose around target from them.
 * LateUpdate reads the touch axes, then either steps the idle swing-back or stops it, and writes
 * the transform last. The drag and SetPosition both leave their result in x and y, the angles the
 * final pose is built from. Init creates the start view and needs playerTransform set to do so.
 */
#include "game/cameras/RCCCameraOrbit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/cameras/CameraOrbit.h"

namespace toyfront {

using engine::Input;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace {
// eulerAngles() reports 0..360; a view slightly below the horizon must read as a small negative
// pitch, or the next drag's clamp would throw it to the upper limit.
float SignedDegrees(float degrees) {
    // 355 becomes -5 and 20 stays 20; exactly 180 is left as it is.
    return degrees > 180.f ? degrees - 360.f : degrees;
}
}  // namespace

float RCCCameraOrbit::ClampAngle(float angle, float min, float max) {
    return CameraOrbit::ClampAngle(angle, min, max);
}

void RCCCameraOrbit::Init() {
    engine::Transform* player = playerTransform.get();
    if (!player) {
        engine::Log::Warning("RCCCameraOrbit on '", name(), "': Init without a followed object");
        return;
    }
    angles = player->eulerAngles();
    x = angles.y;
    // With the default heightKoef of 2 the starting pitch is 16 degrees more than the player's
    // own.
    y = angles.x + heightKoef * 8.f;
    if (auto* body = GetComponent<engine::Rigidbody>()) body->setFreezeRotation(true);
    CreateStartPositionObject();
    Invoke([this] { SaveStartPosition(); }, 1.f);
}

void RCCCameraOrbit::CreateStartPositionObject() {
    engine::Transform* player = playerTransform.get();
    if (!player) return;
    // An invisible marker without collision: an empty object serves.
    engine::GameObject* marker = engine::GameObject::Create("CamStartPosition");
    marker->transform()->setPosition(transform()->position());
    marker->transform()->SetParent(player, true);
    // The marker is aimed after it has been placed, since the direction to the player depends on
    // where it stands.
    marker->transform()->LookAt(*player);
    startPosition = marker->transform();
}

void RCCCameraOrbit::SaveStartPosition() {}

void RCCCameraOrbit::StartSetPosition() {
    // The scheduled call has fired by now, so its handle is dropped and a later drag has nothing
    // stale to cancel.
    _pendingSwingBack = {};
    isSetPositionNow = true;
}

void RCCCameraOrbit::SetPosition() {
    if (!isSetPositionNow) return;
    engine::Transform* view = startPosition.get();
    if (!view) return;
    // Each step covers a share of the angle still left: with k at 1 and a 0.02 s frame that is 2
    // percent, so the swing slows as it nears the start view.
    const Quaternion q =
        Quaternion::Slerp(transform()->rotation(), view->rotation(), engine::Time::deltaTime() * k);
    transform()->setRotation(q);
    const Vector3 e = q.eulerAngles();
    // LateUpdate rebuilds the rotation from x and y, so the step would be lost if it were not
    // written back to them.
    x = e.y;
    y = SignedDegrees(e.x);
}

void RCCCameraOrbit::LateUpdate() {
    engine::Transform* look = target.get();
    if (!look) return;
    rotation = transform()->rotation();
    position = transform()->position();

    const int touches = Input::touchCount();
    if (Input::GetMouseButton(0) || touches > 0) {
        // Idle frames set this flag again, so the first pressed frame after one only clears it and
        // turns nothing.
        if (isFirstTap) {
            isFirstTap = false;
        } else if (touches < 2) {
            // A fixed step rather than the frame time, as the rig was tuned.
            xAxis = Mathf::Clamp(Input::GetAxis("HorizontalTouch"), -1.f, 1.f);
            yAxis = Mathf::Clamp(Input::GetAxis("VerticalTouch"), -1.f, 1.f);
            // A full deflection adds 250 * 0.02 = 5 degrees of yaw per frame, however long the
            // frame is.
            x += xAxis * xSpeed * 0.02f;
            y += -yAxis * ySpeed * 0.02f;
            y = ClampAngle(y, yMinLimit, yMaxLimit);
        } else if (touches == 2) {
            touchZero = Input::GetTouch(0);
            touchOne = Input::GetTouch(1);
            touchZeroPrevPos = touchZero.position - touchZero.deltaPosition;
            touchOnePrevPos = touchOne.position - touchOne.deltaPosition;
            prevTouchDeltaMag = (touchZeroPrevPos - touchOnePrevPos).magnitude();
            touchDeltaMag = (touchZero.position - touchOne.position).magnitude();
            deltaMagnitudeDiff = prevTouchDeltaMag - touchDeltaMag;
            distance += deltaMagnitudeDiff * 0.5f;
        }
    }
    distance = Mathf::Clamp(distance, minDist, maxDist);

    const bool idle = Mathf::Abs(Input::GetAxis("HorizontalTouch")) <= 0.1f &&
                      Mathf::Abs(Input::GetAxis("VerticalTouch")) <= 0.1f;
    if (idle) {
        SetPosition();
        isFirstTap = true;
        // Only the first idle frame after a drag schedules the swing-back; without this flag each
        // idle frame would queue another.
        if (isCanSetPosition) {
            isCanSetPosition = false;
            _pendingSwingBack = Invoke([this] { StartSetPosition(); }, kSwingBackDelay);
        }
    } else {
        isCanSetPosition = true;
        isSetPositionNow = false;
        // A drag restarts the idle count: the swing-back waits for a full idle spell.
        if (_pendingSwingBack) {
            CancelInvoke(_pendingSwingBack);
            _pendingSwingBack = {};
        }
    }

    rotation = Quaternion::Euler(y, x, 0.f);
    // With x and y at 0, distance 10 and heightKoef 2, the camera sits 10 units behind the target
    // along z and 2 above it.
    position = rotation * Vector3(0.f, 0.f, -distance) + look->position() + Vector3::up() * heightKoef;
    transform()->setRotation(rotation);
    transform()->setPosition(position);
}

}  // namespace toyfront
