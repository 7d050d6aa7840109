// The content records: their starting values and the side's notifying victory count.
#include <gtest/gtest.h>

#include "game/profile/Country.h"
#include "game/profile/MaxValue.h"
#include "game/profile/VehicleInfo.h"

using namespace toyfront;

// Reads the content records straight after construction, with no loader in between, then drives
// one Country through its win-count setter and collects what its event delivers.
TEST(RecordsTest, NewRecordsStartWithTheirDefaults) {
    Country c;
    EXPECT_EQ(c.SandBoxBattleCount, (std::vector<int>{0, 0, 0}));
    VehicleInfo v;
    EXPECT_TRUE(v.usedDetectedRadius);
    EXPECT_EQ(v.startParams.size(), 5u);
    EXPECT_EQ(v.upgrades, (std::vector<int>(5, 0)));
    MaxValue m;
    EXPECT_EQ(m.maxHRMove, 10.f);
    EXPECT_EQ(m.maxHLMove, 40.f);
    EXPECT_EQ(m.maxVUMove, 20.f);
    EXPECT_EQ(m.maxVDMove, 10.f);
}

TEST(RecordsTest, WinCountRaisesOnEveryAssignmentEvenUnchanged) {
    Country c;
    c.setWinCount(3);  // no listener: stored, nothing raised
    EXPECT_EQ(c.winCount(), 3);
    std::vector<int> seen;
    c.OnAddWinCount += [&seen](int v) { seen.push_back(v); };
    // The count is already 3 here, so a setter that skipped equal values would leave seen as {4}.
    c.setWinCount(3);
    c.setWinCount(4);
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}
