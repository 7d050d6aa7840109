#include "game/cameras/CFreeCam.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/cameras/CameraOrbit.h"
#include "game/cameras/MainCamera.h"
#include "game/cameras/ThirdPersonCamera.h"

namespace toyfront {

using engine::Vector3;

void CFreeCam::Start() {
    _mask = engine::LayerMask::GetMask("RaycastObjects");
    engine::GameObject* cam = MainCamera::Find();
    cameraO = cam ? cam->GetComponent<CameraOrbit>() : nullptr;
    if (CameraOrbit* orbit = cameraO.get())
        value = orbit->distance;
    else
        engine::Log::Warning("CFreeCam on '", name(),
                             "': the main camera has no CameraOrbit; obstacles are ignored");
}

void CFreeCam::Update() {
    engine::Transform* look = target.get();
    CameraOrbit* orbit = cameraO.get();
    if (!look || !orbit) return;

    engine::RaycastHit hit;
    if (engine::Physics::Linecast(look->position(), transform()->position(), &hit, _mask)) {
        // Only the first blocked frame saves: later ones would save the pulled-in distance.
        if (!isHit) {
            isHit = true;
            flag = true;
            value = orbit->distance;
        }
        const float d = Vector3::Distance(look->position(), hit.point);
        Vector3 p = look->position() - (transform()->rotation() * Vector3::forward()) * (d - distanceOffset);
        // Without a ThirdPersonCamera there is no shared height; dropping the camera to 0 would
        // show every other component a camera on the ground until the orbit re-places it.
        if (ThirdPersonCamera::hasTargetHeight()) p.y = ThirdPersonCamera::targetHeight;
        transform()->setPosition(p);
        orbit->distance = d;
    } else {
        isHit = false;
        if (flag) {
            orbit->distance = value;
            flag = false;
        }
    }
}

}  // namespace toyfront
