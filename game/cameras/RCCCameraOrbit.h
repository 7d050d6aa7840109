#pragma once
// A variant orbit rig that follows a player object. While the player is not dragging it swings
// back towards a start view (a marker parented to the followed object that looks at it); a drag
// stops the swing, and after five idle seconds the swing resumes.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Touch.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace toyfront {

class RCCCameraOrbit : public engine::Behaviour {
public:
    // Idle seconds after a drag before the view swings back to the start view.
    static constexpr float kSwingBackDelay = 5.f;

    engine::Ref<engine::Transform> target;  // the aim point is its position plus heightKoef up
    float distance = 10.f;
    float xSpeed = 250.f;  // degrees per second of yaw at full drag
    float ySpeed = 120.f;  // degrees per second of pitch at full drag
    float yMinLimit = -5.f;
    float yMaxLimit = 80.f;
    float x = 0.f;  // yaw, degrees
    float y = 0.f;  // pitch, degrees
    float heightKoef = 2.f;
    engine::Ref<engine::Transform> playerTransform;  // the followed object
    engine::Vector3 angles;                          // the followed object's Euler angles at Init
    engine::Ref<engine::Transform> startPosition;    // the start-view marker Init creates
    float minDist = 10.f;
    float maxDist = 50.f;
    engine::Quaternion rotation;
    engine::Vector3 position;
    bool isFirstTap = true;
    float xAxis = 0.f, yAxis = 0.f;
    engine::Touch touchZero, touchOne;
    engine::Vector2 touchZeroPrevPos, touchOnePrevPos;
    float prevTouchDeltaMag = 0.f;
    float touchDeltaMag = 0.f;
    float deltaMagnitudeDiff = 0.f;
    bool isCanSetPosition = true;  // a return to the start view may be scheduled
    bool isSetPositionNow = true;  // the view is swinging back to the start view
    int xK = 0, yK = 0;            // not read
    float k = 1.f;                 // swing-back rate per second

    // Sets the rig up from playerTransform: initial angles and the start-view marker.
    void Init();
    // Creates "CamStartPosition" under the followed object, looking at it.
    void CreateStartPositionObject();
    // Kept for scenes that schedule it; the start view lives in the marker, so nothing to save.
    void SaveStartPosition();
    // Lets the view swing back to the start view again (scheduled after an idle spell).
    void StartSetPosition();
    // One swing-back step towards the start view, while isSetPositionNow is set.
    void SetPosition();

    static float ClampAngle(float angle, float min, float max);

    void LateUpdate() override;

private:
    engine::InvokeHandle _pendingSwingBack;
};

}  // namespace toyfront
