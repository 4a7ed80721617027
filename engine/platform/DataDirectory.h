#pragma once
// The folder that holds the player's data. One running copy of the program at a time may use it
// (an exclusive lock, dropped by the system when the process ends, however it ends), and the
// preference store in it opens even when the file is damaged or the folder cannot be written,
// so the game always starts and says what went wrong.
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class DataDirectory {
public:
    enum class LockResult {
        Taken,          // this process now has the folder to itself
        HeldByAnother,  // another copy is running on it: leave everything alone
        Unavailable,    // no lock file can be made (read-only or missing folder); nothing is written there
    };
    static constexpr const char* kLockFileName = ".lock";

    explicit DataDirectory(std::filesystem::path dir) : dir_(std::move(dir)) {}
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    const std::filesystem::path& path() const { return dir_; }

    // Creates the folder when missing, then takes the lock without waiting.
    LockResult Lock(std::string& error);

    enum class StoreOutcome {
        Opened,             // the store as it was left
        DamagedMovedAside,  // the file was damaged: kept unchanged as `keptCopy`; a new store was started
        NotSaving,          // the folder or file cannot be written: a store in memory holding what could be read
    };
    struct OpenedStore {
        std::unique_ptr<PreferenceStore> store;  // never null
        StoreOutcome outcome = StoreOutcome::Opened;
        std::filesystem::path keptCopy;
        std::string error;
    };
    // Opens the SQLite store `fileName` in the folder. `now` names a damaged file's copy.
    OpenedStore OpenPreferenceStore(const std::string& fileName, std::time_t now);

    // "prefs.db" at 2026-12-27 22:14:05 UTC -> "prefs.damaged-20261227-221405Z.db".
    static std::string DamagedCopyName(const std::string& fileName, std::time_t now);

private:
    // Renames the file and its SQLite side files to a free damaged-copy name; false when that fails.
    bool MoveAside(const std::filesystem::path& file, std::time_t now, std::filesystem::path& kept, std::string& error);

    std::filesystem::path dir_;
    int lockFd_ = -1;
};

}  // namespace engine
