#pragma once
// Key/value preference store of strings, int32 and floats. Writes are buffered in memory and made
// durable by Flush (one atomic transaction). The current store is process-wide, like the engine's.
//
// Every flush survives the process being killed. Only a flush asked for with PowerCut also waits
// for the disk, so that it survives losing power too: it costs milliseconds, so it is kept for
// writes that something outside the game relies on (a delivery about to be acknowledged).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

enum class Durability { ProcessKill, PowerCut };

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    // A missing key, or one stored as another type, gives the fallback.
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
    virtual int32_t GetInt(const std::string& key, int32_t fallback = 0) const = 0;
    virtual float GetFloat(const std::string& key, float fallback = 0) const = 0;

    // Makes every change so far durable. False (with an error logged) when the write failed; the
    // changes stay in memory and the next Flush tries again. A PowerCut flush with nothing new to
    // write still makes the earlier flushes safe from a power cut.
    virtual bool Flush(Durability durability = Durability::ProcessKill) = 0;

    static PreferenceStore& Current();
    static bool HasCurrent();
    // Installs the store the game uses (the previous one is flushed and dropped).
    static void SetCurrent(std::unique_ptr<PreferenceStore> store);
};

}  // namespace engine
