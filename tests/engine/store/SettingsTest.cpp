/*
 * Checks the static settings calls, which act on one current store: the one handed over with Use,
 * or a built-in store in memory while there is none. The caller keeps ownership of the store it
 * hands over. When that store is destroyed or cleared with Use(nullptr), the calls go back to the
 * built-in one, whose values are still there.
 */
#include <gtest/gtest.h>

#include "engine/store/Settings.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

class SettingsFacade : public ::testing::Test {
protected:
    void SetUp() override {
        // The built-in store is shared by the tests, so values would carry over from one to the
        // next. Use(nullptr) has to come first, so that DeleteAll empties the built-in store and
        // not another one still in use.
        Settings::Use(nullptr);
        Settings::DeleteAll();
    }
    void TearDown() override { Settings::Use(nullptr); }
};

TEST_F(SettingsFacade, WorksBeforeAnyStoreIsGiven) {
    Settings::SetInt("a", 3);
    Settings::SetFloat("b", 1.5f);
    Settings::SetString("c", "x");
    EXPECT_EQ(Settings::GetInt("a"), 3);
    EXPECT_EQ(Settings::GetFloat("b"), 1.5f);
    EXPECT_EQ(Settings::GetString("c"), "x");
    EXPECT_EQ(Settings::GetFloat("a", 5.f), 5.f);
    EXPECT_TRUE(Settings::HasKey("a"));
    EXPECT_TRUE(Settings::Save());
    Settings::DeleteKey("a");
    EXPECT_FALSE(Settings::HasKey("a"));
    EXPECT_FALSE(Settings::Current().isPersistent());
}

TEST_F(SettingsFacade, ForwardsToTheStoreInUseAndSavesToItsFile) {
    test::TempDir dir;
    {
        auto store = SettingsStore::OpenFile(dir.path());
        Settings::Use(store.get());
        EXPECT_EQ(&Settings::Current(), store.get());
        Settings::SetInt("level", 4);
        Settings::SetString("name", "Tin");
        EXPECT_EQ(store->GetInt("level"), 4);
        EXPECT_TRUE(Settings::Save());
        // Set after the last save, so it must be missing once the file is reopened.
        Settings::SetInt("unsaved", 1);
    }
    auto reopened = SettingsStore::OpenFile(dir.path());
    EXPECT_EQ(reopened->GetInt("level"), 4);
    EXPECT_EQ(reopened->GetString("name"), "Tin");
    EXPECT_FALSE(reopened->HasKey("unsaved"));
}

TEST_F(SettingsFacade, DestroyedOrClearedStoreFallsBackToTheBuiltInOne) {
    Settings::SetInt("builtin", 1);
    {
        auto store = SettingsStore::InMemory();
        Settings::Use(store.get());
        EXPECT_FALSE(Settings::HasKey("builtin"));
        Settings::SetInt("inUse", 2);
    }
    // The store in use is gone: calls must not reach freed memory.
    EXPECT_FALSE(Settings::HasKey("inUse"));
    EXPECT_EQ(Settings::GetInt("builtin"), 1);

    auto other = SettingsStore::InMemory();
    Settings::Use(other.get());
    Settings::Use(nullptr);
    EXPECT_EQ(Settings::GetInt("builtin"), 1);
}

}  // namespace
}  // namespace engine
