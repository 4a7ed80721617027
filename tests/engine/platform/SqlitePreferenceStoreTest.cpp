/*
 * Tests the SQLite-backed preference store on real files: what survives a kill, a reopen or a
 * failed flush, which permissions files get, how opening fails, and when the disk is written or
 * synced. Changes are held in memory until Flush writes them in one transaction, and closing a
 * store without a flush drops them. To see what is really on disk, the tests open a second store
 * or a raw SQLite connection on the same path. The disk write hook is shared by the process, so
 * the tests that set it clear it again.
 */
#include "engine/platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <csignal>
#include <fstream>
#include <limits>
#include <sstream>

#include "TempDir.h"

namespace engine {
namespace {

using test::TempDir;

// Keeps only the permission bits, without the file type. If stat fails, a failure is recorded and
// the zeroed struct gives 0.
mode_t ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

// A second connection to the same file, as another process would have.
class RawDb {
public:
    explicit RawDb(const std::filesystem::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db_); }
    void Exec(const char* sql) {
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &err), SQLITE_OK) << sql << ": " << (err ? err : "");
        // The message is allocated by SQLite and must be freed with its own function, which
        // accepts the null left after a success.
        sqlite3_free(err);
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(SqlitePreferenceStore, SurvivesAKillBetweenFlushes) {
    TempDir dir;
    // The data folder does not exist yet; Open makes it.
    const auto path = dir / "data/prefs.db";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-safe exits from here: the child must never return into the test runner.
        auto store = SqlitePreferenceStore::Open(path);
        if (!store) _exit(10);
        store->SetInt("level", 12);
        store->SetString("name", "flushed");
        if (!store->Flush()) _exit(11);
        store->SetInt("level", 13);
        store->SetString("pending", "never flushed");
        // SIGKILL cannot be caught, so no destructor or late flush runs, and the second level and
        // "pending" exist only in the child's memory.
        raise(SIGKILL);
        _exit(12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited early with code " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    // 12 is the flushed value; 13 was set after the flush and died with the child.
    EXPECT_EQ(store->GetInt("level"), 12);
    EXPECT_EQ(store->GetString("name"), "flushed");
    EXPECT_FALSE(store->HasKey("pending"));
}

TEST(SqlitePreferenceStore, CreatesFoldersAndAPrivateFile) {
    TempDir dir;
    const auto path = dir / "a/b/prefs.db";
    {
        auto store = SqlitePreferenceStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(ModeOf(path), 0600u);
        store->SetInt("x", 1);
        // The flush brings the log into being. It has to be looked at while the store is open,
        // because SQLite normally removes the log when the last connection closes.
        ASSERT_TRUE(store->Flush());
        // SQLite gives its side files the database's permissions.
        EXPECT_EQ(ModeOf(path.string() + "-wal"), 0600u);
    }
    // A file left readable by others is made private again.
    const auto loose = dir / "loose.db";
    // An empty file is a valid new database to SQLite, so only the permissions are at issue here.
    std::ofstream(loose).close();
    // Set explicitly because the umask would have taken bits away when the file was created.
    ASSERT_EQ(::chmod(loose.c_str(), 0666), 0);
    ASSERT_NE(SqlitePreferenceStore::Open(loose), nullptr);
    EXPECT_EQ(ModeOf(loose), 0600u);
}

TEST(SqlitePreferenceStore, ReopenKeepsValuesAndTheirTypes) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    // The length is passed because a plain C string would end at the zero byte, leaving just "a".
    const std::string binary("a\0b\xFF", 4);
    {
        auto store = SqlitePreferenceStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("int.min", std::numeric_limits<int32_t>::min());
        store->SetInt("int.max", std::numeric_limits<int32_t>::max());
        store->SetFloat("float.tenth", 0.1f);
        store->SetFloat("float.max", std::numeric_limits<float>::max());
        // The smallest float above zero: it would come back as 0 or slightly off if it were
        // rounded on the way, and the comparison below is exact.
        store->SetFloat("float.tiny", std::numeric_limits<float>::denorm_min());
        store->SetString("str.empty", "");
        store->SetString("str.utf8", "gem \xF0\x9F\x92\x8E \xC3\xA7");
        store->SetString("str.binary", binary);
        store->SetString("retyped", "was a string");
        ASSERT_TRUE(store->Flush());
        // The flush in between means this change has to replace a row already on disk, its type
        // included, and not just a pending value.
        store->SetInt("retyped", 5);
        ASSERT_TRUE(store->Flush());
    }
    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("int.min", 1), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetInt("int.max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(store->GetFloat("float.tenth"), 0.1f);
    EXPECT_EQ(store->GetFloat("float.max"), std::numeric_limits<float>::max());
    EXPECT_EQ(store->GetFloat("float.tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(store->HasKey("str.empty"));
    // An empty string is a stored value, so the fallback must not be used for it.
    EXPECT_EQ(store->GetString("str.empty", "fallback"), "");
    EXPECT_EQ(store->GetString("str.utf8"), "gem \xF0\x9F\x92\x8E \xC3\xA7");
    EXPECT_EQ(store->GetString("str.binary"), binary);
    EXPECT_EQ(store->GetInt("retyped"), 5);
    // The type came back too: a read as another type gives the fallback.
    EXPECT_EQ(store->GetInt("float.tenth", -1), -1);
    EXPECT_EQ(store->GetInt("str.utf8", -1), -1);
    EXPECT_EQ(store->GetFloat("int.max", -1), -1);
    EXPECT_EQ(store->GetString("retyped", "fb"), "fb");
}

TEST(SqlitePreferenceStore, DeletionsReachTheDiskOnlyAtFlush) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    auto reopen = [&] {
        auto s = SqlitePreferenceStore::Open(path);
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void and
        // this lambda returns the store.
        EXPECT_NE(s, nullptr);
        return s;
    };
    {
        auto store = reopen();
        for (const char* k : {"a", "b", "c"}) store->SetString(k, k);
        ASSERT_TRUE(store->Flush());
        store->DeleteKey("a");
        store->DeleteAll();  // recorded, not applied yet
        // The store itself answers as if the wipe had happened, though the file still has the
        // three keys.
        EXPECT_FALSE(store->HasKey("b"));
    }
    // Closing the store did not flush, so both recorded deletions were dropped.
    EXPECT_TRUE(reopen()->HasKey("a"));
    {
        auto store = reopen();
        store->DeleteKey("a");
        ASSERT_TRUE(store->Flush());
    }
    {
        auto store = reopen();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetString("b"), "b");
        store->DeleteAll();
        // The order of calls is kept: a wipe removes what came before it, so a set made before
        // DeleteAll would be lost.
        store->SetInt("after", 1);  // set after the wipe: kept
        ASSERT_TRUE(store->Flush());
    }
    auto store = reopen();
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 1);
}

TEST(SqlitePreferenceStore, AFailedFlushWritesNothingAndIsRetried) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("x", 1);
    ASSERT_TRUE(store->Flush());

    // Keys are written in order, so "y" is already inserted when "z" fails: the transaction must
    // take "y" and the deletion of "x" back with it.
    RawDb other(path);
    // RAISE(ABORT) undoes only the statement that hit it and leaves the transaction open with its
    // earlier changes. So "y" and the deletion of "x" disappear only if the store itself rolls
    // back.
    other.Exec("CREATE TRIGGER refuse_z BEFORE INSERT ON prefs WHEN NEW.key = 'z' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    store->DeleteKey("x");
    store->SetInt("y", 2);
    store->SetInt("z", 3);
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->hasUnflushedChanges());
    EXPECT_EQ(store->GetInt("z"), 3);  // nothing lost in memory
    {
        // A separate store sees just what was committed, unlike the first one, which also shows
        // its pending changes.
        auto onDisk = SqlitePreferenceStore::Open(path);
        ASSERT_NE(onDisk, nullptr);
        EXPECT_EQ(onDisk->GetInt("x"), 1);
        EXPECT_FALSE(onDisk->HasKey("y"));
        EXPECT_FALSE(onDisk->HasKey("z"));
    }

    // This write needs the lock as well, so it also shows that the failed flush did not leave its
    // transaction open.
    other.Exec("DROP TRIGGER refuse_z");
    // Nothing is set again before this call: the changes kept from the failed flush are what gets
    // written.
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->hasUnflushedChanges());
    auto onDisk = SqlitePreferenceStore::Open(path);
    ASSERT_NE(onDisk, nullptr);
    EXPECT_FALSE(onDisk->HasKey("x"));
    EXPECT_EQ(onDisk->GetInt("y"), 2);
    EXPECT_EQ(onDisk->GetInt("z"), 3);
}

TEST(SqlitePreferenceStore, AFlushBlockedByAnotherWriterFailsThenRetries) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    // Limits how long a flush waits for another writer, so the blocked flush below fails after
    // about 20 ms.
    auto store = SqlitePreferenceStore::Open(path, {.busyTimeoutMs = 20});
    ASSERT_NE(store, nullptr);
    store->SetString("k", "v");
    {
        RawDb other(path);
        // Takes the write lock at once, without writing anything, and holds it until the rollback.
        other.Exec("BEGIN IMMEDIATE");
        EXPECT_FALSE(store->Flush());
        other.Exec("ROLLBACK");
    }
    // The same pending value goes through once the lock is free.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(SqlitePreferenceStore::Open(path)->GetString("k"), "v");
}

TEST(SqlitePreferenceStore, OpenFailsCleanly) {
    TempDir dir;
    std::ofstream(dir / "plain-file") << "x";
    std::filesystem::create_directories(dir / "a-folder");
    const std::string garbage = "this is not a database, and it is someone's file\n";
    std::ofstream(dir / "garbage.db") << garbage;

    // One path leads through a plain file, one names a folder, and one names a file whose content
    // is not a database. Each gives a null store, and the file that is no database must not be
    // overwritten with a new one.
    for (const char* rel : {"plain-file/prefs.db", "a-folder", "garbage.db"})
        EXPECT_EQ(SqlitePreferenceStore::Open(dir / rel), nullptr) << rel;
    // Nothing of what was there is lost.
    std::ifstream in(dir / "garbage.db");
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), garbage);
}

TEST(SqlitePreferenceStore, OpenFailuresSayWhetherTheFileIsDamagedOrThePlaceUnwritable) {
    TempDir dir;
    std::ofstream(dir / "plain-file") << "x";
    std::ofstream(dir / "garbage.db") << std::string(2000, 'g');
    // Pairs a path with the reason expected from TryOpen. The two must stay apart because a
    // damaged file can be moved aside for a new store, while an unwritable place offers no room
    // for one.
    struct Row {
        const char* rel;
        SqlitePreferenceStore::Failure failure;
    };
    for (const Row& r : {Row{"garbage.db", SqlitePreferenceStore::Failure::Damaged},
                         Row{"plain-file/prefs.db", SqlitePreferenceStore::Failure::NotWritable}}) {
        auto opened = SqlitePreferenceStore::TryOpen(dir / r.rel);
        EXPECT_EQ(opened.store, nullptr) << r.rel;
        EXPECT_EQ(opened.failure, r.failure) << r.rel << ": " << opened.error;
        EXPECT_FALSE(opened.error.empty());
    }
    // Readable by ReadAll as long as the file is a store; nothing otherwise.
    EXPECT_FALSE(SqlitePreferenceStore::ReadAll(dir / "garbage.db").has_value());
    // A missing file gives no result at all, which a caller can tell apart from a store without
    // entries.
    EXPECT_FALSE(SqlitePreferenceStore::ReadAll(dir / "absent.db").has_value());
}

TEST(SqlitePreferenceStore, OnlyPowerCutFlushesWaitForTheDisk) {
    TempDir dir;
    const auto path = dir / "prefs.db";
    long writes = 0, syncs = 0;
    // Counts syncs apart from other writes. The lambda refers to local counters, so the hook must
    // be cleared before the test ends.
    SqlitePreferenceStore::SetDiskWriteHook([&](SqlitePreferenceStore::DiskAccess access, SqlitePreferenceStore::DiskFile) {
        ++(access == SqlitePreferenceStore::DiskAccess::Sync ? syncs : writes);
    });
    auto store = SqlitePreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetString("a", std::string(5000, 'a'));
    // Done before the rows so that the cost of setting up the files is not counted against them.
    ASSERT_TRUE(store->Flush());  // the log is created here

    // The name serves as trace label, key and value at once; syncs says whether the flush must
    // wait for the disk.
    struct Row {
        const char* name;
        bool change;
        Durability durability;
        bool syncs;
    };
    // The order matters. The last row has nothing new to write, but the ordinary flush before it
    // left its data unsynced, so a power-cut flush must still sync in order to keep its promise
    // for that data.
    for (const Row& r : {Row{"ordinary flush", true, Durability::ProcessKill, false},
                         Row{"power-cut flush", true, Durability::PowerCut, true},
                         Row{"ordinary flush again", true, Durability::ProcessKill, false},
                         Row{"power-cut flush with nothing new", false, Durability::PowerCut, true}}) {
        SCOPED_TRACE(r.name);
        if (r.change) store->SetString(r.name, r.name);
        // Reset right before the flush, so the counts belong to this call alone.
        writes = syncs = 0;
        ASSERT_TRUE(store->Flush(r.durability));
        if (r.change) EXPECT_GT(writes, 0);
        EXPECT_EQ(syncs > 0, r.syncs);
    }
    store.reset();
    SqlitePreferenceStore::SetDiskWriteHook(nullptr);
    auto reopened = SqlitePreferenceStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("ordinary flush again"), "ordinary flush again");
    EXPECT_EQ(reopened->GetString("a").size(), 5000u);
}

TEST(SqlitePreferenceStore, TheLogIsFoldedBackOffTheFlushingThread) {
    using Access = SqlitePreferenceStore::DiskAccess;
    using File = SqlitePreferenceStore::DiskFile;
    TempDir dir;
    const auto path = dir / "prefs.db";
    // Between flushes the flushing connection writes only its log: a checkpoint in a flush would
    // write and sync the database file.
    std::atomic<long> fileAccesses{0}, logSyncs{0};
    std::atomic<bool> counting{false};
    SqlitePreferenceStore::SetDiskWriteHook([&](Access access, File file) {
        // Leaves out opening the store and the first flush, which creates the log and syncs its
        // header.
        if (!counting) return;
        if (file == File::Database) ++fileAccesses;
        if (file == File::Log && access == Access::Sync) ++logSyncs;
    });
    // Each flush adds a page or two to the log: three times what starts a checkpoint.
    constexpr int kFlushes = 1500;
    {
        auto store = SqlitePreferenceStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("first", 1);
        ASSERT_TRUE(store->Flush());  // creating the log syncs its header once
        counting = true;
        for (int i = 0; i < kFlushes; ++i) {
            // One key is overwritten each time, so the log grows with each flush while the store
            // itself stays at a few kilobytes.
            store->SetString("entry", std::to_string(i) + std::string(3000, 'x'));
            ASSERT_TRUE(store->Flush());
        }
        counting = false;
        EXPECT_EQ(fileAccesses.load(), 0) << "a flush wrote or synced the database file: it ran a checkpoint";
        // Each start-over of a folded log syncs its new header once; nothing else is synced.
        EXPECT_LE(logSyncs.load(), 3);

        // The checkpoint thread folds the log into the file meanwhile: the file alone, without
        // the log, comes to hold an entry.
        bool folded = false;
        // Up to 200 waits of 50 ms make 10 s, and the loop ends as soon as the entry is seen. The
        // store stays open throughout, since closing the last connection could fold the log by
        // itself and hide a thread that never did.
        for (int wait = 0; wait < 200 && !folded; ++wait) {
            auto inFile = SqlitePreferenceStore::ReadAll(path);
            folded = inFile && inFile->count("entry");
            if (!folded) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(folded) << "no checkpoint reached the file in 10 s";
    }
    // The hook refers to counters local to this test, so it goes before they do.
    SqlitePreferenceStore::SetDiskWriteHook(nullptr);
    auto reopened = SqlitePreferenceStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    // The loop ends at i = 1499, so the last value starts with "1499"; reading it back shows that
    // no flush was lost while the log was being folded.
    EXPECT_EQ(reopened->GetString("entry"), std::to_string(kFlushes - 1) + std::string(3000, 'x'));
}

}  // namespace
}  // namespace engine
