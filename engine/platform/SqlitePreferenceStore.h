#pragma once
// The durable preference store: one SQLite key/value table in WAL mode. Reads come from memory
// (everything is loaded at open); each Flush writes the changed and deleted keys in one
// BEGIN IMMEDIATE transaction, so a crash leaves either the old or the new state on disk.
//
// Commits append to the log without waiting for the disk (synchronous=NORMAL): a killed process
// loses nothing it flushed, and a flush costs no disk wait on the main thread. A power cut can
// only take back the last commits, never tear the table. A PowerCut flush commits with
// synchronous=FULL, which also syncs every commit before it. Folding the log back into the file
// (a checkpoint, with its syncs) runs on a thread of its own, so it never stalls a flush.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/BufferedPreferenceStore.h"

struct sqlite3;

namespace engine {

class SqlitePreferenceStore final : public BufferedPreferenceStore {
public:
    struct Options {
        // How long a flush waits for another connection's write lock before it fails.
        int busyTimeoutMs = 2000;
    };

    // Why a store could not be opened: the file is there but damaged (not a database, cut
    // short, a bad page); the place cannot be written (read-only or missing folder, no rights);
    // anything else (in use, an unknown table layout).
    enum class Failure { Damaged, NotWritable, Other };
    struct Opened {
        std::unique_ptr<SqlitePreferenceStore> store;  // null on failure
        Failure failure = Failure::Other;
        std::string error;
    };

    // Opens or creates the store (parent folders too; the file is private to the user, 0600)
    // and checks its pages. Nothing on disk is changed when it fails.
    static Opened TryOpen(const std::filesystem::path& path);
    static Opened TryOpen(const std::filesystem::path& path, Options options);
    // The same, null with an error logged on failure.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path);
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path, Options options);
    // Reads every value of a store without writing anything, not even the side files, so it
    // works in a read-only folder. Nullopt when the file is absent or unreadable.
    static std::optional<std::map<std::string, PreferenceValue>> ReadAll(const std::filesystem::path& path);

    // Called before every write (or truncation, deletion) and every sync SQLite makes to a store's
    // files, while it is set, for the stores opened while one was set. Crash tests use it to kill
    // the process in the middle of a commit.
    enum class DiskAccess { Write, Sync };
    enum class DiskFile { Database, Log, Other };
    static void SetDiskWriteHook(std::function<void(DiskAccess, DiskFile)> hook);
    // Closes the database without flushing: what was not flushed is lost, as in a crash.
    ~SqlitePreferenceStore() override;

    const std::filesystem::path& path() const { return path_; }

protected:
    bool WriteChanges(const Changes& changes, Durability durability, std::string& error) override;
    bool SyncWritten(std::string& error) override;
    std::string describe() const override { return path_.string(); }

private:
    class Checkpointer;

    SqlitePreferenceStore(std::filesystem::path path, sqlite3* db);
    bool LoadAll(std::string& error);
    void StartCheckpointer();
    // False when the check could not run or found damage (then `damaged` is set).
    bool CheckPages(bool& damaged, std::string& error);

    std::filesystem::path path_;
    sqlite3* db_;
    std::unique_ptr<Checkpointer> checkpointer_;  // stopped before db_ is closed
};

}  // namespace engine
