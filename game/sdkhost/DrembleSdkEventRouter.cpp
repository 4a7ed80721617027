/*
 * Parses an SDK event's JSON payload, matches the event name in one chain of comparisons and
 * raises the typed event that belongs to it. The small helpers read the fields and supply the
 * defaults, so the branches hold little more than the mapping from keys to arguments. The ready
 * and blocked branches also record the state in the router before raising.
 */
#include "game/sdkhost/DrembleSdkEventRouter.h"

#include "sdk/JSONObject.h"
#include "sdk/PurchaseResult.h"
#include "sdk/SdkEvents.h"

namespace Quorvel {

namespace {

using YaravoSDK::JSONObject;
using YaravoSDK::SdkEvents;

std::string Text(const JSONObject& p, const char* key) {
    auto v = p[key];
    return v ? v->str() : std::string();
}
bool Flag(const JSONObject& p, const char* key) {
    auto v = p[key];
    return v && v->b();
}
// The first key present, read as text.
std::string TextOr(const JSONObject& p, const char* key, const char* fallbackKey) {
    // Presence decides, not content: a "statusKey" that is there but empty gives an empty text and
    // does not fall back to "stage".
    return p.HasField(key) ? Text(p, key) : Text(p, fallbackKey);
}

}  // namespace

void DrembleSdkEventRouter::HandleEvent(const std::string& event, const std::string& payloadJson) {
    // The payload is parsed before the name is looked at, so this happens for unknown events too,
    // and whatever the parse throws goes to the caller.
    const JSONObject p(payloadJson);
    if (event == SdkEvents::BootstrapProgress) {
        // With just {"stage":"login"} subscribers get ("login", ""); a "statusKey" of "k" gives
        // ("k", "k").
        OnBootstrapProgress.Raise(TextOr(p, "statusKey", "stage"), Text(p, "statusKey"));
    } else if (event == SdkEvents::TermsRequired) {
        OnTermsRequired.Raise(p.HasField("documentsJson") ? Text(p, "documentsJson") : std::string("{}"));
    } else if (event == SdkEvents::LoginStateChanged) {
        OnLoginStateChanged.Raise(Text(p, "state"), Text(p, "message"));
    } else if (event == SdkEvents::BootstrapReady) {
        // LastBlockedError is not cleared here, so after a recovered start-up it still holds the
        // last block's code and has to be read together with IsReady.
        IsReady = true;
        OnReady.Raise(Flag(p, "isNewUser"), Text(p, "userId"));
    } else if (event == SdkEvents::BootstrapBlocked) {
        IsReady = false;
        LastBlockedError = Text(p, "errorCode");
        OnBlocked.Raise(LastBlockedError, Flag(p, "retryable"));
    } else if (event == SdkEvents::PurchaseVerified || event == SdkEvents::ServerGrantResult) {
        // Both events raise the same typed event, so a subscriber cannot tell them apart. The
        // authority mode is not passed on: the host checks it in its own later step, so this event
        // does not mean that a purchase was granted.
        const auto r = YaravoSDK::PurchaseResult::Parse(payloadJson);
        OnPurchaseVerified.Raise(r.TransactionKey.value_or(""), r.RewardJson.value_or(""));
    } else if (event == SdkEvents::PurchasePending) {
        OnPurchasePending.Raise(Text(p, "productId"));
    } else if (event == SdkEvents::PurchaseCanceled) {
        OnPurchaseCanceled.Raise(Text(p, "productId"));
    } else if (event == SdkEvents::PurchaseStartFailed) {
        OnPurchaseStartFailed.Raise(Text(p, "errorCode"), Text(p, "message"));
    } else if (event == SdkEvents::PurchaseStarted) {
        OnPurchaseStarted.Raise(TextOr(p, "productId", "orderNo"));
    } else if (event == SdkEvents::PurchaseFinished) {
        OnPurchaseFinished.Raise(Text(p, "transactionKey"), Flag(p, "localHandled"));
    } else if (event == SdkEvents::PaymentUiStateChanged) {
        OnPaymentUiStateChanged.Raise(Flag(p, "visible"), Text(p, "messageKey"));
    } else if (event == SdkEvents::RecoveryStateChanged) {
        OnRecoveryChanged.Raise(Text(p, "chain"));
    } else if (event == SdkEvents::RedeemStateChanged) {
        OnRedeemStateChanged.Raise(Text(p, "state"));
    } else if (event == SdkEvents::RedeemResult) {
        // The outcome is passed on as text and has to be compared as text, since a non-empty
        // "False" is not a false value.
        OnRedeemResult.Raise(Text(p, "ok"), TextOr(p, "message", "errorCode"));
    } else if (event == SdkEvents::CloudSyncStateChanged) {
        OnCloudSyncStateChanged.Raise(Text(p, "state"), Text(p, "errorCode"));
    } else if (event == SdkEvents::TelemetryStateChanged) {
        OnTelemetryStateChanged.Raise(Text(p, "state"));
    } else if (event == SdkEvents::SdkLog) {
        OnSdkLog.Raise(Text(p, "level"), Text(p, "tag"), Text(p, "message"));
    } else if (event == SdkEvents::BootstrapExitRequested) {
        OnExitRequested.Raise();
    }
}

}  // namespace Quorvel
