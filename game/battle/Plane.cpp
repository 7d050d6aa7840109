#include "game/battle/Plane.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/battle/Bot.h"
#include "game/battle/GameController.h"

namespace toyfront {

using engine::Vector3;

float Plane::ClampAngle(float a) {
    if (a > 360.f) return a - 360.f;
    if (a < -360.f) return a + 360.f;
    return a;
}

void Plane::Awake() {
    bot = GetComponent<Bot>();
    rotateModif = engine::Random::Range(0, 2) == 0 ? 1 : -1;
    propellerRotations.clear();
    for (engine::Transform* p : propellerTransforms)
        propellerRotations.push_back(p ? p->localEulerAngles() : Vector3::zero());
}

void Plane::Update() {
    SpinPropellers();
    if (bot) {
        if (engine::Transform* target = bot->target.get()) Fly(target->position(), engine::Time::deltaTime());
    }
    CheckObstacle();
}

void Plane::SpinPropellers() {
    // A step per rendered frame, not per second: the blur only has to look right on screen.
    for (std::size_t i = 0; i < propellerTransforms.size() && i < propellerRotations.size(); ++i) {
        propellerRotations[i] = propellerRotations[i] + propellerRotationVector * speed;
        if (propellerTransforms[i]) propellerTransforms[i]->setLocalEulerAngles(propellerRotations[i]);
    }
}

void Plane::Fly(const Vector3& targetPosition, float dt) {
    engine::Transform* t = transform();
    if (!isGetTarget) {
        const Vector3 position = t->position();
        tempV3 = Vector3(targetPosition.x, position.y, targetPosition.z);
        t->setPosition(position + (tempV3 - position).normalized() * (speed * dt));
        t->LookAt(tempV3);
        if (Vector3::Distance(t->position(), tempV3) < kTargetZone) isGetTarget = true;
        return;
    }
    t->setPosition(t->position() + t->forward() * (speed * dt));
    rotationE = t->eulerAngles();
    rotationE.y = ClampAngle(rotationE.y + speed * static_cast<float>(rotateModif) * dt);
    t->setEulerAngles(Vector3(0.f, rotationE.y, getedTargetRotation.z * static_cast<float>(rotateModif)));
}

void Plane::CheckObstacle() {
    if (!bot) return;
    // While the armies are still being placed the planes hover side by side; one put down just
    // ahead of another must not blow the first one up before the battle has begun.
    GameController* gc = GameController::instance;
    if (gc && !gc->isStartBattle) return;
    engine::Transform* t = transform();
    const Vector3 forward = t->forward();
    if (engine::Physics::Raycast(t->position() + forward * kObstacleRayStart, forward, kObstacleRayLength))
        bot->AddArmor(-2.f * bot->maxArmor);
}

}  // namespace toyfront
