// libFuzzer target for reward descriptions (what a server says a purchase or a redeem code
// grants): any text, read into grant lines. A crash, a sanitizer report, or a result that a grant
// would trust although it is wrong (an unknown item, a count outside 1 .. 2^31-1, an item listed
// twice) is a finding. Seeds: fuzz/corpus/reward/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "engine/platform/Log.h"
#include "game/sdkhost/DrembleRewardAdapter.h"
#include "game/sdkhost/DrembleRewardCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    const auto r = Quorvel::DrembleRewardAdapter::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    std::set<int32_t> seen;
    for (const auto& e : r.Entries) {
        if (!seen.insert(e.ItemId).second) std::abort();
        if (!Quorvel::DrembleRewardCatalog::IsKnownItemId(e.ItemId) || e.Count < 1) std::abort();
    }
    return 0;
}
