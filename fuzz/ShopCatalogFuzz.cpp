// libFuzzer target for the shop catalogue ("config/shop_catalog.json"): any text. A crash, a
// sanitizer report, a text that is not an object read as a catalogue, or an entry dropped without
// a reason (so a product would silently vanish from the shop) is a finding. Seeds:
// fuzz/corpus/shop/ and the shipped catalogue.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/home/shop/ShopItemDetail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const Quorvel::CShopInfo info = Quorvel::CShopInfo::Parse(text, errors);
    const size_t kept = info.Items.size() + info.SmallItems.size() + info.SpecialOffers.size();

    const auto root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (kept != 0) std::abort();
        if (text.find_first_not_of(" \t\r\n") != std::string_view::npos && errors.empty()) std::abort();
        return 0;
    }
    if (!errors.empty()) return 0;
    // No complaint: every entry of every section was kept.
    size_t listed = 0;
    for (const char* key : {"Items", "SmallItems", "SpecialOffers"})
        if (auto it = root.find(key); it != root.end() && it->is_array()) listed += it->size();
    if (listed != kept) std::abort();
    return 0;
}
