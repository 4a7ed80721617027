/*
 * Routes reads and changes of named values through one process-wide StoreState, which does not
 * depend on a store object existing. Getters and setters first make sure a load was attempted;
 * setters and deletions then change the JSON object and call Save, which writes at once or, under
 * an open Batch, leaves a note for the outermost Commit. Write hands the store to the
 * PreferenceStore, and its callers raise the events only after it succeeds. Loading goes the other
 * way through Decode, and a saved entry it cannot read is held until a later Write has copied it
 * aside.
 */
#include "game/shell/PlayerPrefsHelper.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <variant>

#include "engine/codec/Json.h"
#include "engine/codec/Text.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/shell/CompressionHelper.h"
#include "game/shell/SaveProblemNotice.h"

namespace Quorvel {

using engine::Log;
using Json = nlohmann::ordered_json;

namespace {

// The two batch flags and batchDurability matter only while batchDepth is above zero; the
// outermost Batch resets them when it opens and again when it ends.
struct StoreState {
    Json prefs = Json::object();
    // Set at the start of Load whatever the outcome, so an absent or damaged entry is not read
    // again on each access.
    bool loadAttempted = false;
    // The saved entry's text when it could not be read; copied aside by the next write.
    std::optional<std::string> unreadableEntry;
    // Open Batch scopes and what they have been asked to do at their end.
    int batchDepth = 0;
    bool batchSave = false;
    bool batchForceSave = false;
    engine::Durability batchDurability = engine::Durability::ProcessKill;
};

// A function-local static is built on first use, so class-level calls work before the store object
// wakes.
StoreState& State() {
    static StoreState state;
    return state;
}

// What a saved text decodes to: the object, the JSON "null", or the reason it is unreadable.
struct DecodedNull {};
using Decoded = std::variant<Json, DecodedNull, std::string>;

// Undoes the saved form step by step and stops at the first failure. Reasons are wrapped in
// std::string so that the variant takes exactly that alternative, since a Json could be built from
// text as well.
Decoded Decode(const std::string& data) {
    auto text = CompressionHelper::DecompressString(data);
    if (!text) return std::string("not Base64 of a raw DEFLATE stream of UTF-8 text");
    auto json = engine::codec::ParseOrderedJson(*text);
    if (!json) return std::string("not JSON text");
    if (json->is_null()) return DecodedNull{};
    if (!json->is_object()) return std::string("not a JSON object");
    return std::move(*json);
}

// Clamps before the cast because converting an out-of-range double to int32_t is undefined. In the
// default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t SaturateToInt32(double d) {
    d = std::nearbyint(d);
    if (d <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (d >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(d);
}

int32_t ToInt32(const Json& v) {
    // Must come before the is_number_integer test, which is also true for unsigned numbers;
    // reading a huge unsigned value as int64_t could turn it negative. A parsed 3000000000 lands
    // here and gives 2147483647.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        return u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                              : static_cast<int32_t>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        if (i > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
        return static_cast<int32_t>(i);
    }
    if (v.is_number_float()) return SaturateToInt32(v.get<double>());
    if (v.is_string()) return engine::codec::ParseInt32(v.get_ref<const std::string&>()).value_or(0);
    return 0;
}

float ToFloat(const Json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        constexpr double kMax = std::numeric_limits<float>::max();
        // Clamped while still a double, because narrowing a value beyond float's range is
        // undefined; 1e300 becomes the largest float.
        return static_cast<float>(d > kMax ? kMax : d < -kMax ? -kMax : d);
    }
    if (v.is_string()) return engine::codec::ParseFloat(v.get_ref<const std::string&>()).value_or(0.0f);
    return 0.0f;
}

// The float's shortest decimal form as a double, so 0.1f is saved as 0.1 and not 0.100000001.
double FloatAsDouble(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    *end = '\0';
    // Reading the short text back as a double drops the digits that plain widening would add; the
    // cast is only the fallback for a failed conversion.
    return ec == std::errc() ? std::strtod(buf, nullptr) : static_cast<double>(value);
}

bool CheckKey(const std::string& key, const char* operation) {
    if (engine::codec::IsValidUtf8(key)) return true;
    Log::Error(std::string("PlayerPrefsHelper.") + operation + ": the key is not UTF-8 text; nothing is stored");
    return false;
}

}  // namespace

// Load sets loadAttempted before anything else, so the warning appears once and calls made during
// loading do not come back here.
void PlayerPrefsHelper::EnsureLoadAttempted() {
    if (State().loadAttempted) return;
    // Reaching here means something used the store before the store object woke; without this
    // the first write would save the nearly empty store over the saved entry.
    Log::Warning("PlayerPrefsHelper: the save store is used before its object woke; loading the saved entry now");
    Load();
}

void PlayerPrefsHelper::SetInt(const std::string& key, int32_t value) {
    EnsureLoadAttempted();
    if (!CheckKey(key, "SetInt")) return;
    State().prefs[key] = value;
    // The result is dropped: after a failed write the value stays in memory, and the next write
    // carries it because the whole store is written each time.
    Save();
}

void PlayerPrefsHelper::SetFloat(const std::string& key, float value) {
    EnsureLoadAttempted();
    if (!CheckKey(key, "SetFloat")) return;
    // JSON has no NaN or infinity; the library would dump one as null, which GetFloat would then
    // read back as 0.
    if (!std::isfinite(value)) {
        Log::Error("PlayerPrefsHelper.SetFloat: \"" + key + "\" is not a finite number; nothing is stored");
        return;
    }
    State().prefs[key] = FloatAsDouble(value);
    Save();
}

void PlayerPrefsHelper::SetString(const std::string& key, const std::string& value) {
    EnsureLoadAttempted();
    if (!CheckKey(key, "SetString")) return;
    if (!engine::codec::IsValidUtf8(value)) {
        Log::Error("PlayerPrefsHelper.SetString: the text for \"" + key + "\" is not UTF-8; nothing is stored");
        return;
    }
    State().prefs[key] = value;
    Save();
}

int32_t PlayerPrefsHelper::GetInt(const std::string& key) {
    EnsureLoadAttempted();
    const Json& prefs = State().prefs;
    // Uses find rather than operator[] so that reading an absent key neither adds it nor touches a
    // missing element.
    auto it = prefs.find(key);
    return it == prefs.end() ? 0 : ToInt32(*it);
}

float PlayerPrefsHelper::GetFloat(const std::string& key) {
    EnsureLoadAttempted();
    const Json& prefs = State().prefs;
    auto it = prefs.find(key);
    return it == prefs.end() ? 0.0f : ToFloat(*it);
}

std::string PlayerPrefsHelper::GetString(const std::string& key) {
    EnsureLoadAttempted();
    const Json& prefs = State().prefs;
    auto it = prefs.find(key);
    if (it == prefs.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    // A number comes back as its JSON text, so 5 gives "5" and a stored float of 2 gives "2.0".
    if (it->is_number()) return it->dump();
    return "";
}

// Tests presence only: a key loaded with a null value counts as present, though the getters give 0
// or "" for it.
bool PlayerPrefsHelper::HasKey(const std::string& key) {
    EnsureLoadAttempted();
    return State().prefs.contains(key);
}

void PlayerPrefsHelper::DeleteKey(const std::string& key) {
    EnsureLoadAttempted();
    if (State().prefs.erase(key) == 0) return;
    Save();
}

// The preference entry itself stays and then holds an empty object; the write is made even when
// the store was already empty.
void PlayerPrefsHelper::DeleteAll() {
    EnsureLoadAttempted();
    State().prefs = Json::object();
    Save();
}

bool PlayerPrefsHelper::Write(engine::Durability durability) {
    StoreState& st = State();
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    // The copy is set before the entry is replaced and goes out with the same flush.
    if (st.unreadableEntry) store.SetString(kUnreadableCopyKey, *st.unreadableEntry);
    store.SetString(kEntryKey, GetPrefsAsCompressedString());
    if (!store.Flush(durability)) {
        Log::Error("PlayerPrefsHelper: writing the save store failed; the next change writes it again");
        return false;
    }
    if (st.unreadableEntry) {
        Log::Error(std::string("PlayerPrefsHelper: the unreadable saved entry was replaced; its text is kept as \"") +
                   kUnreadableCopyKey + "\"");
        // Forgotten only after a successful flush; until then each further write sets the copy
        // again.
        st.unreadableEntry.reset();
    }
    return true;
}

bool PlayerPrefsHelper::Save() {
    EnsureLoadAttempted();
    // True here means only that the save was noted; whether the write works is known when the
    // outermost Batch commits.
    if (State().batchDepth > 0) {
        State().batchSave = true;
        return true;
    }
    if (!Write(engine::Durability::ProcessKill)) return false;
    // With no registered store object the write still counts, but no event is raised.
    if (PlayerPrefsHelper* self = Instance()) self->onSaved.Raise();
    return true;
}

bool PlayerPrefsHelper::ForceSave() {
    EnsureLoadAttempted();
    if (State().batchDepth > 0) {
        State().batchForceSave = true;
        return true;
    }
    if (!Write(engine::Durability::ProcessKill)) return false;
    if (PlayerPrefsHelper* self = Instance()) self->onForceSaved.Raise();
    return true;
}

// Only the outermost scope clears the notes, so an inner one keeps what was already asked for.
// PowerCut at any depth raises the whole group and ProcessKill does not lower it: a PowerCut scope
// inside a ProcessKill one makes the outer write wait for the disk.
PlayerPrefsHelper::Batch::Batch(engine::Durability durability) {
    StoreState& st = State();
    if (st.batchDepth++ == 0) {
        st.batchSave = st.batchForceSave = false;
        st.batchDurability = engine::Durability::ProcessKill;
    }
    if (durability == engine::Durability::PowerCut) st.batchDurability = durability;
}

// Does nothing after an explicit Commit. A failure met here reaches only the log, so call Commit
// where the result matters.
PlayerPrefsHelper::Batch::~Batch() { Commit(); }

bool PlayerPrefsHelper::Batch::Commit() {
    if (!open_) return true;
    open_ = false;
    StoreState& st = State();
    // With two nested scopes the inner Commit takes the depth from 2 to 1 and returns; the outer
    // one takes it to 0 and goes on to write.
    if (--st.batchDepth > 0) return true;
    // The notes are copied and cleared before writing and raising events, so a listener that saves
    // or opens a Batch starts from a clean state.
    const bool save = st.batchSave, forceSave = st.batchForceSave;
    const engine::Durability durability = st.batchDurability;
    st.batchSave = st.batchForceSave = false;
    st.batchDurability = engine::Durability::ProcessKill;
    if (!save && !forceSave) {
        // Nothing new, but a synced scope still vouches for what was written before it.
        if (durability == engine::Durability::ProcessKill) return true;
        return engine::PreferenceStore::Current().Flush(durability);
    }
    if (!Write(durability)) return false;
    PlayerPrefsHelper* self = Instance();
    if (self && save) self->onSaved.Raise();
    if (self && forceSave) self->onForceSaved.Raise();
    return true;
}

// Replaces the whole store on success rather than merging, so values held only in memory are lost.
bool PlayerPrefsHelper::Load() {
    StoreState& st = State();
    st.loadAttempted = true;
    engine::PreferenceStore& store = engine::PreferenceStore::Current();
    if (!store.HasKey(kEntryKey)) return false;
    const std::string text = store.GetString(kEntryKey);
    Decoded decoded = Decode(text);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        Log::Error("PlayerPrefsHelper: the saved entry \"PlayerPrefs\" is unreadable (" + *reason +
                   "); starting from the store in memory");
        // The raw text is kept as read, because the next Write replaces the entry it came from.
        st.unreadableEntry = text;
        SaveProblemNotice::Report(SaveProblemNotice::Problem::Unreadable);
        return false;
    }
    if (std::holds_alternative<DecodedNull>(decoded)) {
        st.prefs = Json::object();
        return false;
    }
    st.prefs = std::move(std::get<Json>(decoded));
    return true;
}

std::string PlayerPrefsHelper::GetPrefsAsCompressedString() {
    EnsureLoadAttempted();
    // Setters refuse text that is not UTF-8, so dumping cannot throw.
    return CompressionHelper::CompressString(State().prefs.dump(2));
}

bool PlayerPrefsHelper::LoadPrefsWithCompressedString(const std::string& data) {
    // Loading first matters: otherwise the next access would run Load and replace the given data
    // with the saved entry. Nothing is written here; the new content reaches the entry with the
    // next save.
    EnsureLoadAttempted();
    Decoded decoded = Decode(data);
    if (auto* reason = std::get_if<std::string>(&decoded)) {
        Log::Error("PlayerPrefsHelper: the store text given is unreadable (" + *reason + "); the store is unchanged");
        return false;
    }
    if (std::holds_alternative<DecodedNull>(decoded)) {
        State().prefs = Json::object();
        return false;
    }
    State().prefs = std::move(std::get<Json>(decoded));
    return true;
}

// Needs no load and logs nothing; "null" and unreadable text both give nullopt, so callers cannot
// tell them apart.
std::optional<Json> PlayerPrefsHelper::LoadPrefsWithCompressedStringTemporarily(const std::string& data) {
    Decoded decoded = Decode(data);
    if (auto* json = std::get_if<Json>(&decoded)) return std::move(*json);
    return std::nullopt;
}

// Gives the live store, not a copy: later changes show through the reference, and references to
// its elements may not survive them.
const Json& PlayerPrefsHelper::prefs() {
    EnsureLoadAttempted();
    return State().prefs;
}

void PlayerPrefsHelper::ResetInMemoryStore() {
    // Open scopes keep their place: resetting under one would otherwise write at its end anyway.
    const int depth = State().batchDepth;
    State() = StoreState{};
    // Open scopes will still count down. From a depth of 0 a scope's end would reach -1, and the
    // next Batch would only bring it back to 0, so saves inside it would not be joined.
    State().batchDepth = depth;
}

void PlayerPrefsHelper::Awake() {
    world().scenes().DontDestroyOnLoad(gameObject());
    InitSignleton(this);
    Load();
}

void PlayerPrefsHelper::OnDestroy() {
    // Only the registered object clears the registration, so destroying another copy leaves it in
    // place. The values live in StoreState and stay.
    if (IsRegisteredInstance()) ClearSignleton();
}

}  // namespace Quorvel
