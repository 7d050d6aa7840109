// The engine's crowd (detail::Crowd) on its own, without NavMeshAgents: that it moves agents
// the way a bare DetourCrowd does with the same settings, and that spreading its stages over
// threads changes nothing.
#include <DetourCrowd.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/nav/Crowd_impl.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavigationWorld_impl.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

dtCrowdAgentParams Params(unsigned char flags) {
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 8.0f;
    p.maxSpeed = 3.5f;
    p.collisionQueryRange = 2.0f;
    p.pathOptimizationRange = 15.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = flags;
    return p;
}

// Two teams on the test field, each agent sent to a spot beyond the other team, through a
// band of pillars in the middle: the mesh there has many small polygons, so most paths take
// longer than the crowd's quick search and go through its path queue.
class CrowdTest : public NavTest {
protected:
    void SetUp() override {
        Log::setLevel(LogLevel::Warning);
        Ground();
        for (int x = -1; x <= 1; ++x)
            for (int z = -5; z <= 5; ++z)
                Block("pillar", {x * 2.5f + (z % 2) * 1.25f, 1, z * 2.5f}, {0.6f, 2, 0.6f}, "Obstacle");
        ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
        mesh = NavigationWorld::Current().impl().data->mesh.get();
        ASSERT_NE(mesh, nullptr);
    }
    // n agents in rows, starts and goals mirrored across x = 0.
    // jitter: how far from its exact place in the rows an agent may start.
    void Layout(int n, float spacing, float jitterBy = 0.2f) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> jitter(-jitterBy, jitterBy);
        const int perRow = n > 100 ? 20 : 10;
        for (int i = 0; i < n; ++i) {
            const float side = i % 2 ? 1.0f : -1.0f;
            const int k = i / 2;
            const float x = side * (6.0f + (k / perRow) * spacing) + jitter(rng);
            const float z = (k % perRow - perRow / 2) * spacing + jitter(rng);
            starts.push_back({x, 0, z});
            goals.push_back({-side * 12.0f, 0, z * 0.8f});
        }
    }
    dtPolyRef GoalRef(std::size_t i, float* on) const {
        dtNavMeshQuery* q = NavigationWorld::Current().impl().data->query.get();
        dtQueryFilter f;
        f.setIncludeFlags(detail::kWalkFlag);
        const float reach[3] = {2, 4, 2};
        dtPolyRef ref = 0;
        q->findNearestPoly(&goals[i].x, reach, &f, &ref, on);
        return ref;
    }
    std::unique_ptr<detail::Crowd> Ours(unsigned char flags) const {
        auto c = std::make_unique<detail::Crowd>();
        EXPECT_TRUE(c->Init(static_cast<int>(starts.size()), 0.5f, mesh));
        c->filter().setIncludeFlags(detail::kWalkFlag);
        c->avoidanceParams(0).adaptiveDepth = 2;
        const dtCrowdAgentParams p = Params(flags);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const int idx = c->AddAgent(&starts[i].x, p);
            float on[3];
            const dtPolyRef ref = GoalRef(i, on);
            EXPECT_EQ(idx, static_cast<int>(i));
            EXPECT_TRUE(c->RequestMoveTarget(idx, ref, on));
        }
        return c;
    }

    dtNavMesh* mesh = nullptr;
    std::vector<Vector3> starts, goals;
};

Vector3 At(const float* p) {
    return {p[0], p[1], p[2]};
}

TEST_F(CrowdTest, MovesEveryAgentTheWayABareDetourCrowdDoes) {
    // Both crowds get the same agents, settings and targets on the same mesh and run frame by
    // frame; every agent must stand where the bare crowd puts it, every frame. The rows go
    // from a few agents that only follow their paths (corners, shortcuts, slowing down at the
    // end) to a dense crowd that meets at a row of rocks, where neighbours, separation,
    // velocity sampling and the push rounds all take part, and boxes carved across the way
    // halfway through make corridors break and agents search again through the path queue
    // (more agents at once than it takes in a frame). Units stand in exact rows when a battle
    // starts, so one row starts them so.
    struct Row {
        int agents;
        float spacing;
        unsigned char flags;
        bool carve;
        float jitter;
        const char* what;
    };
    const unsigned char all =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    const Row rows[] = {
        {8, 3.0f, DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS, false, 0.2f, "a few agents on their paths"},
        {8, 3.0f, 0, false, 0.2f, "straight steering, no shortcuts"},
        {60, 1.2f, all, false, 0.2f, "a dense crowd"},
        {60, 1.0f, all, false, 0.0f, "a dense crowd in exact rows (neighbours at equal distances)"},
        {60, 1.2f, all, true, 0.2f, "a dense crowd, the way carved off halfway"},
    };
    struct Free {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };
    for (const Row& r : rows) {
        starts.clear();
        goals.clear();
        Layout(r.agents, r.spacing, r.jitter);
        std::unique_ptr<detail::Crowd> ours = Ours(r.flags);
        std::unique_ptr<dtCrowd, Free> bare(dtAllocCrowd());
        ASSERT_TRUE(bare->init(r.agents, 0.5f, mesh));
        bare->getEditableFilter(0)->setIncludeFlags(detail::kWalkFlag);
        dtObstacleAvoidanceParams ap = *bare->getObstacleAvoidanceParams(0);
        ap.adaptiveDepth = 2;
        bare->setObstacleAvoidanceParams(0, &ap);
        const dtCrowdAgentParams p = Params(r.flags);
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const int idx = bare->addAgent(&starts[i].x, &p);
            float on[3];
            const dtPolyRef ref = GoalRef(i, on);
            ASSERT_TRUE(bare->requestMoveTarget(idx, ref, on));
        }
        std::vector<GameObject*> boxes;
        float worst = 0.0f;  // position and velocity apart, metres and metres a second
        int worstFrame = -1;
        for (int frame = 0; frame < 480; ++frame) {
            if (r.carve && frame == 150) {
                for (int k = -1; k <= 1; ++k) {
                    GameObject* go = GameObject::Create("box");
                    go->transform()->setPosition({k * 3.0f, 0.5f, k * 4.0f});
                    auto* o = go->AddComponent<NavMeshObstacle>();
                    o->setSize({1.5f, 1, 6});
                    boxes.push_back(go);
                }
                NavigationWorld::Current().UpdateCrowd(0.0f);  // carves the mesh both crowds walk on
                ASSERT_EQ(NavigationWorld::Current().obstacleCount(), 3) << r.what;
            }
            ours->Update(kDt, nullptr);
            bare->update(kDt, nullptr);
            for (int i = 0; i < r.agents; ++i) {
                const float d = Vector3::Distance(At(ours->agent(i)->npos), At(bare->getAgent(i)->npos)) +
                                Vector3::Distance(At(ours->agent(i)->vel), At(bare->getAgent(i)->vel));
                if (d > 1e-4f && worstFrame < 0) worstFrame = frame;
                worst = std::max(worst, d);
            }
        }
        EXPECT_LT(worst, 1e-4f) << r.what << ": apart by up to " << worst << ", first at frame " << worstFrame;
        float walked = 0.0f;
        for (int i = 0; i < r.agents; ++i)
            walked += Flat(At(ours->agent(i)->npos), starts[static_cast<std::size_t>(i)]) / static_cast<float>(r.agents);
        EXPECT_GT(walked, 4.0f) << r.what;  // they did walk: standing still would match trivially
        for (GameObject* go : boxes) Object::DestroyImmediate(go);
        NavigationWorld::Current().UpdateCrowd(0.0f);
    }
}

TEST_F(CrowdTest, ANewAgentTakesTheFirstFreeSlot) {
    // The slot decides when an agent moves in each stage, so a freed slot is taken again
    // lowest first, as the bare crowd does, and the count follows.
    detail::Crowd c;
    ASSERT_TRUE(c.Init(6, 0.5f, mesh));
    c.filter().setIncludeFlags(detail::kWalkFlag);
    const dtCrowdAgentParams p = Params(0);
    const float at[3] = {-6, 0, 0};
    for (int i = 0; i < 6; ++i) ASSERT_EQ(c.AddAgent(at, p), i);
    EXPECT_EQ(c.AddAgent(at, p), -1) << "full";
    c.RemoveAgent(3);
    c.RemoveAgent(1);
    c.RemoveAgent(1);  // twice: counted once
    EXPECT_EQ(c.activeCount(), 4);
    EXPECT_EQ(c.AddAgent(at, p), 1);
    EXPECT_EQ(c.AddAgent(at, p), 3);
    EXPECT_EQ(c.AddAgent(at, p), -1);
    c.RemoveAgent(5);
    c.RemoveAgent(0);
    EXPECT_EQ(c.AddAgent(at, p), 0);
    EXPECT_EQ(c.AddAgent(at, p), 5);
    EXPECT_EQ(c.activeCount(), 6);
}

TEST_F(CrowdTest, ThreadsChangeNothing) {
    // Above the size where stages go to threads: a crowd on four lanes ends bit for bit where
    // the same crowd on the caller alone ends.
    Layout(2 * detail::Crowd::kThreadedFrom, 1.0f);
    const unsigned char flags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
    std::unique_ptr<detail::Crowd> alone = Ours(flags), spread = Ours(flags);
    WorkerPool pool(4);
    ASSERT_EQ(pool.lanes(), 4);
    for (int frame = 0; frame < 240; ++frame) {
        alone->Update(kDt, nullptr);
        spread->Update(kDt, &pool);
    }
    int moved = 0;
    for (int i = 0; i < static_cast<int>(starts.size()); ++i) {
        const dtCrowdAgent* a = alone->agent(i);
        const dtCrowdAgent* b = spread->agent(i);
        ASSERT_EQ(0, std::memcmp(a->npos, b->npos, sizeof(a->npos))) << "agent " << i;
        ASSERT_EQ(0, std::memcmp(a->vel, b->vel, sizeof(a->vel))) << "agent " << i;
        ASSERT_EQ(a->corridor.getPathCount(), b->corridor.getPathCount()) << "agent " << i;
        if (Flat(At(a->npos), starts[static_cast<std::size_t>(i)]) > 3.0f) ++moved;
    }
    EXPECT_GT(moved, static_cast<int>(starts.size()) / 2);
}

}  // namespace
}  // namespace engine::test
