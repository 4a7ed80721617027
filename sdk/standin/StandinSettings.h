#pragma once
// How the stand-in SDK behaves, read from the "standin" section of the configuration text given
// to initialize, optionally overridden by a scenario (a JSON object merged over that section: from
// the file named by $QUORVEL_SDK_STANDIN_SCENARIO, or given directly by a test). No secrets here:
// the stand-in has none.
//
//   "standin": {
//     "account":   {"userId": "player-1" (required), "displayName": "Player"},
//     "bootstrap": {"stageDelayMs": 30, "blockCode": "", "blockRetryable": true,
//                   "blockMessage": "", "blockMessageKey": ""},
//     "terms":     {"policySetId": "policy-1", "documents": [...], "autoAccept": false,
//                   "decline": false},
//     "login":     {"silent": "success" | "interactive_required" | "failed",
//                   "interactive": "success" | "canceled" | "failed", "interactiveAuto": false},
//     "ui":        {"builtinUi": true},
//     "billing":   {"enabled": true, "products": {"<id>": {"price": "$0.99", "reward": {server reward}}},
//                   "recoveryBackoffMs": 10000 (doubles after each retry, up to 5 minutes),
//                   "outcome": "success" | "cancel" | "start_failed" | "pending",
//                   "startFailCode": "PAYMENT_FAILED", "startFailMessage": "payment could not start",
//                   "notice": "" (a start failure raised before the outcome, e.g. "ProductEId is required"),
//                   "pendingDelayMs": 5000 (-1: only CompletePendingPayment completes it; an order
//                                    an earlier process left waiting gets the whole delay again),
//                   "serverGrantEcho": false (a "ServerGrantResult" follows every "PurchaseVerified")},
//     "cloud":     {"debounceMs": 3000, "loadFails": 0 (loads of the remote copy that fail first),
//                   "failSaves": 0 (uploads that fail first)},
//     "failures":  {"initializeThrows": false, "signOut": true, "startPurchaseThrows": false},
//     "telemetry": {"file": true},
//     "redeem":    {...} (StandinRedeem.h)
//   }
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/standin/StandinRedeem.h"

namespace YaravoSDK::Standin {

struct StandinSettings {
    std::string userId;
    std::string displayName = "Player";

    int64_t stageDelayMs = 30;
    std::string blockCode;
    bool blockRetryable = true;
    std::string blockMessage;
    std::string blockMessageKey;

    std::string policySetId = "policy-1";
    nlohmann::ordered_json documents = nlohmann::ordered_json::array();
    bool termsAutoAccept = false;
    bool termsDecline = false;

    std::string loginSilent = "success";
    std::string loginInteractive = "success";
    bool loginInteractiveAuto = false;

    bool builtinUi = true;
    bool billingEnabled = true;
    std::map<std::string, std::string> productPrices;
    std::map<std::string, std::string> productRewards;  // server reward JSON text per product
    std::string purchaseOutcome = "success";
    std::string startFailCode = "PAYMENT_FAILED";
    std::string startFailMessage = "payment could not start";
    std::string purchaseNotice;
    int64_t pendingDelayMs = 5000;
    bool serverGrantEcho = false;
    int64_t recoveryBackoffMs = 10000;
    int64_t cloudDebounceMs = 3000;
    int64_t cloudLoadFails = 0;
    int64_t cloudFailSaves = 0;
    bool initializeThrows = false;
    bool startPurchaseThrows = false;
    bool signOutSucceeds = true;
    bool telemetryFile = true;
    StandinRedeemSettings redeem;

    // The settings, or why the text does not describe valid ones (the reason becomes the
    // "CONFIG_INVALID: ..." exception). scenarioJson, when set, is merged over "standin".
    static std::optional<StandinSettings> Parse(std::string_view configJson, const std::optional<std::string>& scenarioJson,
                                                std::string& error);
};

}  // namespace YaravoSDK::Standin
