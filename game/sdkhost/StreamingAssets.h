#pragma once
// Reads a whole file of the read-only asset folder as text, asynchronously, with no time limit of
// its own: the SDK host puts its own limit on what it waits for. Tests replace the reader to hold
// a read back or make it fail.
#include <functional>
#include <string>

#include "engine/platform/AssetFolder.h"
#include "engine/time/Task.h"

namespace Quorvel {

struct StreamingAssets {
    using Reader = std::function<engine::Task<engine::AssetReadResult>(const std::string& path)>;
    // Empty: the engine's asset folder.
    static inline Reader reader;

    // Reads on the calling thread and completes at once: what headless runs and tests use, so
    // that start-up takes the same frames on any machine.
    static engine::Task<engine::AssetReadResult> ReadNow(std::string path) { co_return engine::AssetFolder::ReadText(path); }

    static engine::Task<engine::AssetReadResult> ReadText(const std::string& path) {
        if (reader) return reader(path);
        return engine::AssetFolder::ReadTextAsync(path, 0);
    }
};

}  // namespace Quorvel
