// A crowd large enough to plan its write-back and its frame parameters on the worker pool ends
// every frame bit for bit where the same crowd on the main thread alone ends, an agent riding
// on another agent's transform included.
#include <cmath>
#include <cstring>
#include <vector>

#include "NavFixture.h"
#include "engine/core/WorkerPool.h"

using namespace engine;
using engine::test::NavTest;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

}  // namespace

TEST_F(NavTest, AWriteBackOnThreadsMovesEveryAgentAsOneThreadDoes) {
    if (WorkerPool::Shared().lanes() == 1) GTEST_SKIP() << "one core: there are no threads to compare";
    // Every agent's transform after each frame of the same scene, with the crowd's threads on
    // or off.
    const auto fight = [this](bool threads, int frames) {
        std::vector<std::vector<Pose>> trace;
        Runtime local;
        CrowdSettings cs = NavigationWorld::Current().crowdSettings();
        cs.workerThreads = threads;
        NavigationWorld::Current().setCrowdSettings(cs);
        Ground();
        if (!NavMeshBuilder::Build(Settings())) return trace;
        // Two armies of 96 under parents of their own, as a battle places them, walking through
        // each other.
        std::vector<Transform*> units;
        for (int side = 0; side < 2; ++side) {
            GameObject* army = GameObject::Create(side ? "east" : "west");
            army->transform()->setPosition({0, 0, side ? 8.0f : -8.0f});
            for (int i = 0; i < 96; ++i) {
                GameObject* go = GameObject::Create("unit");
                go->transform()->SetParent(army->transform(), false);
                go->transform()->setLocalPosition({-11.0f + 0.9f * static_cast<float>(i % 24), 0,
                                                   0.9f * static_cast<float>(i / 24)});
                auto* a = go->AddComponent<NavMeshAgent>();
                a->setRadius(0.35f);
                a->setSpeed(2.5f + 0.01f * static_cast<float>(i));
                a->setAngularSpeed(120.0f);
                units.push_back(go->transform());
            }
        }
        // A turret that is an agent of its own: it only turns, and it turns with the unit it sits on.
        GameObject* turret = GameObject::Create("turret");
        turret->transform()->SetParent(units[5], false);
        auto* ta = turret->AddComponent<NavMeshAgent>();
        ta->setUpdatePosition(false);
        ta->setRadius(0.2f);
        units.push_back(turret->transform());
        local.RunFrames(1);
        for (std::size_t i = 0; i + 1 < units.size(); ++i) {
            const Vector3 p = units[i]->position();
            units[i]->GetComponent<NavMeshAgent>()->SetDestination({p.x * 0.5f, 0, -p.z});
        }
        ta->SetDestination({12, 0, 12});
        for (int f = 0; f < frames; ++f) {
            local.RunFrames(1);
            std::vector<Pose>& poses = trace.emplace_back();
            for (Transform* u : units) poses.push_back({u->position(), u->rotation()});
        }
        return trace;
    };
    const int frames = 120;
    const auto alone = fight(false, frames);
    const auto spread = fight(true, frames);
    ASSERT_EQ(alone.size(), static_cast<std::size_t>(frames));
    ASSERT_EQ(spread.size(), alone.size());
    for (int f = 0; f < frames; ++f) {
        const auto& a = alone[static_cast<std::size_t>(f)];
        const auto& b = spread[static_cast<std::size_t>(f)];
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(0, std::memcmp(&a[i].position, &b[i].position, sizeof(Vector3))) << "frame " << f << " agent " << i;
            ASSERT_EQ(0, std::memcmp(&a[i].rotation, &b[i].rotation, sizeof(Quaternion))) << "frame " << f << " agent " << i;
        }
    }
    // The scene moved: the units walked and the turret turned away from where it started.
    const auto& first = alone.front();
    const auto& last = alone.back();
    int walked = 0;
    for (std::size_t i = 0; i + 1 < first.size(); ++i)
        if (Flat(first[i].position, last[i].position) > 1.0f) ++walked;
    EXPECT_GT(walked, 150);
    EXPECT_LT(std::fabs(Quaternion::Dot(first.back().rotation, last.back().rotation)), 0.999f);
}
