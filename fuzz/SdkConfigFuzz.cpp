// libFuzzer target for the SDK configuration ("config/yvsdk_direct_config.json") and the scenario
// a test or $QUORVEL_SDK_STANDIN_SCENARIO merges over it. The first byte picks what the rest is:
// even ("0"), the configuration text itself; odd ("1"), a scenario over the shipped one. A crash,
// a sanitizer report, a refusal without a reason, or settings accepted without their required
// account is a finding. Seeds: fuzz/corpus/sdk-config/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "sdk/standin/StandinSettings.h"

namespace {

const std::string& ShippedConfig() {
    static const std::string text = [] {
        std::ifstream in(std::string(QUORVEL_SOURCE_ASSETS) + "/config/yvsdk_direct_config.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool scenario = data[0] & 1;
    std::string error;
    const auto settings = scenario ? YaravoSDK::Standin::StandinSettings::Parse(ShippedConfig(), rest, error)
                                   : YaravoSDK::Standin::StandinSettings::Parse(rest, std::nullopt, error);
    if (!settings) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (settings->userId.empty()) std::abort();
    return 0;
}
