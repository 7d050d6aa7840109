// A far destination that moved a little is followed by moving the end of the path instead of
// searching again; the agent still ends where the destination now is, even when the way there
// bends round a wall.
#include <cmath>

#include "tests/engine/nav/NavFixture.h"

using namespace engine;
using engine::test::NavTest;

TEST_F(NavTest, ANudgedFarDestinationIsReachedWithOrWithoutARetargetFraction) {
    struct Row {
        float fraction;
        Vector3 nudgedTo;
        const char* why;
    };
    const Row rows[] = {
        {0.0f, {5.2f, 0, 9}, "the threshold alone: a new search"},
        {0.1f, {5.2f, 0, 9}, "within a tenth of the way: the end of the path moves"},
        {0.1f, {3.0f, 0, 10.5f}, "the moved end still lies round the wall from the agent"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.why);
        Runtime local;
        CrowdSettings cs = NavigationWorld::Current().crowdSettings();
        cs.retargetFraction = r.fraction;
        NavigationWorld::Current().setCrowdSettings(cs);
        Ground();
        Block("wall", {2, 1, 0}, {16, 2, 1}, "Obstacle");
        ASSERT_TRUE(NavMeshBuilder::Build(Settings()));
        NavMeshAgent* agent = Agent("unit", {4, 0, -9});
        ASSERT_TRUE(agent->SetDestination(Vector3(4, 0, 9)));
        local.RunFrames(10, 0.02f);
        ASSERT_TRUE(agent->SetDestination(r.nudgedTo));
        local.RunFrames(50 * 20, 0.02f);
        EXPECT_LE(Flat(agent->transform()->position(), r.nudgedTo), 0.15f) << "arrived where it now is";
        EXPECT_LT(agent->velocity().magnitude(), 1e-3f);
    }
}
