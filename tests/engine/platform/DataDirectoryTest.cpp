/*
 * Runs DataDirectory against real files in a temporary folder to settle who may hold the folder's
 * lock and which outcome opening a preference store gives. The store tests put a sound or spoiled
 * file in place, open it through OpenPreferenceStore with a fixed time, and then look at the
 * outcome, at the store handed back and at the bytes left on disk. Opening hands back a usable
 * store in the damaged and unwritable cases alike, so the outcome is what tells a caller whether
 * changes will be kept.
 */
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace engine {
namespace {

using test::TempDir;
using Outcome = DataDirectory::StoreOutcome;

// Passed to each OpenPreferenceStore call; it comes back in the kept copy's name as
// 20261227-224045Z, so the tests can spell out the expected paths.
constexpr std::time_t kNow = 1'798'411'245;  // 2026-12-27 22:40:45 UTC

// A file that is missing gives an empty string rather than an error, so a comparison with
// non-empty bytes still fails as it should.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the bytes have reached the file
// before the caller goes on to open it.
void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A store with a few values, closed cleanly (the log folded into the file).
void MakeStore(const std::filesystem::path& file) {
    // The ASSERT lines here leave only this helper, not the test that called it. The store is
    // closed when the function returns.
    auto store = SqlitePreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    // 40 values of 300 bytes make 12,000 bytes, enough to pass the 8192 that the damage test asks
    // for. Value i repeats the letter 'a' + i % 26, so key1 holds 300 times 'b'.
    for (int i = 0; i < 40; ++i) store->SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    ASSERT_TRUE(store->Flush());
}

TEST(DataDirectory, OneCopyAtATimeHoldsTheLock) {
    TempDir dir;
    std::string error;
    {
        DataDirectory first(dir / "data");
        ASSERT_EQ(first.Lock(error), DataDirectory::LockResult::Taken) << error;
        // A second object in the same process is refused too, so the lock belongs to the object
        // and not to the process as a whole.
        DataDirectory second(dir / "data");
        EXPECT_EQ(second.Lock(error), DataDirectory::LockResult::HeldByAnother);
    }
    // The lock goes with its holder, however it ends: here a process killed outright.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirectory held(dir / "data");
        std::string e;
        // The child must not return into the test runner, so it leaves by _exit or by the signal:
        // 10 means the lock was not free, 11 that the kill did not end it.
        if (held.Lock(e) != DataDirectory::LockResult::Taken) _exit(10);
        raise(SIGKILL);
        _exit(11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    DataDirectory after(dir / "data");
    EXPECT_EQ(after.Lock(error), DataDirectory::LockResult::Taken) << error;

    // A folder that cannot exist (its parent is a file) cannot be locked either.
    WriteFile(dir / "plain-file", "x");
    DataDirectory impossible(dir / "plain-file/data");
    EXPECT_EQ(impossible.Lock(error), DataDirectory::LockResult::Unavailable);
}

TEST(DataDirectory, ADamagedStoreIsMovedAsideUnchangedAndANewOneStarts) {
    struct Row {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    // The rows spoil the 16 bytes of SQLite's header string, cut the file to half its size plus
    // 100 bytes, so that it ends inside a page, and overwrite the start of the second 4096-byte
    // page while the header stays sound.
    const std::vector<Row> rows = {
        {"garbage header", [](std::string& b) { b.replace(0, 16, "GARBAGE-GARBAGE!"); }},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2 + 100); }},
        {"bad page", [](std::string& b) { b.replace(4096, 4, "\xff\xff\xff\xff"); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TempDir dir;
        const auto file = dir / "prefs.db";
        MakeStore(file);
        std::string bytes = ReadFile(file);
        // replace() throws when its offset lies past the end, so the row that writes at 4096 needs
        // a file longer than that.
        ASSERT_GT(bytes.size(), 8192u);
        r.damage(bytes);
        WriteFile(file, bytes);
        // This takes the name the new store's log will use, so it has to move along with the
        // damaged file and be renamed to match it.
        WriteFile(dir / "prefs.db-wal", "a stale log that must not be replayed into the new store");

        DataDirectory data(dir.path());
        auto opened = data.OpenPreferenceStore("prefs.db", kNow);
        ASSERT_EQ(opened.outcome, Outcome::DamagedMovedAside) << opened.error;
        EXPECT_EQ(opened.keptCopy, dir / "prefs.damaged-20261227-224045Z.db");
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.damaged-20261227-224045Z.db-shm"))
            << "no side file the damaged store did not have";
        EXPECT_EQ(ReadFile(opened.keptCopy), bytes) << "the copy is the damaged file, byte for byte";
        EXPECT_EQ(ReadFile(dir / "prefs.damaged-20261227-224045Z.db-wal"),
                  "a stale log that must not be replayed into the new store");
        // The new store is empty and writes to disk.
        ASSERT_NE(opened.store, nullptr);
        EXPECT_FALSE(opened.store->HasKey("key0"));
        opened.store->SetInt("fresh", 1);
        EXPECT_TRUE(opened.store->Flush());
        // A second connection reads the value while the first store is still open, so it comes
        // from disk and not from the first store's memory.
        EXPECT_EQ(SqlitePreferenceStore::Open(file)->GetInt("fresh"), 1);
    }
}

TEST(DataDirectory, ASecondDamageInTheSameSecondKeepsBothCopies) {
    TempDir dir;
    DataDirectory data(dir.path());
    for (const char* text : {"first damaged file", "second damaged file"}) {
        WriteFile(dir / "prefs.db", std::string(text) + std::string(600, '#'));
        auto opened = data.OpenPreferenceStore("prefs.db", kNow);
        ASSERT_EQ(opened.outcome, Outcome::DamagedMovedAside) << opened.error;
        // Closes the new store before the next round overwrites its file.
        opened.store.reset();
    }
    EXPECT_EQ(ReadFile(dir / "prefs.damaged-20261227-224045Z.db").substr(0, 18), "first damaged file");
    // Both rounds pass the same kNow and so ask for the same name; the second copy gets "-2"
    // before the extension instead of replacing the first.
    EXPECT_EQ(ReadFile(dir / "prefs.damaged-20261227-224045Z-2.db").substr(0, 19), "second damaged file");
}

TEST(DataDirectory, AStoreThatCannotBeWrittenPlaysOnFromWhatCanBeRead) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    MakeStore(file);
    const std::string before = ReadFile(file);
    // The log cannot be made (its name is taken by a folder): the store can be read, not written.
    std::filesystem::create_directories(dir / "prefs.db-wal");

    DataDirectory data(dir.path());
    auto opened = data.OpenPreferenceStore("prefs.db", kNow);
    ASSERT_EQ(opened.outcome, Outcome::NotSaving);
    ASSERT_NE(opened.store, nullptr);
    EXPECT_EQ(opened.store->GetString("key1"), std::string(300, 'b')) << "the player's progress is still shown";
    opened.store->SetInt("played", 1);
    // Flush gives true although nothing reaches the disk, so a caller learns that progress is not
    // kept from the NotSaving outcome alone.
    EXPECT_TRUE(opened.store->Flush()) << "changes stay in memory without errors";
    EXPECT_EQ(ReadFile(file), before) << "the file is left exactly as it was";

    // A folder that cannot exist gives an empty store in memory.
    WriteFile(dir / "plain-file", "x");
    DataDirectory impossible(dir / "plain-file/data");
    auto none = impossible.OpenPreferenceStore("prefs.db", kNow);
    EXPECT_EQ(none.outcome, Outcome::NotSaving);
    ASSERT_NE(none.store, nullptr);
    EXPECT_FALSE(none.store->HasKey("key1"));
}

}  // namespace
}  // namespace engine
