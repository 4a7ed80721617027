#pragma once
// The in-memory half shared by every preference store: the typed values, the changes since the
// last flush, and the rule that a failed write keeps them for the next try. A backend only says
// how to write one batch of changes.
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/platform/PreferenceStore.h"

namespace engine {

using PreferenceValue = std::variant<int32_t, float, std::string>;

class BufferedPreferenceStore : public PreferenceStore {
public:
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& fallback = "") const override;
    int32_t GetInt(const std::string& key, int32_t fallback = 0) const override;
    float GetFloat(const std::string& key, float fallback = 0) const override;

    bool Flush(Durability durability = Durability::ProcessKill) final;
    bool hasUnflushedChanges() const { return deleteAll_ || !dirty_.empty(); }

protected:
    // One flush worth of changes: when deleteAll is set every stored key goes first; then each
    // write sets its key, or deletes it when value is null.
    struct Write {
        const std::string* key;
        const PreferenceValue* value;
    };
    struct Changes {
        bool deleteAll = false;
        std::vector<Write> writes;
    };
    // Applies all of the changes or none of them; on failure fills error. With PowerCut it returns
    // only once they, and every earlier write, are on the disk.
    virtual bool WriteChanges(const Changes& changes, Durability durability, std::string& error) = 0;
    // Makes the earlier writes safe from a power cut when there is nothing new to write.
    virtual bool SyncWritten(std::string& error) = 0;
    virtual std::string describe() const = 0;

    // Values already durable when the store was opened (they are not dirty).
    void Load(std::string key, PreferenceValue value);

private:
    void Set(const std::string& key, PreferenceValue value);
    template <class T>
    const T* Find(const std::string& key) const;

    std::map<std::string, PreferenceValue> values_;
    std::set<std::string> dirty_;  // set or deleted since the last good flush
    bool deleteAll_ = false;
};

}  // namespace engine
