// libFuzzer target for the store catalogue ("config/recharge_catalog.json"): any text, loaded
// over a catalogue that loaded before. A crash, a sanitizer report, a load that neither loads nor
// fails, a failed load that loses the products read before, or a loaded product not found under
// its own id is a finding. Seeds: fuzz/corpus/catalogue/ and the shipped catalogue.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/sdkhost/RechargeCatalog.h"

namespace {

using Quorvel::RechargeCatalog;
constexpr const char* kEarlier = R"({"products":[{"key":"k","productId":"earlier.product","enabled":false}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    RechargeCatalog::ResetForTests();
    RechargeCatalog::Load(kEarlier);
    RechargeCatalog::Load(text);
    if (RechargeCatalog::IsLoaded() == RechargeCatalog::LoadFailed()) std::abort();
    if (RechargeCatalog::LoadFailed()) {
        const auto* kept = RechargeCatalog::GetProduct("earlier.product");
        if (!kept || kept->Enabled || RechargeCatalog::IsEnabled("earlier.product")) std::abort();
        return 0;
    }
    const auto root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!root.is_object() || !root.contains("products") || !root["products"].is_array()) std::abort();
    for (const auto& item : root["products"]) {
        if (!item.is_object() || !item.contains("productId") || !item["productId"].is_string()) continue;
        const std::string id = item["productId"].get<std::string>();
        const auto* p = RechargeCatalog::GetProduct(id);
        if (!id.empty() && (!p || p->ProductId != id)) std::abort();
    }
    return 0;
}
