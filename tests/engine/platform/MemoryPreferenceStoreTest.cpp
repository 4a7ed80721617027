/*
 * Pins down the in-memory preference store: typed reads, what counts as flushed, and flushes made
 * to fail. Writes and deletions show at once in the store itself, while ReopenFlushed gives a
 * store holding only what the last successful flush saw, which stands in for a restart.
 */
#include "engine/platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MemoryPreferenceStore, TypedReadsGiveTheFallbackForOtherTypes) {
    MemoryPreferenceStore s;
    s.SetInt("i", 7);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "12");
    EXPECT_EQ(s.GetInt("i"), 7);
    EXPECT_EQ(s.GetFloat("f"), 2.5f);
    EXPECT_EQ(s.GetString("s"), "12");
    // The stored 2.5 is not cut down to 2; a read as another type gives the fallback.
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetInt("s", -1), -1);  // no conversion from text either
    EXPECT_EQ(s.GetFloat("i", -1), -1);
    EXPECT_EQ(s.GetString("i", "fb"), "fb");
    EXPECT_EQ(s.GetInt("missing", 9), 9);
    s.SetString("i", "now text");
    // The second set replaced both value and type, so the old 7 is gone.
    EXPECT_EQ(s.GetInt("i", -1), -1);
}

TEST(MemoryPreferenceStore, ARestartSeesOnlyWhatWasFlushed) {
    MemoryPreferenceStore s;
    s.SetInt("kept", 1);
    s.SetInt("dropped", 2);
    ASSERT_TRUE(s.Flush());
    s.DeleteKey("dropped");
    s.SetInt("late", 3);
    auto restarted = s.ReopenFlushed();
    EXPECT_EQ(restarted->GetInt("kept"), 1);
    // The deletion came after the flush, so the restarted store still has the key.
    EXPECT_EQ(restarted->GetInt("dropped"), 2);
    EXPECT_FALSE(restarted->HasKey("late"));
    EXPECT_FALSE(restarted->hasUnflushedChanges());

    s.DeleteAll();
    s.SetInt("fresh", 4);
    ASSERT_TRUE(s.Flush());
    restarted = s.ReopenFlushed();
    EXPECT_FALSE(restarted->HasKey("kept"));
    EXPECT_EQ(restarted->GetInt("fresh"), 4);
}

TEST(MemoryPreferenceStore, AFailingFlushKeepsChangesForTheNextOne) {
    MemoryPreferenceStore s;
    s.SetFlushFails(true);
    s.SetString("k", "v");
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.Flush());
    // Each failed attempt is counted, and the change stays pending through both.
    EXPECT_EQ(s.failedFlushes(), 2);
    EXPECT_TRUE(s.hasUnflushedChanges());
    EXPECT_FALSE(s.ReopenFlushed()->HasKey("k"));
    EXPECT_EQ(s.GetString("k"), "v");

    s.SetFlushFails(false);
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.successfulFlushes(), 1);
    EXPECT_EQ(s.ReopenFlushed()->GetString("k"), "v");
    // Nothing changed since: no write happens.
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(s.successfulFlushes(), 1);
}

}  // namespace
}  // namespace engine
