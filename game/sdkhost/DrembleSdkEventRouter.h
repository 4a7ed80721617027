#pragma once
// Turns each SDK event into a typed event with the payload's values as arguments, so consumers
// (the payment flow, the redeem-code controller, the host itself) subscribe to what they need
// instead of reading payloads. A missing text reads as empty, a missing flag as false.
#include <string>

#include "engine/core/Event.h"

namespace Quorvel {

class DrembleSdkEventRouter {
public:
    // (status key, or the stage when there is none; status key)
    engine::Event<std::string, std::string> OnBootstrapProgress;
    engine::Event<std::string> OnTermsRequired;  // documentsJson, "{}" when absent
    engine::Event<std::string, std::string> OnLoginStateChanged;  // (state, message)
    engine::Event<bool, std::string> OnReady;                     // (isNewUser, userId)
    engine::Event<std::string, bool> OnBlocked;                   // (errorCode, retryable)
    engine::Event<std::string, std::string> OnPurchaseVerified;   // (transactionKey, rewardJson)
    engine::Event<std::string> OnPurchasePending;                 // productId
    engine::Event<std::string> OnPurchaseCanceled;                // productId
    engine::Event<std::string, std::string> OnPurchaseStartFailed;  // (errorCode, message)
    engine::Event<std::string> OnPurchaseStarted;                 // productId, else orderNo
    engine::Event<std::string, bool> OnPurchaseFinished;          // (transactionKey, localHandled)
    engine::Event<bool, std::string> OnPaymentUiStateChanged;     // (visible, messageKey)
    engine::Event<std::string> OnRecoveryChanged;                 // chain
    engine::Event<std::string> OnRedeemStateChanged;              // state
    engine::Event<std::string, std::string> OnRedeemResult;       // ("True"/"False", message or errorCode)
    engine::Event<std::string, std::string> OnCloudSyncStateChanged;  // (state, errorCode)
    engine::Event<std::string> OnTelemetryStateChanged;           // state
    engine::Event<std::string, std::string, std::string> OnSdkLog;  // (level, tag, message)
    engine::Event<> OnExitRequested;

    // Set from "BootstrapReady" / "BootstrapBlocked" before their events are raised.
    bool IsReady = false;
    std::string LastBlockedError;

    void Attach() {}
    void Detach() {}
    // Raises the event matching the SDK event; unknown names (and "OnInitResult") raise nothing.
    void HandleEvent(const std::string& event, const std::string& payloadJson);
};

}  // namespace Quorvel
