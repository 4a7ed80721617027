// libFuzzer target for purchase payloads ("PurchaseVerified", "ServerGrantResult"): any text, read
// as the SDK's purchase record, whose reward is then read as the grant would read it. A crash, a
// sanitizer report, a projection handed on that is not JSON text, or a reward that is not JSON
// and still reads as grantable is a finding. Seeds: fuzz/corpus/purchase/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/sdkhost/DrembleRewardAdapter.h"
#include "sdk/PurchaseResult.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetEnabled(false), true);
    (void)quiet;
    const auto r = YaravoSDK::PurchaseResult::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.ProjectionJson && !nlohmann::json::accept(*r.ProjectionJson)) std::abort();
    // A reward string that holds no JSON reaches the grant as it is, which must refuse it.
    if (r.RewardJson) {
        const std::string& reward = *r.RewardJson;
        const bool blank = reward.find_first_not_of(" \t\r\n") == std::string::npos;
        const auto read = Quorvel::DrembleRewardAdapter::Parse(reward);
        if (!blank && !nlohmann::json::accept(reward) && read.IsValid()) std::abort();
    }
    return 0;
}
