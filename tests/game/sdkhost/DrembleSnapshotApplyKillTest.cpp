// A process killed in the middle of adopting a merged cloud copy: every write before the kill is
// whole on disk, the store opens again, and adopting the same copy again (the SDK hands it back at
// the next start) ends in exactly the state of an uninterrupted apply.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/DrembleSnapshotProvider.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "tests/game/shell/KilledChild.h"

namespace Quorvel::testing {
namespace {

using Json = nlohmann::ordered_json;

// Changes every area an apply handles: Coin goes from 80 to 1250, CurrentLevel from 12 to 31, and
// the pass times, the claims and both processed lists change as well. That spreads the apply over
// several keys, which gives the kill many places to land.
constexpr const char* kMerged =
    R"({"schemaVersion":2,"resources":{"CurrentLevel":31,"CurrentArena":2,"InfiniteHeart":4},)"
    R"("wallet":{"Coin":1250,"Heart":3,"Star":40,"Hammer":2,"Dice":5,"savedAt":1700000123456},)"
    R"("membership":{"golden":{"activeUntil":1700500000000},"special":{"activeUntil":0},"pass":{"claimed":["9:0.free","9:1.golden"]}},)"
    R"("processedTransactions":["txn-a","txn-b"],"processedRedeems":["rd-1"],"savedAt":1700000200000})";

// What a device holds before the apply: an older wallet and pass, and delivered purchases.
void SeedOlderState() {
    PlayerPrefsHelper::SetString("Resources", R"({"Coin":80,"Heart":5,"CurrentLevel":12,"CurrentArena":1})");
    PlayerPrefsHelper::SetString("MembershipPass", R"({"Id":9,"GoldenActiveUntil":5,"SpecialActiveUntil":6,"Levels":[]})");
    // txn-a is in the merged list as well, so after a kill the stored list can only be this one or
    // the two-entry one.
    PlayerPrefsHelper::SetString(DrembleSnapshotProvider::ProcessedTransactionsKey, R"(["txn-a"])");
    PlayerPrefsHelper::SetString(DrembleSnapshotProvider::WalletSavedAtKey, "1600000000000");
}

// Takes ownership of the store and makes it the current one, then resets the in-memory preferences
// and the cloud state. Without the resets, values from the previous store could hide what the new
// one really holds.
void UseStore(std::unique_ptr<engine::PreferenceStore> store) {
    engine::PreferenceStore::SetCurrent(std::move(store));
    PlayerPrefsHelper::ResetInMemoryStore();
    DrembleCloudDirty::Reset();
}

// A first run in memory gives the expected end state and the number of writes. Each later round
// seeds a database file, lets a child process die during the apply, then reopens the file and
// applies the same text again.
TEST(DrembleSnapshotApplyKillTest, ReapplyAfterAKillAtAnyWriteEndsInTheFullApply) {
    // The uninterrupted apply, and how many writes it makes.
    UseStore(std::make_unique<engine::MemoryPreferenceStore>());
    Json expected;
    int writes = 0;
    {
        engine::World w;
        auto& helper = w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
        SeedOlderState();
        // Connected after the seeding, so only the apply's own saves are counted. Plain and forced
        // saves share one counter.
        auto a = helper.onSaved.Connect([&] { ++writes; });
        auto b = helper.onForceSaved.Connect([&] { ++writes; });
        DrembleSnapshotProvider().ApplySnapshot(kMerged);
        expected = PlayerPrefsHelper::prefs();
    }
    ASSERT_GE(writes, 8) << "an apply writes key by key";

    const auto dir = std::filesystem::path(QUORVEL_TEST_BINARY_DIR) / "snapshot-apply-kill";
    // Stops one short of the last write, so that each kill leaves part of the apply undone: with 8
    // writes the kills come after writes 1 to 7.
    for (int killAt = 1; killAt < writes; ++killAt) {
        SCOPED_TRACE("killed after write " + std::to_string(killAt));
        // Each round starts from a fresh file, so nothing from the previous kill can help this one
        // along.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto path = dir / "prefs.sqlite";
        {
            auto sqlite = engine::SqlitePreferenceStore::Open(path);
            ASSERT_NE(sqlite, nullptr);
            UseStore(std::move(sqlite));
            engine::World w;
            w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
            SeedOlderState();
        }
        // Takes the SQLite store out of use in this process before the child opens the same file.
        UseStore(std::make_unique<engine::MemoryPreferenceStore>());

        testing::KilledChild killed;
        ASSERT_NO_FATAL_FAILURE(testing::RunChildUntilKilled(
            [&](const testing::Halt& halt) {
                auto sqlite = engine::SqlitePreferenceStore::Open(path);
                // _exit ends the child at once, without running destructors or exit handlers that
                // belong to the parent's test run.
                if (!sqlite) _exit(2);
                UseStore(std::move(sqlite));
                engine::World w;
                auto& helper = w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
                // Killed in the middle of the apply; a child that returns never reached that write.
                int n = 0;
                // Counts the same two signals as the uninterrupted run and also starts after the
                // seeding, so killAt means the same write in both.
                auto stop = [&] {
                    if (++n == killAt) halt(1);
                };
                auto a = helper.onSaved.Connect(stop);
                auto b = helper.onForceSaved.Connect(stop);
                DrembleSnapshotProvider().ApplySnapshot(kMerged);
            },
            killed));

        auto sqlite = engine::SqlitePreferenceStore::Open(path);
        ASSERT_NE(sqlite, nullptr);
        UseStore(std::move(sqlite));
        {
            engine::World w;
            w.CreateObject("PlayerPrefsHelper").AddComponent<PlayerPrefsHelper>();
            // Read before the second apply, which would cover up any damage the kill had done.
            const Json afterKill = PlayerPrefsHelper::prefs();
            EXPECT_TRUE(afterKill.contains("Resources")) << "the store reads back whole";
            const std::string delivered = PlayerPrefsHelper::GetString(DrembleSnapshotProvider::ProcessedTransactionsKey);
            EXPECT_TRUE(delivered == R"(["txn-a"])" || delivered == R"(["txn-a","txn-b"])")
                << "the list is the old one or the new one, never a torn one: " << delivered;
            DrembleSnapshotProvider().ApplySnapshot(kMerged);
            EXPECT_EQ(PlayerPrefsHelper::prefs(), expected);
        }
        // Lets go of the database file before the next round or the final cleanup deletes its
        // directory.
        UseStore(std::make_unique<engine::MemoryPreferenceStore>());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvel::testing
