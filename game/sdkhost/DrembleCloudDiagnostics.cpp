/*
 * Keeps one process-wide state that ties cloud saves to the snapshots built for them. A request
 * fills the pending operation, the SAVING state event moves it to the active one, and the next
 * event that settles the save reports the result and clears it. Snapshot hooks turn JSON into
 * summaries: the last one built supplies the values of a save result and the "before" side of a
 * merge. The records reach telemetry through Track, except the start of an apply, which is only
 * logged. InstallHooks must run before any of this is fed.
 */
#include "game/sdkhost/DrembleCloudDiagnostics.h"

#include <random>

#include "engine/codec/Sha256.h"
#include "engine/platform/Log.h"
#include "game/sdkhost/CloudDiagnosticsHooks.h"
#include "game/sdkhost/DrembleTelemetry.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "sdk/JSONObject.h"
#include "sdk/SdkEvents.h"

namespace Quorvel {

namespace {

using Json = nlohmann::ordered_json;

// The limit counts bytes and is inclusive: with max 24, a 24-byte text stays whole and a 25-byte
// one loses its last byte.
std::string Safe(const std::string& text, size_t max) { return text.size() > max ? text.substr(0, max) : text; }

// Changes ASCII letters only, so the result does not depend on the locale and other bytes pass
// through as they are.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A read that finds a value of the wrong kind stops the summary where it is.
struct ReadFailed {};

// A float with no fraction counts as an integer: 12.0 gives 12, while 12.5, a string, a boolean or
// null throws ReadFailed.
int64_t IntOf(const Json& j) {
    if (j.is_number_integer() || j.is_number_unsigned()) return j.get<int64_t>();
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (d == static_cast<double>(static_cast<int64_t>(d))) return static_cast<int64_t>(d);
    }
    throw ReadFailed{};
}
// The key's integer, 0 when the key is missing.
int64_t IntField(const Json* obj, const char* key) {
    // A null object stands for a section the snapshot does not have, so its fields read as 0 just
    // like missing keys.
    if (!obj) return 0;
    auto it = obj->find(key);
    return it == obj->end() ? 0 : IntOf(*it);
}

using SnapshotSummary = DrembleCloudDiagnostics::SnapshotSummary;

// The pending fields live from a request until SAVING, the active ones from SAVING until the
// result. previousState holds the SDK's state text unshortened and in its own letter case, and is
// empty before the first event. The two summaries keep their defaults, with Hash8 "empty", until a
// snapshot is built.
struct State {
    std::string pendingId, pendingReason, pendingMode;
    std::string activeId, activeReason, activeMode;
    std::string previousState;
    bool initialSyncInProgress = false;
    bool initialSyncCompleted = false;
    SnapshotSummary lastBuilt;
    SnapshotSummary beforeApply;
};
State s_;

// The current operation: the active one, else the pending one.
const std::string& CurrentId() { return s_.activeId.empty() ? s_.pendingId : s_.activeId; }
// Tests activeId, not activeReason, so that id, reason and mode come from the same operation. A
// request made during a save therefore stays in the background until the active operation is
// cleared.
const std::string& CurrentReason() { return s_.activeId.empty() ? s_.pendingReason : s_.activeReason; }
const std::string& CurrentMode() { return s_.activeId.empty() ? s_.pendingMode : s_.activeMode; }

}  // namespace

// These accessors return references into the live state, so a value a test wants to compare later
// has to be copied before the next record.
const std::string& DrembleCloudDiagnostics::PendingId() { return s_.pendingId; }
const std::string& DrembleCloudDiagnostics::ActiveId() { return s_.activeId; }
const SnapshotSummary& DrembleCloudDiagnostics::LastBuilt() { return s_.lastBuilt; }
void DrembleCloudDiagnostics::ResetForTests() { s_ = State{}; }
SnapshotSummary SnapshotSummary::Empty() { return SnapshotSummary{}; }

// ---- summaries ----

std::string DrembleCloudDiagnostics::HashPrefix(const std::string& text) {
    return engine::codec::HexPrefix(engine::codec::Sha256(text), 4);
}

// Size and hash are set before parsing, so text that is broken or not a JSON object still gets
// both, with the remaining fields at 0.
DrembleCloudDiagnostics::SnapshotSummary DrembleCloudDiagnostics::SnapshotSummary::FromJson(const std::string& json) {
    // Empty input is summarised as an empty object: Bytes is 2 and Hash8 is the hash of those two
    // characters, not "empty".
    const std::string text = json.empty() ? std::string("{}") : json;
    SnapshotSummary s;
    s.Bytes = static_cast<int32_t>(text.size());
    s.Hash8 = HashPrefix(text);
    // The false turns parse exceptions off; broken text comes back as a discarded value, which the
    // next line catches.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return s;
    // A section of the wrong kind is treated like a missing one, so a "wallet" that is an array or
    // a string gives null here.
    auto object = [&](const char* key) -> const Json* {
        auto it = root.find(key);
        return it != root.end() && it->is_object() ? &*it : nullptr;
    };
    auto arrayLength = [&](const char* key) -> int32_t {
        auto it = root.find(key);
        return it != root.end() && it->is_array() ? static_cast<int32_t>(it->size()) : 0;
    };
    const Json* wallet = object("wallet");
    const Json* resources = object("resources");
    // The reads run in order and the first bad value ends them. If "Coin" is a string, the schema
    // version and both counts are kept, while Coin and the fields after it stay 0.
    try {
        s.SchemaVersion = static_cast<int32_t>(IntField(&root, "schemaVersion"));
        // One wallet entry is left out of the count, and max keeps an empty wallet from giving -1.
        // A wallet of 3 entries beside 5 resources gives WalletCount 2 and ResourceCount 2 + 5 =
        // 7.
        s.WalletCount = wallet ? std::max<int32_t>(0, static_cast<int32_t>(wallet->size()) - 1) : 0;
        s.ResourceCount = s.WalletCount + (resources ? static_cast<int32_t>(resources->size()) : 0);
        // The wallet's coin wins whenever the key is there, even at 0; the one in "resources" is
        // read only when the wallet or its key is missing.
        if (wallet && wallet->contains("Coin")) s.Coin = static_cast<int32_t>(IntField(wallet, "Coin"));
        else s.Coin = static_cast<int32_t>(IntField(resources, "Coin"));
        s.WalletSavedAt = IntField(wallet, "savedAt");
        s.Level = static_cast<int32_t>(IntField(resources, "CurrentLevel"));
        s.Arena = static_cast<int32_t>(IntField(resources, "CurrentArena"));
        s.TransactionCount = arrayLength("processedTransactions");
        s.RedeemCount = arrayLength("processedRedeems");
    } catch (const ReadFailed&) {
    }
    return s;
}

Json DrembleCloudDiagnostics::SnapshotSummary::ToProperties() const {
    return Json{{"snapshot_hash8", Hash8},         {"snapshot_bytes", Bytes},   {"schema_version", SchemaVersion},
                {"resource_count", ResourceCount}, {"wallet_count", WalletCount}, {"wallet_saved_at", WalletSavedAt},
                {"coin", Coin},                    {"level", Level},            {"arena", Arena},
                {"transaction_count", TransactionCount}, {"redeem_count", RedeemCount}};
}

std::string DrembleCloudDiagnostics::SnapshotSummary::ToLog() const {
    return "bytes=" + std::to_string(Bytes) + " hash8=" + Hash8 + " schema=" + std::to_string(SchemaVersion) +
           " resources=" + std::to_string(ResourceCount) + " wallet=" + std::to_string(WalletCount) +
           " walletAt=" + std::to_string(WalletSavedAt) + " level=" + std::to_string(Level) +
           " coin=" + std::to_string(Coin) + " arena=" + std::to_string(Arena) +
           " trx=" + std::to_string(TransactionCount) + " redeem=" + std::to_string(RedeemCount);
}

// ---- hooks ----

void DrembleCloudDiagnostics::InstallHooks() {
    // Plain assignment, so installing twice does not report twice. RecordSaveResult has no hook,
    // because HandleSdkEvent calls it when it sees a save end.
    CloudDiagnosticsHooks::RecordSaveRequested = RecordSaveRequested;
    CloudDiagnosticsHooks::RecordWriteBlocked = RecordWriteBlocked;
    CloudDiagnosticsHooks::RecordSnapshotBuilt = RecordSnapshotBuilt;
    CloudDiagnosticsHooks::RecordSnapshotApplyStarted = RecordSnapshotApplyStarted;
    CloudDiagnosticsHooks::RecordSnapshotApplied = RecordSnapshotApplied;
    CloudDiagnosticsHooks::RecordSnapshotApplySkipped = RecordSnapshotApplySkipped;
    CloudDiagnosticsHooks::RecordSnapshotApplyFailed = RecordSnapshotApplyFailed;
    SdkHostHooks::CloudDiagnosticsEvent = HandleSdkEvent;
}

void DrembleCloudDiagnostics::UninstallHooks() {
    // Empties the entries but leaves the recorded state, so an operation under way is still known
    // if the hooks are installed again.
    CloudDiagnosticsHooks::ResetAll();
    SdkHostHooks::CloudDiagnosticsEvent = nullptr;
}

// ---- records ----

std::string DrembleCloudDiagnostics::NewOperationId() {
    // Seeded once for each thread, then reused, so later ids cost no further call to the random
    // device.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    const uint64_t bits = random();
    std::string id(16, '0');
    // Takes four bits at a time from the top: i = 0 shifts by 60, i = 15 by 0. Small numbers keep
    // their leading zeros, so the id has 16 digits whatever the value.
    for (int i = 0; i < 16; ++i) id[static_cast<size_t>(i)] = kHex[(bits >> (60 - 4 * i)) & 15];
    return id;
}

Json DrembleCloudDiagnostics::Operation(const std::string& id, const std::string& reason, const std::string& mode) {
    // Repeats the limits RecordSaveRequested applies, because the "sdk_internal" texts and ids
    // made at SAVING do not pass through there. A 16-digit id fits in 24.
    return Json{{"operation_id", Safe(id, 24)}, {"reason", Safe(reason, 64)}, {"mode", Safe(mode, 24)}};
}

void DrembleCloudDiagnostics::Track(const std::string& name, const Json& fields) {
    DrembleTelemetry::Track(name, DrembleTelemetry::BuildProperties(fields));
}

void DrembleCloudDiagnostics::RecordSaveRequested(const std::string& reason, const std::string& mode) {
    // A second request before the SDK starts saving replaces the first. The next SAVING then
    // carries the second id, and the first appears only in its own request record.
    s_.pendingId = NewOperationId();
    s_.pendingReason = Safe(reason, 64);
    s_.pendingMode = Safe(mode, 24);
    Track("host_cloud_save_requested", Operation(s_.pendingId, s_.pendingReason, s_.pendingMode));
    engine::Log::Info("[DrembleCloudDiag] SAVE_REQUESTED op=" + s_.pendingId + " mode=" + s_.pendingMode +
                      " reason=" + s_.pendingReason);
}

void DrembleCloudDiagnostics::RecordWriteBlocked(const std::string& action, const std::string& reason, const std::string& cause) {
    // A refused request gets no operation id and leaves the pending one alone, since no save will
    // follow from it.
    Track("host_cloud_write_blocked", Json{{"action", Safe(action, 32)}, {"reason", Safe(reason, 64)}, {"cause", Safe(cause, 48)}});
}

void DrembleCloudDiagnostics::RecordSnapshotBuilt(const std::string& json) {
    // Stored before reporting, because the apply records and RecordSaveResult take their snapshot
    // values from here.
    s_.lastBuilt = SnapshotSummary::FromJson(json);
    Json fields = s_.lastBuilt.ToProperties();
    // Empty when no save has been requested or is running, as can happen during the first load.
    fields["operation_id"] = CurrentId();
    // "initial_sync" covers the time from LOADING or MERGING until HandleSdkEvent sees IDLE or
    // DIRTY; outside it the phase is "save".
    fields["phase"] = s_.initialSyncInProgress && !s_.initialSyncCompleted ? "initial_sync" : "save";
    Track("host_cloud_snapshot_built", fields);
    engine::Log::Info("[DrembleCloudDiag] SNAPSHOT_BUILT " + s_.lastBuilt.ToLog());
}

void DrembleCloudDiagnostics::RecordSnapshotApplyStarted(const std::string& json) {
    // A copy, so a snapshot built while the merge is being applied replaces lastBuilt without
    // changing the "before" side reported at the end.
    s_.beforeApply = s_.lastBuilt;
    engine::Log::Info("[DrembleCloudDiag] MERGE_APPLY_STARTED before=(" + s_.beforeApply.ToLog() + ") merged=(" +
                      SnapshotSummary::FromJson(json).ToLog() + ")");
}

void DrembleCloudDiagnostics::RecordSnapshotApplied(const std::string& json) {
    const SnapshotSummary merged = SnapshotSummary::FromJson(json);
    // Relies on RecordSnapshotApplyStarted having run for this merge; without it these are the
    // values of an earlier apply or the defaults.
    const SnapshotSummary& before = s_.beforeApply;
    // Applied, skipped and failed merges share this event name and differ in "result", so a count
    // of applied merges has to filter on it.
    Track("host_cloud_merge_applied",
          Json{{"result", "applied"},          {"before_hash8", before.Hash8}, {"merged_hash8", merged.Hash8},
               {"before_level", before.Level}, {"merged_level", merged.Level}, {"before_coin", before.Coin},
               {"merged_coin", merged.Coin},   {"merged_bytes", merged.Bytes}, {"resource_count", merged.ResourceCount}});
    engine::Log::Info("[DrembleCloudDiag] MERGE_APPLIED beforeLevel=" + std::to_string(before.Level) +
                      " mergedLevel=" + std::to_string(merged.Level) + " beforeCoin=" + std::to_string(before.Coin) +
                      " mergedCoin=" + std::to_string(merged.Coin) + " hash8=" + merged.Hash8 +
                      " bytes=" + std::to_string(merged.Bytes));
}

void DrembleCloudDiagnostics::RecordSnapshotApplySkipped(const std::string& json, const std::string& cause) {
    const SnapshotSummary merged = SnapshotSummary::FromJson(json);
    Track("host_cloud_merge_applied", Json{{"result", "skipped"}, {"cause", Safe(cause, 48)}, {"merged_hash8", merged.Hash8},
                                           {"merged_bytes", merged.Bytes}});
    // The log keeps the whole cause; the 48-byte limit is for telemetry.
    engine::Log::Warning("[DrembleCloudDiag] MERGE_SKIPPED cause=" + cause + " " + merged.ToLog());
}

void DrembleCloudDiagnostics::RecordSnapshotApplyFailed(const std::string& json, const std::string& errorType) {
    const SnapshotSummary merged = SnapshotSummary::FromJson(json);
    // The error type travels as "error_code", where a skipped merge has "cause".
    Track("host_cloud_merge_applied", Json{{"result", "failed"}, {"error_code", Safe(errorType, 48)},
                                           {"merged_hash8", merged.Hash8}, {"merged_bytes", merged.Bytes}});
    engine::Log::Error("[DrembleCloudDiag] MERGE_FAILED error=" + errorType + " " + merged.ToLog());
}

void DrembleCloudDiagnostics::RecordSaveResult(const std::string& result, const std::string& error) {
    // Reads the active operation, so it has to come before the clearing below.
    Json fields = Operation(CurrentId(), CurrentReason(), CurrentMode());
    fields["result"] = result;
    fields["confirmation"] = "sdk_save_callback";
    fields["error_code"] = Safe(error, 64);
    // The values describe the snapshot built last at this moment; the SDK's event hands over none
    // of its own.
    fields["snapshot_hash8"] = s_.lastBuilt.Hash8;
    fields["snapshot_bytes"] = s_.lastBuilt.Bytes;
    fields["level"] = s_.lastBuilt.Level;
    fields["coin"] = s_.lastBuilt.Coin;
    fields["resource_count"] = s_.lastBuilt.ResourceCount;
    Track("host_cloud_save_result", fields);
    engine::Log::Info("[DrembleCloudDiag] SAVE_RESULT result=" + result + " op=" + CurrentId() + " reason=" +
                      CurrentReason() + " error=" + error + " " + s_.lastBuilt.ToLog());
    // With the active id empty, the Current functions fall back to the pending operation, such as
    // a request made while this save was running.
    s_.activeId.clear();
    s_.activeReason.clear();
    s_.activeMode.clear();
}

// The order of steps matters: the operation is switched before the event is reported, the result
// is recorded after it, and the previous state is replaced last.
void DrembleCloudDiagnostics::HandleSdkEvent(const std::string& eventName, const std::string& payloadJson) {
    if (eventName != YaravoSDK::SdkEvents::CloudSyncStateChanged) return;
    // An empty payload is read as an empty object, which gives the state "UNKNOWN" and empty
    // texts.
    const YaravoSDK::JSONObject p(payloadJson.empty() ? std::string("{}") : payloadJson);
    auto text = [&](const char* key, const char* missing) {
        auto v = p[key];
        return v ? v->str() : std::string(missing);
    };
    const std::string state = text("state", "UNKNOWN");
    const std::string error = text("errorCode", "");
    const std::string unmatched = text("unmatchedFields", "");

    // A later LOADING or MERGING opens the phase again, so it can occur more than once in a
    // process.
    if (state == "LOADING" || state == "MERGING") {
        s_.initialSyncInProgress = true;
        s_.initialSyncCompleted = false;
    } else if (s_.initialSyncInProgress && (state == "IDLE" || state == "DIRTY")) {
        s_.initialSyncInProgress = false;
        s_.initialSyncCompleted = true;
    }
    // Done before the report below, so the SAVING event already carries the id of the save it
    // starts.
    if (state == "SAVING") {
        // A save the SDK started by itself has no request behind it.
        s_.activeId = s_.pendingId.empty() ? NewOperationId() : s_.pendingId;
        s_.activeReason = s_.pendingReason.empty() ? "sdk_internal" : s_.pendingReason;
        s_.activeMode = s_.pendingMode.empty() ? "sdk_internal" : s_.pendingMode;
        // Emptied so that a request arriving during this save becomes a new pending operation and
        // is not merged into the active one.
        s_.pendingId.clear();
        s_.pendingReason.clear();
        s_.pendingMode.clear();
    }
    Json fields = Operation(CurrentId(), CurrentReason(), CurrentMode());
    fields["state"] = Safe(Lower(state), 32);
    fields["previous_state"] = Safe(Lower(s_.previousState), 32);
    fields["error_code"] = Safe(error, 64);
    if (!unmatched.empty()) fields["unmatched_fields"] = Safe(unmatched, 160);
    Track("host_cloud_sync_state", fields);
    engine::Log::Info("[DrembleCloudDiag] SYNC_STATE " + s_.previousState + "->" + state + " op=" + CurrentId() +
                      " error=" + error + " unmatched=" + Safe(unmatched, 160));

    // Only the step out of SAVING closes a save. DIRTY -> SAVING -> IDLE makes the pending
    // operation active at the second event and records "saved" at the third; SAVING -> ERROR
    // records "failed" with the error code. A state outside these four leaves the operation
    // active.
    if (s_.previousState == "SAVING") {
        if (state == "IDLE" || state == "DIRTY") RecordSaveResult("saved", "");
        else if (state == "ERROR" || state == "LOAD_UNCERTAIN") RecordSaveResult("failed", error);
    }
    // Kept in the SDK's upper case, because the comparison with "SAVING" above depends on it; only
    // telemetry gets lower case.
    s_.previousState = state;
}

}  // namespace Quorvel
