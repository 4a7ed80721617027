#pragma once
// How the stand-in SDK merges the game's local cloud copy L with the account's remote copy R at
// start-up. The game adopts whatever it is handed, so the rule decides what survives:
//   "schemaVersion"  2, or 1 when R is a version-1 copy (its wallet amounts under "resources"
//                    then reach the game unchanged, and the game's migration rule decides)
//   "resources"      per key the larger amount (progress only grows)
//   "wallet"         the whole wallet of the side with the larger "savedAt" (a tie goes to R)
//   "membership"     each track's "activeUntil" the later one; "pass"."claimed" the sorted union
//   "processed…"     the union, L's order then R's extras: delivered purchases and codes are
//                    never forgotten, so a re-delivery is never granted twice
//   "savedAt"        the time of the merge
// Keys outside the schema are kept (L's value first) and named by UnmatchedFields.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace YaravoSDK::Standin {

class StandinCloudMerge {
public:
    using Json = nlohmann::ordered_json;

    static Json Merge(const Json& local, const Json& remote, int64_t nowMs);
    // Equal as JSON (key order aside), the top-level "savedAt" left out.
    static bool SameIgnoringSavedAt(const Json& a, const Json& b);
    // Top-level keys of either copy outside the schema, comma-separated, L's first.
    static std::string UnmatchedFields(const Json& local, const Json& remote);
};

}  // namespace YaravoSDK::Standin
