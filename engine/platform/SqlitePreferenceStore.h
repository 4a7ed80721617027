#pragma once
// The durable preference store: one SQLite key/value table in WAL mode. Reads come from memory
// (everything is loaded at open); each Flush writes the changed and deleted keys in one
// BEGIN IMMEDIATE transaction, so a crash leaves either the old or the new state on disk.
#include <filesystem>
#include <memory>

#include "engine/platform/BufferedPreferenceStore.h"

struct sqlite3;

namespace engine {

class SqlitePreferenceStore final : public BufferedPreferenceStore {
public:
    struct Options {
        // How long a flush waits for another connection's write lock before it fails.
        int busyTimeoutMs = 2000;
    };

    // Opens or creates the store (parent folders too; the file is private to the user, 0600).
    // Null, with an error logged, when the file cannot be opened or is not a preference store.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path);
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& path, Options options);
    // Closes the database without flushing: what was not flushed is lost, as in a crash.
    ~SqlitePreferenceStore() override;

    const std::filesystem::path& path() const { return path_; }

protected:
    bool WriteChanges(const Changes& changes, std::string& error) override;
    std::string describe() const override { return path_.string(); }

private:
    SqlitePreferenceStore(std::filesystem::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}
    bool LoadAll(std::string& error);

    std::filesystem::path path_;
    sqlite3* db_;
};

}  // namespace engine
