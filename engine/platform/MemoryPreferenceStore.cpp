#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

bool MemoryPreferenceStore::WriteChanges(const Changes& changes, std::string& error) {
    if (flushFails_) {
        ++failedFlushes_;
        error = "flush failure requested by the test";
        return false;
    }
    if (changes.deleteAll) durable_.clear();
    for (const Write& w : changes.writes) {
        if (w.value) durable_[*w.key] = *w.value;
        else durable_.erase(*w.key);
    }
    ++successfulFlushes_;
    return true;
}

std::unique_ptr<MemoryPreferenceStore> MemoryPreferenceStore::ReopenFlushed() const {
    auto store = std::make_unique<MemoryPreferenceStore>();
    for (const auto& [key, value] : durable_) store->Load(key, value);
    store->durable_ = durable_;
    return store;
}

}  // namespace engine
