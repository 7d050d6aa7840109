#pragma once
// Holds its camera at a fixed view placement (`normalPosition`) every physics step, and can blend
// it towards an alternative placement (`cameraCorrection`). It shares the height of the normal
// placement with CFreeCam, which keeps a pulled-in camera at that height.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace toyfront {

class ThirdPersonCamera : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> cameraCorrection;  // the alternative view placement
    float smooth = 3.f;                               // blend rate per second of Result()
    engine::Ref<engine::Transform> normalPosition;    // the normal view placement
    engine::Vector3 curPos;                           // not read

    // Shared by every instance: the placement last used and the world height of the normal
    // placement (0 until some ThirdPersonCamera has run a physics step).
    static engine::Ref<engine::Transform> positionCorrection;
    static float targetHeight;
    // Whether targetHeight comes from a live ThirdPersonCamera; without one CFreeCam keeps the
    // height it computed instead of dropping the camera to 0.
    static bool hasTargetHeight();

    ThirdPersonCamera();
    ~ThirdPersonCamera() override;

    void Start() override;
    void FixedUpdate() override;

    // The camera takes the normal placement's position and forward direction.
    void NormalView();
    // One blend step towards cameraCorrection (offered for a scene control).
    void Result();

private:
    static int _liveCount;
    static bool _hasTargetHeight;
};

}  // namespace toyfront
