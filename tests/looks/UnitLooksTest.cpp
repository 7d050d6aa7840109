// The toys' looks in a battle built as a window builds it, without drawing: the animation front
// drives the animator, a shot recoils and the attack hook returns to idle, the dead topple and
// burn, muzzle flashes and impacts emit what their emitRate says, and looks never change a battle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/Animation_Controller.h"
#include "game/battle/Bullet.h"
#include "game/battle/GunWithObjectPooling.h"
#include "game/battle/ProjectileWithObjectPooling.h"
#include "game/battle/Weapon.h"
#include "game/scenes/BattleSimulator.h"
#include "game/scenes/PartLook.h"
#include "game/scenes/ToyModels.h"
#include "game/scenes/UnitLookRenderer.h"
#include "tests/looks/LooksFixture.h"

namespace toyfront::looks {
namespace {

using engine::Vector3;

// Unit types of side 0 by what they are.
constexpr int kRifleman = 1, kShooter = 3, kLightTank = 6, kFighter = 7, kFieldGun = 8;

class UnitLooksTest : public LooksFixture {
protected:
    // These lookups are repeated on each call and nothing is cached, so they also hold after a
    // unit has changed.
    engine::Animator* Anim(Bot* b) { return b->GetComponent<engine::Animator>(); }
    Animation_Controller* Front(Bot* b) { return b->GetComponent<Animation_Controller>(); }
    // The body is a direct child of the unit. It tilts when the unit dies, so the tilt is measured
    // on it and not on the unit's own transform.
    engine::Transform* Body(Bot* b) { return b->transform()->Find("body"); }
};

TEST_F(UnitLooksTest, TheAnimationFrontsParametersDriveTheAnimatorsStates) {
    // The steps run in order on one unit, and each expected state depends on the calls before it.
    // SetIdle, for example, ends in Run because the State parameter is still 1, but in Death once
    // the unit has died.
    struct Step {
        void (Animation_Controller::*call)();
        const char* state;
        const char* why;
    } steps[] = {
        {&Animation_Controller::SetRunAnimation, "Run", "State 1: hopping towards the target"},
        {&Animation_Controller::SetAttackAnimation, "Aim", "State 2: holding still on the target"},
        {&Animation_Controller::SetRunAnimation, "Run", "a new target: off again"},
        {&Animation_Controller::SetIdleAnimation, "Run", "SetIdle passes through idle; State 1 still holds"},
        {&Animation_Controller::SetAttackAnimation, "Aim", "in range again"},
        {&Animation_Controller::SetDeathAnimation, "Death", "Death wins over everything"},
        {&Animation_Controller::SetIdleAnimation, "Death", "and the dead stay dead"},
    };
    // A soldier and a vehicle go through the same table. The type number spaces them out: 1 stands
    // 4 units from the start point, 6 stands 24.
    for (int type : {kRifleman, kLightTank}) {
        Bot* bot = Spawn(0, type, spot + Vector3(static_cast<float>(type) * 4.f, 0.f, 0.f));
        ASSERT_NE(bot, nullptr);
        ASSERT_NE(Anim(bot), nullptr) << "a drawn unit carries its animator";
        ASSERT_EQ(Front(bot)->anim, Anim(bot)) << "found when the front was enabled";
        // At 60 frames a second this is 12 frames, enough for the unit to set itself up and settle
        // into its first state.
        Seconds(0.2f);
        EXPECT_EQ(Anim(bot)->currentStateName(), "Idle") << "units are created idle";
        for (const Step& s : steps) {
            (Front(bot)->*s.call)();
            // Gives the animator 18 frames to finish its transition, including the way through
            // idle, before the state is read.
            Seconds(0.3f);
            EXPECT_EQ(Anim(bot)->currentStateName(), s.state) << "type " << type << ": " << s.why;
        }
    }
}

TEST_F(UnitLooksTest, AShotKicksTheGunBackAndTheAttackHookReturnsToIdleAndThenToAiming) {
    Bot* bot = Spawn(0, kRifleman, spot);
    ASSERT_NE(bot, nullptr);
    engine::Transform* gun = bot->transform()->Find("body/gun");
    ASSERT_NE(gun, nullptr);
    // The resting position is taken before anything moves, as the reference for both the recoil
    // and the return.
    const float rest = gun->localPosition().z;
    // The shot has to start from Aim, since the end of the test expects the unit to come back to
    // it.
    Front(bot)->SetAttackAnimation();
    Seconds(0.3f);
    ASSERT_EQ(Anim(bot)->currentStateName(), "Aim");

    int leftAttack = 0;
    // Subscribed before the shot, so that leaving Attack cannot be missed. The comparison adds 1
    // for Attack and 0 for other states.
    Anim(bot)->OnStateExit += [&](const std::string& s) { leftAttack += s == "Attack"; };
    bot->weapon->Fire(nullptr);
    // Three frames are 0.05 seconds: late enough for the attack to have begun, early enough to
    // catch the gun while it is still pushed back.
    runtime->RunFrames(3);
    EXPECT_EQ(Anim(bot)->currentStateName(), "Attack") << "the shot";
    // The gun recoils towards negative z in its parent's space, so a kick shows as a smaller z.
    EXPECT_LT(gun->localPosition().z, rest - 0.02f) << "the recoil kicks the gun back";
    Seconds(0.6f);
    // Exactly one exit: the attack ended and was not played a second time.
    EXPECT_EQ(leftAttack, 1);
    EXPECT_EQ(Anim(bot)->currentStateName(), "Aim") << "State is still 2: aiming again after idle";
    // A trigger that stayed set would still be waiting and could pull the unit out of Aim later.
    EXPECT_FALSE(Anim(bot)->IsTriggerSet("SetIdle")) << "the hook's SetIdle was used up";
    // The gun must come back to where it began, or each shot would shift it a little further.
    EXPECT_NEAR(gun->localPosition().z, rest, 1e-3f);
}

TEST_F(UnitLooksTest, TheDeadFallAsOnePieceAndThenWearTheWreckLook) {
    // An upright body has a tilt of 0 degrees and one lying on its side 90, so the soldiers' range
    // is centred on 90, while vehicles stay well short of tipping over.
    struct Case {
        int type;
        float minTilt, maxTilt;  // degrees between the body's up and the world's up, at rest
        const char* why;
    } cases[] = {
        {kRifleman, 80.f, 100.f, "a soldier topples onto its side"},
        {kShooter, 80.f, 100.f, "and so does one lying prone"},
        {kLightTank, 15.f, 40.f, "a tank is flung and lands askew"},
        {kFieldGun, 15.f, 40.f, "a gun too, although the battle plays no death for artillery"},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        // x grows by 8 before it is used, so the units stand at 8, 16, 24 and 32 and their wrecks
        // don't overlap.
        Bot* bot = Spawn(0, c.type, spot + Vector3(x += 8.f, 0.f, 0.f));
        ASSERT_NE(bot, nullptr);
        // Looked up while the unit is alive. After death the turret hangs under the body, and a
        // search for it directly below the unit would no longer find it. Soldiers are expected to
        // have this child as well.
        engine::Transform* turret = bot->transform()->Find("turret");
        Seconds(0.1f);
        // A loss this large empties the armour of each type listed, so one hit kills.
        bot->AddArmor(-1e6f);
        // Ninety frames let the fall come to rest; the tilt ranges describe the final pose, not
        // the movement.
        Seconds(1.5f);
        EXPECT_EQ(Anim(bot)->currentStateName(), "Death") << c.why;
        const float tilt = Vector3::Angle(Body(bot)->up(), Vector3::up());
        EXPECT_GE(tilt, c.minTilt) << c.why;
        EXPECT_LE(tilt, c.maxTilt) << c.why;
        EXPECT_EQ(turret->parent(), Body(bot)) << c.why << ": the turret falls with the hull";
        // Materials are compared by pointer, so the parts must share the common plastic and burnt
        // materials and not carry copies of their own. No part may stay plastic, and at least
        // three must be burnt.
        int plastic = 0, burnt = 0;
        for (engine::MeshRenderer* r : bot->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            plastic += r->sharedMaterial() == UnitLookRenderer::Plastic();
            burnt += r->sharedMaterial() == UnitLookRenderer::Burnt();
        }
        EXPECT_EQ(plastic, 0) << c.why;
        EXPECT_GE(burnt, 3) << c.why;
    }
    int marks = 0;
    // Counts marks that stand in the scene on their own. One that still hangs under a parent is
    // left out. The wrecks of all four cases are in the scene at this point, so the total is one
    // mark for each.
    for (PartLook* look : engine::Object::FindObjectsOfType<PartLook>())
        marks += look->gameObject()->name() == "Scorch" && look->transform()->parent() == nullptr;
    EXPECT_EQ(marks, 4) << "every ground wreck leaves a scorch mark";
}

TEST_F(UnitLooksTest, AMuzzleFlashEmitsEmitRateIntoEachSystemAndIsOutWithinATenthOfASecond) {
    // Different rates show that the particle count follows the field and is not a fixed number.
    for (int rate : {1, 3, 7}) {
        Bot* bot = Spawn(0, kRifleman, spot + Vector3(static_cast<float>(rate) * 3.f, 0.f, 0.f));
        ASSERT_NE(bot, nullptr);
        Seconds(0.1f);
        Weapon* w = bot->weapon;
        w->emitRate = rate;
        // Checked before the first shot, so the effect must already exist by then. It also keeps
        // the loop below from passing on an empty list.
        ASSERT_GE(w->tempExplosionParticles.size(), 2u) << "flash and smoke";
        bot->weapon->Fire(nullptr);
        engine::ParticleSystem* flash = nullptr;
        for (auto& ref : w->tempExplosionParticles) {
            ASSERT_NE(ref.get(), nullptr);
            // Read straight after Fire, without running a frame, because particles begin to expire
            // as soon as time passes.
            EXPECT_EQ(ref->particleCount(), rate) << ref->gameObject()->name();
            if (ref->gameObject()->name() == "Flash") flash = ref.get();
        }
        ASSERT_NE(flash, nullptr);
        // Six frames later the flash must be gone. The smoke is not checked, as it may last
        // longer.
        Seconds(0.1f);
        EXPECT_EQ(flash->particleCount(), 0) << "lit for a fraction of a second";
        EXPECT_TRUE(w->tempExplosionGO->activeSelf()) << "while the effect itself waits for the next shot";
    }
}

TEST_F(UnitLooksTest, AnImpactEmitsTheProjectilesEmitRateIntoEachOfItsSystems) {
    for (int type : {kRifleman, kLightTank}) {
        Bot* bot = Spawn(0, type, spot + Vector3(static_cast<float>(type) * 5.f, 0.f, 0.f));
        ASSERT_NE(bot, nullptr);
        Seconds(0.1f);
        // The first pooled bullet is inspected, so the launch below has to pick that same copy.
        // The unit has not fired yet, so the whole pool is still unused.
        Bullet* b = bot->weapon->pool->instances[0]->GetComponent<Bullet>();
        ASSERT_NE(b, nullptr);
        // A pooled copy sets itself up on its first launch.
        bot->weapon->pool->Shoot(bot->weapon->weaponEndTransform);
        ASSERT_GE(b->tempExplosionParticles.size(), 3u) << "sparks or fire, dust or smoke, chips";
        // Set after the launch and before the bullet ends, which shows that the rate is read at
        // the impact itself.
        b->emitRate = 5;
        // Ends the flight as an impact does. The particles are emitted within the call, so they
        // can be counted without running a frame.
        b->Deactivate();
        for (auto& ref : b->tempExplosionParticles)
            EXPECT_EQ(ref->particleCount(), 5) << "type " << type << ", " << ref->gameObject()->name();
    }
}

TEST(UnitLooksBattleTest, ABattleWithLooksPlaysExactlyLikeOneWithout) {
    std::string error;
    // The content is shared by the whole process, and a test that ran earlier may have loaded it
    // already.
    if (!GameSetup::hasContent()) {
        ASSERT_TRUE(GameSetup::LoadContent(TOYFRONT_CONTENT_DIR, error)) << error;
    }
    // Plays one battle from the same settings and seed, differing just in whether the looks are
    // built. Each run has its own settings store, so nothing saved by the first can reach the
    // second. The lambda returns a value, which rules out ASSERT macros inside it.
    auto run = [](bool looks) {
        auto store = engine::SettingsStore::InMemory();
        engine::Settings::Use(store.get());
        SimulationSettings s;
        s.side = 0;
        s.enemy = 2;
        s.mission = 20;
        s.seed = 7;
        s.points = 400;
        s.withLooks = looks;
        SimulationResult r;
        std::string err;
        EXPECT_TRUE(BattleSimulator::Run(s, r, err)) << err;
        // The store dies when the lambda returns, so the global pointer has to be cleared first.
        engine::Settings::Use(nullptr);
        return r;
    };
    const SimulationResult plain = run(false), drawn = run(true);
    // Without this check, two battles that both ended undecided would compare as equal.
    ASSERT_TRUE(plain.winner.has_value());
    EXPECT_EQ(drawn.winner, plain.winner);
    EXPECT_DOUBLE_EQ(drawn.seconds, plain.seconds);
    // The loop indexes both lists by the same team number, so their sizes must match first.
    ASSERT_EQ(drawn.teams.size(), plain.teams.size());
    for (std::size_t t = 0; t < plain.teams.size(); ++t) {
        // The totals catch differences the winner hides. If looks drew from the random sequence
        // the battle uses, later rolls would shift and these numbers would drift apart.
        EXPECT_EQ(drawn.teams[t].shots, plain.teams[t].shots) << "team " << t;
        EXPECT_EQ(drawn.teams[t].hits, plain.teams[t].hits) << "team " << t;
        EXPECT_DOUBLE_EQ(drawn.teams[t].damage, plain.teams[t].damage) << "team " << t;
        EXPECT_EQ(drawn.teams[t].aliveTanks, plain.teams[t].aliveTanks) << "team " << t;
    }
}

}  // namespace
}  // namespace toyfront::looks
