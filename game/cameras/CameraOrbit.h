#pragma once
// The battle camera: circles its look target at `distance`, turns with a one-finger drag on the
// touch area, zooms with a two-finger pinch and the mouse wheel, and turns the look target to its
// own yaw so that panning (CameraMove) follows the view. The camera director sets `target` and the
// limits and tweens `distance`; the losing roster points `target` at the last wreck, and the
// camera then keeps clear of the toys around it.
//
// The rig works after every frame (LateUpdate), so CFreeCam's pull-in from the ordinary update
// and the director's tweens of the same frame are already in `distance` when it places the camera.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/Touch.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace toyfront {

class CameraOrbit : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> curCam;                 // own camera, taken in Awake
    engine::Ref<engine::Transform> target;              // the look target
    float distance = 5.f;                               // world units from the aim point
    float xSpeed = 250.f;                               // degrees per second of yaw at full drag
    float ySpeed = 120.f;                               // degrees per second of pitch at full drag
    float yMinLimit = -5.f;                             // degrees
    float yMaxLimit = 80.f;                             // degrees
    float x = 0.f;                                      // yaw, degrees
    float y = 0.f;                                      // pitch, degrees
    float heightKoef = 2.f;                             // world units of the aim point above the target
    engine::Ref<engine::Transform> playerTransform;     // not read
    engine::Vector3 angles;                             // initial view: angles.y yaw, angles.x pitch base
    engine::Ref<engine::Transform> startPosition;       // not read
    engine::Ref<engine::Rigidbody> playerRigidbody;     // not read
    float curSize = 15.f;                               // orthographic size
    float minDist = 0.f;                                // lower limit of distance and curSize
    float maxDist = 50.f;                               // upper limit of distance and curSize
    engine::Quaternion rotation;                        // last computed camera rotation
    engine::Vector3 position;                           // last computed camera position
    bool isFirstTap = false;                            // swallow the next pressed frame
    float xAxis = 0.f, yAxis = 0.f;                     // last touch-area axes, -1..1
    engine::Touch touchZero, touchOne;                  // the two touches of the last pinch frame
    engine::Vector2 touchZeroPrevPos, touchOnePrevPos;  // pixels, one frame earlier
    float prevTouchDeltaMag = 0.f;                      // pixels of finger spread one frame earlier
    float touchDeltaMag = 0.f;                          // pixels of finger spread now
    float deltaMagnitudeDiff = 0.f;                     // previous spread minus current, pixels
    float coeffOfCam = 0.5f;                            // world units of zoom per pixel of spread change
    engine::Vector3 tempV3Rot;                          // scratch Euler angles of the look target
    // The closing shot sets it: the camera stands back along its view ray until it is clear of
    // every unit (CloseUpClearance); `distance` itself is left as the player or the tweens set it.
    bool keepClearOfUnits = false;

    // The angle (degrees) brought back once from beyond ±360, then clamped to min..max.
    static float ClampAngle(float angle, float min, float max);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    // Either of two fingers is on an interface widget.
    static bool PinchOverInterface();
    void Place(engine::Transform* look);
};

}  // namespace toyfront
