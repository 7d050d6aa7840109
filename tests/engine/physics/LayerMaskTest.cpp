// The layer table and masks built from it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"

using namespace engine;

// Looks up each row by name and by index, so the two directions cannot drift apart.
TEST(LayerMaskTest, NamesAndIndicesMatchTheTableBothWays) {
    struct Row {
        const char* name;
        int layer;
    };
    const Row rows[] = {
        {"Default", 0},
        {"TransparentFX", 1},
        {"Ignore Raycast", 2},
        {"Water", 4},
        {"UI", 5},
        {"Terrain", 8},
        {"Bot", 9},
        {"DestroyedBot", 10},
        {"SpawnZone", 11},
        {"RaycastObjects", 12},
        {"Obstacle", 13},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(LayerMask::NameToLayer(r.name), r.layer) << r.name;
        EXPECT_EQ(LayerMask::LayerToName(r.layer), r.name) << r.layer;
    }
}

// A failed lookup answers with a value: -1 for a name, an empty string for an index.
TEST(LayerMaskTest, UnknownNamesAndLayersAreEmptyNotErrors) {
    struct Row {
        const char* name;
        const char* why;
    };
    const Row rows[] = {
        {"", "empty name"}, {"bot", "names are case-sensitive"}, {"Enemy", "not in the table"}};
    for (const Row& r : rows) EXPECT_EQ(LayerMask::NameToLayer(r.name), -1) << r.why;
    // 3, 6 and 7 are gaps between named layers, 14 and 31 lie past the last name, and -1 and 32
    // are outside the 32 bits of a mask.
    for (int layer : {3, 6, 7, 14, 31, -1, 32}) EXPECT_EQ(LayerMask::LayerToName(layer), "") << layer;
}

TEST(LayerMaskTest, GetMaskSetsOneBitPerKnownNameAndWarnsAboutOthers) {
    EXPECT_EQ(LayerMask::GetMask("Terrain"), 1 << 8);
    // Bot is given twice but its bit is set once: 512 + 8192 = 8704. Adding instead of combining
    // bits would turn bit 9 into bit 10.
    EXPECT_EQ(LayerMask::GetMask("Bot", "Obstacle", "Bot"), (1 << 9) | (1 << 13));
    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask("Terrain", "Nope"), 1 << 8);
    EXPECT_TRUE(log.Contains("Nope"));
}

TEST(LayerMaskTest, DefaultRaycastMaskIsEverythingButIgnoreRaycast) {
    const LayerMask m = LayerMask::kDefaultRaycastLayers;
    // Unnamed layers count as well, so all 32 bits are checked.
    for (int layer = 0; layer < 32; ++layer) EXPECT_EQ(m.Contains(layer), layer != 2) << layer;
}
