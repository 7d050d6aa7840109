// However seldom the crowd shortcuts its paths by line of sight, an agent still walks round a
// wall to its goal and stops there; shortcutting often never makes the walk longer.
#include <cmath>

#include "tests/engine/nav/NavFixture.h"

using namespace engine;
using engine::test::NavTest;

namespace {

struct Walked {
    float length = 0.f;
    float minX = 0.f, maxX = 0.f;
    bool throughWall = false;
    Vector3 end;
};

Walked Walk(Runtime& rt, NavMeshAgent* agent, int frames) {
    Walked w;
    w.minX = w.maxX = agent->transform()->position().x;
    Vector3 last = agent->transform()->position();
    for (int i = 0; i < frames; ++i) {
        rt.RunFrames(1, 0.02f);
        const Vector3 p = agent->transform()->position();
        w.length += Vector3::Distance(p, last);
        w.minX = std::min(w.minX, p.x);
        w.maxX = std::max(w.maxX, p.x);
        if (p.x > -6.f && p.x < 10.f && std::fabs(p.z) < 0.5f) w.throughWall = true;
        last = p;
    }
    w.end = last;
    return w;
}

}  // namespace

TEST_F(NavTest, AnAgentReachesItsGoalRoundAWallForEveryShortcutInterval) {
    const int intervals[] = {0, 1, 2, 4, 8};  // 0: every frame without avoidance
    float shortest = 1e9f, longest = 0.f;
    for (int interval : intervals) {
        SCOPED_TRACE("shortcut interval " + std::to_string(interval));
        Runtime local;
        CrowdSettings cs = NavigationWorld::Current().crowdSettings();
        cs.pathOptimizationInterval = interval;
        NavigationWorld::Current().setCrowdSettings(cs);
        Ground();
        // A wall from x = -6 to 10 across the way, so the way round one end is shorter.
        Block("wall", {2, 1, 0}, {16, 2, 1}, "Obstacle");
        ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
        NavMeshAgent* agent = Agent("unit", {4, 0, -8});
        const Vector3 goal(4, 0, 8);
        ASSERT_TRUE(agent->SetDestination(goal));
        const Walked w = Walk(local, agent, 50 * 20);
        EXPECT_FALSE(w.throughWall);
        EXPECT_TRUE(w.maxX > 10.f || w.minX < -6.f) << "went round an end of the wall";
        EXPECT_LE(Flat(w.end, goal), 0.15f) << "arrived";
        EXPECT_LT(agent->velocity().magnitude(), 1e-3f) << "and stopped";
        shortest = std::min(shortest, w.length);
        longest = std::max(longest, w.length);
    }
    // The straight line is 16; round the wall's near end (x = -6 or 10) it is some 20.
    EXPECT_LT(longest, 26.f) << "no interval sends the agent the long way round";
    EXPECT_LT(longest - shortest, 2.f) << "a seldom shortcut costs little walking";
}
