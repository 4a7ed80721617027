/*
 * Locks the data folder for this process and opens the preference store in it. The lock is an
 * flock on a file in the folder, and its descriptor stays open for as long as the object lives.
 * Opening goes down a ladder: the SQLite store as it is, then a new one after a damaged file has
 * been renamed, then a store in memory filled with what can still be read. OpenPreferenceStore
 * does not check that Lock succeeded, so the caller must act on the lock result first.
 */
#include "engine/platform/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace engine {

namespace {

// SQLite keeps a database's log and index beside it under these suffixes.
constexpr const char* kSideSuffixes[] = {"-wal", "-shm", "-journal"};

// Appends to the whole name and does not replace the extension: "prefs.db" with "-wal" gives
// "prefs.db-wal", the name SQLite looks for.
std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    return std::filesystem::path(p.string() + suffix);
}

}  // namespace

DataDirectory::~DataDirectory() {
    if (lockFd_ >= 0) ::close(lockFd_);
}

// An flock belongs to one open of the file, so a second call while the lock is held gets
// HeldByAnother, even in the same process.
DataDirectory::LockResult DataDirectory::Lock(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) {
        error = "cannot create the folder: " + ec.message();
        return LockResult::Unavailable;
    }
    const auto file = dir_ / kLockFileName;
    // Without O_CLOEXEC a program started from this one would inherit the descriptor and could
    // hold the lock after this process has ended.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
        return LockResult::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            error = "another copy of the program holds " + file.string();
            return LockResult::HeldByAnother;
        }
        error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return LockResult::Unavailable;
    }
    // Stored only once the lock is taken, so a descriptor of zero or more means the lock is held.
    lockFd_ = fd;
    return LockResult::Taken;
}

std::string DataDirectory::DamagedCopyName(const std::string& fileName, std::time_t now) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
    const std::filesystem::path name(fileName);
    return name.stem().string() + ".damaged-" + stamp + name.extension().string();
}

bool DataDirectory::MoveAside(const std::filesystem::path& file, std::time_t now, std::filesystem::path& kept,
                              std::string& error) {
    const std::string base = DamagedCopyName(file.filename().string(), now);
    // Two damaged files in the same second (a restart loop) must not overwrite each other.
    std::error_code ec;
    kept = dir_ / base;
    // A taken name gets a number before its extension: "prefs.damaged-20261227-221405Z.db" becomes
    // "prefs.damaged-20261227-221405Z-2.db", and so on up to -999.
    for (int n = 2; std::filesystem::exists(kept, ec) && n < 1000; ++n) {
        const std::filesystem::path b(base);
        kept = dir_ / (b.stem().string() + "-" + std::to_string(n) + b.extension().string());
    }
    if (std::filesystem::exists(kept, ec)) {
        error = "no free name for the damaged copy";
        return false;
    }
    // The side files first: a log left beside a new, empty store would be replayed into it.
    for (const char* suffix : kSideSuffixes) {
        const auto side = WithSuffix(file, suffix);
        if (!std::filesystem::exists(side, ec)) continue;
        // The side files take the copy's full name plus their suffix, so SQLite still finds the
        // log that belongs to the kept copy.
        std::filesystem::rename(side, WithSuffix(kept, suffix), ec);
        if (ec) {
            error = "cannot move " + side.string() + " aside: " + ec.message();
            return false;
        }
    }
    std::filesystem::rename(file, kept, ec);
    if (ec) {
        error = "cannot move " + file.string() + " aside: " + ec.message();
        return false;
    }
    return true;
}

DataDirectory::OpenedStore DataDirectory::OpenPreferenceStore(const std::string& fileName, std::time_t now) {
    OpenedStore result;
    const auto file = dir_ / fileName;
    auto opened = SqlitePreferenceStore::TryOpen(file);
    // Only damage moves the file. After any other failure it stays where it is and the code falls
    // through to the store in memory.
    if (!opened.store && opened.failure == SqlitePreferenceStore::Failure::Damaged) {
        Log::Error("the preference store " + file.string() + " is damaged (" + opened.error + "); moving it aside");
        std::string error;
        if (MoveAside(file, now, result.keptCopy, error)) {
            Log::Error("the damaged preference store is kept unchanged as " + result.keptCopy.string());
            result.outcome = StoreOutcome::DamagedMovedAside;
            result.error = opened.error;
            // If this second try fails too, the outcome below becomes NotSaving, while keptCopy
            // still names the moved file.
            opened = SqlitePreferenceStore::TryOpen(file);
        } else {
            Log::Error("the damaged preference store cannot be moved aside: " + error);
            opened.error = error;
        }
    }
    if (opened.store) {
        result.store = std::move(opened.store);
        return result;
    }
    // Play on without saving, from what can still be read. The file is left exactly as it is.
    Log::Error("the preference store " + file.string() + " cannot be written (" + opened.error +
               "); the game runs without saving");
    // An empty result means nothing could be read, and the game then gets an empty store, not a
    // null one.
    auto readable = SqlitePreferenceStore::ReadAll(file);
    result.store = readable ? std::make_unique<MemoryPreferenceStore>(*readable) : std::make_unique<MemoryPreferenceStore>();
    result.outcome = StoreOutcome::NotSaving;
    result.error = opened.error;
    return result;
}

}  // namespace engine
