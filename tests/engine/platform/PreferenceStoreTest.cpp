/*
 * Checks the process-wide current preference store: one is made in memory on first use if none was
 * set, and replacing a store flushes the old one first.
 */
#include "engine/platform/PreferenceStore.h"

#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace engine {
namespace {

// The current store outlives a test, so it is cleared on both sides to keep the tests independent
// of their order.
class PreferenceStoreCurrent : public ::testing::Test {
protected:
    void SetUp() override { PreferenceStore::SetCurrent(nullptr); }
    void TearDown() override { PreferenceStore::SetCurrent(nullptr); }
};

TEST_F(PreferenceStoreCurrent, FallsBackToAMemoryStore) {
    EXPECT_FALSE(PreferenceStore::HasCurrent());
    PreferenceStore::Current().SetInt("x", 3);
    EXPECT_TRUE(PreferenceStore::HasCurrent());
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(&PreferenceStore::Current()), nullptr);
    EXPECT_EQ(PreferenceStore::Current().GetInt("x"), 3);  // the same store each time
}

TEST_F(PreferenceStoreCurrent, ReplacingTheStoreFlushesTheOldOne) {
    test::TempDir dir;
    const auto path = dir / "prefs.db";
    auto opened = SqlitePreferenceStore::Open(path);
    ASSERT_NE(opened, nullptr);
    // Kept before the move so that the next check can show Current() is this very object.
    SqlitePreferenceStore* raw = opened.get();
    PreferenceStore::SetCurrent(std::move(opened));
    EXPECT_EQ(&PreferenceStore::Current(), raw);
    PreferenceStore::Current().SetString("k", "written on replace");

    PreferenceStore::SetCurrent(std::make_unique<MemoryPreferenceStore>());
    EXPECT_FALSE(PreferenceStore::Current().HasKey("k"));
    // The test never called Flush, so the value can only have been written by the replacement.
    EXPECT_EQ(SqlitePreferenceStore::Open(path)->GetString("k"), "written on replace");
}

}  // namespace
}  // namespace engine
