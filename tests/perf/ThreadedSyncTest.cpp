// A sync of many moved bodies prepares them on the worker pool and hands their boxes to the
// broadphase afterwards, in list order. These cases fight the same crowd with the threads on
// and off and compare what Bullet was left with: the broadphase trees leaf by leaf, every
// box, the dynamic bodies that fell on the crowd and what casts through it hit.
#include <cstring>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorld_impl.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// What a world holds at a moment, as bits.
struct Snapshot {
    std::vector<int> treeOrder;     // proxies' ids, both broadphase trees walked depth first
    std::vector<float> numbers;     // every proxy's box, then the dynamic bodies' poses
    std::vector<std::string> hits;  // what a fan of casts hit, and where

    bool operator==(const Snapshot&) const = default;
};

void Walk(const btDbvtNode* n, std::vector<int>& out) {
    if (!n) return;
    if (n->isleaf()) {
        out.push_back(static_cast<const btBroadphaseProxy*>(n->data)->m_uniqueId);
        return;
    }
    out.push_back(-1);
    Walk(n->childs[0], out);
    Walk(n->childs[1], out);
}

Snapshot Take(const std::vector<Rigidbody*>& falling) {
    Snapshot s;
    PhysicsWorld::Impl& w = PhysicsWorld::Current().impl();
    for (const btDbvt& set : w.broadphase.m_sets) Walk(set.m_root, s.treeOrder);
    for (const auto* b : w.bodies) {
        const btBroadphaseProxy* p = b->body ? b->body->getBroadphaseHandle() : nullptr;
        if (!p) continue;
        for (int i = 0; i < 3; ++i) s.numbers.push_back(p->m_aabbMin[i]);
        for (int i = 0; i < 3; ++i) s.numbers.push_back(p->m_aabbMax[i]);
    }
    for (const Rigidbody* r : falling) {
        const Vector3 p = r->transform()->position();
        const Quaternion q = r->transform()->rotation();
        s.numbers.insert(s.numbers.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    for (int i = 0; i < 24; ++i) {
        const float x = -24.0f + 2.0f * static_cast<float>(i);
        RaycastHit hit;
        if (Physics::Raycast({x, 0.6f, -30.0f}, Vector3::forward(), &hit, 60.0f))
            s.hits.push_back(hit.collider->name() + " " + std::to_string(hit.distance));
        else
            s.hits.emplace_back("-");
    }
    return s;
}

// Three hundred kinematic units under a parent, each with a turret collider on a child, one
// carrying a body of its own; boxes dropped on them. The units circle, the turrets turn.
std::vector<Snapshot> Fight(bool threads, int frames) {
    std::vector<Snapshot> trace;
    Runtime local;
    PhysicsWorld::Current().setWorkerThreads(threads);
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->setSize({80, 1, 80});
    GameObject* army = GameObject::Create("army");
    army->transform()->setPosition({1, 0, -2});
    army->transform()->setRotation(Quaternion::Euler(0, 30, 0));
    std::vector<Transform*> units, turrets;
    for (int i = 0; i < 300; ++i) {
        GameObject* u = GameObject::Create("unit" + std::to_string(i));
        u->transform()->SetParent(army->transform(), false);
        u->transform()->setLocalPosition({-24.0f + 2.0f * static_cast<float>(i % 25), 0.5f,
                                          -12.0f + 2.0f * static_cast<float>(i / 25)});
        u->AddComponent<BoxCollider>()->setSize({1, 1, 1.4f});
        u->AddComponent<Rigidbody>()->setIsKinematic(true);
        GameObject* t = GameObject::Create("turret" + std::to_string(i));
        t->transform()->SetParent(u->transform(), false);
        t->transform()->setLocalPosition({0, 0.7f, 0.2f});
        t->AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 1.0f});
        units.push_back(u->transform());
        turrets.push_back(t->transform());
    }
    GameObject* rider = GameObject::Create("rider");
    rider->transform()->SetParent(turrets[40], false);
    rider->transform()->setLocalPosition({0, 0.5f, 0});
    rider->AddComponent<SphereCollider>()->setRadius(0.3f);
    rider->AddComponent<Rigidbody>()->setIsKinematic(true);
    std::vector<Rigidbody*> falling;
    for (int i = 0; i < 12; ++i) {
        GameObject* box = GameObject::Create("crate" + std::to_string(i));
        box->transform()->setPosition({-20.0f + 3.5f * static_cast<float>(i), 3.0f, -6.0f + static_cast<float>(i % 4)});
        box->AddComponent<BoxCollider>()->setSize({1.2f, 1.2f, 1.2f});
        falling.push_back(box->AddComponent<Rigidbody>());
    }
    for (int f = 0; f < frames; ++f) {
        const float a = 0.05f * static_cast<float>(f);
        for (std::size_t i = 0; i < units.size(); ++i) {
            const float phase = a + 0.1f * static_cast<float>(i);
            Vector3 p = units[i]->localPosition();
            p.x += 0.12f * std::cos(phase);
            p.z += 0.12f * std::sin(phase);
            units[i]->SetPositionAndRotation(army->transform()->TransformPoint(p),
                                             army->transform()->rotation() * Quaternion::Euler(0, 40.0f * phase, 0));
            turrets[i]->setLocalRotation(Quaternion::Euler(0, 90.0f * std::sin(phase), 0));
        }
        // One frame with one fixed step: the step syncs everything that moved.
        local.RunFrames(1, 0.02f);
        if (f % 10 == 9) trace.push_back(Take(falling));
    }
    return trace;
}

}  // namespace

TEST(ThreadedSyncTest, ABigSyncOnThreadsLeavesBulletAsOneThreadDoes) {
    if (WorkerPool::Shared().lanes() == 1) GTEST_SKIP() << "one core: there are no threads to compare";
    Log::setLevel(LogLevel::Error);
    const auto alone = Fight(false, 60);
    const auto spread = Fight(true, 60);
    ASSERT_EQ(alone.size(), 6u);
    ASSERT_EQ(spread.size(), alone.size());
    for (std::size_t k = 0; k < alone.size(); ++k) {
        SCOPED_TRACE("snapshot " + std::to_string(k));
        EXPECT_EQ(alone[k].treeOrder, spread[k].treeOrder);
        ASSERT_EQ(alone[k].numbers.size(), spread[k].numbers.size());
        EXPECT_EQ(0, std::memcmp(alone[k].numbers.data(), spread[k].numbers.data(),
                                 alone[k].numbers.size() * sizeof(float)));
        EXPECT_EQ(alone[k].hits, spread[k].hits);
    }
    // The crowd was really hit by the casts and the crates really came down on it.
    int hits = 0;
    for (const std::string& h : alone.back().hits) hits += h != "-";
    EXPECT_GT(hits, 12);
    EXPECT_NE(alone.front().numbers, alone.back().numbers);
}

}  // namespace engine::test
