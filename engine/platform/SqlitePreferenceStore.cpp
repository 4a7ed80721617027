#include "engine/platform/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <sqlite3.h>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// The type column; the value column has no declared type, so it keeps what it is given.
enum StoredType : int { kInt = 0, kFloat = 1, kString = 2 };

std::string DbError(sqlite3* db) { return sqlite3_errmsg(db); }

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = std::string(sql) + ": " + (message ? message : DbError(db));
    sqlite3_free(message);
    return false;
}

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }
    // One step that must finish the statement (no rows expected).
    bool Run(std::string& error) {
        int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
        if (rc == SQLITE_DONE) return true;
        error = DbError(db_);
        return false;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds ?2 (type) and ?3 (value) of the upsert.
void BindValue(sqlite3_stmt* s, const PreferenceValue& v) {
    if (const auto* i = std::get_if<int32_t>(&v)) {
        sqlite3_bind_int(s, 2, kInt);
        sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(s, 2, kFloat);
        sqlite3_bind_double(s, 3, *f);
    } else {
        const auto& str = std::get<std::string>(v);
        sqlite3_bind_int(s, 2, kString);
        sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
    }
}

// The file must exist with owner-only permissions before SQLite opens it, so the data is never
// readable by others, not even for a moment.
bool CreatePrivateFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            error = "cannot create the folder " + path.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create the file: " + std::string(std::strerror(errno));
        return false;
    }
    ::close(fd);
    if (::chmod(path.c_str(), 0600) != 0) {
        error = "cannot make the file private: " + std::string(std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& path) {
    return Open(path, Options{});
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& path,
                                                                   Options options) {
    std::string error;
    auto fail = [&]() -> std::unique_ptr<SqlitePreferenceStore> {
        Log::Error("cannot open the preference store " + path.string() + ": " + error);
        return nullptr;
    };
    if (!CreatePrivateFile(path, error)) return fail();

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = db ? DbError(db) : "out of memory";
        sqlite3_close(db);
        return fail();
    }
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(path, db));
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    // WAL: a commit appends to the log, so a crash mid-write cannot tear the table; FULL syncs
    // the log at each commit, so a flushed change survives a power cut as well.
    {
        Statement wal(db, "PRAGMA journal_mode=WAL");
        if (!wal || sqlite3_step(wal.get()) != SQLITE_ROW) {
            error = DbError(db);
            return fail();
        }
        const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
        if (!mode || std::strcmp(mode, "wal") != 0) {
            error = std::string("the journal cannot be put in WAL mode (it is ") + (mode ? mode : "?") + ")";
            return fail();
        }
    }
    if (!Exec(db, "PRAGMA synchronous=FULL", error) ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                  "type INTEGER NOT NULL, value)", error) ||
        !store->LoadAll(error))
        return fail();
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() { sqlite3_close(db_); }

bool SqlitePreferenceStore::LoadAll(std::string& error) {
    Statement select(db_, "SELECT key, type, value FROM prefs");
    if (!select) {
        error = DbError(db_);
        return false;
    }
    sqlite3_stmt* s = select.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_int(s, 1)) {
        case kInt:
            Load(std::move(key), static_cast<int32_t>(sqlite3_column_int(s, 2)));
            break;
        case kFloat:
            Load(std::move(key), static_cast<float>(sqlite3_column_double(s, 2)));
            break;
        case kString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            Load(std::move(key), std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
            break;
        }
        default:
            // Not ours to interpret; left on disk untouched.
            Log::Warning("preference store " + path_.string() + ": key " + key + " has an unknown type, skipped");
        }
    }
    if (rc != SQLITE_DONE) {
        error = DbError(db_);
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::WriteChanges(const Changes& changes, std::string& error) {
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) return false;
    auto rollback = [&] {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        return false;
    };
    if (changes.deleteAll && !Exec(db_, "DELETE FROM prefs", error)) return rollback();
    Statement upsert(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!upsert || !remove) {
        error = DbError(db_);
        return rollback();
    }
    for (const Write& w : changes.writes) {
        Statement& s = w.value ? upsert : remove;
        sqlite3_bind_text(s.get(), 1, w.key->data(), static_cast<int>(w.key->size()), SQLITE_STATIC);
        if (w.value) BindValue(s.get(), *w.value);
        if (!s.Run(error)) return rollback();
    }
    if (!Exec(db_, "COMMIT", error)) return rollback();
    return true;
}

}  // namespace engine
