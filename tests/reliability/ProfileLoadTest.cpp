// A profile whose coin balance was lost (one flipped bit in its key) is not a first run: the
// defaults must never be written over the progress that is left.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/TempDir.h"

namespace toyfront {
namespace {

TEST(ProfileLoad, OnlyAStoreWithoutProfileKeysIsAFirstRun) {
    struct Row {
        const char* why;
        std::vector<std::pair<std::string, int>> keys;
        bool whole;
    };
    const Row rows[] = {
        {"an empty store", {}, true},
        {"the panel layer's keys only", {{"KorvessaCoins", 5}, {"GameMusicValue", 1}}, true},
        {"a profile with its balance", {{"money", 800}, {"countWins", 4}}, true},
        {"counters without the balance", {{"countWins", 4}}, false},
        {"a side's record without the balance", {{"countrys0winCount", 2}}, false},
        {"an achievement without the balance", {{"achievementsData.achievements3Value", 7}}, false},
    };
    for (const Row& r : rows) {
        auto store = engine::SettingsStore::InMemory();
        for (const auto& [k, v] : r.keys) store->SetInt(k, v);
        EXPECT_EQ(PlayerData::LooksWhole(*store), r.whole) << r.why;
    }
}

class ProfileLoadTest : public test::BattleTest {};

TEST_F(ProfileLoadTest, AProfileWithoutItsBalanceKeepsItsProgress) {
    TearDown();
    store = engine::SettingsStore::InMemory();
    store->SetInt("countWins", 4);
    store->SetInt("playerLevel", 3);
    store->SetInt("countrys0winCount", 4);
    store->SetInt("monex", 800);  // the balance under its damaged key
    SetUp();
    EXPECT_EQ(pd->countWins, 4);
    EXPECT_EQ(pd->playerLevel, 3);
    EXPECT_EQ(pd->countrys[0].winCount(), 4);
    EXPECT_EQ(store->GetInt("countWins"), 4) << "no defaults written over the store";
    EXPECT_FALSE(store->HasKey("money"));
}

TEST_F(ProfileLoadTest, AFlippedBitInTheBalanceKeyIsMendedFromThePreviousGeneration) {
    engine::test::TempDir dir("flipped");
    engine::SettingsStore::OpenOptions whole;
    whole.looksWhole = PlayerData::LooksWhole;
    for (int run = 0; run < 2; ++run) {  // the second open keeps the previous generation
        TearDown();
        store.reset();
        store = engine::SettingsStore::OpenFile(dir.path(), whole);
        SetUp();
        if (run == 0) {
            pd->countWins = 4;
            pd->AddMoney(800);
            pd->SaveData();
        }
    }
    ASSERT_EQ(pd->gold(), 800);
    TearDown();
    store.reset();
    const auto file = dir.path() / engine::SettingsStore::kFileName;
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto at = bytes.find("money");
    ASSERT_NE(at, std::string::npos);
    bytes[at] ^= 0x04;  // "ioney": the balance is gone, and the keys are out of order
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    store = engine::SettingsStore::OpenFile(dir.path(), whole);
    SetUp();
    EXPECT_EQ(pd->gold(), 800);
    EXPECT_EQ(pd->countWins, 4);
}

}  // namespace
}  // namespace toyfront
