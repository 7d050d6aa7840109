#pragma once
// A fixed pool of projectile copies for one weapon (also used for other pooled effects with
// isBullet false). Copies are made once, far outside the field, and handed out in array order;
// with every copy in flight a shot is skipped.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace toyfront {

class ProjectileWithObjectPooling;

class GunWithObjectPooling : public engine::Behaviour {
public:
    // true: copies live under the battle controller's bulletsParent; false: under this object.
    bool isBullet = true;
    // Stored inactive, so copies start free.
    const engine::Template* projectileTemplate = nullptr;
    int maximumInstanceCount = 10;
    float power = 10.f;
    std::vector<engine::Ref<ProjectileWithObjectPooling>> instances;
    static constexpr engine::Vector3 stackPosition{-9999.f, -9999.f, -9999.f};
    engine::Ref<ProjectileWithObjectPooling> instance;  // the copy launched last

    // Launches the first free copy from weaponEnd; null when every copy is in flight.
    engine::GameObject* Shoot(engine::Transform* weaponEnd);
    ProjectileWithObjectPooling* GetNextAvailiableInstance() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace toyfront
