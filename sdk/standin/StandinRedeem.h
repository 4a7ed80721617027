#pragma once
// The stand-in SDK's redeem-code server: which codes exist, what each grants, which campaigns are
// over, and which codes an account has used (kept in accounts/<userId>/redeems.json, so a code
// stays used across restarts). Settings come from the "redeem" section:
//
//   "redeem": {
//     "codes": {"<CODE>": {"reward": {...} (optional), "state": "open" | "expired" | "closed"}},
//     "authFailOnce": false,   the first redeem of the session answers AUTH_TOKEN_EXPIRED
//     "networkErrors": 0,      redeems that fail first with NETWORK_ERROR "HTTP 503"
//     "echoResult": false,     a success is sent twice (the game must grant once)
//     "delayMs": 0             time before the result is sent
//   }
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/standin/StandinStore.h"

namespace YaravoSDK::Standin {

struct StandinRedeemSettings {
    struct Campaign {
        nlohmann::ordered_json reward;  // null: the code grants nothing
        std::string state = "open";
    };
    std::map<std::string, Campaign> codes;
    bool authFailOnce = false;
    int64_t networkErrors = 0;
    bool echoResult = false;
    int64_t delayMs = 0;

    // Reads the "redeem" section when present; false with why when it is malformed.
    static bool Parse(const nlohmann::ordered_json& section, StandinRedeemSettings& out, std::string& error);
};

class StandinRedeem {
public:
    // Stable for (account, code) and different for every account: the game keeps its processed
    // ids across sign-outs, so another account's redeem of the same code must not look used.
    static std::string RedeemId(const std::string& userId, const std::string& code);

    // The server's answer to a code from a signed-in account; a success is recorded as a use.
    // A used code is refused only once the account's cloud copy lists its redeem id as processed:
    // until the game has saved the grant, its answer may have died with the game's process, so
    // the same success (the same id, which the game grants at most once) is sent again.
    // The caller handles sign-in, blank codes, a redeem in flight and injected failures.
    static nlohmann::ordered_json Answer(const StandinStore& store, const StandinRedeemSettings& settings,
                                         const std::string& userId, const std::string& code, std::string* writeError);
};

}  // namespace YaravoSDK::Standin
