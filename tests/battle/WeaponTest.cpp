// Weapons, pooled projectiles and the three hit shapes: hits are decided at launch and land
// after the flight time.
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "game/battle/BattleField.h"
#include "game/battle/Bullet.h"
#include "game/battle/GunWithObjectPooling.h"
#include "game/battle/ProjectileWithObjectPooling.h"
#include "game/battle/Weapon.h"
#include "game/scenes/PartLook.h"
#include "game/scenes/UnitTemplates.h"
#include "tests/support/BattleFixture.h"

using namespace toyfront;
using engine::Quaternion;
using engine::Vector3;

namespace {

const Vector3 O(60.f, 0.f, 60.f);  // open ground, away from crates, water and zones

class WeaponTest : public test::BattleTest {
protected:
    // The base SetUp has to run first, and the zone is reached through the battlefield that Load
    // creates.
    void SetUp() override {
        BattleTest::SetUp();
        Load(GameType::Sandbox);
        gc->currentBattleField()->sandboxSpawnZoneGOs[0]->SetActive(false);
    }
    // A soldier whose box front face is at `face` (z), centred on x.
    Bot* Soldier(int team, float x, float face) {
        // Spawned first because the box size is known only from the finished unit, then moved back
        // by half its depth: a box 1 deep with its face at 25 gets its centre at 25.5. Flight
        // times can then be worked out from the face distance.
        Bot* b = Spawn(team, team, TypeOf(team, BotType::Tank), Vector3(x, 0.f, face));
        const auto* box = b->GetComponent<engine::BoxCollider>();
        b->transform()->setPosition(Vector3(x, 0.f, face + box->size().z * 0.5f));
        // Not every unit has an agent, hence the check. Left on, the agent could move the soldier
        // off the measured spot.
        if (b->agent) b->agent->setEnabled(false);  // stands exactly where put
        return b;
    }
    // Points the shooter's muzzle and launches one projectile of its pool.
    Bullet* Shoot(Bot* shooter, const Vector3& from, const Vector3& direction) {
        // The muzzle is placed directly, so the path of a shot does not depend on where the
        // shooter stands or how its turret is turned.
        engine::Transform* muzzle = shooter->weapon->weaponEndTransform;
        muzzle->SetPositionAndRotation(from, Quaternion::LookRotation(direction));
        engine::GameObject* go = shooter->weapon->pool->Shoot(muzzle);
        // The pool returns null when every copy is in flight; this is passed on, so tests can
        // check for a skipped shot.
        return go ? go->GetComponent<Bullet>() : nullptr;
    }
    Bot* Shooter(AttackType shape, bool bomb, float speed, float damage) {
        Bot* s = Spawn(0, 0, TypeOf(0, BotType::Artillery), O + Vector3(-30.f, 0.f, -30.f));
        // Has to come before the values below are set, or Start would overwrite them with the
        // unit's own.
        RunFrames(1);  // its Start hands the pool its damage, team and range
        s->weapon->SetBulletDamage(damage);
        // Every copy is set up, since the next shot may use any of them. With range 100 and the
        // speed given by the test, flight times are simple divisions.
        for (auto& ref : s->weapon->pool->instances) {
            Bullet* b = ref->GetComponent<Bullet>();
            b->attackType = shape;
            b->isBomb = bomb;
            b->speed = speed;
            b->range = 100.f;
            b->bombRadius = 5.f;
        }
        return s;
    }
};

TEST_F(WeaponTest, AStraightHitLandsAfterTheFlightTimeWhenTheProjectileVanishes) {
    Bot* shooter = Shooter(AttackType::Straight, false, 50.f, 40.f);
    Bot* enemy = Soldier(1, O.x, O.z + 25.f);
    enemy->defence = 0.f;
    RunFrames(1);
    const float armour = enemy->curArmor;
    Bullet* b = Shoot(shooter, O + Vector3(0.f, 0.8f, 0.f), Vector3::forward());
    ASSERT_NE(b, nullptr);
    // Decided at launch: moving the enemy away now does not save it.
    enemy->transform()->setPosition(O + Vector3(40.f, 0.f, 25.f));
    // The face is 25 units away and the speed is 50, so the hit is due at 0.5 s. The checks at
    // 0.45 s and 0.55 s bracket it; at the first one the projectile has flown 22.5 units.
    RunSeconds(0.45f);
    EXPECT_EQ(enemy->curArmor, armour);
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_GT(b->transform()->position().z, O.z + 20.f) << "it flies along for show";
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(enemy->curArmor, armour - 40.f);
    EXPECT_FALSE(b->gameObject()->activeSelf()) << "back in its pool at the moment of the hit";
    EXPECT_EQ(bc->teamsInfos[0].shots, 1);
    EXPECT_EQ(bc->teamsInfos[0].hits, 1);
}

TEST_F(WeaponTest, AStraightShotThroughFriendsOnlyFliesItsRangeAndHurtsNobody) {
    Bot* shooter = Shooter(AttackType::Straight, false, 50.f, 40.f);
    // Stands on the line of fire 25 units out, where an enemy would be hit at 0.5 s. A friend must
    // not end the flight, so the projectile is still active at 1.95 s.
    Bot* friend1 = Soldier(0, O.x, O.z + 25.f);
    RunFrames(1);
    const float armour = friend1->curArmor;
    Bullet* b = Shoot(shooter, O + Vector3(0.f, 0.8f, 0.f), Vector3::forward());
    RunSeconds(1.95f);  // range 100 at speed 50
    EXPECT_TRUE(b->gameObject()->activeSelf());
    RunSeconds(0.1f);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(friend1->curArmor, armour);
}

TEST_F(WeaponTest, ASphereBombHurtsEveryEnemyAroundWhereItLandsByTheirOwnDefence) {
    Bot* shooter = Shooter(AttackType::Sphere, true, 20.f, 40.f);
    Bot* a = Soldier(1, O.x + 3.f, O.z);
    Bot* b = Soldier(1, O.x - 3.f, O.z);
    Bot* far = Soldier(1, O.x + 12.f, O.z);
    Bot* friend1 = Soldier(0, O.x, O.z + 3.f);
    // The two factors show that each target's own defence is applied: 40 * 0.75 = 30 and 40 * 1.06
    // = 42.4. Both stand 3 units from the landing point, inside the radius of 5, and the far
    // soldier at 12 is outside it.
    a->defence = -0.25f;
    b->defence = 0.06f;
    RunFrames(1);
    // One value serves all three enemies because they are of the same type; the friend belongs to
    // another side and needs its own.
    const float full = a->curArmor;
    const float friendFull = friend1->curArmor;
    // Straight down onto the ground 10 units below: it lands 0.5 s later.
    Bullet* shot = Shoot(shooter, O + Vector3(0.f, 10.f, 0.f), Vector3::down());
    ASSERT_NE(shot, nullptr);
    RunSeconds(0.45f);
    EXPECT_EQ(a->curArmor, full);
    RunSeconds(0.1f);
    EXPECT_NEAR(a->curArmor, full - 30.f, 1e-3f);
    EXPECT_NEAR(b->curArmor, full - 42.4f, 1e-3f);
    EXPECT_EQ(far->curArmor, full);
    EXPECT_EQ(friend1->curArmor, friendFull);
    EXPECT_FALSE(shot->gameObject()->activeSelf());
}

TEST_F(WeaponTest, ASphereShellThatMeetsNothingBurstsAtTheEndOfItsRange) {
    Bot* shooter = Shooter(AttackType::Sphere, true, 50.f, 40.f);
    // Level over the field: the ray meets nothing within 100; the shell bursts 100 units out.
    Bot* atEnd = Soldier(1, O.x, O.z + 99.f);
    Bot* midway = Soldier(1, O.x + 20.f, O.z + 50.f);
    RunFrames(1);
    const float full = atEnd->curArmor;
    Bullet* shot = Shoot(shooter, O + Vector3(0.f, 4.f, 0.f), Vector3::forward());
    // The end point is known as soon as the shot is launched, before any time runs.
    EXPECT_NEAR(shot->hit.point.z, O.z + 100.f, 1e-3f);
    RunSeconds(2.05f);
    EXPECT_LT(atEnd->curArmor, full);
    EXPECT_EQ(midway->curArmor, full);
}

TEST_F(WeaponTest, AStraightBombHurtsEveryEnemyOnItsLineAtOneMoment) {
    // The ray shape casts no ray of its own to find where it bursts: it bursts at the farthest
    // unit its line met, and every hit of the shot lands then.
    Bot* shooter = Shooter(AttackType::Straight, true, 50.f, 40.f);
    Bot* nearer = Soldier(1, O.x, O.z + 10.f);
    Bot* farther = Soldier(1, O.x, O.z + 25.f);
    Bot* friend1 = Soldier(0, O.x, O.z + 18.f);
    RunFrames(1);
    const float full = nearer->curArmor, friendFull = friend1->curArmor;
    Shoot(shooter, O + Vector3(0.f, 0.8f, 0.f), Vector3::forward());
    // A hit at 10 units alone would land at 0.2 s. The nearer enemy is still unhurt at 0.45 s
    // because both hits wait for the farther one, at 25 / 50 = 0.5 s.
    RunSeconds(0.45f);
    EXPECT_EQ(nearer->curArmor, full) << "not yet at 10 units either";
    RunSeconds(0.1f);
    EXPECT_LT(nearer->curArmor, full);
    EXPECT_LT(farther->curArmor, full);
    EXPECT_EQ(friend1->curArmor, friendFull);
}

TEST_F(WeaponTest, AConeShotDamagesOnlyTheUnitOfTheLastRayThatMetOne) {
    Bot* shooter = Shooter(AttackType::Cone, false, 50.f, 40.f);
    // Ray k (from 1) leaves along forward + (0.3 - 0.05 k, 0, 0): 20 units out it passes
    // x = 6 - k. Units on rays 2, 5 and 9.
    Bot* ray2 = Soldier(1, O.x + 4.f, O.z + 20.f);
    Bot* ray5 = Soldier(1, O.x + 1.f, O.z + 20.f);
    Bot* ray9 = Soldier(1, O.x - 3.f, O.z + 20.f);
    RunFrames(1);
    const float full = ray9->curArmor;
    Bullet* shot = Shoot(shooter, O + Vector3(0.f, 0.8f, 0.f), Vector3::forward());
    // The sideways part 0.3 - 0.05 k reaches -0.30 at k = 12, so the projectile shown flies along
    // ray 12 although the damage goes to the unit on ray 9.
    EXPECT_NEAR(shot->forwardDirection.x, -0.30f, 1e-5f) << "it flies along the fan's end";
    // Ray 9 is about 20.2 units long, so its hit lands near 0.4 s and has arrived by now.
    RunSeconds(0.5f);
    EXPECT_EQ(ray2->curArmor, full);
    EXPECT_EQ(ray5->curArmor, full);
    EXPECT_LT(ray9->curArmor, full);
}

TEST_F(WeaponTest, WithEveryCopyInFlightAShotIsSkipped) {
    // At speed 1 over a range of 100, no copy comes back to the pool while the loop empties it.
    Bot* shooter = Shooter(AttackType::Straight, false, 1.f, 40.f);  // 100 s in the air
    GunWithObjectPooling* pool = shooter->weapon->pool;
    const int copies = pool->maximumInstanceCount;
    ASSERT_EQ(static_cast<int>(pool->instances.size()), copies);
    for (int i = 0; i < copies; ++i)
        EXPECT_NE(Shoot(shooter, O + Vector3(0.f, 30.f, 0.f), Vector3::up()), nullptr) << i;
    EXPECT_EQ(Shoot(shooter, O + Vector3(0.f, 30.f, 0.f), Vector3::up()), nullptr);
    EXPECT_EQ(pool->GetNextAvailiableInstance(), nullptr);
    // The refused shot must not be counted, so the team's shots equal the number of copies.
    EXPECT_EQ(bc->teamsInfos[0].shots, copies);
}

TEST_F(WeaponTest, ProjectileRangeFollowsTheUnitKind) {
    struct Row {
        BotType kind;
        float detect, range;
    };
    // A tank gets its detection radius but at least 100, a plane stays at 100 even with 300,
    // artillery gets twice the radius (60 gives 120), and None takes the radius as it is.
    const Row rows[] = {{BotType::Tank, 40.f, 100.f},
                        {BotType::Tank, 150.f, 150.f},
                        {BotType::Plane, 300.f, 100.f},
                        {BotType::Artillery, 60.f, 120.f},
                        {BotType::None, 30.f, 30.f}};
    Bot* shooter = Shooter(AttackType::Straight, false, 50.f, 1.f);
    for (const Row& r : rows) {
        shooter->weapon->SetBulletRange(r.detect, r.kind);
        for (auto& ref : shooter->weapon->pool->instances)
            EXPECT_EQ(ref->GetComponent<Bullet>()->range, r.range)
                << static_cast<int>(r.kind) << " " << r.detect;
    }
}

TEST_F(WeaponTest, TheTurretAndThenTheBarrelTurnOntoTheTargetOverTheReload) {
    Bot* shooter = Spawn(0, 0, TypeOf(0, BotType::Artillery), O);
    // Off to the side at 45 degrees, so the turret has a real turn to make before the barrel can
    // line up.
    Bot* target = Soldier(1, O.x + 30.f, O.z + 30.f);
    RunFrames(1);
    shooter->weapon->RotateTurretToTarget(target->transform(), 2.f);
    RunSeconds(2.05f);
    const engine::Transform* muzzle = shooter->weapon->weaponEndTransform;
    // The aim point lies 0.04 above the target's origin. It is measured from where the muzzle
    // ended up, as turning the turret and barrel moves the muzzle too.
    const Vector3 aim = target->transform()->position() + Vector3(0.f, 0.04f, 0.f) - muzzle->position();
    EXPECT_LT(Vector3::Angle(muzzle->forward(), aim), 2.f);
    const Vector3 turretForward = shooter->weapon->turretTransform->forward();
    EXPECT_NEAR(turretForward.y, 0.f, 1e-3f) << "the turret only turns about the vertical";
}

TEST_F(WeaponTest, TemplatesAreToyModelsWithPooledProjectilesStoredInactive) {
    for (int side = 0; side < 3; ++side) {
        const auto& units = GameSetup::content().sides[static_cast<std::size_t>(side)].units;
        for (std::size_t t = 0; t < units.size(); ++t) {
            const engine::Template* unit =
                engine::Resources::Find<engine::Template>(UnitTemplates::UnitPath(side, static_cast<int>(t)));
            ASSERT_NE(unit, nullptr);
            // Unit template names start with the side's digit. The sum gives the right character
            // only for one-digit sides.
            EXPECT_EQ(unit->name()[0], static_cast<char>('0' + side));
            const engine::Template* projectile = engine::Resources::Find<engine::Template>(
                UnitTemplates::ProjectilePath(side, static_cast<int>(t)));
            ASSERT_NE(projectile, nullptr);
            // A copy made from an inactive template starts inactive too, so a projectile does not
            // act before the pool launches it.
            EXPECT_FALSE(projectile->storedActive());
        }
    }
    Bot* plane = Spawn(0, 0, TypeOf(0, BotType::Plane), O + Vector3(0.f, 20.f, 0.f));
    // The paths fix the nesting as well as the names: the muzzle hangs on the barrel and the
    // barrel on the turret, so turning the turret carries both along.
    for (const char* part : {"body", "turret", "turret/barrel", "turret/barrel/muzzle", "body/propeller"})
        EXPECT_NE(plane->transform()->Find(part), nullptr) << part;
    EXPECT_NE(plane->transform()->Find("body")->GetComponent<PartLook>(), nullptr);
    for (auto& ref : plane->weapon->pool->instances) {
        EXPECT_FALSE(ref->gameObject()->activeSelf());
        // Waiting copies hang under the shared bullets parent, not under the plane, so they do not
        // move with it, and they wait at the common stack position.
        EXPECT_EQ(ref->transform()->parent(), gc->bulletsParent);
        EXPECT_EQ(ref->transform()->position(), GunWithObjectPooling::stackPosition);
    }
}

}  // namespace
