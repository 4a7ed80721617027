#include "engine/platform/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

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
// readable by others, not even for a moment. A folder or file that cannot be made is reported
// as a place that cannot be written.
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

SqlitePreferenceStore::Failure FailureOf(int code) {
    switch (code & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return SqlitePreferenceStore::Failure::Damaged;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH: return SqlitePreferenceStore::Failure::NotWritable;
        default: return SqlitePreferenceStore::Failure::Other;
    }
}

// Reads the table row by row into `load`; false with error set when a step fails.
template <class LoadFn>
bool ReadRows(sqlite3* db, const std::filesystem::path& path, LoadFn&& load, std::string& error) {
    Statement select(db, "SELECT key, type, value FROM prefs");
    if (!select) {
        error = DbError(db);
        return false;
    }
    sqlite3_stmt* s = select.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_int(s, 1)) {
            case kInt: load(std::move(key), static_cast<int32_t>(sqlite3_column_int(s, 2))); break;
            case kFloat: load(std::move(key), static_cast<float>(sqlite3_column_double(s, 2))); break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                load(std::move(key), std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2))));
                break;
            }
            default:
                // Not ours to interpret; left on disk untouched.
                Log::Warning("preference store " + path.string() + ": key " + key + " has an unknown type, skipped");
        }
    }
    if (rc != SQLITE_DONE) {
        error = DbError(db);
        return false;
    }
    return true;
}

// Opens the file read-only and checks its pages. False when it looks sound or cannot be read
// at all (the writable open then says why).
bool IsDamaged(const std::filesystem::path& path, std::string& error) {
    // The reader may create the side files of a log: a damaged file is left with only what it had.
    std::vector<std::filesystem::path> madeHere;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ec;
        std::filesystem::path side(path.string() + suffix);
        if (!std::filesystem::exists(side, ec)) madeHere.push_back(std::move(side));
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    bool damaged = false;
    if (rc == SQLITE_OK) {
        Statement check(db, "PRAGMA quick_check");
        if (!check) {
            damaged = FailureOf(sqlite3_extended_errcode(db)) == SqlitePreferenceStore::Failure::Damaged;
            error = DbError(db);
        } else if (sqlite3_step(check.get()) == SQLITE_ROW) {
            const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            damaged = !verdict || std::strcmp(verdict, "ok") != 0;
            if (damaged) error = std::string("the file is damaged: ") + (verdict ? verdict : "?");
        } else {
            damaged = FailureOf(sqlite3_extended_errcode(db)) == SqlitePreferenceStore::Failure::Damaged;
            error = DbError(db);
        }
    }
    sqlite3_close(db);
    if (damaged)
        for (const auto& side : madeHere) {
            std::error_code ec;
            std::filesystem::remove(side, ec);
        }
    return damaged;
}

// ---- the disk-write hook: a VFS that forwards to the default one and calls the hook first ----

using DiskAccess = SqlitePreferenceStore::DiskAccess;
using DiskFile = SqlitePreferenceStore::DiskFile;

std::function<void(DiskAccess, DiskFile)>& DiskWriteHook() {
    static std::function<void(DiskAccess, DiskFile)> hook;
    return hook;
}

constexpr const char* kHookedVfsName = "quorvel-hooked";

// Our file object, with the real one right behind it in the same allocation.
struct HookedFile {
    sqlite3_file base;
    DiskFile kind;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

HookedFile* Hooked(sqlite3_file* f) { return reinterpret_cast<HookedFile*>(f); }
sqlite3_file* Real(sqlite3_file* f) { return Hooked(f)->real(); }
void CallHook(DiskAccess access, DiskFile file) {
    if (auto& hook = DiskWriteHook()) hook(access, file);
}

int HookedClose(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int HookedRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) { return Real(f)->pMethods->xRead(Real(f), buf, n, off); }
int HookedWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    CallHook(DiskAccess::Write, Hooked(f)->kind);
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int HookedTruncate(sqlite3_file* f, sqlite3_int64 size) {
    CallHook(DiskAccess::Write, Hooked(f)->kind);
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int HookedSync(sqlite3_file* f, int flags) {
    CallHook(DiskAccess::Sync, Hooked(f)->kind);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int HookedFileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int HookedLock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int HookedUnlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int HookedCheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int HookedFileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int HookedSectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int HookedDeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int HookedShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int HookedShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void HookedShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int HookedShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

// Version 2 of the methods: no memory-mapped reads, so every write goes through xWrite.
const sqlite3_io_methods kHookedMethods = {
    2, HookedClose, HookedRead, HookedWrite, HookedTruncate, HookedSync, HookedFileSize, HookedLock,
    HookedUnlock, HookedCheckReservedLock, HookedFileControl, HookedSectorSize, HookedDeviceCharacteristics,
    HookedShmMap, HookedShmLock, HookedShmBarrier, HookedShmUnmap, nullptr, nullptr,
};

sqlite3_vfs* RealVfs() { return sqlite3_vfs_find(nullptr); }

int HookedOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    f->pMethods = nullptr;
    Hooked(f)->kind = (flags & SQLITE_OPEN_MAIN_DB) ? DiskFile::Database
                      : (flags & SQLITE_OPEN_WAL)   ? DiskFile::Log
                                                    : DiskFile::Other;
    const int rc = RealVfs()->xOpen(RealVfs(), name, Real(f), flags, outFlags);
    if (rc == SQLITE_OK) f->pMethods = &kHookedMethods;
    return rc;
}
int HookedDelete(sqlite3_vfs*, const char* name, int syncDir) {
    CallHook(DiskAccess::Write, DiskFile::Other);
    return RealVfs()->xDelete(RealVfs(), name, syncDir);
}
int HookedAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return RealVfs()->xAccess(RealVfs(), name, flags, out); }
int HookedFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return RealVfs()->xFullPathname(RealVfs(), name, n, out);
}
void* HookedDlOpen(sqlite3_vfs*, const char* name) { return RealVfs()->xDlOpen(RealVfs(), name); }
void HookedDlError(sqlite3_vfs*, int n, char* out) { RealVfs()->xDlError(RealVfs(), n, out); }
void (*HookedDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return RealVfs()->xDlSym(RealVfs(), handle, symbol); }
void HookedDlClose(sqlite3_vfs*, void* handle) { RealVfs()->xDlClose(RealVfs(), handle); }
int HookedRandomness(sqlite3_vfs*, int n, char* out) { return RealVfs()->xRandomness(RealVfs(), n, out); }
int HookedSleep(sqlite3_vfs*, int us) { return RealVfs()->xSleep(RealVfs(), us); }
int HookedCurrentTime(sqlite3_vfs*, double* out) { return RealVfs()->xCurrentTime(RealVfs(), out); }
int HookedGetLastError(sqlite3_vfs*, int n, char* out) { return RealVfs()->xGetLastError(RealVfs(), n, out); }

// Registered once, beside the default VFS (which stays the default).
const char* HookedVfs() {
    static sqlite3_vfs vfs = [] {
        sqlite3_vfs v{};
        v.iVersion = 1;
        v.szOsFile = static_cast<int>(sizeof(HookedFile)) + RealVfs()->szOsFile;
        v.mxPathname = RealVfs()->mxPathname;
        v.zName = kHookedVfsName;
        v.xOpen = HookedOpen;
        v.xDelete = HookedDelete;
        v.xAccess = HookedAccess;
        v.xFullPathname = HookedFullPathname;
        v.xDlOpen = HookedDlOpen;
        v.xDlError = HookedDlError;
        v.xDlSym = HookedDlSym;
        v.xDlClose = HookedDlClose;
        v.xRandomness = HookedRandomness;
        v.xSleep = HookedSleep;
        v.xCurrentTime = HookedCurrentTime;
        v.xGetLastError = HookedGetLastError;
        sqlite3_vfs_register(&v, 0);
        return v;
    }();
    return vfs.zName;
}

}  // namespace

// Runs checkpoints on its own connection and thread when the main connection's log has grown.
// A passive checkpoint never blocks the writer, and the log restarts from its beginning at the
// next commit once everything in it is in the file. Its connection does not go through the disk
// hook: what a crash test counts stays the main thread's, in order.
class SqlitePreferenceStore::Checkpointer {
public:
    // SQLite's own threshold for an automatic checkpoint, in log pages.
    static constexpr int kLogPages = 1000;

    explicit Checkpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
        sqlite3_close(db_);
    }
    void Request() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) return;
            requested_ = false;
            lock.unlock();
            // Busy (another checkpoint running) is fine: the next request tries again.
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stop_ = false;
    std::thread thread_;
};

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}

void SqlitePreferenceStore::StartCheckpointer() {
    sqlite3* db = nullptr;
    std::string error;
    // A connection finds the log only once it has read the file: until then a checkpoint on it
    // quietly does nothing.
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        !Exec(db, "PRAGMA journal_mode=WAL", error)) {
        // SQLite's automatic checkpoints stay on: slower now and then, never unbounded.
        Log::Warning("preference store " + path_.string() + ": no checkpoint connection (" + DbError(db) +
                     "); checkpoints run with the flushes");
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 1000);
    checkpointer_ = std::make_unique<Checkpointer>(db);
    // Replaces the automatic checkpoint, which would run inside the committing flush.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            if (pages >= Checkpointer::kLogPages) static_cast<Checkpointer*>(self)->Request();
            return SQLITE_OK;
        },
        checkpointer_.get());
}

void SqlitePreferenceStore::SetDiskWriteHook(std::function<void(DiskAccess, DiskFile)> hook) { DiskWriteHook() = std::move(hook); }

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& path) {
    return Open(path, Options{});
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& path,
                                                                   Options options) {
    Opened opened = TryOpen(path, options);
    if (!opened.store) Log::Error("cannot open the preference store " + path.string() + ": " + opened.error);
    return std::move(opened.store);
}

SqlitePreferenceStore::Opened SqlitePreferenceStore::TryOpen(const std::filesystem::path& path) {
    return TryOpen(path, Options{});
}

SqlitePreferenceStore::Opened SqlitePreferenceStore::TryOpen(const std::filesystem::path& path, Options options) {
    Opened result;
    auto fail = [&](Failure failure) {
        result.store.reset();
        result.failure = failure;
        return std::move(result);
    };
    // A damaged file is found by a reader first: a writer would fold, reset or delete its log on
    // the way, and the copy kept for the player must be what was there.
    if (std::error_code ec; std::filesystem::file_size(path, ec) > 0 && !ec && IsDamaged(path, result.error))
        return fail(Failure::Damaged);
    if (!CreatePrivateFile(path, result.error)) return fail(Failure::NotWritable);

    sqlite3* db = nullptr;
    const char* vfs = DiskWriteHook() ? HookedVfs() : nullptr;
    if (int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, vfs); rc != SQLITE_OK) {
        result.error = db ? DbError(db) : "out of memory";
        sqlite3_close(db);
        return fail(FailureOf(rc));
    }
    result.store.reset(new SqlitePreferenceStore(path, db));
    sqlite3_busy_timeout(db, options.busyTimeoutMs);
    auto sqlFailure = [&] { return fail(FailureOf(sqlite3_extended_errcode(db))); };
    // WAL: a commit appends to the log, so a crash mid-write cannot tear the table.
    {
        Statement wal(db, "PRAGMA journal_mode=WAL");
        if (!wal || sqlite3_step(wal.get()) != SQLITE_ROW) {
            result.error = DbError(db);
            return sqlFailure();
        }
        const char* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.get(), 0));
        if (!mode || std::strcmp(mode, "wal") != 0) {
            result.error = std::string("the journal cannot be put in WAL mode (it is ") + (mode ? mode : "?") + ")";
            return fail(Failure::NotWritable);
        }
    }
    if (!Exec(db, "PRAGMA synchronous=NORMAL", result.error)) return sqlFailure();
    bool damaged = false;
    if (!result.store->CheckPages(damaged, result.error)) return damaged ? fail(Failure::Damaged) : sqlFailure();
    if (!Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                  "type INTEGER NOT NULL, value)", result.error) ||
        !result.store->LoadAll(result.error))
        return sqlFailure();
    result.store->StartCheckpointer();
    return result;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The hook points at the checkpointer: unhook, stop it, then close (the last connection
    // folds the log into the file).
    sqlite3_wal_hook(db_, nullptr, nullptr);
    checkpointer_.reset();
    sqlite3_close(db_);
}

bool SqlitePreferenceStore::CheckPages(bool& damaged, std::string& error) {
    // A quick check reads every page of the small file: a cut-short file or a bad page shows
    // here instead of as a half-read store.
    Statement check(db_, "PRAGMA quick_check");
    if (!check) {
        error = DbError(db_);
        return false;
    }
    const int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        error = DbError(db_);
        return false;
    }
    const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (!verdict || std::strcmp(verdict, "ok") != 0) {
        error = std::string("the file is damaged: ") + (verdict ? verdict : "?");
        damaged = true;
        return false;
    }
    return true;
}

bool SqlitePreferenceStore::LoadAll(std::string& error) {
    return ReadRows(db_, path_, [this](std::string key, PreferenceValue value) { Load(std::move(key), std::move(value)); },
                    error);
}

std::optional<std::map<std::string, PreferenceValue>> SqlitePreferenceStore::ReadAll(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    // immutable: SQLite neither writes nor creates its side files, nor takes locks.
    const std::string uri = "file:" + path.string() + "?mode=ro&immutable=1";
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    std::map<std::string, PreferenceValue> values;
    std::string error;
    const bool ok = ReadRows(db, path, [&](std::string key, PreferenceValue value) { values[std::move(key)] = std::move(value); },
                             error);
    sqlite3_close(db);
    if (!ok) return std::nullopt;
    return values;
}

bool SqlitePreferenceStore::WriteChanges(const Changes& changes, Durability durability, std::string& error) {
    // The level applies to the next commit; FULL syncs the whole log, earlier commits included.
    const bool synced = durability == Durability::PowerCut;
    if (synced && !Exec(db_, "PRAGMA synchronous=FULL", error)) return false;
    auto restoreLevel = [&] {
        std::string ignored;
        if (synced) Exec(db_, "PRAGMA synchronous=NORMAL", ignored);
    };
    if (!Exec(db_, "BEGIN IMMEDIATE", error)) {
        restoreLevel();
        return false;
    }
    auto rollback = [&] {
        std::string ignored;
        Exec(db_, "ROLLBACK", ignored);
        restoreLevel();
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
    restoreLevel();
    return true;
}

bool SqlitePreferenceStore::SyncWritten(std::string& error) {
    // Commits made at NORMAL sit in the log, written but perhaps not yet on the disk: sync it.
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK) {
        error = DbError(db_);
        return false;
    }
    if (!log || !log->pMethods) return true;  // no log open: this connection committed nothing unsynced
    if (log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) != SQLITE_OK) {
        error = "cannot sync the log of " + path_.string();
        return false;
    }
    return true;
}

}  // namespace engine
