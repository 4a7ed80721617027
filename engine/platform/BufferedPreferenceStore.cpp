/*
 * Reads and edits touch only the in-memory map, while a dirty set and a delete-all flag record
 * what the backend has yet to be told. Flush turns these into one batch, hands it to WriteChanges
 * and clears them only on success.
 */
#include "engine/platform/BufferedPreferenceStore.h"

#include "engine/platform/Log.h"

namespace engine {

// Null for a missing key and also for a value of another type: after SetInt, GetFloat returns its
// fallback, with no conversion.
template <class T>
const T* BufferedPreferenceStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

bool BufferedPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void BufferedPreferenceStore::DeleteKey(const std::string& key) {
    // The key stays in the dirty set without a value, which Flush reads as a deletion.
    if (values_.erase(key) != 0) dirty_.insert(key);
}

void BufferedPreferenceStore::DeleteAll() {
    values_.clear();
    // Earlier edits are covered by the wipe. Setting a, deleting all, then setting b leaves the
    // flag and b alone to write.
    dirty_.clear();
    deleteAll_ = true;
}

void BufferedPreferenceStore::Set(const std::string& key, PreferenceValue value) {
    values_[key] = std::move(value);
    dirty_.insert(key);
}

void BufferedPreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }
void BufferedPreferenceStore::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void BufferedPreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }

std::string BufferedPreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    const auto* v = Find<std::string>(key);
    return v ? *v : fallback;
}
int32_t BufferedPreferenceStore::GetInt(const std::string& key, int32_t fallback) const {
    const auto* v = Find<int32_t>(key);
    return v ? *v : fallback;
}
float BufferedPreferenceStore::GetFloat(const std::string& key, float fallback) const {
    const auto* v = Find<float>(key);
    return v ? *v : fallback;
}

void BufferedPreferenceStore::Load(std::string key, PreferenceValue value) {
    values_[std::move(key)] = std::move(value);
}

bool BufferedPreferenceStore::Flush(Durability durability) {
    if (!hasUnflushedChanges()) {
        // Earlier batches may have been written with the weaker durability, so a stronger request
        // still has to sync them.
        if (durability == Durability::ProcessKill) return true;
        std::string error;
        if (SyncWritten(error)) return true;
        Log::Error("preference store " + describe() + ": syncing to the disk failed: " + error);
        return false;
    }
    Changes changes;
    changes.deleteAll = deleteAll_;
    changes.writes.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        // The batch points into dirty_ and values_, so neither may change until WriteChanges
        // returns.
        auto it = values_.find(key);
        changes.writes.push_back({&key, it == values_.end() ? nullptr : &it->second});
    }
    std::string error;
    if (!WriteChanges(changes, durability, error)) {
        Log::Error("preference store " + describe() + ": flush failed, changes kept for the next try: " + error);
        return false;
    }
    dirty_.clear();
    deleteAll_ = false;
    return true;
}

}  // namespace engine
