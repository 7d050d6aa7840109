// Agents: walking to a destination round walls, stopping, warping, leaving and joining the crowd.
#include <cmath>

#include "NavFixture.h"

using namespace engine;
using engine::test::NavTest;

namespace {

// Walks the runtime frame by frame and keeps what the agent did on the way.
struct Walk {
    float maxAbsX = 0.0f;
    bool enteredWall = false;
    // Index of the first frame at rest near the goal; -1 means the agent did not come to rest in
    // the frames given.
    int framesToStop = -1;
};

// Steps one frame at a time so that a short pass through the wall shows up in a sample. The loop
// goes on after the agent stops, so later drift still counts in maxAbsX and enteredWall.
Walk RunAgent(Runtime& rt, NavMeshAgent* agent, int frames) {
    Walk w;
    for (int i = 0; i < frames; ++i) {
        rt.RunFrames(1);
        const Vector3 p = agent->transform()->position();
        w.maxAbsX = std::max(w.maxAbsX, std::fabs(p.x));
        // The wall's own footprint: 16 by 1 about the origin gives 8 and 0.5. It is not widened by
        // the agent's radius, so this fires when the agent's centre is inside.
        if (std::fabs(p.x) < 8.0f && std::fabs(p.z) < 0.5f) w.enteredWall = true;
        // An agent that has not set off yet also has no speed, so rest needs a path that is no
        // longer pending and little distance left. The 0.05 floor gives a stopping distance of 0
        // some tolerance.
        if (w.framesToStop < 0 && agent->hasPath() && !agent->pathPending() &&
            agent->velocity().magnitude() < 1e-3f &&
            agent->remainingDistance() <= std::max(agent->stoppingDistance(), 0.05f))
            w.framesToStop = i;
    }
    return w;
}

}  // namespace

TEST_F(NavTest, AnAgentWalksRoundAWallAndStopsWithinItsStoppingDistance) {
    struct Row {
        float stoppingDistance;
        const char* why;
    };
    const Row rows[] = {{0.0f, "to the point"}, {1.5f, "stops short by its stopping distance"}};
    for (const Row& r : rows) {
        // Each row makes its own Runtime before its scene and steps that one, not the fixture's
        // rt, so the next row starts with its own ground, wall and agent.
        Runtime local;
        Ground();
        Block("wall", {0, 1, 0}, {16, 2, 1}, "Obstacle");
        ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
        NavMeshAgent* agent = Agent("unit", {0, 0, -5});
        agent->setStoppingDistance(r.stoppingDistance);
        const Vector3 goal(0, 0, 5);
        ASSERT_TRUE(agent->SetDestination(goal));
        EXPECT_TRUE(agent->pathPending()) << r.why << ": the crowd takes the request at its next update";
        const Walk w = RunAgent(local, agent, 60 * 15);
        const Vector3 end = agent->transform()->position();
        EXPECT_FALSE(w.enteredWall) << r.why;
        EXPECT_GT(w.maxAbsX, 8.0f) << r.why << ": went round an end of the wall";
        EXPECT_GE(w.framesToStop, 0) << r.why << ": came to rest";
        // Together with the next check this bounds where it stops: for 1.5, between 1.2 and 1.6
        // from the goal. For 0 the lower bound is -0.3, which any distance meets, so the upper
        // bound of 0.1 does the work.
        EXPECT_LE(Flat(end, goal), r.stoppingDistance + 0.1f) << r.why;
        EXPECT_GE(Flat(end, goal), r.stoppingDistance - 0.3f) << r.why << ": did not walk on past it";
        EXPECT_LT(agent->velocity().magnitude(), 1e-3f) << r.why;
        EXPECT_NEAR(end.y, 0.0f, 0.3f) << r.why << ": on the ground";
        const Vector3 stoppedAt = end;
        local.RunFrames(60);
        EXPECT_LT(Flat(agent->transform()->position(), stoppedAt), 1e-3f) << r.why << ": stays stopped";
    }
}

TEST_F(NavTest, AnAgentToldToGoATenthAheadStopsThere) {
    Ground();
    ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
    struct Row {
        float stoppingDistance;
        float maxMove;  // how far it may end up from where it started
        const char* why;
    };
    const Row rows[] = {
        {0.0f, 0.15f, "creeps the tenth and stops"},
        {0.5f, 0.01f, "already within its stopping distance: stays"},
    };
    float x = -10.0f;
    for (const Row& r : rows) {
        NavMeshAgent* agent = Agent("unit", {x, 0, 0});
        x += 5.0f;
        agent->transform()->setEulerAngles({0, 90, 0});  // facing +x
        agent->setStoppingDistance(r.stoppingDistance);
        rt.RunFrames(1);
        const Vector3 start = agent->transform()->position();
        // Yaw 90 turns forward to +x, so the goal is 0.1 further in x. That is inside the second
        // row's stopping distance of 0.5 but outside the first row's 0.
        ASSERT_TRUE(agent->SetDestination(start + agent->transform()->forward() * 0.1f));
        rt.RunFrames(60);
        const Vector3 p = agent->transform()->position();
        EXPECT_LT(Flat(p, start), r.maxMove) << r.why;
        EXPECT_GE(p.x, start.x - 1e-3f) << r.why << ": never backs away";
        EXPECT_LT(agent->velocity().magnitude(), 1e-3f) << r.why;
        EXPECT_LE(agent->remainingDistance(), std::max(r.stoppingDistance, 0.06f)) << r.why;
        EXPECT_LT(Quaternion::Angle(agent->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 5.0f)
            << r.why << ": still faces the way it did";
        rt.RunFrames(60);
        EXPECT_LT(Flat(agent->transform()->position(), p), 1e-4f) << r.why << ": and stays";
    }
}

TEST_F(NavTest, WarpPutsAnAgentOntoTheMesh) {
    Ground();
    ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
    // Set up before the agent, because the message is expected as soon as the component is added,
    // with no frame run.
    LogCapture log;
    NavMeshAgent* agent = Agent("unit", {0, 0, 40});  // far off the ground
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_TRUE(log.Contains("no navigation mesh near"));
    EXPECT_FALSE(agent->SetDestination({0, 0, 0})) << "an agent off the mesh cannot be sent";
    struct Row {
        Vector3 to;
        bool ok;
        Vector3 lands;
        const char* why;
    };
    // The rows run in order on one agent, so the fourth starts from the refused warp of the third
    // and shows that an agent off the mesh can come back.
    const Row rows[] = {
        {{3, 0, 3}, true, {3, 0, 3}, "onto the ground"},
        {{-4, 1.5f, 2}, true, {-4, 0, 2}, "from above, dropped onto the surface"},
        {{0, 0, 60}, false, {-4, 0, 2}, "far away: refused, the agent is off the mesh"},
        {{5, 0, -5}, true, {5, 0, -5}, "back on again"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(agent->Warp(r.to), r.ok) << r.why;
        EXPECT_EQ(agent->isOnNavMesh(), r.ok) << r.why;
        if (r.ok) {
            EXPECT_TRUE(Vector3::Approximately(agent->transform()->position(), r.lands, 0.3f))
                << r.why << " at " << agent->transform()->position();
        }
    }
    // A warped agent walks from where it was put.
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    rt.RunFor(4.0f);
    EXPECT_LT(Flat(agent->transform()->position(), {5, 0, 0}), 0.1f);
}

TEST_F(NavTest, DisablingAnAgentTakesItOutOfTheCrowd) {
    Ground();
    ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
    NavMeshAgent* a = Agent("a", {-5, 0, 0});
    Agent("b", {5, 0, 0});
    NavigationWorld& nav = NavigationWorld::Current();
    // No frame has run yet: agents join the crowd when the component is added.
    EXPECT_EQ(nav.agentCount(), 2);
    ASSERT_TRUE(a->SetDestination({-5, 0, 10}));
    rt.RunFrames(30);
    a->setEnabled(false);
    EXPECT_EQ(nav.agentCount(), 1);
    EXPECT_FALSE(a->isOnNavMesh());
    // Taken in mid-walk, right after disabling, so leftover velocity or the old destination would
    // show as movement in the frames that follow.
    const Vector3 frozen = a->transform()->position();
    rt.RunFrames(60);
    EXPECT_EQ(a->transform()->position(), frozen) << "a disabled agent does not move";
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(nav.agentCount(), 1) << "still disabled";
    a->setEnabled(true);
    EXPECT_EQ(nav.agentCount(), 2);
    EXPECT_TRUE(a->SetDestination({-5, 0, 10}));
    rt.RunFor(5.0f);
    EXPECT_LT(Flat(a->transform()->position(), {-5, 0, 10}), 0.1f);
}

TEST_F(NavTest, AgentsTurnTowardsWhereTheyWalkAtTheirAngularSpeed) {
    Ground();
    ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
    NavMeshAgent* agent = Agent("unit", {0, 0, 0});  // facing +z
    agent->setAngularSpeed(90.0f);
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));  // due +x: a quarter turn
    rt.RunFrames(30);                                // half a second: at most 45 degrees
    const float half = Quaternion::Angle(agent->transform()->rotation(), Quaternion::identity());
    // 90 degrees a second for half a second is 45, with 1 degree of slack. The lower bound of 20
    // shows that the turn is well under way.
    EXPECT_LE(half, 45.0f + 1.0f);
    EXPECT_GT(half, 20.0f);
    rt.RunFrames(60);
    // By now 90 frames, or 1.5 seconds, have passed: room for 135 degrees, more than the 90
    // needed.
    EXPECT_LT(Quaternion::Angle(agent->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 2.0f);
    EXPECT_GT(agent->velocity().x, 1.0f);
}

TEST_F(NavTest, MovingTheTransformByHandMovesTheAgent) {
    Ground();
    ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
    NavMeshAgent* agent = Agent("unit", {0, 0, 0});
    rt.RunFrames(1);
    // Writes the transform directly instead of calling Warp; the next frame has to carry the new
    // place over to the agent, or nextPosition would stay near the origin.
    agent->transform()->setPosition({6, 0, 6});
    rt.RunFrames(1);
    EXPECT_TRUE(Vector3::Approximately(agent->nextPosition(), {6, 0, 6}, 0.3f));
    ASSERT_TRUE(agent->SetDestination({6, 0, 9}));
    rt.RunFor(3.0f);
    EXPECT_LT(Flat(agent->transform()->position(), {6, 0, 9}), 0.1f);
}

TEST(NavDeterminismTest, TheSameCrowdMovesTheSameWay) {
    auto run = [] {
        Runtime rt;
        GameObject* g = GameObject::Create("ground");
        g->setLayer(LayerMask::NameToLayer("Terrain"));
        g->transform()->setPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->setSize({30, 1, 30});
        NavMeshBuildSettings s;
        s.cellSize = 0.25f;
        s.tileSize = 32;
        NavMeshBuilder::Build(s);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 12; ++i) {
            GameObject* go = GameObject::Create("unit");
            // Even agents start at z = 8 and odd ones at -8, and the goal mirrors both x and z:
            // agent 0 goes from (-6, 8) to (6, -8), agent 1 from (-5, -8) to (5, 8). The straight
            // routes cross at the middle, so the agents have to deal with one another.
            go->transform()->setPosition({-6.0f + static_cast<float>(i), 0, (i % 2) ? -8.0f : 8.0f});
            agents.push_back(go->AddComponent<NavMeshAgent>());
        }
        for (int i = 0; i < 12; ++i)
            agents[static_cast<std::size_t>(i)]->SetDestination(
                {6.0f - static_cast<float>(i), 0, (i % 2) ? 8.0f : -8.0f});
        rt.RunFrames(240);
        std::vector<float> out;
        for (NavMeshAgent* a : agents) {
            const Vector3 p = a->transform()->position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    // Compares 36 floats (12 agents, three coordinates) exactly, with no tolerance for rounding.
    EXPECT_EQ(run(), run());
}
