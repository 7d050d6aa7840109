#include "game/battle/LocationController.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/battle/BattleField.h"
#include "game/battle/Location.h"

namespace toyfront {

void LocationController::SetLocationById(int locationId, int battleFieldId) {
    if (isTestLocationOnly) locationId = battleFieldId = 0;
    selectedLocationId = locationId;
    selectedBattleFieldId = battleFieldId;
    SetLocation();
}

void LocationController::SetRandomLocation() {
    const int count = static_cast<int>(locations.size());
    // The test location is never drawn, unless it is asked for or is the only one there is.
    int a = engine::Random::Range(1, count);
    if (isNeedTestLocation || count < 2) a = 0;
    selectedLocationId = a;
    const int fields = a < count && locations[static_cast<std::size_t>(a)]
                           ? static_cast<int>(locations[static_cast<std::size_t>(a)]->battleFields.size())
                           : 0;
    selectedBattleFieldId = engine::Random::Range(0, fields);
    SetLocation();
}

void LocationController::SetLocation() {
    for (std::size_t i = 0; i < locations.size(); ++i)
        if (locations[i]) locations[i]->SetActive(static_cast<int>(i) == selectedLocationId);
    SetRandomDayTimeState();
}

void LocationController::SetRandomDayTimeState() {
    if (dayTimeStates.empty()) return;
    dayTimeStateIndex = engine::Random::Range(0, static_cast<int>(dayTimeStates.size()));
    const DayTimeState& s = dayTimeStates[static_cast<std::size_t>(dayTimeStateIndex)];
    if (directionalLight) {
        directionalLight->setIntensity(s.intensity);
        directionalLight->setColor(s.lightColor);
    }
    if (directionslLightTransform) {
        engine::Vector3 euler = directionslLightTransform->eulerAngles();
        euler.x = s.lightRotation;
        directionslLightTransform->setEulerAngles(euler);
    }
    engine::RenderSettings::setAmbientLight(s.ambientColor);
    // Fog is only ever turned on here; a newly loaded scene starts with its own setting.
    if (IsFoggy(engine::Random::value(), s.fogChance)) {
        fogOn = true;
        engine::RenderSettings::setFog(true);
    }
    if (s.skybox) {
        engine::RenderSettings::setSkybox(s.skybox);
        // The haze takes the colour of the sky at the horizon, so fogged hills fade into the sky
        // of their time of day instead of glowing pale against a night sky.
        engine::RenderSettings::setFogColor(
            s.skybox->GetColor("_HorizonColor", engine::RenderSettings::fogColor()));
    }
}

BattleField* LocationController::currentBattleField() const {
    if (selectedLocationId < 0 || selectedLocationId >= static_cast<int>(locations.size())) return nullptr;
    const Location* loc = locations[static_cast<std::size_t>(selectedLocationId)];
    if (!loc || selectedBattleFieldId < 0 ||
        selectedBattleFieldId >= static_cast<int>(loc->battleFields.size()))
        return nullptr;
    return loc->battleFields[static_cast<std::size_t>(selectedBattleFieldId)];
}

}  // namespace toyfront
