/*
 * Translates between the local save store and the one JSON snapshot kept in the cloud.
 * BuildSnapshotText gathers wallet amounts, progress, pass state and the processed-key lists from
 * the store; ApplySnapshot checks a received text and writes the same parts back in a fixed order,
 * between BeginSnapshotApply and EndSnapshotApply so that its own changes do not count as the
 * player's. The stored lists also answer whether a purchase, redeem or pass reward was already
 * handled, and a wallet stamp that moves forward with each local change travels with the amounts.
 * InstallHooks connects all this to the game and the SDK host.
 */
#include "game/sdkhost/DrembleSnapshotProvider.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/codec/Json.h"
#include "engine/codec/Text.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"
#include "game/sdkhost/CloudDiagnosticsHooks.h"
#include "game/sdkhost/DrembleCloudDirty.h"
#include "game/sdkhost/MembershipPassHooks.h"
#include "game/sdkhost/SdkHostHooks.h"
#include "game/shell/CloudSaveHooks.h"
#include "game/shell/Game_Config.h"
#include "game/shell/PlayerPrefsHelper.h"
#include "game/shell/ResourceManager.h"

namespace Quorvel {

using engine::Log;
using Json = nlohmann::ordered_json;

namespace {

using WalletMap = std::vector<std::pair<ResourceType, int32_t>>;

// These names are the cell fields of a pass level and, in lower case, the last part of a claim
// key, so renaming one would stop stored claims from matching.
constexpr const char* kSlotNames[] = {"Free", "Golden", "Special"};

// Every save-store write re-encodes and flushes the whole store; adopting a snapshot rewrites many
// keys that most often already hold the same text.
void WriteIfChanged(const std::string& key, const std::string& text) {
    // HasKey is needed because a missing key reads as empty text: without it, writing an empty
    // value for the first time would be skipped.
    if (PlayerPrefsHelper::HasKey(key) && PlayerPrefsHelper::GetString(key) == text) return;
    PlayerPrefsHelper::SetString(key, text);
}

// The stored wallet record as (type, amount) in the record's order; none when the text is missing,
// empty or not a JSON object. Entries that name no type or hold no 32-bit integer are left out.
std::optional<WalletMap> ReadWalletRecord() {
    const std::string text = PlayerPrefsHelper::GetString(Game_Config::SaveResourceKey);
    if (text.empty()) return std::nullopt;
    const auto record = engine::codec::ParseOrderedJson(text);
    if (!record || !record->is_object()) return std::nullopt;
    WalletMap map;
    for (const auto& [key, value] : record->items()) {
        const auto type = ParseResourceType(key);
        if (!type || !value.is_number_integer()) continue;
        // The unsigned test must come before the signed read. A stored 18446744073709551615 would
        // turn into -1 in get<int64_t> and pass the range check below.
        if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())) continue;
        const int64_t amount = value.get<int64_t>();
        if (amount < std::numeric_limits<int32_t>::min() || amount > std::numeric_limits<int32_t>::max()) continue;
        map.emplace_back(*type, static_cast<int32_t>(amount));
    }
    return map;
}

void SetInMap(WalletMap& map, ResourceType type, int32_t amount) {
    // An existing type is changed in place, so the record keeps its order; a new one goes to the
    // end.
    for (auto& [t, a] : map)
        if (t == type) {
            a = amount;
            return;
        }
    map.emplace_back(type, amount);
}

void SaveWalletRecord(const WalletMap& map) {
    // A failed save is logged and goes no further, so the remaining parts of the snapshot are
    // still applied.
    try {
        Json record = Json::object();
        for (const auto& [type, amount] : map) record[ResourceTypeName(type)] = amount;
        WriteIfChanged(Game_Config::SaveResourceKey, record.dump());
    } catch (const std::exception& e) {
        Log::Warning(std::string("[DrembleSnapshot] 保存资源失败：") + e.what());
    }
}

// A JSON number as a 32-bit amount, rounded to nearest (ties to even); beyond the range it fails
// the application.
int32_t ToAmount(const Json& v) {
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    // Integers are range-checked as integers, without a detour through double. The callers test
    // is_number first, so nothing but a fractional number reaches the last part.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > uint64_t(kMax)) throw std::overflow_error("amount " + v.dump() + " is beyond 32 bits");
        return static_cast<int32_t>(v.get<uint64_t>());
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < kMin || i > kMax) throw std::overflow_error("amount " + v.dump() + " is beyond 32 bits");
        return static_cast<int32_t>(i);
    }
    const double value = std::nearbyint(v.get<double>());
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // throws. Rounding comes first: 2147483647.4 becomes 2147483647 and is accepted, while
    // 2147483647.5 is a tie, goes to the even 2147483648 and fails.
    if (!(value >= kMin && value <= kMax)) throw std::overflow_error("amount " + v.dump() + " is beyond 32 bits");
    return static_cast<int32_t>(value);
}

int64_t ToInt64(const Json& v) {
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            throw std::overflow_error("value " + v.dump() + " is beyond 64 bits");
        return static_cast<int64_t>(v.get<uint64_t>());
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    // MembershipStep passes "activeUntil" without looking at its type, so text or null has to be
    // refused here; that step catches the exception.
    if (!v.is_number()) throw std::invalid_argument("value " + v.dump() + " is not a number");
    const double value = std::nearbyint(v.get<double>());
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0))
        throw std::overflow_error("value " + v.dump() + " is beyond 64 bits");
    return static_cast<int64_t>(value);
}

// The text an array element adds to a stored list: a string's own text, a number's decimal text.
std::optional<std::string> ElementText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number()) return v.dump();
    // Booleans, nulls, arrays and objects add nothing; the callers drop that element and keep the
    // rest.
    return std::nullopt;
}

std::string TypeNameOf(const std::exception& e) {
    int status = 0;
    // typeid on the reference gives the thrown type, not std::exception. The demangled name is
    // allocated with malloc, hence std::free as the deleter; if demangling fails the raw name is
    // returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : typeid(e).name();
}

std::optional<Json> StoredPassRecord() {
    const std::string text = PlayerPrefsHelper::GetString(Game_Config::MembershipPassKey);
    if (text.empty()) return std::nullopt;
    auto record = engine::codec::ParseOrderedJson(text);
    // An unreadable record counts as no record, so a build then reports 0 for both end times and
    // derives no claims from it.
    if (!record || !record->is_object()) return std::nullopt;
    return record;
}

int64_t PassField(const std::optional<Json>& record, const char* field) {
    if (!record) return 0;
    auto it = record->find(field);
    // Fractional numbers, text and out-of-range values read as 0, the same as a missing field, so
    // callers treat 0 as "not set".
    if (it == record->end() || !it->is_number_integer()) return 0;
    if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) return 0;
    return it->get<int64_t>();
}

std::vector<std::string> DerivedClaimKeys(const std::optional<Json>& record) {
    std::vector<std::string> keys;
    if (!record) return keys;
    auto id = record->find("Id");
    // A missing or null Id passes this test but reads as 0 and stops at the next one. Without a
    // season number no claim key can be formed.
    if (id != record->end() && !id->is_null() && !id->is_number_integer()) return keys;
    const int64_t seasonId = PassField(record, "Id");
    if (seasonId == 0) return keys;
    auto levels = record->find("Levels");
    if (levels == record->end() || !levels->is_array()) return keys;
    // The position in "Levels" is the level index in the key. Malformed rows are skipped but still
    // counted, so the rows after them keep their own index.
    for (size_t i = 0; i < levels->size(); ++i) {
        const Json& row = (*levels)[i];
        if (!row.is_object()) continue;
        for (const char* slot : kSlotNames) {
            auto cell = row.find(slot);
            if (cell == row.end() || !cell->is_object()) continue;
            auto collected = cell->find("Collected");
            if (collected != cell->end() && collected->is_boolean() && collected->get<bool>())
                keys.push_back(DrembleSnapshotProvider::ComposePassClaimKey(seasonId, static_cast<int32_t>(i), slot));
        }
    }
    return keys;
}

bool AddToList(const std::string& listKey, const std::string& key) {
    auto list = DrembleSnapshotProvider::ReadStringList(listKey);
    // False means the key was already there and nothing was written. The Mark functions use this
    // to avoid asking for another cloud save for the same key.
    if (std::find(list.begin(), list.end(), key) != list.end()) return false;
    list.push_back(key);
    DrembleSnapshotProvider::WriteStringList(listKey, list);
    return true;
}

bool ListHolds(const std::string& listKey, const std::string& key) {
    // An empty key is never held, in line with the Mark functions for transactions and redeems,
    // which ignore it.
    if (key.empty()) return false;
    const auto list = DrembleSnapshotProvider::ReadStringList(listKey);
    return std::find(list.begin(), list.end(), key) != list.end();
}

// Applying a snapshot sets amounts through the wallet when it exists, so its change event runs
// and it saves its own record; without one the amounts go into the stored record, saved once at
// the end of the step and only when the step set something: an empty record would make the
// wallet skip its first-run amounts.
class AmountSetter {
public:
    // Whether a wallet exists is decided once, here. The pointer is not owned, so a setter should
    // live no longer than the step that makes it.
    AmountSetter() : wallet_(ResourceManager::Instance()) {
        if (!wallet_) map_ = ReadWalletRecord().value_or(WalletMap{});
    }
    void Set(ResourceType type, int32_t amount) {
        if (wallet_) {
            wallet_->SetResourceValue(type, amount);
            return;
        }
        SetInMap(map_, type, amount);
        changed_ = true;
    }
    void Finish() {
        // There is no saving destructor: amounts set without a wallet are lost unless the step
        // reaches this call.
        if (!wallet_ && changed_) SaveWalletRecord(map_);
    }

private:
    ResourceManager* wallet_;
    WalletMap map_;
    bool changed_ = false;
};

void WalletStep(const Json* wallet, const Json* resources) {
    // Read before any amount is set, because a live wallet saves its own record on the first
    // change and the answer would then be true on every device.
    const bool recordExisted = ReadWalletRecord().has_value();
    int64_t cloudStamp = 0;
    AmountSetter setter;
    if (wallet) {
        for (const auto& [name, value] : wallet->items()) {
            if (!value.is_number()) continue;
            // The stamp sits among the amounts in the wallet object, so it is picked out before
            // the name is looked up as a resource type.
            if (name == DrembleSnapshotProvider::WalletSavedAtField) {
                cloudStamp = ToInt64(value);
                continue;
            }
            const auto type = ParseResourceType(name);
            // Progress types found in the wallet object are ignored; they come from "resources" in
            // ProgressStep.
            if (type && !DrembleSnapshotProvider::IsProgressType(*type)) setter.Set(*type, ToAmount(value));
        }
    }
    // A build puts nothing but progress types into "resources", so a consumable found there marks
    // a snapshot of the older layout. The pointers refer into the parsed snapshot, which outlives
    // this step.
    std::vector<std::pair<ResourceType, const Json*>> legacy;
    if (resources)
        for (const auto& [name, value] : resources->items()) {
            const auto type = ParseResourceType(name);
            if (type && *type != ResourceType::None && !DrembleSnapshotProvider::IsProgressType(*type) && value.is_number())
                legacy.emplace_back(*type, &value);
        }
    if (legacy.empty()) {
        // In the current layout the wallet takes over the cloud's stamp along with its amounts, or
        // 0 when the snapshot has none.
        DrembleSnapshotProvider::WriteWalletSavedAt(cloudStamp);
    } else if (recordExisted) {
        Log::Info("[DrembleSnapshot] v1 旧存档迁移：本机已有资源记录，忽略旧存档消耗品 " + std::to_string(legacy.size()) + " 项");
        // Old-layout consumables do not replace amounts this device already has. The stamp moves
        // forward from the local one and the cloud's is not used.
        DrembleSnapshotProvider::TouchWalletStamp();
    } else {
        // With no local record the old amounts are taken, after those of the wallet object, so
        // they win for a type named in both.
        for (const auto& [type, value] : legacy) setter.Set(type, ToAmount(*value));
        Log::Info("[DrembleSnapshot] v1 旧存档迁移：采纳云端消耗品 " + std::to_string(legacy.size()) + " 项（本机无资源记录）");
        DrembleSnapshotProvider::TouchWalletStamp();
    }
    // Saving comes after the branches so that amounts from either source go into the record in a
    // single write.
    setter.Finish();
}

void ProgressStep(const Json* resources) {
    if (!resources) return;
    // Without a wallet this setter starts from the stored record, so it has to be made after
    // WalletStep has saved. One made earlier would write the old consumable amounts back.
    AmountSetter setter;
    for (const auto& [name, value] : resources->items()) {
        const auto type = ParseResourceType(name);
        if (type && DrembleSnapshotProvider::IsProgressType(*type) && value.is_number()) setter.Set(*type, ToAmount(value));
    }
    setter.Finish();
}

// Until the pass exists there is no season to make a record for: a bare record keeps the paid
// tracks' end times, which the pass carries over when it rebuilds the record at its first read.
Json DefaultPassRecord() {
    if (MembershipPassHooks::CreateDefaultMembershipInfo) {
        auto record = engine::codec::ParseOrderedJson(MembershipPassHooks::CreateDefaultMembershipInfo());
        // The throw is caught in MembershipStep, which then leaves the stored pass record
        // untouched.
        if (!record || !record->is_object()) throw std::runtime_error("the default pass record is not a JSON object");
        return *record;
    }
    // In this library a braced list of pairs that each begin with a string becomes an object, so
    // this is {"GoldenActiveUntil":0,"SpecialActiveUntil":0} and not an array.
    return Json{{"GoldenActiveUntil", 0}, {"SpecialActiveUntil", 0}};
}

void MembershipStep(const Json* membership) {
    if (!membership) return;
    auto pass = membership->find("pass");
    if (pass != membership->end() && pass->is_object()) {
        auto claimed = pass->find("claimed");
        if (claimed != pass->end() && claimed->is_array()) {
            // Claims are merged, not replaced: local ["7:0.free"] and cloud ["7:1.golden"] end up
            // as both. A reward claimed here therefore stays claimed when the snapshot does not
            // know of it yet.
            auto list = DrembleSnapshotProvider::ReadStringList(DrembleSnapshotProvider::PassClaimsKey);
            const size_t before = list.size();
            for (const auto& element : *claimed)
                if (auto text = ElementText(element); text && std::find(list.begin(), list.end(), *text) == list.end())
                    list.push_back(*text);
            if (list.size() != before) DrembleSnapshotProvider::WriteStringList(DrembleSnapshotProvider::PassClaimsKey, list);
        }
    }
    // Null means the snapshot says nothing about that track, and its stored end time is then kept
    // as it is.
    auto track = [&](const char* name) -> const Json* {
        auto it = membership->find(name);
        if (it == membership->end() || !it->is_object()) return nullptr;
        auto until = it->find("activeUntil");
        return until == it->end() ? nullptr : &*until;
    };
    const Json* golden = track("golden");
    const Json* special = track("special");
    if (!golden && !special) return;
    // Trouble with the pass record is logged and stays inside this step, so the processed lists
    // after it are still replaced.
    try {
        const std::string text = PlayerPrefsHelper::GetString(Game_Config::MembershipPassKey);
        Json record;
        if (text.empty()) {
            record = DefaultPassRecord();
        } else {
            std::string error;
            auto parsed = engine::codec::ParseOrderedJson(text, &error);
            // A record that is there but cannot be read is left alone; the default is used just
            // for an empty one, so damaged season data is not overwritten.
            if (!parsed || !parsed->is_object()) throw std::runtime_error("the stored pass record is not a JSON object " + error);
            record = std::move(*parsed);
        }
        // The two fields are set in the parsed record so that its others, such as "Id" and
        // "Levels", survive. Both conversions come before the write: a bad value in either means
        // that nothing is stored.
        if (golden) record["GoldenActiveUntil"] = ToInt64(*golden);
        if (special) record["SpecialActiveUntil"] = ToInt64(*special);
        WriteIfChanged(Game_Config::MembershipPassKey, record.dump());
        PlayerPrefsHelper::ForceSave();
    } catch (const std::exception& e) {
        Log::Warning(std::string("[DrembleSnapshot] 应用会员状态失败：") + e.what());
    }
}

void ReplaceList(const Json& snapshot, const char* field, const std::string& key) {
    auto it = snapshot.find(field);
    // A missing or malformed field keeps the local list, while an empty array clears it. Unlike
    // pass claims, local keys that the snapshot lacks are dropped.
    if (it == snapshot.end() || !it->is_array()) return;
    std::vector<std::string> list;
    for (const auto& element : *it)
        if (auto text = ElementText(element); text && std::find(list.begin(), list.end(), *text) == list.end())
            list.push_back(*text);
    DrembleSnapshotProvider::WriteStringList(key, list);
}

void Skip(const std::string& text, const char* cause) {
    if (CloudDiagnosticsHooks::RecordSnapshotApplySkipped) CloudDiagnosticsHooks::RecordSnapshotApplySkipped(text, cause);
}

}  // namespace

bool DrembleSnapshotProvider::IsProgressType(ResourceType type) {
    // This choice splits the snapshot: these types travel in "resources" and do not move the
    // wallet stamp, the others travel in "wallet" and do. Build, apply and NotifyWalletChanged
    // must all agree on it.
    return type == ResourceType::CurrentLevel || type == ResourceType::CurrentArena || type == ResourceType::InfiniteHeart;
}

// ---- build ----

std::optional<std::string> DrembleSnapshotProvider::BuildSnapshot() { return BuildSnapshotText(); }

std::string DrembleSnapshotProvider::BuildSnapshotText() {
    Json resources = Json::object();
    Json wallet = Json::object();
    // The amounts come from the save store and not from the live wallet, so a change the wallet
    // has not saved yet is not part of the snapshot.
    for (const auto& [type, amount] : ReadWalletRecord().value_or(WalletMap{})) {
        if (type == ResourceType::None || amount == 0) continue;
        (IsProgressType(type) ? resources : wallet)[ResourceTypeName(type)] = amount;
    }
    wallet[WalletSavedAtField] = ReadWalletSavedAt();

    const auto pass = StoredPassRecord();
    auto claims = ReadStringList(PassClaimsKey);
    // Rewards marked as collected in the pass record are added to the stored claims, so a claim
    // known from either source reaches the cloud.
    for (auto& key : DerivedClaimKeys(pass)) claims.push_back(std::move(key));
    std::erase(claims, std::string());
    // Sorting has to come before unique, which drops equal neighbours only. It also gives the same
    // set of claims the same text, whatever order they were made in.
    std::sort(claims.begin(), claims.end());
    claims.erase(std::unique(claims.begin(), claims.end()), claims.end());

    Json snapshot = Json::object();
    snapshot["schemaVersion"] = SchemaVersion;
    snapshot["resources"] = std::move(resources);
    snapshot["wallet"] = std::move(wallet);
    snapshot["membership"] = Json::object();
    snapshot["membership"]["golden"] = Json{{"activeUntil", PassField(pass, "GoldenActiveUntil")}};
    snapshot["membership"]["special"] = Json{{"activeUntil", PassField(pass, "SpecialActiveUntil")}};
    snapshot["membership"]["pass"] = Json{{"claimed", claims}};
    snapshot["processedTransactions"] = ReadStringList(ProcessedTransactionsKey);
    snapshot["processedRedeems"] = ReadStringList(ProcessedRedeemsKey);
    // The time of this build, which ApplySnapshot does not read. The stamp that belongs to the
    // amounts is the one inside "wallet".
    snapshot["savedAt"] = engine::WallClock::NowMs();

    std::string text = snapshot.dump();
    if (CloudDiagnosticsHooks::RecordSnapshotBuilt) CloudDiagnosticsHooks::RecordSnapshotBuilt(text);
    return text;
}

// ---- apply ----

void DrembleSnapshotProvider::ApplySnapshot(const std::optional<std::string>& dataJson) {
    const std::string text = dataJson.value_or("");
    // A placeholder must not get further: with no wallet object in it, WalletStep would reset the
    // local wallet stamp to 0.
    if (text.empty() || text == "{}") {
        Log::Info("[DrembleSnapshot] 空/占位快照，跳过应用");
        Skip(text, "empty_snapshot");
        return;
    }
    std::string error;
    auto parsed = engine::codec::ParseOrderedJson(text, &error);
    if (!parsed || !parsed->is_object()) {
        // The text was valid JSON of another kind, such as an array, so the parser left no error
        // to log.
        if (parsed) error = "not a JSON object";
        Log::Error("[DrembleSnapshot] 快照 JSON 非法，放弃应用：" + error);
        Skip(text, "invalid_json");
        return;
    }
    const Json& snapshot = *parsed;
    // A missing or non-numeric version is let through. Large unsigned values are compared as
    // integers, others after rounding: SchemaVersion + 0.4 passes and SchemaVersion + 1 is
    // refused.
    if (auto v = snapshot.find("schemaVersion"); v != snapshot.end() && v->is_number() &&
                                                 (v->is_number_unsigned() ? v->get<uint64_t>() > uint64_t(SchemaVersion)
                                                                          : std::nearbyint(v->get<double>()) > SchemaVersion)) {
        Log::Warning("[DrembleSnapshot] 远端快照 schema 高于本地，放弃应用");
        Skip(text, "schema_too_new");
        return;
    }

    if (CloudDiagnosticsHooks::RecordSnapshotApplyStarted) CloudDiagnosticsHooks::RecordSnapshotApplyStarted(text);
    // While this is in force NotifyWalletChanged leaves the stamp alone. It needs its matching end
    // on the failure path as well, or later changes by the player would go unstamped.
    DrembleCloudDirty::BeginSnapshotApply();
    try {
        auto object = [&](const char* name) -> const Json* {
            auto it = snapshot.find(name);
            return it != snapshot.end() && it->is_object() ? &*it : nullptr;
        };
        const Json* resources = object("resources");
        // The processed lists come after the amounts on purpose of order: if this step throws, no
        // purchase or redeem key from the snapshot has been recorded without the amounts that go
        // with it.
        WalletStep(object("wallet"), resources);
        ProgressStep(resources);
        MembershipStep(object("membership"));
        ReplaceList(snapshot, "processedTransactions", ProcessedTransactionsKey);
        ReplaceList(snapshot, "processedRedeems", ProcessedRedeemsKey);
        PlayerPrefsHelper::ForceSave();
        if (CloudDiagnosticsHooks::RecordSnapshotApplied) CloudDiagnosticsHooks::RecordSnapshotApplied(text);
    } catch (const std::exception& e) {
        if (CloudDiagnosticsHooks::RecordSnapshotApplyFailed) {
            try {
                CloudDiagnosticsHooks::RecordSnapshotApplyFailed(text, TypeNameOf(e));
            } catch (...) {
                // The apply's own failure is what the caller must hear about.
            }
        }
        DrembleCloudDirty::EndSnapshotApply();
        // The inner handler has ended by now, so the bare throw passes on the apply's own
        // exception with its original type.
        throw;
    }
    DrembleCloudDirty::EndSnapshotApply();
}

// ---- stored lists ----

std::vector<std::string> DrembleSnapshotProvider::ReadStringList(const std::string& key) {
    std::vector<std::string> list;
    const std::string text = PlayerPrefsHelper::GetString(key);
    if (text.empty()) return list;
    const auto parsed = engine::codec::ParseOrderedJson(text);
    if (!parsed || !parsed->is_array()) return list;
    for (const auto& element : *parsed) {
        // One element that is not a string makes the whole list read as empty, not merely shorter.
        if (!element.is_string()) return {};
        auto value = element.get<std::string>();
        if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
    }
    return list;
}

void DrembleSnapshotProvider::WriteStringList(const std::string& key, const std::vector<std::string>& values) {
    Json array = Json::array();
    // Repeats are dropped and the first position is kept, so ["a","b","a"] is stored as ["a","b"].
    // A stable order matters because WriteIfChanged compares the finished text.
    std::vector<std::string> seen;
    for (const auto& v : values)
        if (std::find(seen.begin(), seen.end(), v) == seen.end()) {
            seen.push_back(v);
            array.push_back(v);
        }
    WriteIfChanged(key, array.dump());
}

bool DrembleSnapshotProvider::IsTransactionProcessed(const std::string& key) { return ListHolds(ProcessedTransactionsKey, key); }

void DrembleSnapshotProvider::MarkTransactionProcessed(const std::string& key) {
    if (key.empty()) return;
    // The cloud copy is marked as out of date just when the key is new, so reporting the same
    // purchase again causes neither a write nor a save.
    if (AddToList(ProcessedTransactionsKey, key)) DrembleCloudDirty::Mark("purchase_result");
}

bool DrembleSnapshotProvider::IsRedeemProcessed(const std::string& key) { return ListHolds(ProcessedRedeemsKey, key); }

void DrembleSnapshotProvider::MarkRedeemProcessed(const std::string& key) {
    if (key.empty()) return;
    if (AddToList(ProcessedRedeemsKey, key)) DrembleCloudDirty::Mark("gift_code_reward");
}

// ---- pass claims ----

std::string DrembleSnapshotProvider::ComposePassClaimKey(int64_t seasonId, int32_t levelIndex, std::string_view slot) {
    std::string lower(slot);
    // The cast to unsigned char is required: tolower is undefined for negative values other than
    // EOF. Season 7, index 2 and "Golden" give "7:2.golden", and "golden" gives the same key.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::to_string(seasonId) + ":" + std::to_string(levelIndex) + "." + lower;
}

std::set<std::string> DrembleSnapshotProvider::ReadPassClaimSet() {
    const auto list = ReadStringList(PassClaimsKey);
    return {list.begin(), list.end()};
}

bool DrembleSnapshotProvider::IsPassRewardClaimed(int64_t seasonId, int32_t levelIndex, std::string_view slot) {
    return ReadPassClaimSet().contains(ComposePassClaimKey(seasonId, levelIndex, slot));
}

void DrembleSnapshotProvider::MarkPassRewardClaimed(int64_t seasonId, int32_t levelIndex, std::string_view slot) {
    // A claim already on the list ends here, without another flush or cloud save.
    if (!AddToList(PassClaimsKey, ComposePassClaimKey(seasonId, levelIndex, slot))) return;
    // The claim is flushed locally before the cloud save is requested, so the device remembers it
    // even if that save does not go through.
    PlayerPrefsHelper::ForceSave();
    DrembleCloudDirty::SaveNow("pass_reward_claimed");
}

// ---- wallet timestamp ----

void DrembleSnapshotProvider::NotifyWalletChanged(ResourceType type) {
    // Amounts set by an apply also raise the wallet's change event. Stamping them would make the
    // cloud's amounts look like a newer change made on this device.
    if (IsProgressType(type) || DrembleCloudDirty::IsApplyingSnapshot()) return;
    TouchWalletStamp();
}

void DrembleSnapshotProvider::TouchWalletStamp() {
    // The stamp rises with every touch, even if the clock was turned back: stored 1000 at time
    // 1500 becomes 1500, and stored 2000 at time 1500 becomes 2001. At the very top it stays put,
    // since adding one would overflow.
    const int64_t stored = ReadWalletSavedAt();
    const int64_t now = engine::WallClock::NowMs();
    // A stamp taken from the cloud may already stand at the top of the range.
    WriteWalletSavedAt(stored < now ? now : stored == std::numeric_limits<int64_t>::max() ? stored : stored + 1);
}

int64_t DrembleSnapshotProvider::ReadWalletSavedAt() {
    std::string text = PlayerPrefsHelper::GetString(WalletSavedAtKey);
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    // Blank text, and text that is not a whole number once trimmed, both read as 0, which any real
    // clock time exceeds at the next touch.
    if (first == std::string::npos) return 0;
    const auto last = text.find_last_not_of(" \t\r\n\v\f");
    return engine::codec::ParseInt64(std::string_view(text).substr(first, last - first + 1)).value_or(0);
}

void DrembleSnapshotProvider::WriteWalletSavedAt(int64_t value) {
    WriteIfChanged(WalletSavedAtKey, std::to_string(value));
}

// ---- hooks ----

void DrembleSnapshotProvider::InstallHooks() {
    CloudSaveHooks::NotifyWalletChanged = &DrembleSnapshotProvider::NotifyWalletChanged;
    CloudSaveHooks::Mark = &DrembleCloudDirty::Mark;
    CloudSaveHooks::SaveNow = &DrembleCloudDirty::SaveNow;
    // The host asks for its provider once, in Awake, so the hooks have to be installed before the
    // host wakes.
    SdkHostHooks::MakeSnapshotProvider = [] { return std::make_shared<DrembleSnapshotProvider>(); };
    SdkHostHooks::SetCloudSdkReady = &DrembleCloudDirty::SetSdkReady;
    SdkHostHooks::IsTransactionProcessed = &DrembleSnapshotProvider::IsTransactionProcessed;
    SdkHostHooks::IsRedeemProcessed = &DrembleSnapshotProvider::IsRedeemProcessed;
}

void DrembleSnapshotProvider::UninstallHooks() {
    // This list has to mirror InstallHooks. A host that already holds a provider keeps it through
    // its shared pointer; clearing the hook just stops new ones from being made.
    CloudSaveHooks::NotifyWalletChanged = nullptr;
    CloudSaveHooks::Mark = nullptr;
    CloudSaveHooks::SaveNow = nullptr;
    SdkHostHooks::MakeSnapshotProvider = nullptr;
    SdkHostHooks::SetCloudSdkReady = nullptr;
    SdkHostHooks::IsTransactionProcessed = nullptr;
    SdkHostHooks::IsRedeemProcessed = nullptr;
}

}  // namespace Quorvel
