#pragma once
// The store products the app may sell, read once per process from
// "config/recharge_catalog.json" of the read-only asset folder. The SDK host loads it before
// anything else and keeps start-up blocked while it is not loaded; the shop sells a product only
// while the catalogue holds it enabled.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/time/Routine.h"

namespace Quorvel {

class RechargeCatalog {
public:
    static constexpr const char* kCatalogPath = "config/recharge_catalog.json";

    struct RechargeProduct {
        std::string Key;
        std::string ProductId;
        std::string ProductKind = "consumable";
        bool Enabled = true;
        int32_t SortOrder = 0;
        std::optional<nlohmann::ordered_json> Extra;  // an object, or none
    };

    // Loads the file unless the catalogue is loaded already; no time limit. Await it from a
    // routine of the caller's owner.
    static engine::Routine LoadFromStreamingAssets();
    // Reads a catalogue text; on failure the products of an earlier load stay readable while
    // IsLoaded is false.
    static void Load(std::string_view json);
    static bool IsLoaded() { return _loaded; }
    static bool LoadFailed() { return _loadFailed; }
    // None for an empty id, before any load, or for an id not in the catalogue (exact match).
    static const RechargeProduct* GetProduct(std::string_view productId);
    static bool IsEnabled(std::string_view productId);
    // Kept for callers that expect it; the catalogue is loaded by the SDK host only.
    static void TryLazyLoad() {}

    // Forgets everything, as at process start (tests).
    static void ResetForTests();

private:
    static inline std::map<std::string, RechargeProduct, std::less<>> _byProductId;
    static inline bool _loaded = false;
    static inline bool _loadFailed = false;
};

}  // namespace Quorvel
