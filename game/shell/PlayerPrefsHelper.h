#pragma once
// The game's save store: one JSON object of named values, kept in memory and written whole on
// every change into the preference entry "PlayerPrefs" (indented JSON text, UTF-8, raw DEFLATE at
// level 9, Base64), then flushed; changes that belong together are joined into one write by a
// Batch. A flushed change survives the process being killed; a PowerCut batch also waits for the
// disk. All operations are class-level and run on the main thread; the store object placed in
// the first scene loads the saved entry when it wakes and raises the two save events.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/platform/PreferenceStore.h"
#include "game/shell/SingletonBehavior.h"

namespace Quorvel {

class PlayerPrefsHelper : public SingletonBehavior<PlayerPrefsHelper> {
public:
    static constexpr const char* kEntryKey = "PlayerPrefs";
    // Where an unreadable saved entry is copied before the first write replaces it, so a damaged
    // save can still be recovered by hand. Nothing reads it back.
    static constexpr const char* kUnreadableCopyKey = "PlayerPrefs.unreadable";

    engine::Event<> onSaved;
    engine::Event<> onForceSaved;

    // Joins every save made while it lives into one write and flush at its end, so changes that
    // belong together (a refill's period start and hearts) reach the disk together or not at all.
    // Reads see each change at once. Scopes nest: the outermost one writes, then raises each save
    // event that was asked for once. With PowerCut the write also waits for the disk, earlier
    // writes included, even when nothing changed inside the scope: use it before telling anyone
    // outside the game that something is stored.
    class Batch {
    public:
        explicit Batch(engine::Durability durability = engine::Durability::ProcessKill);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Ends the scope now. The outermost scope gives whether its write succeeded (true when
        // there was nothing to write); an inner one gives true.
        bool Commit();

    private:
        bool open_ = true;
    };

    // Setters store the value and save at once; a key or text that is not UTF-8, or a float that
    // is not finite, is refused with an error and changes nothing.
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // Getters never fail: an absent key gives 0, 0 or "". A value of another type is converted:
    // numbers saturate to the result's range (floats round to nearest), texts parse strictly as
    // decimal (else 0), GetString gives a number's decimal text, anything else gives 0 or "".
    static int32_t GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static std::string GetString(const std::string& key);
    static bool HasKey(const std::string& key);
    // An absent key is left alone and nothing is written.
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Write the saved form and flush. False (with an error logged) when the write failed; the
    // in-memory store is kept and the next write tries again. Inside a Batch they only note that
    // a write is due, and give true.
    static bool Save();
    static bool ForceSave();

    // Reads the saved entry into the store. False when there is no entry (store unchanged), when
    // it decodes to "null" (store emptied), or when it cannot be decoded (error logged, store
    // unchanged, the text kept aside at the next write).
    static bool Load();
    static std::string GetPrefsAsCompressedString();
    // Decodes data and makes it the store: false with an empty store for "null"; false with the
    // store unchanged (and an error logged) for data that does not decode to a JSON object.
    static bool LoadPrefsWithCompressedString(const std::string& data);
    // Decodes data without touching the store.
    static std::optional<nlohmann::ordered_json> LoadPrefsWithCompressedStringTemporarily(const std::string& data);

    static const nlohmann::ordered_json& prefs();
    // Forgets the in-memory store and whether the saved entry was read, as at process start; the
    // saved entry is untouched (open Batch scopes still end as they began). A restart of the
    // program in one process (tests, tools) uses it.
    static void ResetInMemoryStore();

    void Awake() override;
    void OnDestroy() override;

private:
    static void EnsureLoadAttempted();
    static bool Write(engine::Durability durability);
};

}  // namespace Quorvel
