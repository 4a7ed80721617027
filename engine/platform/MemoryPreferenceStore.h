#pragma once
// A preference store that lives in memory, for tests and as the fallback current store. It keeps
// what was flushed apart from what was only set, so a test can see what a restart would find,
// and its flush can be told to fail so callers' error paths can be reached.
#include <map>
#include <memory>

#include "engine/platform/BufferedPreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public BufferedPreferenceStore {
public:
    MemoryPreferenceStore() = default;
    // Starts with these values, as if flushed before.
    explicit MemoryPreferenceStore(const std::map<std::string, PreferenceValue>& flushed);

    // While set, every Flush fails (and logs) as a real write error would.
    void SetFlushFails(bool fails) { flushFails_ = fails; }
    int successfulFlushes() const { return successfulFlushes_; }
    int failedFlushes() const { return failedFlushes_; }
    // Flushes (with or without changes) that asked to survive a power cut.
    int syncedFlushes() const { return syncedFlushes_; }

    // A new store holding only what was flushed: what the game would read after a restart.
    std::unique_ptr<MemoryPreferenceStore> ReopenFlushed() const;

protected:
    bool WriteChanges(const Changes& changes, Durability durability, std::string& error) override;
    bool SyncWritten(std::string& error) override;
    std::string describe() const override { return "(memory)"; }

private:
    std::map<std::string, PreferenceValue> durable_;
    bool flushFails_ = false;
    int successfulFlushes_ = 0;
    int failedFlushes_ = 0;
    int syncedFlushes_ = 0;
};

}  // namespace engine
