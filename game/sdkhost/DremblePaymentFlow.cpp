/*
 * Turns the SDK's purchase events into what the player sees: the busy overlay while a purchase
 * runs, then a toast with its outcome. BeginFlow or a pending event opens the flow, and a cancel,
 * a failed start or a finish closes it through Complete. The two flags decide which events count,
 * so an outcome that arrives with no active flow is dropped.
 */
#include "game/sdkhost/DremblePaymentFlow.h"

#include "engine/platform/Log.h"
#include "game/sdkhost/DremblePaymentOverlay.h"
#include "game/sdkhost/HostText.h"
#include "game/sdkhost/MembershipPassPurchaseIntent.h"
#include "game/shell/FloatingTextManager.h"

namespace Quorvel {

namespace {

// The constant is lower case, so the text is lowered first; the words may stand anywhere in it.
bool HoldsIgnoredFailure(const std::string& text) {
    return HostText::LowerAscii(text).find(DremblePaymentFlow::kIgnoredStartFailure) != std::string::npos;
}

}  // namespace

void DremblePaymentFlow::Attach(DrembleSdkEventRouter* router) {
    if (!router) return;
    _router = router;
    router->OnPurchasePending.Connect(this, [this](const std::string& id) { OnPending(id); });
    router->OnPurchaseCanceled.Connect(this, [this](const std::string& id) { OnCanceled(id); });
    router->OnPurchaseStartFailed.Connect(this, [this](const std::string& code, const std::string& message) {
        OnStartFailed(code, message);
    });
    router->OnPurchaseFinished.Connect(this, [this](const std::string& key, bool handled) { OnFinished(key, handled); });
}

bool DremblePaymentFlow::BeginFlow(const std::string& message) {
    if (_flowActive) return false;
    _flowActive = true;
    _completionShown = false;
    DremblePaymentOverlay::Show(message);
    return true;
}

void DremblePaymentFlow::EndFlow() {
    _flowActive = false;
    DremblePaymentOverlay::Hide();
}

// Leaves (false, true), so a second outcome shows no second toast and a late pending event does
// not bring the overlay back.
void DremblePaymentFlow::Complete(const std::string& toast) {
    _flowActive = false;
    _completionShown = true;
    DremblePaymentOverlay::Hide();
    FloatingTextManager::Show(toast);
}

void DremblePaymentFlow::OnPending(const std::string&) {
    if (_flowActive || _completionShown) return;
    _flowActive = true;
    DremblePaymentOverlay::Show();
}

void DremblePaymentFlow::OnCanceled(const std::string&) {
    if (!_flowActive) return;
    MembershipPassPurchaseIntent::Clear();
    Complete(kCanceledToast);
}

void DremblePaymentFlow::OnStartFailed(const std::string& errorCode, const std::string& message) {
    if (!_flowActive) return;
    // Checked before anything is ended: the overlay stays up and the pass intent is kept for the
    // outcome still to come.
    if (HoldsIgnoredFailure(message) || HoldsIgnoredFailure(errorCode)) {
        engine::Log::Warning("[DremblePayment] 忽略 SDK 内部错误提示: " + message);
        return;
    }
    MembershipPassPurchaseIntent::Clear();
    Complete(message.empty() ? kStartFailedToast : message);
}

// The pass intent is not cleared here; ProcessPurchase does that once it has delivered the pass.
void DremblePaymentFlow::OnFinished(const std::string&, bool locallyHandled) {
    if (!_flowActive) return;
    Complete(locallyHandled ? kDeliveredToast : kSavedToast);
}

void DremblePaymentFlow::OnDestroy() {
    if (!_router) return;
    // The four handlers are bound to this component and go with it; the router may be going in
    // the same destroy, so it is not touched here.
    _router = nullptr;
    DremblePaymentOverlay::Hide();
    _flowActive = false;
}

}  // namespace Quorvel
