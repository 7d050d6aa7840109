/*
 * Prepares and runs panning in two stages. SetTarget stores the look target and the rectangle's
 * centre, then picks the location index, on which the zoom limits depend. Update then moves the
 * target each frame while isCanMove is set, reading the orbit distance for its speed and the same
 * index for its limits.
 */
#include "game/cameras/CameraMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "game/battle/GameController.h"
#include "game/battle/LocationController.h"
#include "game/cameras/CFreeCam.h"
#include "game/cameras/CameraOrbit.h"
#include "game/profile/PlayerData.h"

namespace toyfront {

using engine::Mathf;
using engine::Vector3;

namespace {
// The mission's location id, or -1 (with a log line) when the selection names no mission.
int SelectedMissionLocation(const PlayerData& pd) {
    // Both indices are checked before the casts below, where a negative number would turn into a
    // huge one.
    if (pd.selectedCountry < 0 || pd.selectedCountry >= static_cast<int>(pd.countrys.size())) {
        engine::Log::Warning("CameraMove: no side ", pd.selectedCountry, " in the profile");
        return -1;
    }
    const auto& levels = pd.countrys[static_cast<std::size_t>(pd.selectedCountry)].levelsInfos;
    if (pd.selectedBattleId < 0 || pd.selectedBattleId >= static_cast<int>(levels.size())) {
        engine::Log::Warning("CameraMove: side ", pd.selectedCountry, " has no mission ",
                             pd.selectedBattleId);
        return -1;
    }
    return levels[static_cast<std::size_t>(pd.selectedBattleId)].selectedLocationId;
}
}  // namespace

void CameraMove::SetTarget(engine::Transform* t, const Vector3& startPos) {
    const auto freeCams = engine::Object::FindObjectsOfType<CFreeCam>();
    if (freeCams.size() != 1)
        engine::Log::Warning("CameraMove: the scene has ", freeCams.size(),
                             " CFreeCam components, expected one");
    // With several components, only the first one found gets the target.
    if (!freeCams.empty()) freeCams.front()->target = t;
    target = t;
    startPosition = startPos;

    PlayerData* pd = PlayerData::instance;
    if (!pd) {
        engine::Log::Warning("CameraMove: no profile store; the pan rectangle stays at location ", index);
    } else {
        const int missionLocation = SelectedMissionLocation(*pd);
        // A failed lookup leaves the earlier location in place instead of storing -1.
        if (missionLocation >= 0) currentLocation = missionLocation;
        if (pd->gameType == GameType::Deafult) {
            if (missionLocation >= 0) index = currentLocation;
        } else if (pd->gameType == GameType::Sandbox) {
            GameController* gc = GameController::instance;
            if (gc && gc->locationController)
                index = gc->locationController->selectedLocationId;
            else
                engine::Log::Warning("CameraMove: a sandbox battle without a location controller");
        }
    }

    if (CameraOrbit* orbit = cameraOrbit.get()) {
        // Written even when no profile was found; the limit then follows the index already held.
        orbit->minDist = 0.f;
        // Location 1 is a small field: the camera may not pull back as far there.
        orbit->maxDist = index == 1 ? 30.f : 40.f;
    }
}

void CameraMove::Update() {
    if (!isCanMove) return;
    engine::Transform* look = target.get();
    if (!look) return;

    h = engine::Input::GetAxis("Horizontal");
    v = engine::Input::GetAxis("Vertical");
    float zoom = 1.f;
    // At distance 20 of 40 the factor is 0.5, so the default speed of 15 gives 7.5 units per
    // second. The floor of 0.1 keeps panning possible at distance 0, at 1.5 units per second.
    if (CameraOrbit* orbit = cameraOrbit.get(); orbit && orbit->maxDist > 0.f)
        zoom = Mathf::Max(0.1f, orbit->distance / orbit->maxDist);
    const float step = engine::Time::deltaTime() * speed * zoom;

    Vector3 p = look->position();
    p += look->right() * h * step;
    p += look->forward() * v * step;

    if (index >= 0 && index < static_cast<int>(maxValue.size())) {
        const MaxValue& r = maxValue[static_cast<std::size_t>(index)];
        // The extents are measured from startPosition along the world axes, whatever the camera's
        // yaw: a centre of 5 with a left extent of 10 stops x at -5. Height is not limited.
        p.x = Mathf::Clamp(p.x, startPosition.x - r.maxHLMove, startPosition.x + r.maxHRMove);
        p.z = Mathf::Clamp(p.z, startPosition.z - r.maxVDMove, startPosition.z + r.maxVUMove);
    } else if (_warnedIndex != index) {
        // Remembering the index keeps this from logging every frame.
        _warnedIndex = index;
        engine::Log::Warning("CameraMove: no pan rectangle for location ", index, "; panning is not limited");
    }
    tempPosition = p;
    look->setPosition(tempPosition);
}

}  // namespace toyfront
