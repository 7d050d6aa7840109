/*
 * Checks emission, motion and life cycle of a particle system, mostly by stepping it by hand with
 * Simulate so that times and counts can be worked out exactly. The fixture creates systems that
 * emit nothing by themselves; a test then sets the few properties it is about, emits or plays, and
 * reads the particles back. Only the last test runs whole frames, to show that the runtime starts
 * systems and moves their particles by scaled game time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    // The emission rate is 0, so particles appear only when a test emits, adds a burst or sets a
    // rate. The emitter stands away from the origin, so that a start position which ignores the
    // transform would be noticed.
    ParticleSystem* Make(bool play = false) {
        GameObject* go = GameObject::Create("Fx");
        go->transform()->setPosition({1, 2, 3});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->setPlayOnAwake(play);
        ps->setEmissionRate(0);
        return ps;
    }
    Runtime rt;
};

TEST_F(ParticleTest, EmitStartsParticlesAtTheEmitterUpToTheLimit) {
    ParticleSystem* ps = Make();
    // With no radius, particles start exactly at the emitter rather than somewhere around it.
    ps->setShapeRadius(0);
    ps->setMaxParticles(25);
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 10);
    for (const auto& p : ps->particles()) EXPECT_TRUE(Vector3::Approximately(p.position, {1, 2, 3}, 1e-5f));
    // Only 15 of the 100 fit: the limit counts the 10 already living, and the rest are dropped.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 25);
    EXPECT_FALSE(ps->isPlaying());  // emitting by hand does not start the system
}

TEST_F(ParticleTest, TheSameSeedEmitsTheSameParticles) {
    // Each run seeds the shared random state itself, so the order of the runs does not matter.
    // Positions are copied out before the system is destroyed, which also keeps one run's
    // particles from another's.
    auto run = [this](std::uint64_t seed) {
        Random::InitState(seed);
        ParticleSystem* ps = Make();
        ps->setShape(ParticleShape::Sphere);
        ps->setStartSpeed(1, 5);
        ps->Emit(20);
        ps->Simulate(0.3f);
        std::vector<Vector3> out;
        for (const auto& p : ps->particles()) out.push_back(p.position);
        Object::DestroyImmediate(ps->gameObject());
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleTest, GravityDragAndLifetimeShapeTheFlight) {
    ParticleSystem* ps = Make();
    ps->setShapeAngle(0);  // straight along forward (+z)
    ps->setShapeRadius(0);
    ps->setStartSpeed(4);
    ps->setStartLifetime(1.0f);
    ps->setGravityModifier(1);
    ps->Emit(1);
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    // This reference points into the system's list and is used only until the next Simulate, which
    // removes the particle.
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.z, 4.0f, 1e-4f);
    // After 0.5 s gravity has added -4.905 to y, while z keeps its speed of 4 and has covered 2
    // units from the emitter's z of 3. Half the 1 s lifetime is over, so alpha is at 0.5.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_NEAR(p.position.z, 3 + 2.0f, 1e-4f);
    EXPECT_NEAR(ps->ColorOf(p).a, 0.5f, 1e-5f);  // fading to endAlpha 0
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);  // lived its second

    ps->setGravityModifier(0);
    ps->setDrag(1.0f);
    ps->Emit(1);
    // Drag takes away speed in proportion to the step: 4 * (1 - 1 * 0.25) = 3. The value belongs
    // to one step of 0.25 s.
    ps->Simulate(0.25f);
    EXPECT_NEAR(ps->particles()[0].velocity.magnitude(), 3.0f, 1e-4f);
}

TEST_F(ParticleTest, ConeDirectionsStayWithinTheAngle) {
    ParticleSystem* ps = Make();
    ps->transform()->setEulerAngles({-90, 0, 0});  // forward turned to +y
    ps->setShape(ParticleShape::Cone);
    ps->setShapeAngle(20);
    ps->Emit(200);
    for (const auto& p : ps->particles()) EXPECT_LE(Vector3::Angle(p.velocity, Vector3::up()), 20.01f);
    // The cone's particles must go first, or they would be checked against the hemisphere as well.
    // The hemisphere opens towards +y without any rotation, whereas the cone follows the emitter's
    // forward.
    ps->Clear();
    ps->setShape(ParticleShape::Hemisphere);
    ps->transform()->setEulerAngles({0, 0, 0});
    ps->Emit(200);
    for (const auto& p : ps->particles()) EXPECT_GE(p.velocity.y, 0.0f);
}

TEST_F(ParticleTest, BurstsRepeatEachCycleWhileLoopingAndStopWhenAsked) {
    ParticleSystem* ps = Make();
    ps->setDuration(1.0f);
    // Long enough to outlive the whole test, so the count only grows and shows how many bursts
    // have fired.
    ps->setStartLifetime(5.0f);
    ps->AddBurst(0.5f, 10);
    ps->Play();
    struct Step {
        float seconds;
        int count;
        const char* why;
    } steps[] = {{0.4f, 0, "before the burst"},
                 {0.2f, 10, "burst at 0.5 s"},
                 {0.6f, 10, "next cycle began"},
                 {0.3f, 20, "second burst"}};
    // The steps add up to 0.4, 0.6, 1.2 and 1.5 s. With a cycle of 1 s the burst is due at 0.5 and
    // again at 1.5, so at 1.2 the new cycle has begun but adds nothing yet.
    for (const auto& s : steps) {
        ps->Simulate(s.seconds);
        EXPECT_EQ(ps->particleCount(), s.count) << s.why;
    }
    ps->Stop();
    // Another second would reach the burst at 2.5 s if the system were still playing.
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->particleCount(), 20);  // living on after stopping
    EXPECT_TRUE(ps->IsAlive());
    // With true the living particles are removed too, which is what finally makes IsAlive false.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, ANonLoopingSystemEndsAfterItsDuration) {
    ParticleSystem* ps = Make();
    ps->setLoop(false);
    ps->setDuration(0.5f);
    // 10 per second over 0.3 s gives the 3 particles. The second step reaches 0.6 s, past the
    // duration of 0.5.
    ps->setEmissionRate(10);
    ps->Play();
    ps->Simulate(0.3f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3);
    ps->Simulate(0.3f);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, PlaysOnItsFirstFrameUnlessToldNotToAndFollowsGameTime) {
    ParticleSystem* autoPlay = Make(true);
    ParticleSystem* manual = Make(false);
    // Adding the component does not start it yet; that happens in the first frame.
    EXPECT_FALSE(autoPlay->isPlaying());
    rt.RunFrames(1);
    EXPECT_TRUE(autoPlay->isPlaying());
    EXPECT_FALSE(manual->isPlaying());
    // The render system moves particles once a frame by the scaled frame time.
    manual->setShapeAngle(0);
    manual->setShapeRadius(0);
    manual->setStartSpeed(6);
    // manual never plays, but particles emitted by hand are still moved by the frames: 6 units per
    // second for 10 frames of 1/60 s is 1 unit.
    manual->Emit(1);
    rt.RunFrames(10);
    EXPECT_NEAR(manual->particles()[0].position.z, 3 + 1.0f, 1e-3f);
    Time::setTimeScale(0);
    rt.RunFrames(5);
    EXPECT_NEAR(manual->particles()[0].position.z, 3 + 1.0f, 1e-3f);
    // Game time runs again, so in the next frames only the inactive object can be what holds the
    // particle still.
    Time::setTimeScale(1);
    manual->gameObject()->SetActive(false);
    rt.RunFrames(5);
    EXPECT_NEAR(manual->particles()[0].position.z, 3 + 1.0f, 1e-3f);
}

}  // namespace
}  // namespace engine
