/*
 * Applies flushed changes to a separate map, durable_, which plays the part of the disk, and
 * counts how flushes end. ReopenFlushed builds a new store from that map alone.
 */
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

MemoryPreferenceStore::MemoryPreferenceStore(const std::map<std::string, PreferenceValue>& flushed) : durable_(flushed) {
    for (const auto& [key, value] : flushed) Load(key, value);
}

bool MemoryPreferenceStore::WriteChanges(const Changes& changes, Durability durability, std::string& error) {
    // Fails before durable_ is touched, so the state of the last good flush stays whole.
    if (flushFails_) {
        ++failedFlushes_;
        error = "flush failure requested by the test";
        return false;
    }
    // The clear comes first, so writes in the same batch survive it.
    if (changes.deleteAll) durable_.clear();
    for (const Write& w : changes.writes) {
        if (w.value) durable_[*w.key] = *w.value;
        else durable_.erase(*w.key);
    }
    ++successfulFlushes_;
    if (durability == Durability::PowerCut) ++syncedFlushes_;
    return true;
}

bool MemoryPreferenceStore::SyncWritten(std::string& error) {
    if (flushFails_) {
        ++failedFlushes_;
        error = "flush failure requested by the test";
        return false;
    }
    ++syncedFlushes_;
    return true;
}

std::unique_ptr<MemoryPreferenceStore> MemoryPreferenceStore::ReopenFlushed() const {
    return std::make_unique<MemoryPreferenceStore>(durable_);
}

}  // namespace engine
