// One unit: its values and upgrades, damage, death, and the chase and fire loops.
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/Animation_Controller.h"
#include "game/battle/BattleField.h"
#include "game/battle/DestroyObject.h"
#include "game/battle/Weapon.h"
#include "tests/support/BattleFixture.h"

using namespace toyfront;
using engine::Vector3;
using AnimState = Animation_Controller::AnimState;

namespace {

class CombatUnitTest : public test::BattleTest {
protected:
    // Tests call this before they spawn, because it loads the scene that the units go into; the
    // zone can be switched off only once Load has made a current battlefield.
    void LoadEmptyField() {
        Load(GameType::Sandbox);
        gc->currentBattleField()->sandboxSpawnZoneGOs[0]->SetActive(false);
    }
    static AnimState Anim(Bot* b) { return b->GetComponent<Animation_Controller>()->lastState(); }
    // Counts by exact object name among the objects that carry a DestroyObject. Tests compare the
    // count before and after a death rather than expecting an absolute number.
    int Explosions() const {
        int n = 0;
        for (DestroyObject* d : engine::Object::FindObjectsOfType<DestroyObject>())
            n += d->gameObject()->name() == "Explosion";
        return n;
    }
};

// Stands in for the real placement through BattleLinks::placement. It records the colliders it is
// handed and destroys nothing, so a test can check both how many touches arrived and whose they
// were.
struct Placement : BattleLinks::Placement {
    std::vector<engine::Collider*> touched;
    void TryDestroy(engine::Collider* col) override { touched.push_back(col); }
};

TEST_F(CombatUnitTest, StartValuesAndUpgradesFollowTheFiveParameterRules) {
    LoadEmptyField();
    // Both increments are fixed here, before the units are upgraded, so the expected defence and
    // detection do not depend on the content: level 1 gives -0.2 - 0.05 = -0.25, and level -2
    // gives 30 - 2 * 2 = 26.
    pd->upgradeParams[1].increment = -0.05f;
    pd->upgradeParams[4].increment = 2.f;
    struct Row {
        const char* why;
        std::vector<int> levels;
        float armour, defence, damage, reload, detect;
    };
    // From the start values 200, -0.2, 50, 3 and 30, one level moves armour by 10, damage by 2.5
    // and reload by -0.075. So levels 2, 4 and 2 give 220, 60 and 2.85, and level -2 gives 180, 45
    // and 3.15.
    const Row rows[] = {
        {"the worked example", {2, 1, 4, 2, 0}, 220.f, -0.25f, 60.f, 2.85f, 30.f},
        {"computer levels below zero weaken the unit", {-2, -2, -2, -2, -2}, 180.f, -0.1f, 45.f, 3.15f, 26.f},
    };
    // Raised before each use, so the rows stand at x = 45 and 50. Earlier units stay on the field,
    // which is why the team's health is compared as a difference.
    float x = 40.f;
    for (const Row& r : rows) {
        Bot* b = Spawn(0, 0, TypeOf(0, BotType::Tank), Vector3(x += 5.f, 0.f, 60.f));
        b->SetStartParams({200.f, -0.2f, 50.f, 3.f, 30.f});
        EXPECT_EQ(b->curArmor, 200.f);
        // Read between the two calls on purpose: the total then grows by the whole upgraded
        // armour, 220 and not just the added 20, so it is AddUpgrades that enters the unit into
        // the team's health.
        const float healthBefore = bc->teamsInfos[0].totalTanksHealth();
        b->AddUpgrades(r.levels);
        EXPECT_FLOAT_EQ(b->maxArmor, r.armour) << r.why;
        EXPECT_FLOAT_EQ(b->curArmor, r.armour) << r.why;
        EXPECT_FLOAT_EQ(b->defence, r.defence) << r.why;
        EXPECT_FLOAT_EQ(b->damage, r.damage) << r.why;
        EXPECT_FLOAT_EQ(b->reload, r.reload) << r.why;
        EXPECT_FLOAT_EQ(b->detectRadius, r.detect) << r.why;
        EXPECT_FLOAT_EQ(bc->teamsInfos[0].totalTanksHealth() - healthBefore, r.armour) << r.why;
    }
}

TEST_F(CombatUnitTest, DamageIsScaledByOnePlusTheDefenceFactorAndRepairStopsAtFullArmour) {
    LoadEmptyField();
    struct Row {
        const char* why;
        BotType kind;
        float defence, change, armourAfter, healthChange;
    };
    // Armour moves by change * (1 + defence): -40 * 0.75 = -30 leaves 70, and -40 * 1.06 = -42.4
    // leaves 57.6. The team total moves by the unscaled change instead, even for a repair that is
    // cut off at full armour.
    const Row rows[] = {
        {"a negative factor lowers damage", BotType::Tank, -0.25f, -40.f, 70.f, -40.f},
        {"a positive factor raises it", BotType::Tank, 0.06f, -40.f, 57.6f, -40.f},
        {"a repair fills to full and no further", BotType::Tank, 0.06f, +1000.f, 100.f, +1000.f},
        {"a plane's armour does not move the ground health total", BotType::Plane, 0.f, -40.f, 60.f, 0.f},
    };
    float x = 40.f;
    for (const Row& r : rows) {
        Bot* b =
            Spawn(1, 1, TypeOf(1, r.kind), Vector3(x += 6.f, r.kind == BotType::Plane ? 20.f : 0.f, 60.f));
        b->SetStartParams({100.f, r.defence, 10.f, 2.f, 40.f});
        // Gives the repair row room to work: from 50 of 100, a repair of 1000 must stop at 100.
        // The field is written directly, before the health total is read, so this step is not part
        // of the measured change.
        if (r.change > 0.f) b->curArmor = 50.f;
        const float healthBefore = bc->teamsInfos[1].totalTanksHealth();
        b->AddArmor(r.change);
        EXPECT_NEAR(b->curArmor, r.armourAfter, 1e-4f) << r.why;
        EXPECT_FLOAT_EQ(bc->teamsInfos[1].totalTanksHealth() - healthBefore, r.healthChange) << r.why;
    }
}

TEST_F(CombatUnitTest, AGroundUnitDiesIntoAWreckThatLeavesTheBotLayerAndThenSettles) {
    LoadEmptyField();
    Bot* b = Spawn(1, 1, TypeOf(1, BotType::Tank), Vector3(60.f, 0.f, 60.f));
    auto* body = b->GetComponent<engine::Rigidbody>();
    // Taken while the unit is alive, since death multiplies the mass and the factor can be checked
    // only against the old value.
    const float mass = body->mass();
    const int before = Explosions();
    // Far more damage than the armour can hold. No frame runs before the checks below, so the
    // whole change into a wreck has to happen inside this call.
    b->AddArmor(-1e6f);
    EXPECT_TRUE(b->isDestroyed());
    EXPECT_FALSE(b->enabled());
    EXPECT_FALSE(b->weapon->enabled());
    EXPECT_FALSE(b->agent->enabled());
    EXPECT_TRUE(b->GetComponent<engine::NavMeshObstacle>()->enabled()) << "living units path around it";
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FLOAT_EQ(body->mass(), mass * 200.f);
    EXPECT_EQ(b->gameObject()->layer(), engine::LayerMask::NameToLayer("DestroyedBot"));
    EXPECT_EQ(Explosions(), before + 1);
    EXPECT_TRUE(bc->teamsInfos[1].botsTanks.empty());
    EXPECT_FALSE(b->target);
    EXPECT_EQ(Anim(b), AnimState::Death);
    // The wreck is left to physics until the settle time is over, then turns kinematic again; the
    // extra 0.1 s keeps the check clear of the exact moment.
    RunSeconds(Bot::kWreckSettleSeconds + 0.1f);
    EXPECT_TRUE(body->isKinematic()) << "the wreck has come to rest";
}

TEST_F(CombatUnitTest, APlaneWreckIsThrownForwardWithDoubleMass) {
    LoadEmptyField();
    Bot* b = Spawn(1, 1, TypeOf(1, BotType::Plane), Vector3(60.f, 20.f, 60.f));
    auto* body = b->GetComponent<engine::Rigidbody>();
    const float mass = body->mass();
    b->AddArmor(-1e6f);
    EXPECT_FLOAT_EQ(body->mass(), mass * 2.f);
    EXPECT_FALSE(body->isKinematic());
    // The push shows up as velocity only after physics has stepped. The dot product then measures
    // speed along the nose alone, so a wreck that merely falls from level flight does not pass.
    RunFrames(3);
    EXPECT_GT(Vector3::Dot(body->velocity(), b->transform()->forward()), 10.f) << "pushed along its forward";
}

TEST_F(CombatUnitTest, DamageArrivingAfterDeathIsIgnored) {
    // Hits still in flight when a unit dies land on a wreck: it does not die again, so the
    // death effect, the roster removal and the team's loss (with its experience) come once.
    Load(GameType::Deafult);
    Spawn(0, 0, TypeOf(0, BotType::Tank), Vector3(-40.f, 0.f, -50.f), true);
    TeamInfo& enemy = bc->teamsInfos[1];
    // A copy, not a reference: RemoveBot changes the team's own list while the loop below walks
    // this one. The loop starts at 1, so ground[0] remains as the last ground unit and its death
    // ends the battle.
    const std::vector<Bot*> ground = enemy.botsTanks;
    for (std::size_t i = 1; i < ground.size(); ++i) enemy.RemoveBot(ground[i]);
    gc->StartBattle();
    Bot* last = ground[0];
    // The three changes are queued for 0.1, 0.3 and 0.4 s. The first kills; the other two fall due
    // on the wreck.
    last->AddArmor(-1e6f, 0.1f, 0);
    last->AddArmor(-1e6f, 0.3f, 0);
    last->AddArmor(+50.f, 0.4f);
    const int before = Explosions();
    RunSeconds(0.2f);
    EXPECT_TRUE(last->isDestroyed());
    // Sampled at 0.2 s, after the killing hit and before the other two. The next 0.5 s run past
    // both, so any change they made would show against this value.
    const float wreckArmour = last->curArmor;
    RunSeconds(0.5f);
    EXPECT_EQ(Explosions(), before + 1);
    EXPECT_EQ(last->curArmor, wreckArmour) << "neither damage nor repair reaches a wreck";
    EXPECT_EQ(pd->playerExp, pd->winAtMissionExp) << "the victory's experience is paid once";
    EXPECT_EQ(bc->teamsInfos[0].hits, 1) << "only the hit that landed on a living unit counts";
}

TEST_F(CombatUnitTest, AGroundUnitClosesInUntilItsTargetIsWithinItsDetectionRadius) {
    LoadEmptyField();
    Bot* hunter = Spawn(0, 0, TypeNamed(0, "Rifleman"), Vector3(60.f, 0.f, 0.f));
    Bot* prey = Spawn(1, 1, TypeOf(1, BotType::Tank), Vector3(60.f, 0.f, 62.f));
    RunFrames(1);
    // Set after the first frame and well under the 62 units between the two, so the hunter has to
    // walk before it may fire.
    hunter->detectRadius = 40.f;
    hunter->SetTarget(prey->transform());
    EXPECT_EQ(Anim(hunter), AnimState::Run);
    RunSeconds(3.f);
    const float d3 = Vector3::Distance(hunter->transform()->position(), prey->transform()->position());
    EXPECT_LT(d3, 60.f) << "it walks towards the target";
    EXPECT_EQ(Anim(hunter), AnimState::Run) << "and does not fire while too far";
    float atFire = -1.f;
    // Watches frame by frame to catch the distance at the first Attack frame; -1 means not yet.
    // The limit of 1200 frames ends the loop if the hunter never fires, and the ASSERT below then
    // reports it.
    for (int i = 0; i < 60 * 20 && atFire < 0.f; ++i) {
        RunFrames(1);
        if (Anim(hunter) == AnimState::Attack)
            atFire = Vector3::Distance(hunter->transform()->position(), prey->transform()->position());
    }
    ASSERT_GT(atFire, 0.f) << "it starts firing once close enough";
    EXPECT_LE(atFire, 40.f);
    EXPECT_GT(atFire, 34.f) << "it stopped where it got in range";
}

TEST_F(CombatUnitTest, PlanesAndArtilleryFireOneSecondAfterGettingATargetAtAnyRange) {
    struct Row {
        const char* why;
        BotType kind;
    };
    const Row rows[] = {{"a plane 500 units away", BotType::Plane},
                        {"artillery 500 units away", BotType::Artillery}};
    for (const Row& r : rows) {
        // Each row needs a fresh battle, because the shot count is compared with an absolute 1 and
        // the units of the row before would still be there.
        Restart();
        LoadEmptyField();
        Bot* shooter =
            Spawn(0, 0, TypeOf(0, r.kind), Vector3(-150.f, r.kind == BotType::Plane ? 20.f : 0.f, -140.f));
        Bot* target = Spawn(1, 1, TypeOf(1, BotType::Tank), Vector3(150.f, 0.f, 140.f));
        ASSERT_GT(Vector3::Distance(shooter->transform()->position(), target->transform()->position()),
                  400.f);
        RunFrames(1);
        shooter->SetTarget(target->transform());
        // 0.95 s and then 1.05 s bracket the one-second wait: still running just before it,
        // attacking just after it.
        RunSeconds(0.95f);
        EXPECT_EQ(Anim(shooter), AnimState::Run) << r.why;
        RunSeconds(0.1f);
        EXPECT_EQ(Anim(shooter), AnimState::Attack) << r.why;
        // By now 1.1 s plus one reload have passed. The first shot is due at 1 s plus one reload
        // and the second a full reload later, so exactly one is counted.
        RunSeconds(shooter->reload + 0.05f);
        EXPECT_EQ(bc->teamsInfos[0].shots, 1) << r.why << ": the first shot leaves one reload later";
    }
}

TEST_F(CombatUnitTest, AUnitWithoutATargetStaysIdle) {
    LoadEmptyField();
    Bot* b = Spawn(0, 0, TypeOf(0, BotType::Tank), Vector3(60.f, 0.f, 0.f));
    Spawn(1, 1, TypeOf(1, BotType::Tank), Vector3(60.f, 0.f, 10.f));
    RunFrames(1);
    // Taken after the first frame, so a small shift while the unit settles on the ground does not
    // count as movement. The enemy 10 units away must not draw it into a chase by itself.
    const Vector3 at = b->transform()->position();
    b->SetTarget(nullptr);
    RunSeconds(4.f);
    EXPECT_EQ(Anim(b), AnimState::Idle);
    EXPECT_EQ(bc->teamsInfos[0].shots, 0);
    EXPECT_LT(Vector3::Distance(at, b->transform()->position()), 0.01f);
}

TEST_F(CombatUnitTest, TheFireLoopShootsOncePerReloadAndAsksForANewTargetWhenItsTargetDies) {
    LoadEmptyField();
    Bot* shooter = Spawn(0, 0, TypeOf(0, BotType::Artillery), Vector3(60.f, 0.f, 0.f));
    Bot* first = Spawn(1, 1, TypeOf(1, BotType::Tank), Vector3(60.f, 0.f, 50.f));
    Bot* second = Spawn(1, 1, TypeOf(1, BotType::Tank), Vector3(90.f, 0.f, 50.f));
    for (Bot* b : {first, second}) b->maxArmor = b->curArmor = 1e6f;  // outlast the shots
    RunFrames(1);
    // Replaces the unit's own reload before the target is set, so the shots fall at 3, 5 and 7 s
    // and the count at 7.1 s is 3.
    shooter->reload = 2.f;
    shooter->SetTarget(first->transform());
    RunSeconds(1.f + 2.f * 3.f + 0.1f);  // one second of chase step, then three reloads
    EXPECT_EQ(bc->teamsInfos[0].shots, 3);
    EXPECT_EQ(shooter->targetBot.get(), first);
    first->AddArmor(-1e6f);
    RunSeconds(2.f);  // the next shot goes at the wreck; then a new target is asked for
    EXPECT_EQ(shooter->targetBot.get(), second);
}

TEST_F(CombatUnitTest, OnlyTeamZeroUnitsBeforeTheStartForwardATouchToThePlacement) {
    Placement placement;
    BattleLinks::placement = &placement;
    LoadEmptyField();
    Bot* own = Spawn(0, 0, TypeOf(0, BotType::Tank), Vector3(60.f, 0.f, -60.f));
    Bot* enemy = Spawn(1, 1, TypeOf(1, BotType::Tank), Vector3(60.f, 0.f, 60.f));
    enemy->OnMouseDown();
    EXPECT_TRUE(placement.touched.empty()) << "a unit of team 1";
    own->OnMouseDown();
    ASSERT_EQ(placement.touched.size(), 1u);
    EXPECT_EQ(placement.touched[0]->gameObject(), own->gameObject());
    // Raises just the flag instead of starting a battle, so the third touch differs from the
    // second in nothing else.
    gc->isStartBattle = true;
    own->OnMouseDown();
    EXPECT_EQ(placement.touched.size(), 1u) << "after the start";
}

}  // namespace
