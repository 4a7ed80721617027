/*
 * Merges two JSON copies of a save, local and remote, into one new document without changing
 * either. Each known top-level key has its own rule: larger number, union, or one side whole. Keys
 * outside that set are carried over as they are, local first. The merge stamps its own savedAt, so
 * the comparison beside it leaves that field out; otherwise a merge that changed nothing would
 * still look different from its input.
 */
#include "sdk/standin/StandinCloudMerge.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace YaravoSDK::Standin {

namespace {

using Json = StandinCloudMerge::Json;

// Keys with their own rule in Merge. The final copy loop there skips them, so a key added here
// without a rule would vanish from the merged save.
constexpr std::array<std::string_view, 7> kSchemaKeys = {"schemaVersion",         "resources",        "wallet",  "membership",
                                                         "processedTransactions", "processedRedeems", "savedAt"};

bool IsSchemaKey(std::string_view key) { return std::find(kSchemaKeys.begin(), kSchemaKeys.end(), key) != kSchemaKeys.end(); }

// The pointer leads into j, so it lasts only while j lives unchanged. A key holding JSON null
// still gives a non-null pointer.
const Json* Member(const Json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// A member of another type counts as absent, so a malformed section can't override a good one.
const Json* ObjectMember(const Json& j, const char* key) {
    const Json* m = Member(j, key);
    return m && m->is_object() ? m : nullptr;
}

double NumberOr(const Json* j, double fallback) { return j && j->is_number() ? j->get<double>() : fallback; }

// The larger of two values when both are numbers, else whichever is one (L's first).
Json Larger(const Json* l, const Json* r) {
    if (l && r && l->is_number() && r->is_number()) return r->get<double>() > l->get<double>() ? *r : *l;
    if (l && l->is_number()) return *l;
    if (r && r->is_number()) return *r;
    // With no number on either side L wins; callers must pass at least one non-null pointer.
    return l ? *l : *r;
}

Json MergeResources(const Json& l, const Json& r) {
    Json out = Json::object();
    for (const auto& [key, value] : l.items()) out[key] = Larger(&value, Member(r, key.c_str()));
    for (const auto& [key, value] : r.items())
        if (!out.contains(key)) out[key] = value;
    return out;
}

// Repeats within one side collapse too, and a side that isn't an array adds nothing. L [b,a] with
// R [a,c] gives [b,a,c], or [a,b,c] when sorted.
Json UnionArray(const Json* l, const Json* r, bool sorted) {
    std::vector<Json> values;
    for (const Json* side : {l, r})
        if (side && side->is_array())
            for (const auto& v : *side)
                if (std::find(values.begin(), values.end(), v) == values.end()) values.push_back(v);
    if (sorted)
        std::stable_sort(values.begin(), values.end(), [](const Json& a, const Json& b) {
            // Strings come first in byte order; other values tie, and the stable sort keeps them
            // as first seen.
            return a.is_string() && b.is_string() ? a.get<std::string>() < b.get<std::string>() : a.is_string() && !b.is_string();
        });
    Json out = Json::array();
    for (auto& v : values) out.push_back(std::move(v));
    return out;
}

Json MergeMembership(const Json* l, const Json* r) {
    Json out = Json::object();
    for (const char* track : {"golden", "special"}) {
        const Json* lt = l ? ObjectMember(*l, track) : nullptr;
        const Json* rt = r ? ObjectMember(*r, track) : nullptr;
        if (!lt && !rt) continue;
        const Json* lu = lt ? Member(*lt, "activeUntil") : nullptr;
        const Json* ru = rt ? Member(*rt, "activeUntil") : nullptr;
        // The track is rebuilt with activeUntil alone, and stays as an empty object when neither
        // side has one.
        out[track] = Json::object();
        if (lu || ru) out[track]["activeUntil"] = Larger(lu, ru);
    }
    const Json* lp = l ? ObjectMember(*l, "pass") : nullptr;
    const Json* rp = r ? ObjectMember(*r, "pass") : nullptr;
    if (lp || rp)
        out["pass"] = Json{{"claimed", UnionArray(lp ? Member(*lp, "claimed") : nullptr, rp ? Member(*rp, "claimed") : nullptr, true)}};
    return out;
}

}  // namespace

Json StandinCloudMerge::Merge(const Json& local, const Json& remote, int64_t nowMs) {
    Json m = Json::object();
    const Json* remoteVersion = Member(remote, "schemaVersion");
    const bool remoteIsV1 = remoteVersion && remoteVersion->is_number() && remoteVersion->get<double>() == 1;
    // Local's number is never read: local 2 with remote 1 gives 1, local 1 with no remote version
    // gives 2.
    if (Member(local, "schemaVersion") || remoteVersion) m["schemaVersion"] = remoteIsV1 ? 1 : 2;

    const Json* lr = ObjectMember(local, "resources");
    const Json* rr = ObjectMember(remote, "resources");
    if (lr || rr) m["resources"] = MergeResources(lr ? *lr : Json::object(), rr ? *rr : Json::object());

    const Json* lw = ObjectMember(local, "wallet");
    const Json* rw = ObjectMember(remote, "wallet");
    if (lw && rw) {
        // One wallet is taken whole, so balances from two moments never mix. A missing savedAt
        // counts as 0 and a tie goes to remote.
        m["wallet"] = NumberOr(Member(*lw, "savedAt"), 0) > NumberOr(Member(*rw, "savedAt"), 0) ? *lw : *rw;
    } else if (lw || rw) {
        m["wallet"] = lw ? *lw : *rw;
    }

    const Json* lm = ObjectMember(local, "membership");
    const Json* rm = ObjectMember(remote, "membership");
    if (lm || rm) m["membership"] = MergeMembership(lm, rm);

    for (const char* list : {"processedTransactions", "processedRedeems"}) {
        const Json* l = Member(local, list);
        const Json* r = Member(remote, list);
        if ((l && l->is_array()) || (r && r->is_array())) m[list] = UnionArray(l, r, false);
    }

    // Local goes first and contains blocks the second write: local x=1 with remote x=2, y=3 gives
    // x=1, y=3.
    for (const Json* side : {&local, &remote})
        if (side->is_object())
            for (const auto& [key, value] : side->items())
                if (!IsSchemaKey(key) && !m.contains(key)) m[key] = value;
    m["savedAt"] = nowMs;
    return m;
}

bool StandinCloudMerge::SameIgnoringSavedAt(const Json& a, const Json& b) {
    // Reparsing as nlohmann::json sorts object keys, so key order can't make equal saves differ;
    // array order still counts.
    nlohmann::json x = nlohmann::json::parse(a.dump());
    nlohmann::json y = nlohmann::json::parse(b.dump());
    // Only the top-level stamp goes, and erase by key would throw on a non-object. The wallet's
    // savedAt is still compared.
    if (x.is_object()) x.erase("savedAt");
    if (y.is_object()) y.erase("savedAt");
    return x == y;
}

// Lists keys outside the schema once each, even when both sides agree on the value: local {a,b}
// with remote {b,c} gives "a,b,c", and none gives an empty string.
std::string StandinCloudMerge::UnmatchedFields(const Json& local, const Json& remote) {
    std::vector<std::string> keys;
    for (const Json* side : {&local, &remote})
        if (side->is_object())
            for (const auto& [key, value] : side->items())
                if (!IsSchemaKey(key) && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    std::string out;
    for (const auto& k : keys) out += (out.empty() ? "" : ",") + k;
    return out;
}

}  // namespace YaravoSDK::Standin
