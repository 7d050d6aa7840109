#include "game/scenes/BattleScenery.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/battle/DestroyParticles.h"
#include "game/battle/GunWithObjectPooling.h"
#include "game/battle/Location.h"
#include "game/battle/LocationController.h"
#include "game/battle/ProjectileWithObjectPooling.h"
#include "game/scenes/BackyardLocation.h"
#include "game/scenes/LivingRoomLocation.h"
#include "game/scenes/SnowRidgeLocation.h"
#include "game/scenes/ToyFill.h"
#include "game/scenes/UnitLookRenderer.h"

namespace toyfront {

using engine::Color;
using engine::GameObject;
using engine::Material;

std::vector<int> BattleScenery::BattleFieldCounts() {
    return {1, 2, 2, 2};
}

std::vector<MaxValue> BattleScenery::PanRectangles() {
    return {MaxValue{60.f, 60.f, 160.f, 20.f}, SnowRidgeLocation::PanRectangle(),
            BackyardLocation::PanRectangle(), LivingRoomLocation::PanRectangle()};
}

engine::Vector3 BattleScenery::CameraAngles() {
    // The orbit adds its base pitch of 40 degrees to angles.x.
    return engine::Vector3(-15.f, 0.f, 0.f);
}

std::vector<DayTimeState> BattleScenery::DayTimes() {
    // ambient, sun colour, sun strength, sun angle about x, fog chance, sky (top, horizon, ground).
    auto state = [](Color ambient, Color light, float intensity, float angle, float fog, Color top,
                    Color horizon, Color ground) {
        DayTimeState s;
        s.ambientColor = ambient;
        s.lightColor = light;
        s.intensity = intensity;
        s.lightRotation = angle;
        s.fogChance = fog;
        s.skybox = Material::CreateSky(top, horizon, ground, 0.6f);
        return s;
    };
    // Every state keeps the toys readable: by day the ambient alone lights a shaded face to at
    // least about half its plastic colour, so no side turns into a silhouette. The night is dark:
    // a cool moon from high up over a deep blue ambient, the lamps of each location throwing warm
    // pools; the toys keep their colour through their own fill light (ToyFill), which grows as
    // the sun weakens.
    return {
        // Day.
        state(Color(0.5f, 0.53f, 0.6f), Color(1.f, 0.96f, 0.88f), 1.f, 50.f, 0.1f, Color(0.24f, 0.5f, 0.9f),
              Color(0.8f, 0.88f, 0.96f), Color(0.5f, 0.52f, 0.5f)),
        // Evening: low, orange sun, the ambient warmed by the sunset sky.
        state(Color(0.54f, 0.52f, 0.54f), Color(1.f, 0.84f, 0.64f), 0.95f, 26.f, 0.15f,
              Color(0.28f, 0.3f, 0.6f), Color(1.f, 0.62f, 0.36f), Color(0.35f, 0.28f, 0.26f)),
        // Night under a full moon.
        state(Color(0.08f, 0.1f, 0.2f), Color(0.7f, 0.78f, 1.f), 0.5f, 62.f, 0.1f, Color(0.02f, 0.03f, 0.1f),
              Color(0.1f, 0.14f, 0.28f), Color(0.05f, 0.06f, 0.1f)),
        // Misty dawn.
        state(Color(0.6f, 0.6f, 0.66f), Color(1.f, 0.88f, 0.78f), 0.8f, 26.f, 0.85f,
              Color(0.55f, 0.62f, 0.78f), Color(0.9f, 0.82f, 0.8f), Color(0.6f, 0.6f, 0.62f)),
    };
}

namespace {

std::shared_ptr<engine::Template> PropBurstTemplate() {
    return std::make_shared<engine::Template>(
        "PropBurst",
        [](GameObject& root) {
            root.AddComponent<ProjectileWithObjectPooling>();
            auto* ps = root.AddComponent<engine::ParticleSystem>();
            ps->setDuration(1.2f);
            ps->setLoop(false);
            ps->setPlayOnAwake(false);
            ps->setEmissionRate(0.f);
            ps->setShape(engine::ParticleShape::Sphere);
            ps->setStartLifetime(0.6f, 1.2f);
            ps->setStartSpeed(3.f, 7.f);
            ps->setStartSize(0.3f, 0.8f);
            ps->setStartColor(Color(0.95f, 0.95f, 0.95f), Color(0.75f, 0.7f, 0.65f));
            ps->setGravityModifier(1.f);
            ps->setEndAlpha(0.f);
            if (UnitLookRenderer::enabled()) ps->setMaterial(UnitLookRenderer::Plastic());
            root.AddComponent<DestroyParticles>();
        },
        /*storedActive=*/false);
}

}  // namespace

void BattleScenery::Build(LocationController* controller, Location* testLocation, bool playable) {
    controller->dayTimeStates = DayTimes();
    if (!playable) {
        controller->locations = {testLocation};
        controller->isNeedTestLocation = true;
        controller->isTestLocationOnly = true;
        return;
    }
    // The locations wake hidden; the controller shows the chosen one, which then builds its
    // navigation mesh.
    testLocation->gameObject()->SetActive(false);
    controller->locations = {testLocation, SnowRidgeLocation::Build(), BackyardLocation::Build(),
                             LivingRoomLocation::Build()};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles(engine::Vector3(50.f, -35.f, 0.f));
    auto* light = sun->AddComponent<engine::Light>();
    light->setShadows(engine::LightShadows::Soft);
    light->setShadowStrength(0.7f);
    light->setShadowDistance(220.f);
    sun->AddComponent<ToyFill>();
    controller->directionslLightTransform = sun->transform();
    controller->directionalLight = light;

    // The scene starts clear; a time of day may bring the fog in.
    engine::RenderSettings::setFog(false);
    engine::RenderSettings::setFogMode(engine::FogMode::ExponentialSquared);
    engine::RenderSettings::setFogColor(Color(0.78f, 0.8f, 0.85f));
    engine::RenderSettings::setFogDensity(0.0045f);

    GameObject* poolGo = GameObject::Create("DestroyParticlesPool");
    auto* pool = poolGo->AddComponent<GunWithObjectPooling>();
    pool->isBullet = false;
    pool->maximumInstanceCount = 4;
    pool->projectileTemplate = engine::Resources::Register<engine::Template>(kPropBurst, PropBurstTemplate());
    controller->destroyParticlesPool = pool;
}

}  // namespace toyfront
